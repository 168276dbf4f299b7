/*
 * Collects the search window's current settings under a typed name and hands them to
 * SavedSearchSettings::Save. OK closes the form only when Save returns no message; both OK and
 * Cancel then return the search window to idle mode and give it the focus. Cancel also unloads the
 * form, whereas OK just hides it.
 */
#include "search/frmGlobalSettings.h"

#include "platform/Dialogs.h"
#include "platform/Keys.h"
#include "search/SavedSearchSettings.h"
#include "search/frmGlobal.h"

frmGlobalSettings::frmGlobalSettings() : vb::Form(QStringLiteral("frmGlobalSettings")) {
    SetCaption(QStringLiteral("Save Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QWidget* c = Client();
    Label1 = vb::MakeControl<vb::Label>(c, QStringLiteral("Label1"), 120, 60, 2295, 255);
    Label1->SetCaption(QStringLiteral("Pick a name for these settings:"));
    txtName = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtName"), 120, 330, 2295, 285);
    cmdOK = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdOK"), 360, 720, 855, 375);
    cmdOK->SetCaption(QStringLiteral("&OK"));
    cmdOK->SetDefault(true);
    cmdCancel = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdCancel"), 1320, 720, 855, 375);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    SetKeyPreview(true);
    SetBorderStyle(vb::vbFixedSingle);
    Move(Left(), Top(), 2640, 1410);
}

void frmGlobalSettings::Form_Load() {
    // Placed relative to the search window if there is one; otherwise the position from the
    // constructor stands.
    if (frmGlobal* owner = frmGlobal::existing()) Move(owner->Left() + 3795, owner->Top() + 2415);
}

void frmGlobalSettings::Form_KeyDown(int& KeyCode, int Shift) {
    Q_UNUSED(Shift)
    if (KeyCode == vb::vbKeyEscape) cmdCancel_Click();
}

void frmGlobalSettings::cmdOK_Click() {
    frmGlobal& w = frmGlobal::instance();
    SavedSearchSettings::Entry e;
    e.name = txtName->Text();
    e.find = w.txtFind->Text();
    // The boxes are read as they stand, so while Search Only is ticked this takes the marker text
    // shown there, not the replacement put aside in msSavedReplace.
    e.replace = w.txtReplace->Text();
    e.extension = w.Combo1->Text();
    e.folder = w.txtSearchPath->Text();
    e.ignoreCase = w.chkIgnore->Value();
    e.includeSubfolders = w.chkInclude->Value();
    e.log = w.chkLog->Value();
    e.searchOnly = w.chkSearchOnly->Value();
    const QString message = SavedSearchSettings::Save(e);
    // A message means the entry was not accepted. The form stays open with the name still in the
    // box, so the user can change it and try again.
    if (!message.isEmpty()) {
        vb::MsgBox(message);
        return;
    }
    Hide();
    w.EnableForm(QStringLiteral("start"));
    w.SetFocus();
}

void frmGlobalSettings::cmdCancel_Click() {
    Hide();
    frmGlobal& w = frmGlobal::instance();
    w.EnableForm(QStringLiteral("start"));
    w.SetFocus();
    // Unloading comes last, once the search window is usable again; nothing touches this form
    // afterwards.
    vb::Unload(this);
}
