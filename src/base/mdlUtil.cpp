/*
 * Cuts and joins slash-separated paths and asks the user through message boxes. Apart from
 * LongFileName, which looks at the disk, the path helpers work on the string alone, so the path
 * they are given need not exist. Where folders are compared, slashes are added or the path is
 * split into components first, so that a match ends at a folder boundary. The functions keep no
 * state and can be called in any order.
 */
#include "base/mdlUtil.h"

#include "platform/App.h"
#include "platform/Dialogs.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFileInfo>

namespace mdlUtil {

QString AddTrailingBackslash(const QString& text) {
    return text.endsWith(QLatin1Char('/')) ? text : text + QLatin1Char('/');
}

QString AppFolder() {
    return AddTrailingBackslash(vb::App().Path());
}

bool ConfirmYesNo(const QString& prompt) {
    bool yes = false;
    // An error caught here leaves yes at false, so it counts as No.
    vb::CatchToErr([&] {
        yes = vb::MsgBox(prompt, vb::vbYesNo | vb::vbExclamation, QStringLiteral("Please Confirm!")) ==
              vb::vbYes;
    });
    return yes;
}

QString FileExtension(const QString& path) {
    qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "/a.b/c" gives "", while ".profile" comes
    // back whole.
    if (dot < 0 || dot < slash) return QString();
    QString ext = path.mid(dot);
    if (ext.contains(QLatin1Char(' '))) return QString();
    return ext;
}

QString AnsiToString(const char* address) {
    return address ? QString::fromLocal8Bit(address) : QString();
}

static QStringList components(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString RelativePathTo(const QString& fromFolder, const QString& toPath) {
    // Both must be absolute for a common root; anything else cannot be related.
    if (fromFolder.isEmpty() || toPath.isEmpty() || !fromFolder.startsWith(QLatin1Char('/')) ||
        !toPath.startsWith(QLatin1Char('/')))
        return toPath;
    QStringList from = components(QDir::cleanPath(fromFolder));
    QStringList to = components(QDir::cleanPath(toPath));
    qsizetype common = 0;
    // Whole components are compared, so "/site/img" and "/site/images" share only "site".
    while (common < from.size() && common < to.size() && from[common] == to[common])
        ++common;
    QStringList parts;
    for (qsizetype i = common; i < from.size(); ++i)
        parts << QStringLiteral("..");
    // From "/s/a" to "/s/b/x.gif" one ".." gives "../b/x.gif"; with no folder to climb, "." gives
    // "./x.gif".
    if (parts.isEmpty()) parts << QStringLiteral(".");
    for (qsizetype i = common; i < to.size(); ++i)
        parts << to[i];
    return parts.join(QLatin1Char('/'));
}

QString LongFileName(const QString& path) {
    if (path.isEmpty()) return QString();
    QFileInfo fi(path);
    // A link whose target is gone fails exists() but still has a name.
    if (!fi.exists() && !fi.isSymLink()) return QString();
    QString name = fi.fileName();
    if (name.isEmpty()) name = QDir(path).dirName(); // a folder given with a trailing "/"
    return name;
}

QString FolderOfFile(const QString& path) {
    if (path.isEmpty()) {
        vb::MsgBox(QStringLiteral("File must be saved to correctly evaluate the relative path"),
                   vb::vbOKOnly);
        return QString();
    }
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QString();
    if (slash == 0) return QStringLiteral("/");
    return p.left(slash);
}

QString FolderBelow(const QString& folder, const QString& base) {
    if (base.isEmpty()) return folder;
    const QString root = AddTrailingBackslash(base);
    const QString path = AddTrailingBackslash(folder);
    if (!path.startsWith(root)) return folder;
    QString below = path.mid(root.size());
    // Drops the closing slash: "/site/img/" below "/site/" leaves "img/", then "img".
    below.chop(below.isEmpty() ? 0 : 1);
    return below;
}

QString TrimAtNul(const QString& text) {
    qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

} // namespace mdlUtil
