/*
 * Builds the repeater dialog in code and turns its state into markup when Apply is pressed. The
 * constructor places the controls and hooks the text box and the buttons to the handlers below.
 * Apply reads the ID and the four tick boxes, publishes the ID in gDataControlId, has
 * AspNetControlTags::RepeaterBlock compose the text and writes it through a WriteStep. Escape,
 * Cancel and a completed Apply all end in vb::Unload, while a refused Apply leaves the dialog
 * open.
 */
#include "assistants/aspnet/frmRepeater.h"

#include "assistants/Captioned.h"
#include "assistants/aspnet/AspNetControlTags.h"
#include "base/HTMLModule.h"
#include "database/mdlConnection.h"
#include "platform/Keys.h"
#include "writing/WriteStep.h"

frmRepeater::frmRepeater() : vb::Form(QStringLiteral("frmRepeater")) {
    using Assistants::Captioned;
    using Assistants::Placed;
    SetCaption(QStringLiteral("ASP.Net Repeater"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Frame1 = Captioned<vb::Frame>(Client(), "Frame1", "Templates", 120, 60, 3735, 1935);
    chkHeader = Captioned<vb::CheckBox>(Frame1, "chkHeader", "HeaderTemplate", 240, 300, 3255, 255);
    chkAlternatingItem =
        Captioned<vb::CheckBox>(Frame1, "chkAlternatingItem", "AlternatingItemTemplate", 240, 660, 3255, 255);
    chkSeparator = Captioned<vb::CheckBox>(Frame1, "chkSeparator", "SeparatorTemplate", 240, 1020, 3255, 255);
    chkFooter = Captioned<vb::CheckBox>(Frame1, "chkFooter", "FooterTemplate", 240, 1380, 3255, 255);
    lblNote =
        Captioned<vb::Label>(Frame1, "lblNote", "(ItemTemplate included by default)", 240, 1680, 3255, 215);
    lblNote->SetForeColor(vb::vbRed);
    lblNote->SetFontItalic(true);
    lblID = Captioned<vb::Label>(Client(), "lblID", "ID:", 120, 2175, 495, 255);
    txtID = Placed<vb::TextBox>(Client(), "txtID", 720, 2115, 3135, 315);
    cmdCancel = Captioned<vb::CommandButton>(Client(), "cmdCancel", "&Cancel", 1560, 2580, 1095, 375);
    cmdApply = Captioned<vb::CommandButton>(Client(), "cmdApply", "&Apply", 2760, 2580, 1095, 375);
    cmdApply->SetDefault(true);
    txtID->Change = [this] { txtID_Change(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    // The form sees each key before the focused control does, which lets Form_KeyPress catch
    // Escape while the caret is in txtID.
    SetKeyPreview(true);
    // Sizes are in twips: the widest row ends at 3855, which leaves a right margin of 120.
    setFixedSize(vb::TwipsToPixels(3975), vb::TwipsToPixels(3135));
}

void frmRepeater::Form_Load() {
    CenterOnScreen();
}

void frmRepeater::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

void frmRepeater::txtID_Change() {
    // The first edit after a refused Apply takes the red mark away.
    if (txtID->BackColor() == vb::vbRed) txtID->SetBackColor(vb::vbWhite);
}

void frmRepeater::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmRepeater"), QStringLiteral("cmdApply_Click")), [this] {
            Writing::WriteStep step(Writing::WriteStep::kInsertion); // no editor window: closes silently
            const QString id = txtID->Text();
            // An empty ID is refused before it can become the binding target of the next data code.
            if (id.isEmpty()) {
                txtID->SetBackColor(vb::vbRed);
                return;
            }
            gDataControlId = id;
            const auto ticked = [](const vb::CheckBox* box) { return box->Value() == vb::vbChecked; };
            // The flags are matched by position: header, alternating item, separator, footer.
            // Swapping two of them would still compile but tick the wrong templates.
            step.Write(AspNetControlTags::RepeaterBlock(id, {ticked(chkHeader), ticked(chkAlternatingItem),
                                                             ticked(chkSeparator), ticked(chkFooter)}));
            step.Black();
            vb::Unload(this);
        });
}

void frmRepeater::cmdCancel_Click() {
    vb::Unload(this);
}
