// Whether the rich-text control's model and its view agree: the text, the lines and both ways of
// turning a position of one into a position of the other.
#pragma once

#include "platform/RichTextBox.h"

#include <QString>

namespace testenv {

// The text as the view shows it: a noncharacter (U+FDD0 to U+FDEF, U+nFFFE, U+nFFFF) as U+FFFD (U+nFFFD
// past the first plane), half a surrogate pair as U+FFFD; every other character as it is.
QString ShownText(const QString& text);

// The first position of each line of text (CR LF, a lone CR and a lone LF each end one).
QList<qsizetype> LineStarts(const QString& text);

// Empty when the model and the view of box agree; else what differs first.
QString Disagreement(const vb::RichTextBox& box);
// The same with only the model positions given (and the view positions they go to, and those after
// them) turned both ways: for a text too long to turn every position of.
QString Disagreement(const vb::RichTextBox& box, const QList<qsizetype>& positions);

} // namespace testenv
