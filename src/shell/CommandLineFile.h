// A file named on the command line (of this copy or of a later one that handed it over): found by its
// absolute path, and checked before it opens, so that a wrong name gets a plain message instead of an
// empty window.
#pragma once

#include <QString>

namespace CommandLineFile {

// The absolute path of name (double quotes already removed): name itself when it exists, relative to the
// working folder; else the file of that name in the program folder when there is one; else name made
// absolute.
QString Resolve(const QString& name);

// Why the file at path cannot be opened as a document, naming it: it does not exist, it is a folder, it
// cannot be read, or it is not text (NUL bytes in its first block). Empty when it can be opened.
QString Problem(const QString& path);

// Opens the named file in a new editor window of the frame, or shows the problem and opens nothing.
void Open(const QString& name);

} // namespace CommandLineFile
