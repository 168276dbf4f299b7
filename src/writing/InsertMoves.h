// The moves with which the insert commands write at the caret of the active editor: each one write step
// (WriteStep), so that a command is a short list of texts, colours and caret steps.
#pragma once

#include "platform/VbColor.h"
#include "platform/VbStrings.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"

#include <QString>
#include <initializer_list>

namespace InsertMoves {

using Writing::Editor;
using Writing::kKeepColor;
using Writing::Piece;

// Plain write: the text replaces the selection in the format at the caret.
void Write(const QString& text);
// Coloured write: the colour, the text, then black (bold on and off around it when asked).
void WriteColored(const QString& text, vb::OleColor color, bool bold = false);
// Writes the pieces one after another, each in its colour; the colour is black afterwards.
void WritePieces(std::initializer_list<Piece> pieces);
// A write with a placeholder: the text (or the pieces, then black), then part selected where it was
// written, for the user to type over.
void WriteAndSelect(const QString& text, const QString& part);
void WriteAndSelect(std::initializer_list<Piece> pieces, const QString& part);
// Wrap and re-select: the opening text in the tag colour, the saved selection in black, the closing text
// in the tag colour; then the selection is selected again where it was written, or with none the caret
// moves back stepBack characters (by default the closing text's length, which puts it between the two).
// With kKeepColor nothing is coloured: the three writes take the format at the caret.
void WrapAndReselect(const QString& open, const QString& close, vb::OleColor tagColor,
                     qsizetype stepBack = -1);
// The same wrap written in one piece (bold when asked, otherwise in the format at the caret).
void WrapWholeAndReselect(const QString& open, const QString& close, bool bold = false,
                          qsizetype stepBack = -1);
// Wrap with finisher: gCaretStepBack := stepBack, the selection saved, the opening pieces, the saved
// selection in selColor, the closing pieces, black; then mdlTree::IsBlank selects the selection again or
// moves the caret back stepBack + 1 characters. hold: what the write step holds besides (the insertion
// flag for the tag-pair wraps).
void WrapWithFinisher(qint16 stepBack, std::initializer_list<Piece> open, vb::OleColor selColor,
                      std::initializer_list<Piece> close, unsigned hold = Writing::WriteStep::kPlain);
// Anchor replacement: the first occurrence of anchor in the document is written back as text (which
// begins with the anchor as the command spells it); with a placeholder, that part of text is selected
// where it was written. Without an anchor: the message box and false.
bool ReplaceAnchor(const QString& anchor, const QString& text, const QString& message, const QString& title,
                   vb::CompareMode mode = vb::vbTextCompare, const QString& placeholder = QString());
// 1-based position of the first real opening tag that starts with tag ("<body"), compared without regard
// to case: the tag's name ends there (a blank, ">" or "/" follows, so "<bodyx" and "<header" are not it)
// and it stands outside comments, server-script blocks and the text of title, textarea, script and style
// elements. 0 when there is none.
qsizetype FindTag(const QString& text, const QString& tag);
// Anchor replacement on a real tag (FindTag): its first tag.size() characters are written back as text.
bool ReplaceTagAnchor(const QString& tag, const QString& text, const QString& message, const QString& title,
                      const QString& placeholder = QString());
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
