#include "publish/mdlRemoteListing.h"

#include "platform/FtpListing.h"

namespace mdlRemoteListing {

QString ParseListingLine(const QString& line) {
    QString entry = line;
    const QChar first = line.isEmpty() ? QChar() : line[0];
    if (first == QLatin1Char('-') || first == QLatin1Char('d')) {
        // Unix: the name follows the eighth run of blanks.
        const QString name = vb::AfterBlankRun(line, 8);
        if (!name.isNull()) entry = first + vb::TrimBlanks(name);
    } else {
        // DOS: a date such as 02-14-01 first; the name follows the third run of blanks.
        if (line.size() < 6 || line[2] != QLatin1Char('-') || line[5] != QLatin1Char('-')) return QString();
        const QChar letter = line.contains(QLatin1String("<DIR>")) ? QLatin1Char('D') : first;
        const QString name = vb::AfterBlankRun(line, 3);
        if (!name.isNull()) entry = letter + vb::TrimBlanks(name);
    }
    return entry.remove(QLatin1String("\r\n"));
}

std::optional<ListingEntry> EntryOfLine(const QString& line) {
    const QString entry = ParseListingLine(line);
    if (vb::TrimBlanks(entry).isEmpty()) return std::nullopt;
    return ListingEntry{entry[0].toUpper() == QLatin1Char('D'), entry.mid(1)};
}

} // namespace mdlRemoteListing
