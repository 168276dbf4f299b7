#include "platform/FileIdentity.h"

#include "platform/FileIO.h"

#include <QDir>

namespace vb::FileIdentity {

bool Same(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    // The system's identity of a file, found through every link.
    const FileIO::DiskStamp sa = FileIO::StampOf(a), sb = FileIO::StampOf(b);
    if (sa.exists && sb.exists) return sa.device == sb.device && sa.inode == sb.inode;
    if (sa.exists != sb.exists) return false;
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

} // namespace vb::FileIdentity
