#include "platform/FileIdentity.h"

#include "platform/FileIO.h"

#include <QDir>

#include <climits>
#include <cstdlib>

namespace vb::FileIdentity {

namespace {

// The name with every link resolved; empty when it names no file.
QString resolved(const QString& name) {
    char buffer[PATH_MAX];
    if (!::realpath(FileIO::NativePath(name).constData(), buffer)) return QString();
    return FileIO::PathFromNative(QByteArray(buffer));
}

} // namespace

bool Same(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const QString ra = resolved(a), rb = resolved(b);
    if (!ra.isEmpty() && ra == rb) return true;
    // Another name of the same file (a hard link), found by the system's identity of it.
    const FileIO::DiskStamp sa = FileIO::StampOf(a), sb = FileIO::StampOf(b);
    if (sa.exists && sb.exists) return sa.device == sb.device && sa.inode == sb.inode;
    // A name that is no file now (gone since, or not yet there) is that name.
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

} // namespace vb::FileIdentity
