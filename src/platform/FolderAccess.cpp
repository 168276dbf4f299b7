#include "platform/FolderAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace vb {

static QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString FolderProblem(const QString& folder) {
    if (QDir().mkpath(folder)) {
        if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0) return QString();
        return systemReason(errno);
    }
    // The nearest part of the path that is there says why the rest could not be made.
    QString existing = QDir::cleanPath(folder);
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink() &&
           existing != QStringLiteral("/"))
        existing = QFileInfo(existing).absolutePath();
    if (!QFileInfo(existing).isDir()) return existing + QStringLiteral(" is a file, not a folder");
    if (::access(QFile::encodeName(existing).constData(), W_OK | X_OK) != 0)
        return existing + QStringLiteral(": ") + systemReason(errno); // the folder it would be made in
    return QStringLiteral("the folder cannot be made");
}

} // namespace vb
