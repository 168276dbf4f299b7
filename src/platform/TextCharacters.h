// Characters as the user sees them: a letter with its combining marks, or a character outside the BMP
// (two UTF-16 units), counts one.
#pragma once

#include <QStringView>

namespace vb {

// The characters of text (a caret's column counts them).
qsizetype CharacterCount(QStringView text);

} // namespace vb
