/*
 * Tests listed names and builds paths from them as strings; LocalCopyPath depends on IsPlainName
 * before it joins anything.
 */
#include "toolbox/RemoteNames.h"

#include "platform/App.h"

#include <QDir>
#include <QFileInfo>

namespace RemoteNames {

bool IsRefusedType(const QString& name) {
    // For photo.JPG the last three characters, JPG, occur in the run, so it is refused.
    return QStringLiteral("mdbgifjpgexezip").contains(name.right(3), Qt::CaseInsensitive);
}

bool IsPlainName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString Join(const QString& folder, const QString& name) {
    if (folder.endsWith(QLatin1Char('/'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString LocalCopyPath(const QString& name) {
    if (!IsPlainName(name)) return QString();
    const QString folder = QDir::cleanPath(vb::ProductTempFolder());
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
    // Both paths were cleaned the same way, so equal folders compare equal as text; any difference
    // yields an empty result.
    if (QFileInfo(path).absolutePath() != folder) return QString();
    return path;
}

} // namespace RemoteNames
