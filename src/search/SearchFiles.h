// What the folder search needs of the file system: the files and subfolders of one folder, one file's
// bytes, and failures as error numbers. Names starting with "." are hidden and never listed; only regular
// files (or symlinks to them) count as files; lists come in name order.
#pragma once

#include "platform/FileIO.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace SearchFiles {

// A failure as the search reports it: an error number and its description.
struct Failure {
    int number = 0; // 0: none
    QString description;
    explicit operator bool() const { return number != 0; }
};

// The error number of a file too large for the memory there is.
constexpr int kOutOfMemory = 7;

// The failure for a system error number: 53 (or 76 for a folder) when missing, 70 when denied, else 75.
Failure FromErrno(int errnum, bool folder);

// A file or folder as the disk knows it, whatever path leads to it.
struct Id {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const Id&) const = default;
};
size_t qHash(const Id& id, size_t seed = 0);

// True when name matches "*" followed by extension ("?" one character, "*" any run), letter case
// ignored; the extension ".*" matches every name, as "*.*" always has.
bool MatchesExtension(const QString& name, const QString& extension);

// The names of the files in folder matching extension.
Failure ListFiles(const QString& folder, const QString& extension, QStringList& names);

struct Subfolder {
    QString name;
    Id id;
};
// The subfolders of folder, symlinks to folders included.
Failure ListSubfolders(const QString& folder, QList<Subfolder>& folders);

// The id of a folder (following symlinks).
Failure IdOf(const QString& path, Id& id);

// Reads the whole file at path (following a symlink) into bytes, to its true end; id receives the file's
// id, and stamp (when given) what the file looked like on disk as it was read. A path that is no regular
// file fails as 75; a file too large for the memory there is fails as 7, with nothing kept of it.
Failure ReadFile(const QString& path, QByteArray& bytes, Id& id, vb::FileIO::DiskStamp* stamp = nullptr);

// Writes all of bytes to an open file descriptor.
Failure WriteAll(int fd, const QByteArray& bytes);

// Replaces the file at path with bytes as the editor's safe save writes a file: a symlink's target is
// written and the link stays, the mode, owner, group and every hard link stay, and a failure leaves the
// old file whole. Only while the file is still as it was read (readStamp, readBytes), checked before the
// new text is written and by its stamp once more just before the file is replaced: one another program
// changed or replaced since is left alone (75). A file the user may not write is refused (70), as is
// every path of the file layer's write-failure seam (75). Not flushed to disk file by file, as the
// command-line tools do not.
Failure WriteFile(const QString& path, const QByteArray& bytes, const vb::FileIO::DiskStamp& readStamp,
                  const QByteArray& readBytes);

} // namespace SearchFiles
