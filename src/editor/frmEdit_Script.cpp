// Script text commands of the editor window: Response.Write statements around the selection, the
// quote conversion, comment markers and the ID placeholder. They work on the active editor window.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "shell/frmMain.h"
#include "shell/mdlEditFunctions.h"
#include "writing/InsertMoves.h"
#include "writing/mdlTree.h"

namespace {

const QString kQuote = QStringLiteral("\"");
const QString kDoubledQuote = QStringLiteral("\"\"");

} // namespace

void frmEdit::doResponseWrite() {
    frmMain& main = frmMain::instance();
    vb::RichTextBox& txt = InsertMoves::Editor();
    if (txt.SelLength() == 0) {
        txt.SetSelColor(mdlTree::kInsertColor);
        txt.SetSelText(QStringLiteral("Response.Write (\"PutDataHere\")\r\n"));
        txt.SetSelColor(0);
        // The caret stands after the written line: 15 back is its opening quote.
        gSearchText = QStringLiteral("PutDataHere");
        gFoundPos = static_cast<qint32>(vb::InStr(std::max<qsizetype>(txt.SelStart() - 15, 1), txt.Text(),
                                                  gSearchText, vb::vbTextCompare));
        // Black now would paint the selected placeholder: it stays in the server-code colour.
        txt.SetSelStart(gFoundPos - 1);
        txt.SetSelLength(gSearchText.size());
        return;
    }
    main.PreHighlight();
    gSavedSelText.replace(kQuote, kDoubledQuote);
    const QString open = QStringLiteral("Response.Write (\"");
    main.NoteSavedSelectionAt(txt.SelStart() + open.size());
    txt.SetSelText(open + gSavedSelText + QStringLiteral("\")\r\n"));
    main.Highlight();
    txt.SetSelColor(0);
}

void frmEdit::DoQuotes() {
    vb::RichTextBox& txt = InsertMoves::Editor();
    txt.SetSelColor(mdlTree::kInsertColor);
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    gSavedSelEnd = static_cast<qint32>(txt.SelStart() + txt.SelLength());
    InsertGuard guard;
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
            vb::RichTextBox& txt = InsertMoves::Editor();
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
    if (frmEdit* w = frmMain::instance().ActiveFormOrNull()) w->txtEdit->SetFocus();
}

void frmEdit::DoPutIDNameHere() {
    vb::RichTextBox& txt = InsertMoves::Editor();
    if (txt.SelLength() > 0) return;
    gSearchText = QStringLiteral("PutIDNameHere");
    gFoundPos = static_cast<qint32>(
        vb::InStr(std::max<qsizetype>(txt.SelStart(), 1), txt.Text(), gSearchText, vb::vbTextCompare));
    // The callers have just written the placeholder; without one there is nothing to select.
    if (gFoundPos == 0) return;
    txt.SetSelStart(gFoundPos - 1);
    txt.SetSelLength(gSearchText.size());
}

void frmEdit::UnASPComment() {
    mdlEditFunctions::UncommentLines();
}
