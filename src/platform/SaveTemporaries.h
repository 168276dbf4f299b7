// The files a save makes beside a page: named so that they are plainly this program's and whose page they
// are, ".<page>.webrix-save" for the new text and ".<page>.webrix-backup" for the old text while the page
// is written in place. A save's own file is locked while it is written; one that a save ended by force
// left behind (not locked, untouched for some minutes) is removed by the page's next save.
#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace vb::FileIO {

enum class Beside { NewText, Backup };

// Creates a new file with mode beside target (never through a link); the new text's file is locked while
// it stays open. When the name is taken by a save of another copy of the program, or the page's name is
// too long for it, the name gets a random ending ("-" and six letters). -1 (errno set) when no file could
// be made; made receives its name.
int CreateBeside(const QByteArray& target, Beside what, mode_t mode, QByteArray& made);

} // namespace vb::FileIO
