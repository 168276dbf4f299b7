#include "platform/FileIO.h"

#include "platform/FileAttributes.h"
#include "platform/SaveTemporaries.h"
#include "platform/VbError.h"
#include "platform/ViewUtf8.h"
#include "platform/ViewUtf8Units.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>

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

// The length of the valid UTF-8 character at bytes[i], 0 when none starts there.
static int utf8Length(const QByteArray& bytes, qsizetype i) {
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b = at(i);
    int n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > bytes.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (int k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

QString PathFromNative(const QByteArray& native) {
    QString out;
    out.reserve(native.size());
    qsizetype runStart = 0, i = 0;
    while (i < native.size()) {
        const int n = utf8Length(native, i);
        if (n > 0) {
            i += n;
            continue;
        }
        out += QString::fromUtf8(native.constData() + runStart, i - runStart);
        out += QChar(0xDC00 + static_cast<unsigned char>(native[i]));
        runStart = ++i;
    }
    out += QString::fromUtf8(native.constData() + runStart, native.size() - runStart);
    return out;
}

QByteArray NativePath(const QString& path) {
    QByteArray out;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // A byte that travels as a lone low surrogate (not the second half of a pair).
        if (c < 0xDC80 || c > 0xDCFF || (i > 0 && path[i - 1].isHighSurrogate())) continue;
        out += QStringView(path).mid(runStart, i - runStart).toUtf8();
        out += static_cast<char>(c - 0xDC00);
        runStart = i + 1;
    }
    if (runStart == 0) return path.toUtf8();
    out += QStringView(path).mid(runStart).toUtf8();
    return out;
}

static qint64 g_memoryLimit = 0;

void SetMemoryLimit(qint64 bytes) {
    g_memoryLimit = bytes;
}

void CheckMemoryFor(qint64 bytes) {
    if (g_memoryLimit > 0 && bytes > g_memoryLimit) throw std::bad_alloc();
}

static std::function<void(const QString&)> g_beforeReplace;

void SetBeforeReplace(std::function<void(const QString& path)> hook) {
    g_beforeReplace = std::move(hook);
}

static void openForReading(QFile& f, const QString& path) {
    if (!f.exists()) Raise(errFileNotFound, QStringLiteral("File not found: %1").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, f.errorString()));
}

// A read that fails part way would otherwise look like a shorter file.
static void raiseIfReadFailed(const QFile& f, const QString& path) {
    if (f.error() != QFileDevice::NoError)
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, f.errorString()));
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    openForReading(f, path);
    QByteArray bytes = f.readAll();
    raiseIfReadFailed(f, path);
    return bytes;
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

static DiskStamp stampOf(const struct stat& st) {
    DiskStamp d;
    d.exists = true;
    d.device = static_cast<qint64>(st.st_dev);
    d.inode = static_cast<qint64>(st.st_ino);
    d.size = static_cast<qint64>(st.st_size);
    d.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return d;
}

// The last moment before the old text goes: the file must still be as it was when read (the test seam
// stands for another program writing it just then).
static void raiseIfChanged(const QByteArray& target, const QString& path, const DiskStamp* unchangedSince) {
    if (g_beforeReplace) g_beforeReplace(path);
    if (!unchangedSince) return;
    struct stat st;
    const DiskStamp now = ::stat(target.constData(), &st) == 0 ? stampOf(st) : DiskStamp();
    if (now != *unchangedSince)
        throw ChangedOnDisk(
            errPathFileAccess,
            QStringLiteral(
                "%1: the file was changed by another program after it was read; it was not altered")
                .arg(path));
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

// What a write puts in a file: writes all of the new text to fd, an empty file open for writing; false
// (errno set) on the first failure. Called once for each copy the write makes.
using TextWriter = std::function<bool(int fd)>;

// Reads an open file from where it stands to its end, handing each piece to take; false (errno set) when a
// read fails or take does.
static bool readPieces(int fd, const std::function<bool(const char* piece, qsizetype length)>& take) {
    char piece[65536];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!take(piece, n)) return false;
    }
}

// Copies the whole of the open file from, from its start, to fd; false (errno set) on the first failure.
static bool copyAllTo(int from, int fd) {
    return ::lseek(from, 0, SEEK_SET) == 0 && readPieces(from, [fd](const char* piece, qsizetype length) {
               return writeAllTo(fd, QByteArray::fromRawData(piece, length));
           });
}

// The whole of an open file, from its start.
static bool readAllFrom(int fd, QByteArray& out) {
    out.clear();
    return readPieces(fd, [&out](const char* piece, qsizetype length) {
        out.append(piece, length);
        return true;
    });
}

// The same name in the temporary folder, for the copies a save makes where the page's folder takes none.
static QByteArray inTemporaryFolder(const QByteArray& target) {
    return NativePath(QDir::tempPath()) + target.mid(target.lastIndexOf('/'));
}

// Copies of the old text are removed when the save no longer needs them.
static void removeBackup(const QByteArray& name) {
    ::unlink(name.constData());
}

// A copy of before forced to the disk beside target, else (the folder takes no new file, or has no room
// for it) in the temporary folder: a save ended by force while the page is written in place leaves the
// old text there. Raises when no copy could be made; name receives its name.
static void backUp(const QByteArray& target, const QByteArray& before, const QString& path, bool flush,
                   QByteArray& name) {
    QString why; // the first reason
    const auto failed = [&] {
        if (why.isEmpty()) why = systemError();
        return false;
    };
    for (const QByteArray& beside : {target, inTemporaryFolder(target)}) {
        const int fd = CreateBeside(beside, Beside::Backup, 0600, name);
        if (fd < 0) {
            failed();
            continue;
        }
        const bool written = (writeAllTo(fd, before) && (!flush || ::fsync(fd) == 0)) || failed();
        if ((::close(fd) == 0 || failed()) && written) return;
        removeBackup(name);
    }
    Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, why));
}

// Replaces the contents of target in place, so every hard link, the owner, group and mode, the access list
// and the extended attributes stay. The old text is first copied to a backup and the new one in full to a
// temporary file (a full disk or a size limit fails there, with the old file untouched); if the in-place
// write still fails, the old text is written back, and where even that fails the backup stays and the
// message names it.
static void writeInPlace(const QByteArray& target, const TextWriter& writeText, const QString& path,
                         bool flush, const DiskStamp* unchangedSince) {
    QByteArray before;
    const int old = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
    if (old < 0 || !readAllFrom(old, before)) {
        const QString why = systemError();
        if (old >= 0) ::close(old);
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, why));
    }
    ::close(old);
    QByteArray backup;
    backUp(target, before, path, flush, backup);
    try {
        QByteArray copyName;
        int copy = CreateBeside(target, Beside::NewText, 0600, copyName);
        if (copy < 0) copy = CreateBeside(inTemporaryFolder(target), Beside::NewText, 0600, copyName);
        if (copy < 0) Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, systemError()));
        ::unlink(copyName.constData()); // a scratch copy: nothing is left of it, whatever happens
        if (!writeText(copy) || (flush && ::fsync(copy) != 0)) {
            const QString why = systemError();
            ::close(copy);
            Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, why));
        }
        ::close(copy);
        raiseIfChanged(target, path, unchangedSince);
    } catch (...) {
        removeBackup(backup);
        throw;
    }
    const int fd = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        const QString why = systemError();
        removeBackup(backup);
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, why));
    }
    if (!writeText(fd) || (flush && ::fsync(fd) != 0)) {
        const QString why = systemError();
        // Put the old text back rather than leave half of the new one.
        const bool restored = ::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 &&
                              writeAllTo(fd, before) && (!flush || ::fsync(fd) == 0);
        ::close(fd);
        if (!restored)
            Raise(
                errPathFileAccess,
                QStringLiteral("%1: %2; its old text is kept in %3").arg(path, why, PathFromNative(backup)));
        removeBackup(backup);
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, why));
    }
    ::close(fd);
    removeBackup(backup);
}

// Where a write to native (an absolute path) puts its file: a symlink, a chain of them, is followed to the
// file it names, and the link stays; a path that names no file is its own.
static QByteArray replacedFile(const QByteArray& native) {
    QByteArray target = native;
    if (char* real = ::realpath(native.constData(), nullptr)) {
        target = real;
        std::free(real);
    }
    return target;
}

QString ReplacedFile(const QString& path) {
    return PathFromNative(replacedFile(NativePath(QFileInfo(path).absoluteFilePath())));
}

// A file a caller wrote in full for the target, open for reading: its new text.
struct WrittenFile {
    int fd = -1;
    QByteArray name; // absolute
};

// The folder a path names its file in.
static QByteArray folderOf(const QByteArray& native) {
    return native.left(std::max<qsizetype>(native.lastIndexOf('/'), 1));
}

// Whether the written file may itself become the target: a plain file of this user's with one name, still
// under its name and in the target's own folder, so that a rename puts it in place as a new file of the
// write's own would be.
static bool mayTake(const WrittenFile& written, const QByteArray& target) {
    struct stat file, named, ours, theirs;
    return ::fstat(written.fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_nlink == 1 &&
           file.st_uid == ::geteuid() && ::lstat(written.name.constData(), &named) == 0 &&
           named.st_dev == file.st_dev && named.st_ino == file.st_ino &&
           ::stat(folderOf(written.name).constData(), &ours) == 0 &&
           ::stat(folderOf(target).constData(), &theirs) == 0 && ours.st_dev == theirs.st_dev &&
           ours.st_ino == theirs.st_ino;
}

// Works on the path's bytes throughout, so that a name which is not UTF-8 is written under its own name.
// With written, that file is put in place itself where a new file would be (true), else its text is
// written as any other.
static bool writeAtomic(const QString& path, const TextWriter& writeText, bool userOnly, bool flush,
                        const DiskStamp* unchangedSince, const WrittenFile* written = nullptr) {
    ignoreFileSizeSignal();
    const QByteArray native = NativePath(QFileInfo(path).absoluteFilePath());
    struct stat st;
    if (::stat(folderOf(native).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        Raise(errPathNotFound, QStringLiteral("%1: the folder does not exist").arg(path));
    if (WriteFailsFor(path)) Raise(errPathFileAccess, QStringLiteral("%1: Permission denied").arg(path));
    const QByteArray target = replacedFile(native);
    const bool existed = ::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode);
    // A file with several names keeps them all only when it is written in place.
    if (existed && !userOnly && st.st_nlink > 1) {
        writeInPlace(target, writeText, path, flush, unchangedSince);
        return false;
    }
    const bool taken = written && mayTake(*written, target);
    QByteArray temp;
    int fd = -1;
    if (taken) {
        temp = written->name;
        fd = ::dup(written->fd);
    } else {
        fd = CreateBeside(target, Beside::NewText, userOnly ? 0600 : 0666, temp);
    }
    if (fd < 0) {
        const QString why = systemError();
        // A folder that takes no new file may still hold a file its user may write: that file is written
        // in place, its old text kept aside in the temporary folder meanwhile.
        if (existed && !userOnly && ::access(target.constData(), W_OK) == 0) {
            writeInPlace(target, writeText, path, flush, unchangedSince);
            return false;
        }
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, why));
    }
    // A second handle keeps the new file locked until it is renamed: until then it is a save in progress.
    int lock = -1;
    const auto drop = [&] {
        if (fd >= 0) ::close(fd);
        if (lock >= 0) ::close(lock);
        if (!taken) ::unlink(temp.constData()); // the caller's file is the caller's to remove
    };
    const auto fail = [&](const QString& why) {
        drop();
        Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, why));
    };
    if (existed && !userOnly) {
        // The new file takes the old one's owner, group, mode, access list and extended attributes; where
        // they cannot all be given to it (the file is another user's, or the filesystem refuses one), the
        // old file is written in place instead, which keeps them.
        bool same = ::fchown(fd, st.st_uid, st.st_gid) == 0;
        struct stat made;
        if (!same) same = ::fstat(fd, &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid;
        QString refused;
        if (!same) {
            refused = QStringLiteral("the file belongs to another user and cannot be written");
        } else {
            if (::fchmod(fd, st.st_mode & 07777) != 0) fail(systemError());
            if (!CarryAttributes(target, fd) || ::fstat(fd, &made) != 0 ||
                (made.st_mode & 07777) != (st.st_mode & 07777))
                refused = QStringLiteral("a new copy of the file cannot be given who may read and write it, "
                                         "and the file itself cannot be written");
        }
        if (!refused.isEmpty()) {
            drop();
            if (::access(target.constData(), W_OK) != 0)
                Raise(errPathFileAccess, QStringLiteral("%1: %2; it was not saved").arg(path, refused));
            writeInPlace(target, writeText, path, flush, unchangedSince);
            return false;
        }
    }
    // The system's own reason (a full disk, a size limit) is the one given.
    if ((!taken && !writeText(fd)) || (flush && ::fsync(fd) != 0)) fail(systemError());
    lock = ::dup(fd);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail(systemError());
    try {
        raiseIfChanged(target, path, unchangedSince);
    } catch (...) {
        drop();
        throw;
    }
    if (::rename(temp.constData(), target.constData()) != 0) fail(systemError());
    if (lock >= 0) ::close(lock);
    return taken;
}

void WriteAtomic(const QString& path, const QByteArray& bytes, bool userOnly, bool flush,
                 const DiskStamp* unchangedSince) {
    writeAtomic(
        path, [&](int fd) { return writeAllTo(fd, bytes); }, userOnly, flush, unchangedSince);
}

bool PutInPlace(const QString& path, const QString& written, bool flush) {
    const QByteArray name = NativePath(QFileInfo(written).absoluteFilePath());
    const int source = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(written, systemError()));
    const WrittenFile file{source, name};
    bool taken = false;
    try {
        taken = writeAtomic(
            path, [&](int fd) { return copyAllTo(source, fd); }, false, flush, nullptr, &file);
    } catch (...) {
        ::close(source);
        throw;
    }
    ::close(source);
    return taken;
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
    struct stat st;
    if (::stat(NativePath(path).constData(), &st) != 0) return DiskStamp();
    return stampOf(st);
}

DiskStamp StampOf(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return DiskStamp();
    return stampOf(st);
}

bool IsReadOnly(const QString& path) {
    struct stat st;
    return ::stat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & S_IWUSR) == 0;
}

// Windows-1252 bytes 0x80..0x9F; the five undefined ones map to the C1 control of the same value,
// so any byte sequence survives a load and a save.
static const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// n bytes of Windows-1252 as n characters at d.
static void windows1252Into(const char* bytes, qsizetype n, QChar* d) {
    for (qsizetype i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
}

QString FromWindows1252(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    windows1252Into(bytes.constData(), bytes.size(), out.data());
    return out;
}

// The Windows-1252 byte of a character, -1 when it has none.
static int windows1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == c) return 0x80 + k;
    return -1;
}

QByteArray ToWindows1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* to = out.data(); // written through once: a page of megabytes goes in one pass
    const QChar* from = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = windows1252Byte(from[i].unicode());
        to[i] = b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

namespace {

// A BOM after the one dropped, or at the start of a piece, is text: the decoder keeps it.
constexpr auto kUtf8Flags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
constexpr qsizetype kReadPiece = 64 * 1024;

bool startsWithBom(QByteArrayView bytes) {
    return bytes.startsWith("\xEF\xBB\xBF");
}

// The UTF-16 byte order that a text's first bytes announce, if any.
std::optional<Encoding> utf16Bom(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE")) return Encoding::Utf16Le;
    if (bytes.startsWith("\xFE\xFF")) return Encoding::Utf16Be;
    return std::nullopt;
}

// n UTF-16 code units of bytes as n characters at d; false at half of a surrogate pair without its
// other half. highPending carries a first half from one piece to the next.
bool utf16Into(const char* bytes, qsizetype n, Encoding order, QChar* d, bool& highPending) {
    if (order == Encoding::Utf16Be)
        qFromBigEndian<char16_t>(bytes, n, d);
    else
        qFromLittleEndian<char16_t>(bytes, n, d);
    for (qsizetype i = 0; i < n; ++i) {
        if (highPending != d[i].isLowSurrogate()) return false;
        highPending = d[i].isHighSurrogate();
    }
    return true;
}

// The bytes as UTF-8 into result; false when they are not UTF-8.
bool decodeUtf8(QByteArrayView bytes, DecodedText& result) {
    QStringDecoder dec(QStringDecoder::Utf8, kUtf8Flags);
    QString text = dec(bytes);
    if (dec.hasError()) return false;
    result.text = std::move(text);
    result.encoding = Encoding::Utf8;
    result.utf8Bytes = bytes.size();
    return true;
}

// Where the bytes of a piece stop being whole characters: before a last sequence that the next piece
// finishes (valid UTF-8 is never parted; invalid bytes stay invalid wherever the cut falls).
qsizetype wholeCharactersEnd(const char* bytes, qsizetype n) {
    for (qsizetype i = n - 1; i >= 0 && i >= n - 4; --i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if ((c & 0xC0) == 0x80) continue; // a continuation byte
        const qsizetype needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return n - i < needed ? i : n;
    }
    return n;
}

} // namespace

QString FromUtf8(QByteArrayView bytes) {
    return QStringDecoder(QStringDecoder::Utf8, kUtf8Flags)(bytes);
}

DecodedText DecodeLine(const QByteArray& bytes) {
    DecodedText result;
    if (decodeUtf8(bytes, result)) return result;
    result.text = FromWindows1252(bytes);
    result.encoding = Encoding::Windows1252;
    return result;
}

DecodedText Decode(const QByteArray& bytes) {
    DecodedText result;
    if (const std::optional<Encoding> order = utf16Bom(bytes); order && bytes.size() % 2 == 0) {
        QString text((bytes.size() - 2) / 2, Qt::Uninitialized);
        bool highPending = false;
        if (utf16Into(bytes.constData() + 2, text.size(), *order, text.data(), highPending) && !highPending) {
            result.text = std::move(text);
            result.encoding = *order;
            return result;
        }
    }
    const bool bom = startsWithBom(bytes);
    if (decodeUtf8(QByteArrayView(bytes).sliced(bom ? 3 : 0), result)) {
        if (bom) result.encoding = Encoding::Utf8Bom;
        return result;
    }
    result.text = FromWindows1252(bytes);
    result.encoding = Encoding::Windows1252;
    return result;
}

bool IsTextStart(QByteArrayView start) {
    // A UTF-16 page holds a NUL in every ASCII character: its byte-order mark speaks first.
    return utf16Bom(start).has_value() || !start.contains('\0');
}

namespace {
DecodedText readFromStart(QFile& f, const QString& path, TextReceiver& into);

// The text whole in one string. A file's bytes are at least as many as its characters, in every encoding
// it is read in. An eighth more room is made at once, for the edits to come: growing the text later moves
// it, and the first pass over a moved page of megabytes was measured as slow as decoding it.
class WholeText final : public TextReceiver {
public:
    QString text;
    void Begin(qsizetype fileBytes) override {
        text = QString();
        text.reserve(fileBytes + fileBytes / 8);
    }
    void Expect(qsizetype) override {}
    void Append(QStringView piece) override { text.append(piece); }
    void KeepFirst(qsizetype units) override { text.truncate(units); }
};

// The bytes of Windows-1252 in UTF-8.
qsizetype windows1252Utf8Bytes(QByteArrayView bytes) {
    qsizetype n = 0;
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        n += c < 0x80 ? 1 : c <= 0x9F && kHigh[c - 0x80] >= 0x800 ? 3 : 2;
    }
    return n;
}
} // namespace

DecodedText ReadText(const QString& path) {
    WholeText whole;
    DecodedText result = ReadTextInPieces(path, whole);
    result.text = std::move(whole.text);
    return result;
}

DecodedText ReadTextInPieces(const QString& path, TextReceiver& into) {
    QFile f(path);
    openForReading(f, path);
    if (f.isSequential()) {
        // Read once and decoded whole: it cannot be read again.
        QByteArray bytes = f.readAll();
        raiseIfReadFailed(f, path);
        DecodedText result = Decode(bytes);
        result.stamp = StampOf(f.handle());
        into.Begin(bytes.size());
        bytes = QByteArray();
        into.Expect(ViewUtf8::Length(result.text, 0, result.text.size()));
        into.Append(result.text);
        result.text = QString();
        return result;
    }
    // The stamp of what was read, from the file read itself, the same before the read and after it: a
    // file another program wrote meanwhile is read again. One that never holds still keeps the stamp from
    // before the last read, which the file on disk no longer has.
    constexpr int kReads = 3;
    for (int read = 1;; ++read) {
        const DiskStamp before = StampOf(f.handle());
        DecodedText result = readFromStart(f, path, into);
        result.stamp = before;
        if (StampOf(f.handle()) == before || read == kReads) return result;
        if (!f.seek(0)) Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, f.errorString()));
    }
}

namespace {
DecodedText readFromStart(QFile& f, const QString& path, TextReceiver& into) {
    const qsizetype size = qsizetype(std::max<qint64>(f.size(), 0));
    into.Begin(size);
    QByteArray piece(kReadPiece + 4, Qt::Uninitialized);
    auto readPiece = [&](qsizetype at) {
        const qint64 got = f.read(piece.data() + at, kReadPiece);
        if (got < 0) raiseIfReadFailed(f, path);
        return qsizetype(std::max<qint64>(got, 0));
    };
    // Each piece is decoded here and handed on: a unit of text for each byte or pair of bytes at most.
    QString out(kReadPiece + 4, Qt::Uninitialized);
    auto give = [&](qsizetype n) { into.Append(QStringView(out.constData(), n)); };
    // How many bytes lead the text handed on in ASCII, while it is read as UTF-8: a unit each, in either
    // encoding.
    qsizetype ascii = 0;

    DecodedText result;
    QStringDecoder dec(QStringDecoder::Utf8, kUtf8Flags);
    qsizetype carried = 0, decodedBytes = 0;
    bool first = true, valid = true, highPending = false;
    for (;;) {
        const qsizetype got = readPiece(carried);
        const qsizetype have = carried + got;
        qsizetype from = 0;
        if (first && (have >= 3 || got == 0)) {
            first = false;
            const QByteArrayView start(piece.constData(), have);
            if (const std::optional<Encoding> order = utf16Bom(start)) {
                result.encoding = *order;
                from = 2;
            } else if (startsWithBom(start)) {
                result.encoding = Encoding::Utf8Bom;
                from = 3;
            }
            const bool utf16 = result.encoding == Encoding::Utf16Le || result.encoding == Encoding::Utf16Be;
            into.Expect(utf16 ? (size - from) / 2 : size - from);
        }
        if (first) {
            carried = have;
            continue;
        }
        const bool utf16 = result.encoding == Encoding::Utf16Le || result.encoding == Encoding::Utf16Be;
        // Whole characters of UTF-8, whole code units of UTF-16, are decoded; the rest waits for the next.
        const qsizetype cut = utf16      ? from + (have - from) / 2 * 2
                              : got == 0 ? have
                                         : wholeCharactersEnd(piece.constData(), have);
        if (utf16) {
            const qsizetype units = (cut - from) / 2;
            valid = utf16Into(piece.constData() + from, units, result.encoding, out.data(), highPending) &&
                    (got > 0 || (cut == have && !highPending));
            if (valid) give(units);
        } else {
            const QByteArrayView bytes(piece.constData() + from, cut - from);
            const qsizetype lead = ascii == decodedBytes ? ViewUtf8::AsciiEnd(bytes, 0) : 0;
            const QChar* end = dec.appendToBuffer(out.data(), bytes);
            decodedBytes += bytes.size();
            valid = !dec.hasError();
            if (valid) {
                ascii += lead;
                give(end - out.constData());
            }
        }
        if (!valid) break;
        carried = have - cut;
        std::memmove(piece.data(), piece.constData() + cut, size_t(carried));
        if (got == 0) break;
    }
    if (!valid) {
        // Neither UTF-16 nor UTF-8: Windows-1252. The text before the first byte that is not ASCII reads
        // the same in both, a character a byte, and is kept: the file is read again from there (with a
        // byte-order mark, from the start), and no character is decoded twice. The rest is measured first,
        // so that what takes it makes room for it once.
        const qsizetype kept = result.encoding == Encoding::Utf8 ? ascii : 0;
        qsizetype rest = 0;
        for (int pass = 0; pass < 2; ++pass) {
            if (!f.seek(kept)) Raise(errPathFileAccess, QStringLiteral("%1: %2").arg(path, f.errorString()));
            if (pass == 1) {
                into.KeepFirst(kept);
                into.Expect(kept + rest);
            }
            for (qsizetype got; (got = readPiece(0)) > 0;) {
                if (pass == 0) {
                    rest += windows1252Utf8Bytes(QByteArrayView(piece.constData(), got));
                } else {
                    windows1252Into(piece.constData(), got, out.data());
                    give(got);
                }
            }
        }
        result.encoding = Encoding::Windows1252;
    }
    if (valid && (result.encoding == Encoding::Utf8 || result.encoding == Encoding::Utf8Bom))
        result.utf8Bytes = decodedBytes;
    return result;
}
} // namespace

qsizetype FirstUnencodable(const QString& text, Encoding encoding) {
    const QChar* c = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i].isHighSurrogate() && i + 1 < n && c[i + 1].isLowSurrogate()) {
            if (encoding == Encoding::Windows1252) return i;
            ++i;
        } else if (c[i].isSurrogate() ||
                   (encoding == Encoding::Windows1252 && windows1252Byte(c[i].unicode()) < 0)) {
            return i;
        }
    }
    return -1;
}

QString DescribeCharacter(const QString& text, qsizetype at) {
    const bool pair = at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
    const char32_t code = pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
    qsizetype line = 1;
    for (qsizetype i = 0; i < at; ++i)
        if (text[i] == QLatin1Char('\n') ||
            (text[i] == QLatin1Char('\r') && text[i + 1] != QLatin1Char('\n')))
            ++line;
    const QString code4 = QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    // Half of a pair shows as nothing: its code alone names it.
    if (QChar::isSurrogate(code)) return QStringLiteral("%1 on line %2").arg(code4).arg(line);
    return QStringLiteral("\"%1\" (%2) on line %3").arg(text.mid(at, pair ? 2 : 1), code4).arg(line);
}

QString EncodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        break;
    case Encoding::Utf8Bom:
        return QStringLiteral("UTF-8 with a byte-order mark");
    case Encoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case Encoding::Utf16Le:
        return QStringLiteral("UTF-16 little-endian");
    case Encoding::Utf16Be:
        return QStringLiteral("UTF-16 big-endian");
    }
    return QStringLiteral("UTF-8");
}

QByteArray Encode(const QString& text, Encoding encoding, const QString& path) {
    if (const qsizetype at = FirstUnencodable(text, encoding); at >= 0)
        Raise(errPathFileAccess,
              (path.isEmpty() ? QString() : path + QStringLiteral(": ")) +
                  QStringLiteral("the text holds %1, which %2 cannot hold; nothing was written")
                      .arg(DescribeCharacter(text, at), EncodingName(encoding)));
    switch (encoding) {
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Windows1252:
        return ToWindows1252(text);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        QByteArray out(2 + 2 * text.size(), Qt::Uninitialized);
        const bool big = encoding == Encoding::Utf16Be;
        std::memcpy(out.data(), big ? "\xFE\xFF" : "\xFF\xFE", 2);
        if (big)
            qToBigEndian<char16_t>(text.utf16(), text.size(), out.data() + 2);
        else
            qToLittleEndian<char16_t>(text.utf16(), text.size(), out.data() + 2);
        return out;
    }
    case Encoding::Utf8:
        break;
    }
    return text.toUtf8();
}

} // namespace vb::FileIO
