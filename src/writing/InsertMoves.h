// The moves with which the insert commands write at the caret of the active editor: one implementation
// each, so that a command is a short list of texts, colours and caret steps.
#pragma once

#include "platform/VbColor.h"
#include "platform/VbStrings.h"

#include <QString>
#include <initializer_list>

namespace vb {
class RichTextBox;
}

namespace InsertMoves {

// Tag colours of the insert commands (the palette's colour for the same kind of tag).
inline constexpr vb::OleColor kParagraphColor = 0xAC0000;
inline constexpr vb::OleColor kItalicColor = 0xB20000;
inline constexpr vb::OleColor kHeadingColor = 0x8F8950;
inline constexpr vb::OleColor kFontSizeColor = 0x217FFF;
inline constexpr vb::OleColor kListItemColor = 0x910091;
inline constexpr vb::OleColor kCenterColor = 0x0000FF;
inline constexpr vb::OleColor kStyleColor = 0x293778;
inline constexpr vb::OleColor kTableColor = 0xBB00BB;
inline constexpr vb::OleColor kInsertColor = 0xFF3838;
inline constexpr vb::OleColor kBlack = 0;

// The active editor's text control (error 91 when no editor window is open).
vb::RichTextBox& Editor();

// One piece of a written text: its colour and boldness. A piece without a colour keeps the current one.
struct Piece {
    QString text;
    vb::OleColor color = -1;
    bool bold = false;
    Piece(QString t) : text(std::move(t)) {}
    Piece(QString t, vb::OleColor c, bool b = false) : text(std::move(t)), color(c), bold(b) {}
};
inline constexpr vb::OleColor kKeepColor = -1;

// Plain write: the text replaces the selection in the format at the caret.
void Write(const QString& text);
// Coloured write: the colour, the text, then black (bold on and off around it when asked).
void WriteColored(const QString& text, vb::OleColor color, bool bold = false);
// Writes the pieces one after another, each in its colour; the colour is black afterwards.
void WritePieces(std::initializer_list<Piece> pieces);
// Wrap and re-select: the opening text in the tag colour, the saved selection in black, the closing text
// in the tag colour; then the selection is selected again, or with none the caret moves back stepBack
// characters (by default the closing text's length, which puts it between the two). With kKeepColor
// nothing is coloured: the three writes take the format at the caret.
void WrapAndReselect(const QString& open, const QString& close, vb::OleColor tagColor,
                     qsizetype stepBack = -1);
// The same wrap written in one piece (bold when asked, otherwise in the format at the caret).
void WrapWholeAndReselect(const QString& open, const QString& close, bool bold = false,
                          qsizetype stepBack = -1);
// Wrap with finisher: gCaretStepBack := stepBack, the selection saved, the opening pieces, the saved
// selection in selColor, the closing pieces, black; then mdlTree::IsBlank selects the
// selection again or moves the caret back stepBack + 1 characters.
void WrapWithFinisher(qint16 stepBack, std::initializer_list<Piece> open, vb::OleColor selColor,
                      std::initializer_list<Piece> close);
// Placeholder selection: selects placeholder, searched from the caret saved in gSavedSelStart.
void SelectPlaceholder(const QString& placeholder);
// Anchor replacement: the first occurrence of anchor in the document is written back as text (which
// begins with the anchor as the command spells it). Without one, the message box and false.
bool ReplaceAnchor(const QString& anchor, const QString& text, const QString& message, const QString& title,
                   vb::CompareMode mode = vb::vbTextCompare);
// 1-based position of the first real opening tag that starts with tag ("<body"), compared without regard
// to case: the tag's name ends there (a blank, ">" or "/" follows, so "<bodyx" and "<header" are not it)
// and it stands outside comments, server-script blocks and the text of title, script and style elements.
// 0 when there is none.
qsizetype FindTag(const QString& text, const QString& tag);
// Anchor replacement on a real tag (FindTag): its first tag.size() characters are written back as text.
bool ReplaceTagAnchor(const QString& tag, const QString& text, const QString& message, const QString& title);
// Caret-context check: selects the m characters that begin n before the caret and compares them with
// word, turned to upper case (vbTextCompare) or as they stand (vbBinaryCompare). Different: the message
// and false, the characters stay selected. Too close to the start for the word to stand there: the same
// message, nothing moved.
bool CheckCaretContext(qsizetype n, qsizetype m, const QString& word, const QString& message,
                       vb::CompareMode mode = vb::vbTextCompare);
// Caret steps.
void CaretBack(qsizetype n);
void CaretForward(qsizetype n);

} // namespace InsertMoves
