/*
 * Turns the FTP control's listing into named entries and puts them into a folder tree and a file
 * list. ParseListingLine reduces a line to one letter and a name, and EntryOfLine builds on it and
 * settles where links belong. ListedEntryNamed and LoadTheList2 go through EntryOfLine, while
 * LoadTheList reads the control's records directly and so does not resolve links.
 */
#include "publish/mdlRemoteListing.h"

#include "platform/FtpListing.h"
#include "platform/FtpXCtl.h"
#include "platform/ListView.h"
#include "platform/TreeView.h"

namespace mdlRemoteListing {

namespace {

// The tag carries the folder's whole remote path, built from the parent's tag: "docs" under "/pub"
// is tagged "/pub/docs".
void addFolder(vb::TreeView& tree, const vb::Node& parent, const QString& name) {
    vb::Node folder = tree.Nodes.Add(parent, vb::tvwChild, QString(), name, 1);
    // A folder under the root "/" is "/name", never "//name".
    const QString base = parent.Tag().toString();
    folder.SetTag(base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name);
}

} // namespace

QString ParseListingLine(const QString& line) {
    QString text = line;
    text.remove(QLatin1String("\r\n"));
    const std::optional<vb::FtpListingRecord> record = vb::SplitListingLine(text);
    if (!record) return QString();
    // A DOS line's letter: "D" for a folder, else the line's first character (a digit of its date).
    const QChar letter = !record->Dos                         ? record->Type[0]
                         : record->Type == QLatin1String("d") ? QLatin1Char('D')
                                                              : text[0];
    return letter + record->Name;
}

std::optional<ListingEntry> EntryOfLine(const QString& line, const vb::FtpXCtl* ftp) {
    const QString entry = ParseListingLine(line);
    // Covers the empty result for a line that names nothing, so reading entry[0] below is within
    // bounds.
    if (vb::TrimBlanks(entry).isEmpty()) return std::nullopt;
    ListingEntry result;
    // Folds the Unix "d" and the DOS "D" into one test.
    result.isFolder = entry[0].toUpper() == QLatin1Char('D');
    result.name = entry.mid(1);
    // The letter and name do not hold the target, so a link's line is split a second time. Without
    // a control, or when no record is found, the link counts as a file unless the split itself
    // reports a folder.
    if (entry[0] == QLatin1Char('l')) {
        QString text = line;
        text.remove(QLatin1String("\r\n"));
        const std::optional<vb::FtpListingRecord> record =
            ftp ? ftp->ListedEntry(text) : vb::SplitListingLine(text);
        result.isLink = true;
        result.linkTarget = record ? record->LinkTarget : QString();
        result.leads = record ? record->Leads : vb::FtpLink::Unknown;
        result.isFolder = result.leads == vb::FtpLink::Folder;
    }
    return result;
}

// Compares names exactly, case included, and returns the first match in listing order.
std::optional<ListingEntry> ListedEntryNamed(const vb::FtpXCtl& ftp, const QString& name) {
    for (int i = 0; i < ftp.ListingCount(); ++i)
        if (std::optional<ListingEntry> entry = EntryOfLine(ftp.ListingLine(i), &ftp);
            entry && entry->name == name)
            return entry;
    return std::nullopt;
}

void LoadTheList2(const vb::FtpXCtl& ftp, vb::TreeView& tree, const vb::Node& parent, vb::ListView& files) {
    const int n = ftp.ListingCount();
    for (int i = 0; i < n; ++i) {
        const std::optional<ListingEntry> entry = EntryOfLine(ftp.ListingLine(i), &ftp);
        if (!entry) continue;
        if (entry->isFolder)
            addFolder(tree, parent, entry->name);
        else
            files.AddItem(entry->name);
    }
    files.viewport()->update();
}

// One call loads one kind, so filling both the tree and the list takes two. A link's record, whose
// type begins with "l", goes to the tree wherever it leads.
void LoadTheList(const vb::FtpXCtl& ftp, const QString& kind, vb::TreeView& tree, const vb::Node& parent,
                 vb::ListView& files) {
    const bool folders = kind == QLatin1String("d");
    for (const vb::FtpListingRecord& record : ftp.ListingRecordset()) {
        const QString name = vb::TrimBlanks(record.Name).remove(QLatin1String("\r\n"));
        const bool isFile = record.Type.startsWith(QLatin1Char('-'));
        if (folders && !isFile)
            addFolder(tree, parent, name);
        else if (!folders && isFile)
            files.AddItem(name);
    }
    files.viewport()->update();
}

} // namespace mdlRemoteListing
