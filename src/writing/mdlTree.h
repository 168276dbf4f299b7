// Small writing operations shared by the tag tree, the insert commands and the assistants: the
// insertion colours, caret steps, the tag-pair wrap and its finisher, two fixed wraps.
#pragma once

#include <QString>
#include <functional>

namespace mdlTree {

inline constexpr qint32 kInsertColor = 0xFF3838; // generated server-side code
inline constexpr qint32 kPreColor = 0xAC0000;

void SetInsertColor();
void ResetInsertColor();
void MoveCaretBack(qsizetype n);
void MoveCaretForward(qsizetype n);
// Writes openTag, the selection and closeTag, then finishes with IsBlank; the document is marked
// changed once the write ends.
void WrapSelection(qint16 stepBack, const QString& openTag, const QString& closeTag);
// Finishes a wrap: the wrapped text selected again, or the caret between the tags.
void IsBlank();
void WrapBlockquote();
void WrapPre();
// Writes the tag tree's selected node text and one blank.
void InsertNodeText();
// The tag tree sets this: the text of its selected node.
std::function<QString()>& SelectedNodeText();
// Selects gSearchText, searched without regard to case from the saved caret (from the first character
// when the caret was at 0).
void ReselectWrappedText();

} // namespace mdlTree
