#include "platform/ThemeGaps.h"

#include "platform/FileIO.h"
#include "platform/StateFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <exception>

#include <sys/stat.h>

namespace vb {

namespace {

constexpr char kHeader[] = "webrix-theme-gaps 1";

struct Stamp {
    bool exists = false;
    bool folder = false;
    qint64 modifiedNs = 0;
    qint64 size = 0;
};

Stamp stampOf(const QString& path) {
    Stamp s;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.folder = S_ISDIR(st.st_mode);
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.size = st.st_size;
    return s;
}

void note(QByteArray& what, const QString& path, const Stamp& s) {
    what += QFile::encodeName(path);
    what += s.exists ? ' ' + QByteArray::number(s.modifiedNs) + ' ' + QByteArray::number(s.size) : " -";
    what += '\n';
}

// True when the theme folder's icon cache is one the theme search goes by (there, no older than the folder
// nor than any folder it lists, of a version it reads): the search then looks a name up in the cache and
// in no folder. A folder changed after its cache makes the search read the folders themselves.
bool searchedByCache(const QString& themeFolder, const Stamp& folder, QByteArray& what) {
    const QString path = themeFolder + QStringLiteral("/icon-theme.cache");
    const Stamp cache = stampOf(path);
    note(what, path, cache);
    if (!cache.exists || cache.modifiedNs < folder.modifiedNs) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const auto read32 = [&](qsizetype at, quint32* value) {
        if (at < 0 || at > bytes.size() - 4) return false;
        *value = qFromBigEndian<quint32>(data + at);
        return true;
    };
    quint32 list = 0, count = 0;
    if (bytes.size() < 12 || qFromBigEndian<quint16>(data) != 1 || !read32(8, &list) ||
        !read32(list, &count) || count > quint32(bytes.size() / 4))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        quint32 at = 0;
        if (!read32(qsizetype(list) + 4 + 4 * qsizetype(i), &at) || at >= quint32(bytes.size())) return false;
        const qsizetype end = bytes.indexOf('\0', at);
        if (end < 0) return false;
        const Stamp listed =
            stampOf(themeFolder + QLatin1Char('/') + QString::fromUtf8(bytes.constData() + at, end - at));
        if (listed.exists && listed.modifiedNs > cache.modifiedNs) return false;
    }
    return true;
}

// The themes a theme's index names as those it inherits. Only its first group is read, line by line: the
// index of hicolor lists hundreds of folders after it.
QStringList inheritedBy(const QString& index) {
    QFile file(index);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const QByteArrayView text(bytes);
    QStringList themes;
    bool inGroup = false;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0) end = text.size();
        const QByteArrayView line = text.sliced(at, end - at).trimmed();
        at = end + 1;
        if (line.startsWith('[')) {
            if (inGroup) break;
            inGroup = line == "[Icon Theme]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inGroup || equals < 0 || line.first(equals).trimmed() != "Inherits") continue;
        for (const QByteArray& name : line.sliced(equals + 1).toByteArray().split(','))
            if (!name.trimmed().isEmpty()) themes.append(QString::fromUtf8(name.trimmed()));
    }
    return themes;
}

// The file the program's resources are built into: the program module, or the program itself when the
// code is linked into it (the loader names that one as it was started, which may be no path).
QString resourcesFile() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&resourcesFile), &info) && info.dli_fname &&
        std::strchr(info.dli_fname, '/')) {
        const QFileInfo file(QFile::decodeName(info.dli_fname));
        if (file.isFile()) return file.absoluteFilePath();
    }
    return QCoreApplication::applicationFilePath();
}

// What the style's look-up in the icon theme reads, in a few bytes; empty when the look-up reads folders
// that no stamp tells the state of (a theme without a valid cache, a theme among the program's resources).
QByteArray searchedState(QStyle* style) {
    QByteArray what = QByteArray("Qt ") + qVersion() + '\n' + style->metaObject()->className() + ' ' +
                      style->name().toUtf8() + '\n' + QGuiApplication::platformName().toUtf8() + ' ' +
                      qgetenv("QT_QPA_PLATFORMTHEME") + '\n';
    const QString program = resourcesFile(); // the pictures among its resources
    note(what, program, stampOf(program));
    const QStringList roots = QIcon::themeSearchPaths();
    what += (QStringList{QIcon::themeName(), QIcon::fallbackThemeName()} + roots)
                .join(QLatin1Char('\n'))
                .toUtf8();
    what += '\n';
    // The theme, those it inherits, the fallback theme and hicolor, which every theme falls back to.
    QStringList themes = {QIcon::themeName(), QIcon::fallbackThemeName(), QStringLiteral("hicolor")};
    themes.removeAll(QString());
    for (qsizetype i = 0; i < themes.size(); ++i) {
        bool indexRead = false;
        for (const QString& root : roots) {
            const QString folder = root + QLatin1Char('/') + themes.at(i);
            if (root.startsWith(QLatin1Char(':'))) {
                if (QFileInfo(folder).isDir()) return {};
                continue;
            }
            const Stamp stamp = stampOf(folder);
            note(what, folder, stamp);
            if (!stamp.folder) continue;
            const QString index = folder + QStringLiteral("/index.theme");
            const Stamp indexStamp = stampOf(index);
            note(what, index, indexStamp);
            if (!searchedByCache(folder, stamp, what)) return {};
            if (indexRead || !indexStamp.exists) continue;
            indexRead = true; // the first index found is the theme's
            for (const QString& parent : inheritedBy(index))
                if (!themes.contains(parent)) themes.append(parent);
        }
    }
    // Pictures outside any theme, looked for when no theme has the name.
    for (const QString& folder : QIcon::fallbackSearchPaths())
        note(what, folder, stampOf(folder));
    return QCryptographicHash::hash(what, QCryptographicHash::Sha1).toHex();
}

// What is known in this run: the state of the theme folders and the pictures found missing from them.
struct Run {
    bool known = false;
    QStringList settings; // what the state was worked out for
    QStyle* style = nullptr;
    QByteArray state; // empty: nothing is kept
    QString file;
    QSet<int> gaps;
};

Run& run() {
    static Run r;
    return r;
}

Run& current(QStyle* style) {
    Run& r = run();
    const QStringList settings = QStringList{QIcon::themeName(), QIcon::fallbackThemeName(),
                                             QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"))} +
                                 QIcon::themeSearchPaths() + QIcon::fallbackSearchPaths();
    if (r.known && r.settings == settings && r.style == style) return r;
    r = Run{};
    r.known = true;
    r.settings = settings;
    r.style = style;
    const QString folder = ProductCacheFolder(QStringLiteral("pictures"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return r;
    r.state = searchedState(style);
    if (r.state.isEmpty()) return r;
    r.file = folder + QStringLiteral("/theme-gaps");
    QFile file(r.file);
    if (!file.open(QIODevice::ReadOnly)) return r;
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    if (lines.size() < 3 || lines.at(0) != kHeader || lines.at(1) != r.state) return r;
    for (const QByteArray& number : lines.at(2).split(',')) {
        bool ok = false;
        const int which = number.toInt(&ok);
        if (ok && which >= 0) r.gaps.insert(which);
    }
    return r;
}

void keep(const Run& r) {
    QList<int> gaps(r.gaps.cbegin(), r.gaps.cend());
    std::sort(gaps.begin(), gaps.end());
    QByteArray text = QByteArray(kHeader) + '\n' + r.state + '\n';
    for (qsizetype i = 0; i < gaps.size(); ++i)
        text += (i ? "," : "") + QByteArray::number(gaps.at(i));
    text += '\n';
    try {
        FileIO::WriteScratch(r.file, text);
    } catch (const std::exception&) {
        // Not kept: the theme is searched again at the next start.
    }
}

// The style's own picture, without asking the icon theme.
QIcon ownPicture(QStyle* style, QStyle::StandardPixmap which) {
    QGuiApplication::setDesktopSettingsAware(false);
    const QIcon icon = style->standardIcon(which);
    QGuiApplication::setDesktopSettingsAware(true);
    return icon;
}

bool sameDrawing(const QIcon& a, const QIcon& b) {
    if (a.availableSizes() != b.availableSizes()) return false;
    for (int size : {16, 32})
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Selected, QIcon::Disabled})
            if (a.pixmap(QSize(size, size), mode).toImage() != b.pixmap(QSize(size, size), mode).toImage())
                return false;
    return true;
}

} // namespace

QIcon StylePicture(QStyle* style, QStyle::StandardPixmap which) {
    if (!style) return QIcon();
    // Without a theme (or told to leave the desktop alone) the style does not search one.
    if (!QGuiApplication::desktopSettingsAware() || QIcon::themeName().isEmpty())
        return style->standardIcon(which);
    Run& r = current(style);
    if (r.gaps.contains(int(which))) return ownPicture(style, which);
    const QIcon icon = style->standardIcon(which);
    // A picture of the theme's has its name; one without is the style's own when it draws as that does (a
    // picture the style makes of the theme's, a file with a link's mark, does not).
    if (!r.state.isEmpty() && !icon.isNull() && icon.name().isEmpty() &&
        sameDrawing(icon, ownPicture(style, which))) {
        r.gaps.insert(int(which));
        keep(r);
    }
    return icon;
}

void ThemeGaps::ForgetRun() {
    run() = Run{};
}

} // namespace vb
