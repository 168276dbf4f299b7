// What a file carries beside its bytes, mode, owner and group: its access control list and its extended
// attributes (security labels among them). A save that replaces a file gives them to the new one, else
// writes the old one in place, so that no save changes who may read or write a file.
#pragma once

#include <QByteArray>

namespace vb::FileIO {

// Gives the new file open as to the access control list and the extended attributes of the file at from,
// and takes from it those the old file does not have. False (errno set) when any of them cannot be given
// or taken; what a filesystem without them cannot hold is not asked of it.
bool CarryAttributes(const QByteArray& from, int to);

} // namespace vb::FileIO
