/*
 * Lets the user pick a saved entry by name and copies its values into the search window's
 * controls. RefreshCombo fills the list from SavedSearchSettings, and the position in that list is
 * also the key passed to Read and Delete, so list and file must stay in step. Apply and Cancel
 * both hide the form, put the search window back in idle mode and give it the focus, while Delete
 * keeps the form open for another choice.
 */
#include "search/frmGlobalSelect.h"

#include "platform/Dialogs.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "search/SavedSearchSettings.h"
#include "search/frmGlobal.h"

frmGlobalSelect::frmGlobalSelect() : vb::Form(QStringLiteral("frmGlobalSelect")) {
    SetCaption(QStringLiteral("Select saved settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QWidget* c = Client();
    Combo1 = vb::MakeControl<vb::ComboBox>(c, QStringLiteral("Combo1"), 120, 120, 2835, 315);
    auto button = [c](const char* name, const char* caption, int left) {
        auto* b = vb::MakeControl<vb::CommandButton>(c, QString::fromLatin1(name), left, 555, 855, 375);
        b->SetCaption(QString::fromLatin1(caption));
        return b;
    };
    cmdOK = button("cmdOK", "&Apply", 120);
    cmdOK->SetDefault(true);
    cmdDelete = button("cmdDelete", "&Delete", 1110);
    cmdCancel = button("cmdCancel", "&Cancel", 2100);
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdDelete->Click = [this] { cmdDelete_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    // Key preview lets Form_KeyDown see Escape while one of the controls has the focus.
    SetKeyPreview(true);
    SetBorderStyle(vb::vbFixedDialog);
    Move(Left(), Top(), 3120, 1170);
}

void frmGlobalSelect::Form_Load() {
    if (frmGlobal* owner = frmGlobal::existing()) Move(owner->Left() + 1950, owner->Top() + 3075);
    RefreshCombo();
}

void frmGlobalSelect::Form_KeyDown(int& KeyCode, int Shift) {
    Q_UNUSED(Shift)
    if (KeyCode == vb::vbKeyEscape) cmdCancel_Click();
}

void frmGlobalSelect::RefreshCombo() {
    // Apply is off until the list proves to hold a real entry. The placeholder added for an empty
    // list sits at position 0 like an entry would, so the disabled button is what keeps it from
    // being applied.
    cmdOK->SetEnabled(false);
    Combo1->Clear();
    for (const QString& name : SavedSearchSettings::Names())
        Combo1->AddItem(name);
    if (Combo1->ListCount() > 0) {
        cmdOK->SetEnabled(true);
    } else {
        Combo1->AddItem(SavedSearchSettings::kNoSettings);
    }
    Combo1->SetListIndex(0);
}

int frmGlobalSelect::chosen() const {
    const int k = Combo1->ListIndex();
    // The index alone is not enough, because the box also takes typed text: the text must still
    // equal the line the index points to.
    return k >= 0 && Combo1->Text() == Combo1->List(k) ? k : -1;
}

void frmGlobalSelect::cmdOK_Click() {
    const int k = chosen();
    frmGlobal& w = frmGlobal::instance();
    if (k >= 0) {
        const SavedSearchSettings::Applied a = SavedSearchSettings::Read(k);
        const SavedSearchSettings::Entry& e = a.entry;
        // Entries may hold fewer than eight values, and the controls are filled in the stored
        // order only as far as values were read. With n = 3 the find text, replacement and
        // extension change and the rest of the window stays as it was.
        const int n = a.valuesRead;
        if (n > 0) w.txtFind->SetText(e.find);
        if (n > 1) w.txtReplace->SetText(e.replace);
        if (n > 2) w.Combo1->SetText(e.extension);
        if (n > 3) w.txtSearchPath->SetText(e.folder);
        if (n > 4) w.chkIgnore->SetValue(e.ignoreCase);
        if (n > 5) w.chkInclude->SetValue(e.includeSubfolders);
        if (n > 6) w.chkLog->SetValue(e.log);
        if (n > 7) {
            w.chkSearchOnly->SetValue(e.searchOnly);
            // Clearing Search Only puts the window's own put-aside texts back: the entry's win.
            if (e.searchOnly != 1) {
                w.txtReplace->SetText(e.replace);
                w.chkLog->SetValue(e.log);
            }
        }
        if (!a.message.isEmpty()) vb::MsgBox(a.message);
    }
    Hide();
    w.EnableForm(QStringLiteral("start"));
    vb::DoEvents();
    // Runs after the folder text is in place, since the lists are pointed at whatever the path box
    // holds; a bad folder brings a message and resets the box.
    w.SetBrowsePath();
    w.SetFocus();
}

void frmGlobalSelect::cmdDelete_Click() {
    cmdOK->SetEnabled(false);
    const int k = chosen();
    if (k < 0) return;
    const QString message = SavedSearchSettings::Delete(k);
    if (!message.isEmpty()) {
        vb::MsgBox(message);
        return;
    }
    vb::DoEvents();
    // Reading the names again keeps positions matched to the file: after entry 1 of 0, 1, 2 is
    // deleted, the old entry 2 is found at 1. It also turns Apply back on if an entry is left.
    RefreshCombo();
}

void frmGlobalSelect::cmdCancel_Click() {
    Hide();
    frmGlobal& w = frmGlobal::instance();
    w.EnableForm(QStringLiteral("start"));
    w.SetFocus();
}
