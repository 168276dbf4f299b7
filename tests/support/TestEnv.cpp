#include "support/TestEnv.h"

#include "platform/App.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/Form.h"
#include "platform/Registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <memory>

#include <sys/resource.h>

namespace testenv {

// Removed with everything in it when the program ends: its folders, files and the frame's sockets.
static std::unique_ptr<QTemporaryDir> g_root;

static void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString src = it.next();
        QString dst = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
        if (it.fileInfo().isDir())
            QDir().mkpath(dst);
        else
            QFile::copy(src, dst);
    }
}

// The search lists ($XDG_DATA_DIRS, $XDG_CONFIG_DIRS) as the run found them (null: unset).
static QHash<QByteArray, QByteArray> g_machineLists;

// The machine's folders of a search list (fallback when unset), each seen through a folder under to of
// links to what it holds but the names left out. The list the run started with is kept, so a second call
// does not look at its own folders.
static QByteArray withoutDesktopPrograms(const char* variable, const QString& fallback, const QString& to,
                                         const QStringList& leftOut) {
    if (!g_machineLists.contains(variable)) g_machineLists.insert(variable, qgetenv(variable));
    QString list = QFile::decodeName(g_machineLists.value(variable));
    if (list.isEmpty()) list = fallback;
    QStringList seen;
    const QStringList folders = list.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString view = to + QLatin1Char('/') + QString::number(i);
        QDir().mkpath(view);
        const QDir folder(folders.at(i));
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (QDir::match(leftOut, name)) continue;
            QFile::link(folder.filePath(name), view + QLatin1Char('/') + name);
        }
        seen << view;
    }
    return QFile::encodeName(seen.join(QLatin1Char(':')));
}

void Init() {
    if (!g_root) {
        g_root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/webrix-test-XXXXXX"));
    }
    const QString root = g_root->path();
    QDir().mkpath(root + QStringLiteral("/config"));
    QDir().mkpath(root + QStringLiteral("/data"));
    QDir().mkpath(root + QStringLiteral("/temp"));
    // The instance lock and the hand-off channel live in the run's own private runtime folder.
    QDir().mkpath(root + QStringLiteral("/runtime"));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    copyTree(QStringLiteral(WEBRIX_SOURCE_DATA_DIR), root + QStringLiteral("/program"));
    qputenv("WEBRIX_HOME", QFile::encodeName(root + QStringLiteral("/program")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(root + QStringLiteral("/state")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/cache")));
    qputenv("TEMP", QFile::encodeName(root + QStringLiteral("/temp")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("/runtime")));
    // Qt's own temporary files and the single-instance channel's socket and lock go there too.
    qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/temp")));
    // The desktop entries and default programs installed on the machine (another text editor) are not
    // the test's: it sees only those it writes under $XDG_DATA_HOME and $XDG_CONFIG_HOME.
    qputenv("XDG_DATA_DIRS",
            withoutDesktopPrograms("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"),
                                   root + QStringLiteral("/machine-data"),
                                   // Fonts are found where the font setup names them: seen here again, they
                                   // would be new folders to index at every run.
                                   {QStringLiteral("applications"), QStringLiteral("fonts")}));
    qputenv("XDG_CONFIG_DIRS",
            withoutDesktopPrograms("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"),
                                   root + QStringLiteral("/machine-config"),
                                   {QStringLiteral("mimeapps.list"), QStringLiteral("*-mimeapps.list")}));
    vb::App().ResetPath();
    vb::Dialogs::SetScripted(true);
    vb::Desktop::SetRecording(true);
    ResetCase();
}

void ResetCase() {
    QFile::remove(vb::Registry::StoreFile());
    vb::Registry::Reload();
    vb::Registry::SetWriteFailure(false);
    vb::FileIO::SetFailWritesUnder(QString());
    vb::Dialogs::ClearAll();
    vb::ClearModalScripts();
    vb::Desktop::Recorded().clear();
}

void WithMachineFolders(QProcessEnvironment& env) {
    for (auto it = g_machineLists.cbegin(); it != g_machineLists.cend(); ++it) {
        if (it.value().isNull())
            env.remove(QString::fromLatin1(it.key()));
        else
            env.insert(QString::fromLatin1(it.key()), QFile::decodeName(it.value()));
    }
}

QString Root() {
    return g_root ? g_root->path() : QString();
}
QString ProgramFolder() {
    return Root() + QStringLiteral("/program");
}
QString TempFolder() {
    return Root() + QStringLiteral("/temp");
}

QString MakeFolder(const QString& name) {
    QString path = Root() + QStringLiteral("/cases/") + name;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString SystemMessage(int errnum) {
    return QString::fromLocal8Bit(std::strerror(errnum));
}

QByteArray Utf16Bytes(const QString& text, bool bigEndian, bool bom) {
    QByteArray out = bom ? QByteArray(bigEndian ? "\xFE\xFF" : "\xFF\xFE") : QByteArray();
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return out;
}

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the program
    struct rlimit lim {};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    m_before = lim.rlim_cur;
    lim.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &lim);
}

FileSizeLimit::~FileSizeLimit() {
    struct rlimit lim {};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = static_cast<rlim_t>(m_before);
    ::setrlimit(RLIMIT_FSIZE, &lim);
}

} // namespace testenv
