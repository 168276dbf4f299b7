// The remote folder listing as the publish dialog and the remote-files pane read it: one line of
// the FTP control's listing becomes a type letter followed by the entry's name, and from that a
// folder or a file of that name.
#pragma once

#include <QString>
#include <optional>

namespace mdlRemoteListing {

// The entry of one listing line: "d" or "-" and the name for a Unix long-listing line, "D" and the
// name for a DOS folder line, the line's first character and the name for a DOS file line; empty
// for a line in neither format. A recognised line with too few columns comes back whole. Carriage
// return and line feed pairs are removed.
QString ParseListingLine(const QString& line);

struct ListingEntry {
    bool isFolder = false; // the type letter is "d" or "D"
    QString name;          // inner blanks kept
};

// The folder or file a listing line adds to a tree or a list; nothing for a blank entry.
std::optional<ListingEntry> EntryOfLine(const QString& line);

} // namespace mdlRemoteListing
