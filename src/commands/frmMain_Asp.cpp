// The ASP menu: short script writers, the Surround command, the Convert submenu and the launchers of
// the ASP assistants.
#include "base/Globals.h"
#include "editor/Extract.h"
#include "editor/frmEdit.h"
#include "editor/frmReplace.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"
#include "writing/mdlTree.h"

namespace {

// Writes a script line that names its language, then selects the word VBSCRIPT in it so that the user
// can type another language over it.
void writeLanguageLine(const QString& line) {
    vb::RichTextBox& txt = InsertMoves::Editor();
    if (txt.SelStart() == 0) txt.SetSelText(QStringLiteral(" "));
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    txt.SetSelText(line);
    InsertMoves::SelectPlaceholder(QStringLiteral("VBSCRIPT"));
}

} // namespace

void frmMain::mnuUnderASP(int index) {
    switch (index) {
    case 4:
        frmReplace::instance().Show(vb::vbModal);
        break;
    case 8:
        InsertMoves::Write(QStringLiteral("MyVar=Session(\"\") "));
        InsertMoves::CaretBack(3);
        break;
    case 10:
        writeLanguageLine(QStringLiteral("<%@ LANGUAGE=\"VBSCRIPT\" %>\r\n"));
        break;
    case 11:
        writeLanguageLine(QStringLiteral("<SCRIPT Runat=SERVER LANGUAGE=VBSCRIPT>\r\n"));
        break;
    case 14:
        doHTMLEncode();
        break;
    case 15:
        DoURLEncode();
        break;
    case 19:
        // The counter file is named after the document, so the document must have a file of its own.
        if (ActiveForm().txtEdit->FileName.isEmpty()) {
            vb::MsgBox(QStringLiteral("You must save and name the file first."), vb::vbOKOnly);
            return;
        }
        // The hit-counter assistant opens here once it exists.
        break;
    default:
        // Request (2), Response (3), Include File (6) and Get Form Field Names (7) open or fill the
        // assistants of their own subsystems once those exist; the rest are submenus and separators.
        break;
    }
}

void frmMain::mnuUnderASPConvert(int index) {
    if (index == 0) ActiveForm().AlphaToNum();
    if (index == 1) ActiveForm().DoQuotes();
}

void frmMain::mnuOScript() {
    InsertMoves::Write(QStringLiteral("<% \r\n"));
}

void frmMain::mnuCScript() {
    InsertMoves::Write(QStringLiteral("%>\r\n"));
}

void frmMain::mnuSurround() {
    ASPSurround();
}

void frmMain::ASPSurround() {
    if (!Extract::IsFormVisible(QStringLiteral("frmEdit"))) return;
    vb::RichTextBox& txt = InsertMoves::Editor();
    if (txt.SelLength() == 0) {
        mdlTree::SetInsertColor();
        txt.SetSelText(QStringLiteral("<%   %>"));
        // Black from the caret's new place, for what is typed between the delimiters.
        InsertMoves::CaretBack(4);
        mdlTree::ResetInsertColor();
        return;
    }
    // The selection is written back in the script colour too.
    PreHighlight();
    mdlTree::SetInsertColor();
    txt.SetSelText(QStringLiteral("<% "));
    WriteSavedSelection();
    txt.SetSelText(QStringLiteral(" %>"));
    mdlTree::ResetInsertColor();
    Highlight();
}
