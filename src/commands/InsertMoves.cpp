#include "commands/InsertMoves.h"

#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"

namespace InsertMoves {

vb::RichTextBox& Editor() {
    return *frmMain::instance().ActiveForm().txtEdit;
}

void Write(const QString& text) {
    Editor().SetSelText(text);
}

void WriteColored(const QString& text, vb::OleColor color, bool bold) {
    vb::RichTextBox& txt = Editor();
    txt.SetSelColor(color);
    if (bold) txt.SetSelBold(true);
    txt.SetSelText(text);
    if (bold) txt.SetSelBold(false);
    txt.SetSelColor(kBlack);
}

void WritePieces(std::initializer_list<Piece> pieces) {
    vb::RichTextBox& txt = Editor();
    for (const Piece& p : pieces) {
        if (p.color != kKeepColor) txt.SetSelColor(p.color);
        if (p.bold) txt.SetSelBold(true);
        txt.SetSelText(p.text);
        if (p.bold) txt.SetSelBold(false);
    }
    txt.SetSelColor(kBlack);
}

void WrapAndReselect(const QString& open, const QString& close, vb::OleColor tagColor) {
    frmMain& main = frmMain::instance();
    main.PreHighlight();
    vb::RichTextBox& txt = Editor();
    txt.SetSelColor(tagColor);
    txt.SetSelText(open);
    txt.SetSelColor(kBlack);
    main.WriteSavedSelection();
    txt.SetSelColor(tagColor);
    txt.SetSelText(close);
    txt.SetSelColor(kBlack);
    if (!gSavedSelText.isEmpty())
        main.Highlight();
    else
        CaretBack(close.size());
}

void SelectPlaceholder(const QString& placeholder) {
    gHighlightText = placeholder;
    frmMain::instance().FindAndHighlight();
}

bool ReplaceAnchor(const QString& anchor, const QString& text, const QString& message, const QString& title,
                   vb::CompareMode mode) {
    vb::RichTextBox& txt = Editor();
    gHighlightText = anchor;
    gFoundPos = static_cast<qint32>(vb::InStr(1, txt.Text(), anchor, mode));
    if (gFoundPos == 0) {
        vb::MsgBox(message, vb::vbInformation | vb::vbOKOnly, title);
        return false;
    }
    txt.SetSelStart(gFoundPos - 1);
    txt.SetSelLength(anchor.size());
    txt.SetSelText(text);
    return true;
}

bool CheckCaretContext(qsizetype n, qsizetype m, const QString& word, const QString& message) {
    vb::RichTextBox& txt = Editor();
    const qsizetype caret = txt.SelStart();
    // Too close to the start of the text for the word to stand there: the command's own message.
    if (caret - n < 0) {
        vb::MsgBox(message, vb::vbOKOnly);
        return false;
    }
    txt.SetSelStart(caret - n);
    txt.SetSelLength(m);
    if (txt.SelText().toUpper() != word.toUpper()) {
        vb::MsgBox(message, vb::vbOKOnly);
        return false;
    }
    return true;
}

void CaretBack(qsizetype n) {
    Editor().SetSelStart(Editor().SelStart() - n);
}
void CaretForward(qsizetype n) {
    Editor().SetSelStart(Editor().SelStart() + n);
}

} // namespace InsertMoves
