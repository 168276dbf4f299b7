#include "platform/FileIO.h"

#include "platform/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb::FileIO {

static QString g_failFolder;

void SetFailWritesUnder(const QString& folder) {
    g_failFolder = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

bool WriteFailsFor(const QString& path) {
    if (g_failFolder.isEmpty()) return false;
    QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return abs == g_failFolder || abs.startsWith(g_failFolder + QLatin1Char('/'));
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.exists()) Raise(errFileNotFound, QStringLiteral("File not found: %1").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, f.errorString()));
    return f.readAll();
}

void Remove(const QString& path) {
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        Raise(errFileNotFound, QStringLiteral("File not found: %1").arg(path));
    if (info.isDir()) Raise(errPathFileAccess, QStringLiteral("%1: is a folder, not a file").arg(path));
    if (WriteFailsFor(path)) Raise(errPathFileAccess, QStringLiteral("%1: Permission denied").arg(path));
    QFile f(path);
    if (!f.remove()) Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, f.errorString()));
}

// A file size limit (RLIMIT_FSIZE) would end the program with SIGXFSZ in the middle of a write; ignored,
// the write fails with EFBIG and is reported like any other failed write.
static void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

static QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes all of bytes to fd; false (errno set) on the first failure.
static bool writeAllTo(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Replaces the contents of target in place, so every hard link and the owner, group and mode stay. The new
// text is first copied in full to a temporary file (a full disk or a size limit fails there, with the old
// file untouched); if the in-place write still fails, the old contents are written back.
static void writeInPlace(const QString& target, const QByteArray& bytes) {
    const QFileInfo fi(target);
    QTemporaryFile copy(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    if (!copy.open()) {
        copy.setFileTemplate(QDir::tempPath() + QStringLiteral("/.webrix-save.XXXXXX"));
        if (!copy.open()) Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(target, copy.errorString()));
    }
    if (!writeAllTo(copy.handle(), bytes) || ::fsync(copy.handle()) != 0)
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(target, systemError()));
    QFile old(target);
    if (!old.open(QIODevice::ReadOnly))
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(target, old.errorString()));
    const QByteArray before = old.readAll();
    old.close();
    const QByteArray name = QFile::encodeName(target);
    const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(target, systemError()));
    if (!writeAllTo(fd, bytes) || ::fsync(fd) != 0) {
        const QString why = systemError();
        // Put the old text back rather than leave half of the new one.
        if (::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0) writeAllTo(fd, before);
        ::close(fd);
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(target, why));
    }
    ::close(fd);
}

void WriteAtomic(const QString& path, const QByteArray& bytes, bool userOnly) {
    ignoreFileSizeSignal();
    QFileInfo fi(path);
    if (!fi.absoluteDir().exists())
        Raise(errPathNotFound, QStringLiteral("%1: the folder does not exist").arg(path));
    if (WriteFailsFor(path)) Raise(errPathFileAccess, QStringLiteral("%1: Permission denied").arg(path));
    // A symlink is followed: the file it names is the one replaced, and the link stays.
    const QString target = fi.exists() ? fi.canonicalFilePath() : path;
    struct stat st;
    const bool existed = ::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode);
    // A file with several names keeps them all only when it is written in place.
    if (existed && !userOnly && st.st_nlink > 1) {
        writeInPlace(target, bytes);
        return;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, out.errorString()));
    if (userOnly) {
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else if (existed) {
        // The new file takes the old one's mode, owner and group; where they cannot be given to it (the
        // file is another user's), the old file is written in place instead, which keeps them.
        const bool keptOwner = ::fchown(out.handle(), st.st_uid, st.st_gid) == 0;
        if (!keptOwner) {
            struct stat made;
            const bool same =
                ::fstat(out.handle(), &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid;
            if (!same) {
                out.cancelWriting();
                if (::access(QFile::encodeName(target).constData(), W_OK) != 0)
                    Raise(errPathFileAccess,
                          QStringLiteral("%1: the file belongs to another user and cannot be written; it was "
                                         "not saved")
                              .arg(path));
                writeInPlace(target, bytes);
                return;
            }
        }
        ::fchmod(out.handle(), st.st_mode & 07777);
    }
    // The system's own reason (a full disk, a size limit) says more than the stream's.
    errno = 0;
    if (out.write(bytes) != bytes.size()) {
        QString why = errno != 0 ? systemError() : out.errorString();
        out.cancelWriting();
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, why));
    }
    if (!out.commit())
        Raise(errPathFileAccess,
              QStringLiteral("%1: %2").arg(path, errno != 0 ? systemError() : out.errorString()));
}

void WriteScratch(const QString& path, const QByteArray& bytes) {
    ignoreFileSizeSignal();
    QFileInfo fi(path);
    if (!fi.absoluteDir().exists())
        Raise(errPathNotFound, QStringLiteral("%1: the folder does not exist").arg(path));
    if (WriteFailsFor(path)) Raise(errPathFileAccess, QStringLiteral("%1: Permission denied").arg(path));
    QTemporaryFile out(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    if (!out.open()) Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, out.errorString()));
    if (out.write(bytes) != bytes.size() || !out.flush())
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, out.errorString()));
    // The system's rename replaces the target in one step (the runtime's refuses an existing target).
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        Raise(errPathFileAccess,
              QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    out.setAutoRemove(false); // it is the target now
}

DiskStamp StampOf(const QString& path) {
    DiskStamp d;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return d;
    d.exists = true;
    d.device = static_cast<qint64>(st.st_dev);
    d.inode = static_cast<qint64>(st.st_ino);
    d.size = static_cast<qint64>(st.st_size);
    d.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return d;
}

// Windows-1252 bytes 0x80..0x9F; the five undefined ones map to the C1 control of the same value,
// so any byte sequence survives a load and a save.
static const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString FromWindows1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray ToWindows1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* to = out.data(); // written through once: a page of megabytes goes in one pass
    const QChar* from = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = from[i].unicode();
        char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = static_cast<char>(c);
        } else {
            for (int k = 0; k < 32; ++k)
                if (kHigh[k] == c) {
                    b = static_cast<char>(0x80 + k);
                    break;
                }
        }
        to[i] = b;
    }
    return out;
}

DecodedText Decode(const QByteArray& bytes) {
    DecodedText result;
    QByteArrayView view(bytes);
    bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (bom) view = view.sliced(3);
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = dec(view);
    if (!dec.hasError()) {
        result.text = text;
        result.encoding = bom ? Encoding::Utf8Bom : Encoding::Utf8;
        return result;
    }
    result.text = FromWindows1252(bytes);
    result.encoding = Encoding::Windows1252;
    return result;
}

QByteArray Encode(const QString& text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Windows1252:
        return ToWindows1252(text);
    case Encoding::Utf8:
        break;
    }
    return text.toUtf8();
}

} // namespace vb::FileIO
