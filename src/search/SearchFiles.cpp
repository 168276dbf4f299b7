#include "search/SearchFiles.h"

#include "platform/FileIO.h"
#include "platform/VbError.h"

#include <QFile>
#include <QHashFunctions>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace SearchFiles {

Failure FromErrno(int errnum, bool folder) {
    if (errnum == ENOENT || errnum == ENOTDIR)
        return {folder ? vb::errPathNotFound : vb::errFileNotFound,
                vb::StandardDescription(folder ? vb::errPathNotFound : vb::errFileNotFound)};
    if (errnum == EACCES || errnum == EPERM) return {70, vb::StandardDescription(70)};
    return {vb::errPathFileAccess, QString::fromLocal8Bit(std::strerror(errnum))};
}

size_t qHash(const Id& id, size_t seed) {
    return qHashMulti(seed, id.device, id.inode);
}

static Id idOf(const struct stat& st) {
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

// Wildcard match of folded texts: "?" any one character, "*" any run.
static bool wildcard(const QString& name, const QString& pattern) {
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool MatchesExtension(const QString& name, const QString& extension) {
    if (extension == QLatin1String(".*")) return true;
    return wildcard(name.toCaseFolded(), QLatin1Char('*') + extension.toCaseFolded());
}

namespace {

// Runs each(name, dirfd, d_type) for the visible entries of folder, in name order.
template <class Each> Failure forEachEntry(const QString& folder, Each each) {
    DIR* dir = opendir(vb::FileIO::NativePath(folder).constData());
    if (!dir) return FromErrno(errno, true);
    QList<QByteArray> names;
    QList<unsigned char> types;
    for (;;) {
        errno = 0;
        dirent* e = readdir(dir);
        if (!e) break;
        if (e->d_name[0] == '.') continue; // ".", ".." and hidden names
        names.append(QByteArray(e->d_name));
        types.append(e->d_type);
    }
    int readError = errno;
    if (readError != 0) {
        closedir(dir);
        return FromErrno(readError, true);
    }
    QList<qsizetype> order(names.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return names[a] < names[b]; });
    int fd = dirfd(dir);
    for (qsizetype i : order)
        each(names[i], fd, types[i]);
    closedir(dir);
    return {};
}

} // namespace

Failure ListFiles(const QString& folder, const QString& extension, QStringList& names) {
    names.clear();
    return forEachEntry(folder, [&](const QByteArray& raw, int fd, unsigned char type) {
        if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) return;
        QString name = vb::FileIO::PathFromNative(raw);
        if (!MatchesExtension(name, extension)) return;
        if (type != DT_REG) {
            struct stat st;
            if (fstatat(fd, raw.constData(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
        }
        names.append(name);
    });
}

Failure ListSubfolders(const QString& folder, QList<Subfolder>& folders) {
    folders.clear();
    return forEachEntry(folder, [&](const QByteArray& raw, int fd, unsigned char type) {
        if (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN) return;
        struct stat st;
        if (fstatat(fd, raw.constData(), &st, 0) != 0 || !S_ISDIR(st.st_mode)) return;
        folders.append({vb::FileIO::PathFromNative(raw), idOf(st)});
    });
}

Failure IdOf(const QString& path, Id& id) {
    struct stat st;
    if (stat(vb::FileIO::NativePath(path).constData(), &st) != 0) return FromErrno(errno, true);
    id = idOf(st);
    return {};
}

Failure ReadFile(const QString& path, QByteArray& bytes, Id& id, vb::FileIO::DiskStamp* stamp) {
    bytes.resize(0); // keeps the buffer for the next file
    // Non-blocking, so that a pipe put in place of the file cannot hold the run.
    int fd = open(vb::FileIO::NativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return FromErrno(errno, false);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        Failure f = FromErrno(errno, false);
        close(fd);
        return f;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return {vb::errPathFileAccess, QStringLiteral("Not a regular file")};
    }
    id = idOf(st);
    if (stamp) *stamp = vb::FileIO::StampOf(fd);
    // The size is only a hint: the file is read until the system says it has ended.
    qsizetype size = 0;
    try {
        const qsizetype hint = std::max<qsizetype>(static_cast<qsizetype>(st.st_size), 0) + 1;
        vb::FileIO::CheckMemoryFor(hint);
        bytes.resize(hint);
        for (;;) {
            if (size == bytes.size()) {
                vb::FileIO::CheckMemoryFor(bytes.size() * 2);
                bytes.resize(bytes.size() * 2);
            }
            ssize_t got = read(fd, bytes.data() + size, static_cast<size_t>(bytes.size() - size));
            if (got < 0) {
                if (errno == EINTR) continue;
                Failure f = FromErrno(errno, false);
                close(fd);
                bytes.resize(0);
                return f;
            }
            if (got == 0) break;
            size += got;
        }
    } catch (const std::bad_alloc&) {
        // Too large for the memory there is: refused, and its memory given back for the next file.
        close(fd);
        bytes = QByteArray();
        return {kOutOfMemory,
                QStringLiteral("Out of memory: the file (%1 bytes) is too large to be read").arg(st.st_size)};
    }
    close(fd);
    bytes.resize(size);
    return {};
}

Failure WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno, false);
        }
        done += n;
    }
    return {};
}

// True when the file at path holds exactly expected, read a piece at a time.
static bool holds(const QString& path, const QByteArray& expected) {
    int fd = open(vb::FileIO::NativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    char piece[65536];
    qsizetype at = 0;
    bool same = true;
    for (;;) {
        ssize_t got = read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            same = got == 0 && at == expected.size();
            break;
        }
        if (got > expected.size() - at || std::memcmp(piece, expected.constData() + at, size_t(got)) != 0) {
            same = false;
            break;
        }
        at += got;
    }
    close(fd);
    return same;
}

static Failure changedSinceRead() {
    return {vb::errPathFileAccess,
            QStringLiteral("The file was changed by another program after it was read; it was not altered")};
}

Failure WriteFile(const QString& path, const QByteArray& bytes, const vb::FileIO::DiskStamp& readStamp,
                  const QByteArray& readBytes) {
    if (vb::FileIO::WriteFailsFor(path)) return {vb::errPathFileAccess, QStringLiteral("Permission denied")};
    // A file the user may not write is not replaced, though its folder would let it.
    if (access(vb::FileIO::NativePath(path).constData(), W_OK) != 0) return FromErrno(errno, false);
    // Another program may have written the file since it was read: its text is not overwritten, neither
    // now nor while the new text is written (checked once more just before the file is replaced).
    if (vb::FileIO::StampOf(path) != readStamp || !holds(path, readBytes)) return changedSinceRead();
    try {
        // Not flushed file by file, as the command-line tools do not flush either.
        vb::FileIO::WriteAtomic(path, bytes, false, false, &readStamp);
    } catch (const vb::FileIO::ChangedOnDisk&) {
        return changedSinceRead();
    } catch (const vb::VbError& e) {
        // The run names the file on its own line.
        QString why = e.Description();
        if (why.startsWith(path + QStringLiteral(": "))) why.remove(0, path.size() + 2);
        return {e.Number(), why};
    }
    return {};
}

} // namespace SearchFiles
