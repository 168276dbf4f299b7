#include "assistants/data/frmBindTo.h"

#include "database/mdlConnection.h"
#include "platform/Keys.h"

frmBindTo::frmBindTo() : vb::Form(QStringLiteral("frmBindTo")) {
    SetCaption(QStringLiteral("ASP Control - Binding"));
    Frame1 = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("Frame1"), 60, 0, 3975, 1005);
    Frame1->SetCaption(QStringLiteral("ASP Server Control for DataBind"));
    txtBindTo = vb::MakeControl<vb::TextBox>(Frame1, QStringLiteral("txtBindTo"), 120, 240, 3735, 285);
    chkBindTo = vb::MakeControl<vb::CheckBox>(Frame1, QStringLiteral("chkBindTo"), 120, 600, 1935, 255);
    chkBindTo->SetCaption(QStringLiteral("Bind to Server Control"));
    chkBindTo->SetValue(vb::vbChecked);
    cmdCancel = vb::MakeControl<vb::CommandButton>(Frame1, QStringLiteral("cmdCancel"), 2100, 570, 855, 315);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    Command1 = vb::MakeControl<vb::CommandButton>(Frame1, QStringLiteral("Command1"), 3000, 570, 855, 315);
    Command1->SetCaption(QStringLiteral("&Apply"));
    Command1->SetDefault(true);
    chkBindTo->Click = [this] { chkBindTo_Click(); };
    txtBindTo->Change = [this] { txtBindTo_Change(); };
    Command1->Click = [this] { Command1_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    SetKeyPreview(true);
    Move(0, 0, 4155, 1455);
}

void frmBindTo::Form_Load() {
    if (!gDataControlId.isEmpty()) txtBindTo->SetText(gDataControlId);
    CenterOnScreen();
}

void frmBindTo::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

void frmBindTo::chkBindTo_Click() {
    txtBindTo->SetEnabled(chkBindTo->Value() == vb::vbChecked);
}

void frmBindTo::txtBindTo_Change() {
    if (txtBindTo->BackColor() == vb::vbRed) txtBindTo->SetBackColor(vb::vbWhite);
}

void frmBindTo::Command1_Click() {
    if (chkBindTo->Value() != vb::vbChecked) {
        gDataControlId.clear();
        vb::Unload(this);
        return;
    }
    // The "dataset" style binds its data set: an ID is required.
    if (gDotNetDataStyle == QLatin1String("dataset") && txtBindTo->Text().isEmpty()) {
        txtBindTo->SetBackColor(vb::vbRed);
        txtBindTo->SetFocus();
        return;
    }
    gDataControlId = txtBindTo->Text();
    vb::Unload(this);
}

void frmBindTo::cmdCancel_Click() {
    vb::Unload(this);
}
