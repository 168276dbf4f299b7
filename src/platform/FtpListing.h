// Reading the lines of an FTP folder listing, in the Unix long format ("drwxr-xr-x 2 web users
// 4096 Jan 14 10:22 images") and the DOS directory format ("02-14-01  10:22AM  <DIR>  images").
// Columns are separated by runs of blanks; a name is everything after its column's run, so inner
// blanks stay part of it.
#pragma once

#include <QString>
#include <optional>

namespace vb {

// The text after the blank that starts the run-th run of blanks (runs counted from 1: a blank
// that stands first or follows a non-blank starts a run); a null string when the line has fewer.
QString AfterBlankRun(const QString& line, int run);

// A listing line's entry: Name, and Type "d" for a folder, "-" for a file, or the Unix line's own
// type letter ("l" for a link, whose Name then stops before " -> "); Size in bytes as the line gives
// it, -1 when its size column holds no number.
struct FtpListingRecord {
    QString Name;
    QString Type;
    qint64 Size = -1;
};

// The entry of one line (without its line break), or nothing for a line that names none
// ("total 12", a blank line, anything in neither format).
std::optional<FtpListingRecord> SplitListingLine(const QString& line);

// Blanks (spaces only) removed from both ends, as the listing formats pad with them.
QString TrimBlanks(const QString& text);

} // namespace vb
