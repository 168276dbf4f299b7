// The folder search's files: the numbered run logs "ZUV n.log" and the error log "zuv~err.log" in the
// user's log folder, which outlives the program, and the folder map "~lstdr.zuv" in the program's
// temporary folder (both the user's alone, mode 0700); and the lines written into them. Every line ends
// with CR LF; text is UTF-8. Files are created for this user alone and never through a symlink.
#pragma once

#include "search/SearchFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace SearchLog {

// The log folder ($XDG_STATE_HOME/webrix/logs) followed by "/".
QString LogPath();
QString ErrorLogPath();
QString FolderMapPath();
// A date and time as the logs write them: the system's short date and long time.
QString DateText(const QDateTime& when);
// The current date and time, as DateText writes it.
QString NowText();

// The lines joined, each ended by CR LF.
QByteArray Bytes(const QStringList& lines);

// Lines 1 to 13 of a run log: date, search and replace texts, options and folder (ending with "/").
QStringList Header(const QString& find, const QString& replace, const QString& extension, bool subfolders,
                   bool ignoreCase, const QString& folder);
// The summary at a run's normal end.
QStringList Summary(qint64 hits, qint64 filesFound, qint64 filesSearched);
// An error block: an empty line, the date with the number and description, the file, an empty line.
QStringList ErrorBlock(const QString& numberText, const QString& description, const QString& file);
// The six lines that say a binary file was left alone.
QStringList BinaryBlock(const QString& path, int number, const QString& description);

// Appends lines to the error log, creating it when missing.
SearchFiles::Failure AppendToErrorLog(const QStringList& lines);

// A file of the run written line by line: the run log or the folder map.
class File {
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Creates the next free run log, "ZUV n.log" with the smallest n from 1 whose file does not exist.
    SearchFiles::Failure CreateRunLog();
    // Creates path anew (an old file of that name is removed first).
    SearchFiles::Failure CreateFresh(const QString& path);
    SearchFiles::Failure Append(const QStringList& lines);
    bool IsOpen() const { return m_fd >= 0; }
    const QString& Path() const { return m_path; }
    void Close();

private:
    SearchFiles::Failure create(const QString& path);
    int m_fd = -1;
    int m_lastErrno = 0;
    QString m_path;
};

} // namespace SearchLog
