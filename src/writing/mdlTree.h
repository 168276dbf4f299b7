// The insertion helpers that the tag tree, the insert commands and the assistants share: the insertion
// colour pair, caret steps, the tag-pair wrap and its finisher, two fixed wraps, the node text and the
// re-selection after a user-defined wrap.
#pragma once

#include <QString>
#include <functional>

namespace mdlTree {

void SetInsertColor();   // the colour of generated server-side code (mdlColor::kScriptColor)
void ResetInsertColor(); // black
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
// when the caret was at 0): the user-defined wraps leave what they wrapped there.
void ReselectWrappedText();

} // namespace mdlTree
