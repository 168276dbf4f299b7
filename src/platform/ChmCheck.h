// A compiled help file's header and directory checked before chmlib opens it. chmlib trusts what the file
// says of itself: a damaged file makes it divide by zero, read past its buffers or walk a directory in
// circles while it opens or lists the file. A file refused here never reaches it.
#pragma once

#include <QString>

namespace vb::ChmCheck {

// True when chmlib may open and list the file at path: its header names a directory inside the file,
// every directory block holds whole entries with names chmlib can hold, every page a block points to
// exists, no walk of the directory comes back to a page it left, and the records chmlib reads while it
// opens the file (the compressed section's reset table and control data) lie inside the file and give it
// no window of zero to divide by.
bool Sound(const QString& path);

} // namespace vb::ChmCheck
