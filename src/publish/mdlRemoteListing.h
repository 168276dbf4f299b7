// The remote folder listing as the publish dialog and the remote-files pane read it: one line of
// the FTP control's listing becomes a type letter followed by the entry's name, and from that a
// folder or a file of that name. The two loaders put a whole listing under a tree node and into a
// file list; the remote-files pane calls them with its tree's selected node and its file list.
#pragma once

#include "platform/FtpListing.h"

#include <QString>
#include <optional>

namespace vb {
class FtpXCtl;
class ListView;
class Node;
class TreeView;
} // namespace vb

namespace mdlRemoteListing {

// The entry of one listing line: "d", "-" or "l" (a symbolic link) and the name for a Unix
// long-listing line, "D" and the name for a DOS folder line, the line's first character and the name
// for a DOS file line; empty for a line that names no file, folder or link. A Unix line's name is
// what follows its date, every character of it; a link's stops before " -> ". Carriage return and
// line feed pairs are removed.
QString ParseListingLine(const QString& line);

struct ListingEntry {
    bool isFolder = false; // the type letter is "d" or "D", or a link the server found a folder at
    QString name;          // inner blanks kept
    bool isLink = false;
    QString linkTarget;                       // a link's target as the line gives it
    vb::FtpLink leads = vb::FtpLink::Unknown; // where a link leads, as the server answered
};

// The folder or file a listing line adds to a tree or a list; nothing for a blank entry. A symbolic
// link is a file, unless the control (whose last listing the line is from) learnt that it leads to a
// folder.
std::optional<ListingEntry> EntryOfLine(const QString& line, const vb::FtpXCtl* ftp = nullptr);

// The entry named name in the control's last listing, as EntryOfLine gives it; nothing when none is.
std::optional<ListingEntry> ListedEntryNamed(const vb::FtpXCtl& ftp, const QString& name);

// Every line of the control's last listing (links as EntryOfLine resolves them): a folder becomes the last
// child of parent in tree (text the name, picture 1, no key, tag the parent's tag, "/" and the name), a file
// an item of files (text the name). Lines naming nothing are passed over. A parent tag ending in "/" (the
// root) is not doubled: a folder under "/" is tagged "/name".
void LoadTheList2(const vb::FtpXCtl& ftp, vb::TreeView& tree, const vb::Node& parent, vb::ListView& files);

// The same from the control's listing records, one kind at a time: kind "d" loads the records whose
// type does not begin with "-" as folders, any other kind the records whose type does as files.
void LoadTheList(const vb::FtpXCtl& ftp, const QString& kind, vb::TreeView& tree, const vb::Node& parent,
                 vb::ListView& files);

} // namespace mdlRemoteListing
