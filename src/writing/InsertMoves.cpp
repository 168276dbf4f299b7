#include "writing/InsertMoves.h"

#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "writing/mdlTree.h"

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

static void writePiece(vb::RichTextBox& txt, const Piece& p) {
    if (p.color != kKeepColor) txt.SetSelColor(p.color);
    if (p.bold) txt.SetSelBold(true);
    txt.SetSelText(p.text);
    if (p.bold) txt.SetSelBold(false);
}

void WritePieces(std::initializer_list<Piece> pieces) {
    vb::RichTextBox& txt = Editor();
    for (const Piece& p : pieces)
        writePiece(txt, p);
    txt.SetSelColor(kBlack);
}

// With the selection written back, selects it again where it was written, or with none steps back.
static void reselectOrStepBack(qsizetype stepBack) {
    if (!gSavedSelText.isEmpty()) {
        frmMain::instance().Highlight();
    } else {
        // Nothing to select again: a later Highlight must not reuse this write's position.
        frmMain::instance().NoteSavedSelectionAt(-1);
        CaretBack(stepBack);
    }
}

void WrapAndReselect(const QString& open, const QString& close, vb::OleColor tagColor, qsizetype stepBack) {
    frmMain& main = frmMain::instance();
    main.PreHighlight();
    vb::RichTextBox& txt = Editor();
    const bool colored = tagColor != kKeepColor;
    if (colored) txt.SetSelColor(tagColor);
    txt.SetSelText(open);
    if (colored) txt.SetSelColor(kBlack);
    main.WriteSavedSelection();
    if (colored) txt.SetSelColor(tagColor);
    txt.SetSelText(close);
    if (colored) txt.SetSelColor(kBlack);
    reselectOrStepBack(stepBack < 0 ? close.size() : stepBack);
}

void WrapWholeAndReselect(const QString& open, const QString& close, bool bold, qsizetype stepBack) {
    frmMain& main = frmMain::instance();
    main.PreHighlight();
    vb::RichTextBox& txt = Editor();
    main.NoteSavedSelectionAt(txt.SelStart() + open.size());
    if (bold) txt.SetSelBold(true);
    txt.SetSelText(open + gSavedSelText + close);
    if (bold) txt.SetSelBold(false);
    reselectOrStepBack(stepBack < 0 ? close.size() : stepBack);
}

void WrapWithFinisher(qint16 stepBack, std::initializer_list<Piece> open, vb::OleColor selColor,
                      std::initializer_list<Piece> close) {
    frmMain& main = frmMain::instance();
    gCaretStepBack = stepBack;
    main.PreHighlight();
    vb::RichTextBox& txt = Editor();
    for (const Piece& p : open)
        writePiece(txt, p);
    if (selColor != kKeepColor) txt.SetSelColor(selColor);
    main.WriteSavedSelection();
    for (const Piece& p : close)
        writePiece(txt, p);
    txt.SetSelColor(kBlack);
    mdlTree::IsBlank();
}

void SelectPlaceholder(const QString& placeholder) {
    gHighlightText = placeholder;
    frmMain::instance().FindAndHighlight();
}

namespace {

// Writes text in place of the anchor found at gFoundPos, or shows the message when there is none.
bool replaceFound(qsizetype anchorLength, const QString& text, const QString& message, const QString& title) {
    if (gFoundPos == 0) {
        vb::MsgBox(message, vb::vbInformation | vb::vbOKOnly, title);
        return false;
    }
    vb::RichTextBox& txt = Editor();
    txt.SetSelStart(gFoundPos - 1);
    txt.SetSelLength(anchorLength);
    txt.SetSelText(text);
    return true;
}

bool startsAt(const QString& text, qsizetype at, QLatin1String what) {
    return QStringView(text).mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Whether a tag's name ends at position at (0-based): the end of the text, a blank, ">" or "/".
bool nameEndsAt(const QString& text, qsizetype at) {
    if (at >= text.size()) return true;
    const QChar c = text.at(at);
    return c.isSpace() || c == QLatin1Char('>') || c == QLatin1Char('/');
}

// 0-based position just after the end marker searched from at, or the end of the text.
qsizetype skipPast(const QString& text, qsizetype at, QLatin1String end) {
    const qsizetype e = text.indexOf(end, at, Qt::CaseInsensitive);
    return e < 0 ? text.size() : e + end.size();
}

} // namespace

bool ReplaceAnchor(const QString& anchor, const QString& text, const QString& message, const QString& title,
                   vb::CompareMode mode) {
    gHighlightText = anchor;
    gFoundPos = static_cast<qint32>(vb::InStr(1, Editor().Text(), anchor, mode));
    return replaceFound(anchor.size(), text, message, title);
}

qsizetype FindTag(const QString& text, const QString& tag) {
    // Elements whose text is not markup: a tag written inside them is not a tag of the page.
    static const QLatin1String rawText[] = {QLatin1String("title"), QLatin1String("script"),
                                            QLatin1String("style")};
    qsizetype i = text.indexOf(QLatin1Char('<'));
    while (i >= 0) {
        qsizetype next = i + 1;
        if (QStringView(text).mid(i, tag.size()).compare(tag, Qt::CaseInsensitive) == 0 &&
            nameEndsAt(text, i + tag.size()))
            return i + 1;
        if (startsAt(text, i, QLatin1String("<!--"))) {
            next = skipPast(text, i + 4, QLatin1String("-->"));
        } else if (startsAt(text, i, QLatin1String("<%"))) {
            next = skipPast(text, i + 2, QLatin1String("%>"));
        } else {
            for (QLatin1String name : rawText) {
                if (startsAt(text, i + 1, name) && nameEndsAt(text, i + 1 + name.size())) {
                    const QString close = QLatin1String("</") + name;
                    const qsizetype e = text.indexOf(close, i + 1, Qt::CaseInsensitive);
                    next = e < 0 ? text.size() : e + close.size();
                    break;
                }
            }
        }
        i = text.indexOf(QLatin1Char('<'), next);
    }
    return 0;
}

bool ReplaceTagAnchor(const QString& tag, const QString& text, const QString& message, const QString& title) {
    gHighlightText = tag;
    gFoundPos = static_cast<qint32>(FindTag(Editor().Text(), tag));
    return replaceFound(tag.size(), text, message, title);
}

bool CheckCaretContext(qsizetype n, qsizetype m, const QString& word, const QString& message,
                       vb::CompareMode mode) {
    vb::RichTextBox& txt = Editor();
    const qsizetype caret = txt.SelStart();
    // Too close to the start of the text for the word to stand there: the command's own message.
    if (caret - n < 0) {
        vb::MsgBox(message, vb::vbOKOnly);
        return false;
    }
    txt.SetSelStart(caret - n);
    txt.SetSelLength(m);
    const Qt::CaseSensitivity cs = mode == vb::vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (txt.SelText().compare(word, cs) != 0) {
        vb::MsgBox(message, vb::vbOKOnly);
        return false;
    }
    return true;
}

void CaretBack(qsizetype n) {
    mdlTree::MoveCaretBack(n);
}
void CaretForward(qsizetype n) {
    mdlTree::MoveCaretForward(n);
}

} // namespace InsertMoves
