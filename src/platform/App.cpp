#include "platform/App.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace vb {

AppObject& App() {
    static AppObject app;
    return app;
}

static void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString src = it.next();
        QString rel = QDir(from).relativeFilePath(src);
        QString dst = to + QLatin1Char('/') + rel;
        if (it.fileInfo().isDir())
            QDir().mkpath(dst);
        else if (!QFileInfo::exists(dst))
            QFile::copy(src, dst);
    }
}

QString AppObject::Path() const {
    if (!m_path.isEmpty()) return m_path;
    QString home = qEnvironmentVariable("WEBRIX_HOME");
    if (!home.isEmpty()) {
        m_path = QDir::cleanPath(QDir(home).absolutePath());
        return m_path;
    }
    QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!exeDir.isEmpty() && QFileInfo(exeDir + QStringLiteral("/common")).isDir()) {
        m_path = QDir::cleanPath(exeDir);
        return m_path;
    }
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty()) dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QString folder = QDir::cleanPath(dataHome + QStringLiteral("/webrix"));
    if (!QFileInfo(folder + QStringLiteral("/common")).isDir()) {
        QString installed = QStringLiteral(WEBRIX_DATA_DIR);
        if (!exeDir.isEmpty() && QFileInfo(exeDir + QStringLiteral("/../share/webrix/common")).isDir())
            installed = QDir::cleanPath(exeDir + QStringLiteral("/../share/webrix"));
        if (QFileInfo(installed).isDir())
            copyTree(installed, folder);
        else
            QDir().mkpath(folder);
    }
    m_path = folder;
    return m_path;
}

void AppObject::ResetPath() {
    m_path.clear();
}

QString TempFolder() {
    for (const char* name : {"TEMP", "TMPDIR"}) {
        QString v = qEnvironmentVariable(name);
        if (!v.isEmpty()) {
            while (v.size() > 1 && v.endsWith(QLatin1Char('/')))
                v.chop(1);
            return v;
        }
    }
    return QStringLiteral("/tmp");
}

// True when path is (or has just been made) a real folder of this user's with mode 0700.
static bool ownPrivateFolder(const QString& path) {
    QByteArray p = QFile::encodeName(path);
    struct stat st;
    if (lstat(p.constData(), &st) != 0) {
        if (mkdir(p.constData(), 0700) != 0) return false;
        if (lstat(p.constData(), &st) != 0) return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    if ((st.st_mode & 0777) != 0700 && chmod(p.constData(), 0700) != 0) return false;
    return true;
}

QString ProductTempFolder() {
    QString base = TempFolder();
    QString path = base + QStringLiteral("/WebrixTmp");
    if (ownPrivateFolder(path)) return path;
    path = base + QStringLiteral("/WebrixTmp-") + QString::number(getuid());
    if (ownPrivateFolder(path)) return path;
    QByteArray templ = QFile::encodeName(base + QStringLiteral("/WebrixTmp-XXXXXX"));
    if (char* made = mkdtemp(templ.data())) return QFile::decodeName(made);
    return base;
}

void RemoveProductTempFolder() {
    QString base = TempFolder();
    for (const QString& name :
         {QStringLiteral("/WebrixTmp"), QStringLiteral("/WebrixTmp-") + QString::number(getuid())}) {
        QString path = base + name;
        QFileInfo fi(path);
        if (fi.isSymLink() || !fi.isDir() || fi.ownerId() != getuid()) continue;
        QDir(path).removeRecursively();
    }
}

} // namespace vb
