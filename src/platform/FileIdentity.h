// Whether two names are one file: the same file on disk whatever the names (symlinks followed, hard links
// and other names of it included).
#pragma once

#include <QString>

namespace vb::FileIdentity {

// True when a and b name the same file: the same path once links are resolved, or the same file on disk
// by another name (a hard link); a name that is no file now (gone since) is the same only as the same
// absolute name. Empty names are no file.
bool Same(const QString& a, const QString& b);

} // namespace vb::FileIdentity
