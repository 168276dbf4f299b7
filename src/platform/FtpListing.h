// Reading the lines of an FTP folder listing, in the Unix long format ("drwxr-xr-x 2 web users
// 4096 Jan 14 10:22 images") and the DOS directory format ("02-14-01  10:22AM  <DIR>  images").
//
// A Unix line's name is what follows its date and time (or year), whatever stands before them: servers
// leave out the group, put blanks inside owner and group names, or give numbers for both, so no fixed
// column holds the name. The name keeps every character, blanks before, inside and after it. Only
// files, folders and symbolic links name an entry; device files, pipes, sockets, "total 12", "." and
// ".." name none. In a DOS line the name follows the size (or "<DIR>"), trimmed of blanks.
#pragma once

#include <QString>
#include <optional>

namespace vb {

// The text after the blank that starts the run-th run of blanks (runs counted from 1: a blank
// that stands first or follows a non-blank starts a run); a null string when the line has fewer.
QString AfterBlankRun(const QString& line, int run);

// What a symbolic link leads to, as the server answers when asked.
enum class FtpLink {
    Unknown, // not asked
    Folder,
    File,
    Nowhere, // the server finds nothing there (a dangling link)
};

// A listing line's entry: Name, and Type "d" for a folder, "-" for a file, or "l" for a Unix line's
// symbolic link (whose Name then stops before " -> " and whose LinkTarget is what follows it); Size
// in bytes as the line gives it, -1 when its size column holds no number.
struct FtpListingRecord {
    QString Name;
    QString Type;
    qint64 Size = -1;
    QString LinkTarget;
    FtpLink Leads = FtpLink::Unknown; // a link's, once the server was asked
    bool Dos = false;                 // a DOS directory line
};

// The entry of one line (without its line break), or nothing for a line that names none
// ("total 12", a blank line, a device file, anything in neither format).
std::optional<FtpListingRecord> SplitListingLine(const QString& line);

// Blanks (spaces only) removed from both ends, as the listing formats pad with them.
QString TrimBlanks(const QString& text);

} // namespace vb
