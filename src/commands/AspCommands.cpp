// The ASP menu: short script writers, the Surround command, the Convert submenu, the form-field scan and
// the launchers of the ASP assistants (with its Connection submenu).
#include "commands/AspCommands.h"

#include "assistants/Registry.h"
#include "assistants/forms/frmFocus.h"
#include "assistants/server/frmRequest.h"
#include "base/Globals.h"
#include "editor/Extract.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"
#include "writing/InsertMoves.h"
#include "writing/mdlColor.h"
#include "writing/mdlTree.h"

namespace {

// Writes a script line that names its language, then selects the word VBSCRIPT in it so that the user
// can type another language over it.
void writeLanguageLine(const QString& line) {
    // At the very start of the text a blank comes first, as the command has always written it.
    if (Writing::Editor().SelStart() == 0) InsertMoves::Write(QStringLiteral(" "));
    InsertMoves::WriteAndSelect(line, QStringLiteral("VBSCRIPT"));
}

} // namespace

void AspCommands::mnuUnderASP(int index) {
    switch (index) {
    case 2:
        OpenAssistant(QStringLiteral("frmRequest"));
        break;
    case 3:
        OpenAssistant(QStringLiteral("frmResponse"), Assistants::Opens::Modal);
        break;
    case 4:
        OpenAssistant(QStringLiteral("frmReplace"));
        break;
    case 6:
        OpenAssistant(QStringLiteral("frmInclude"));
        break;
    case 7:
        // A fresh scan of the page's form fields for the Request assistant's list and its siblings.
        frmRequest::instance().cboFormField->Clear();
        frmFocus::instance().cboFormFields->Clear();
        frmRequest::instance().txtVariable->SetText(QString());
        Frame().GetFormFields();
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
        Frame().doHTMLEncode();
        break;
    case 15:
        Frame().DoURLEncode();
        break;
    case 19:
        // The counter file is named after the document, so the document must have a file of its own.
        if (Writing::Editor().FileName.isEmpty()) {
            vb::MsgBox(QStringLiteral("You must save and name the file first."), vb::vbOKOnly);
            return;
        }
        OpenAssistant(QStringLiteral("frmPageCounter"));
        break;
    default:
        // Submenus and separators.
        break;
    }
}

void AspCommands::mnuUnderConnection(int index) {
    if (index == 0) OpenAssistant(QStringLiteral("frmADOConnect"));
    if (index == 1) OpenAssistant(QStringLiteral("frmCDO"));
}

void AspCommands::mnuUnderASPConvert(int index) {
    if (index == 0) ActiveForm().AlphaToNum();
    if (index == 1) ActiveForm().DoQuotes();
}

void AspCommands::mnuDateTime() {
    gSavedSelStart = static_cast<qint32>(Writing::Editor().SelStart());
    OpenAssistant(QStringLiteral("frmDate"));
}

void AspCommands::mnuOScript() {
    InsertMoves::Write(QStringLiteral("<% \r\n"));
}

void AspCommands::mnuCScript() {
    InsertMoves::Write(QStringLiteral("%>\r\n"));
}

void AspCommands::mnuSurround() {
    ASPSurround();
}

void AspCommands::ASPSurround() {
    if (!Extract::IsFormVisible(QStringLiteral("frmEdit"))) return;
    Writing::WriteStep step;
    if (step.Box().SelLength() == 0) {
        step.Write(Writing::Piece(QStringLiteral("<%   %>"), mdlColor::kScriptColor));
        // Black from the caret's new place, for what is typed between the delimiters.
        step.CaretBack(4);
        step.Black();
        return;
    }
    // The selection is written back in the script colour too.
    step.SaveSelection();
    step.Write(Writing::Piece(QStringLiteral("<% "), mdlColor::kScriptColor));
    step.WriteSaved();
    step.Write(QStringLiteral(" %>"));
    step.Black();
    step.Reselect();
}
