#include "platform/TextCharacters.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace vb {

qsizetype CharacterCount(QStringView text) {
    // Below U+0300 every UTF-16 unit is a character of its own (no combining marks, no surrogates): the
    // usual line of a page is counted without looking for boundaries.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; }))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), int(text.size()));
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace vb
