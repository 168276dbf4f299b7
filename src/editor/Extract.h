#pragma once

#include <QString>

namespace Extract {

// Whether the first loaded form of that name (any letter case) is visible; False when none is loaded.
// A form that is not loaded is never loaded by the test.
bool IsFormVisible(const QString& formName);

} // namespace Extract

namespace Extract {

// The name part of a path: the text after its last "/" (the whole text when it has none).
QString FileNameFromPath(const QString& path);

} // namespace Extract

namespace Extract {

// Writes "." at the caret of the active editor (error 91 without one).
void InsertDot();
// The path with each folder and the final name spelled as stored on disk (found without regard to case);
// a part that does not exist gives an empty name.
QString OnDiskPathSpelling(const QString& path);

} // namespace Extract
