// Script text commands of the editor window: Response.Write statements around the selection, the
// quote conversion, comment markers and the ID placeholder. They work on the active editor window.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "shell/mdlEditFunctions.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

namespace {

const QString kQuote = QStringLiteral("\"");
const QString kDoubledQuote = QStringLiteral("\"\"");

} // namespace

void frmEdit::doResponseWrite() {
    Writing::WriteStep step;
    if (step.Box().SelLength() == 0) {
        step.Write(
            Writing::Piece(QStringLiteral("Response.Write (\"PutDataHere\")\r\n"), mdlColor::kScriptColor));
        step.Black();
        // Black now would paint the selected placeholder: it stays in the server-code colour.
        step.SelectInWrite(QStringLiteral("PutDataHere"));
        return;
    }
    step.SaveSelection();
    gSavedSelText.replace(kQuote, kDoubledQuote);
    const QString open = QStringLiteral("Response.Write (\"");
    step.SavedAt(step.Box().SelStart() + open.size());
    step.Write(open + gSavedSelText + QStringLiteral("\")\r\n"));
    step.Reselect();
    step.Black();
}

void frmEdit::DoQuotes() {
    vb::RichTextBox& txt = Writing::Editor();
    txt.SetSelColor(mdlColor::kScriptColor);
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    gSavedSelEnd = static_cast<qint32>(txt.SelStart() + txt.SelLength());
    Writing::WriteStep step(Writing::WriteStep::kInsertion);
    txt.SetSelText(txt.SelText().replace(kQuote, kDoubledQuote));
    gSavedSelEnd = static_cast<qint32>(txt.SelStart());
    txt.Select(gSavedSelStart, gSavedSelEnd - gSavedSelStart);
    txt.SetFocus();
    txt.SetSelText(txt.SelText().replace(vb::vbCrLf, QStringLiteral("\")\r\nResponse.write (\"")));
    txt.SetSelText(QStringLiteral("\")"));
    txt.SetSelStart(gSavedSelStart);
    txt.SetSelText(QStringLiteral("Response.write (\""));
    txt.SetSelStart(gSavedSelStart);
}

void frmEdit::removeComments() {
    // Any failure only gives the focus back; what was written stays.
    if (vb::CatchToErr([] {
            vb::RichTextBox& txt = Writing::Editor();
            gSavedSelStart = static_cast<qint32>(txt.SelStart());
            const QString inner = QString(txt.SelText()).remove(QStringLiteral("<%--- \r\n"));
            txt.SetSelText(inner);
            txt.Select(gSavedSelStart, inner.size());
            txt.SetFocus();
            txt.SetSelText(QString(txt.SelText()).remove(QStringLiteral("\r\n ---%>")));
            txt.SetSelStart(gSavedSelStart);
            txt.SetFocus();
        }))
        return;
    vb::Err().Clear();
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) txt->SetFocus();
}

void frmEdit::DoPutIDNameHere() {
    vb::RichTextBox& txt = Writing::Editor();
    if (txt.SelLength() > 0) return;
    gSearchText = QStringLiteral("PutIDNameHere");
    // The callers have just written the placeholder after the caret; without one nothing is selected.
    gFoundPos = static_cast<qint32>(Writing::FindAndSelect(txt, gSearchText, txt.SelStart()));
}

void frmEdit::UnASPComment() {
    mdlEditFunctions::UncommentLines();
}
