// A file named on the command line (of this copy or of a later one that handed it over): found by its
// absolute path, and checked before it opens, so that a wrong name gets a plain message instead of an
// empty window.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace CommandLineFile {

// The absolute path of name (double quotes already removed): name itself when it exists, relative to the
// working folder; else the file of that name in the program folder when there is one; else name made
// absolute.
QString Resolve(const QString& name);

// Why the file at path cannot be opened as a document, naming it: it does not exist, it is a folder, it
// cannot be read, or it is not text (as the editor reads files: NUL bytes in its first block, and
// no UTF-16 byte-order mark). Empty when it can be opened.
QString Problem(const QString& path);

// The arguments as the program's text, in order. One that is not UTF-8 text names a file whose name the
// program cannot keep (to open and save it by): it is left out, and problems gets a message that names
// it, its bytes beyond ASCII shown as \xNN.
QStringList Decode(const QList<QByteArray>& arguments, QStringList* problems);

// The names the command line's arguments give, in order: the arguments joined by blanks as one name (a
// name with blanks that the shell split), unless that is no file while each argument is one (a list of
// files, as "webrix *.asp" gives); then each argument. Double quotes are removed; empty when there are
// no arguments.
QStringList Names(const QStringList& arguments);

// Opens the named file in a new editor window of the frame, or shows the problem and opens nothing.
void Open(const QString& name);

} // namespace CommandLineFile
