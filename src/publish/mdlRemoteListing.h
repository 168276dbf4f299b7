// The remote folder listing as the publish dialog and the remote-files pane read it: one line of
// the FTP control's listing becomes a type letter followed by the entry's name, and from that a
// folder or a file of that name. The two loaders put a whole listing under a tree node and into a
// file list; the remote-files pane calls them with its tree's selected node and its file list.
#pragma once

#include <QString>
#include <optional>

namespace vb {
class FtpXCtl;
class ListView;
class Node;
class TreeView;
} // namespace vb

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

// Every line of the control's last listing: a folder becomes the last child of parent in tree (text
// the name, picture 1, no key, tag the parent's tag, "/" and the name), a file an item of files
// (text the name). Lines naming nothing are passed over. A parent tag ending in "/" (the root) is
// not doubled: a folder under "/" is tagged "/name".
void LoadTheList2(const vb::FtpXCtl& ftp, vb::TreeView& tree, const vb::Node& parent, vb::ListView& files);

// The same from the control's listing records, one kind at a time: kind "d" loads the records whose
// type does not begin with "-" as folders, any other kind the records whose type does as files.
void LoadTheList(const vb::FtpXCtl& ftp, const QString& kind, vb::TreeView& tree, const vb::Node& parent,
                 vb::ListView& files);

} // namespace mdlRemoteListing
