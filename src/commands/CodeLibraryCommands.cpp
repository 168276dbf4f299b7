// The code library's commands: the Code Librarian and Insert Code into Library, from the Insert menu,
// the command bars and the editor's right-click menus.
#include "commands/CodeLibraryCommands.h"

#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "shell/frmMain.h"
#include "toolbox/frmCodeLibrary.h"
#include "writing/ActiveEditor.h"

#include <QMenu>

void CodeLibraryCommands::mnuCodeBank(int Index) {
    const bool done = vb::CatchToErr([this, Index] {
        if (Index == 0) frmCodeLibrary::ShowLibrarian();
        if (Index == 1) InsertCode();
    });
    if (done) return;
    vb::Err().Clear();
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) txt->SetFocus();
}

void CodeLibraryCommands::InsertCode() {
    vb::RichTextBox& txt = Writing::Editor();
    if (txt.SelLength() == 0) return;
    // The selection goes straight into the code box: the user's clipboard is left as it was.
    const QString code = txt.SelText();
    frmCodeLibrary::ShowLibrarian([&code](frmCodeLibrary& f) {
        f.DoNew();
        f.Text1->SetText(code);
        f.txtItemName->SetBackColor(frmCodeLibrary::kAddColor);
        f.txtItemName->SetText(QStringLiteral("NewCode"));
        f.txtItemName->SetSelStart(0);
        f.txtItemName->SetSelLength(f.txtItemName->Text().size());
        f.cboCat->SetBackColor(vb::vbRed);
    });
}

void CodeLibraryCommands::BuildCodeLibraryMenu() {
    frmMain& f = Frame();
    QMenu* menu = f.mnuInsert->addMenu(QStringLiteral("Code Library"));
    menu->setObjectName(QStringLiteral("mnuCodeLibrary"));
    f.AddMenuItem(menu, QStringLiteral("mnuCodeBank(0)"), QStringLiteral("&Code Librarian"),
                  [this] { mnuCodeBank(0); });
    f.AddMenuItem(menu, QStringLiteral("mnuCodeBank(1)"), QStringLiteral("Insert Code into Library"),
                  [this] { mnuCodeBank(1); });
}
