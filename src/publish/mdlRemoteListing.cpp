#include "publish/mdlRemoteListing.h"

#include "platform/FtpListing.h"
#include "platform/FtpXCtl.h"
#include "platform/ListView.h"
#include "platform/TreeView.h"

namespace mdlRemoteListing {

namespace {

void addFolder(vb::TreeView& tree, const vb::Node& parent, const QString& name) {
    vb::Node folder = tree.Nodes.Add(parent, vb::tvwChild, QString(), name, 1);
    // A folder under the root "/" is "/name", never "//name".
    const QString base = parent.Tag().toString();
    folder.SetTag(base.endsWith(QLatin1Char('/')) ? base + name : base + QLatin1Char('/') + name);
}

} // namespace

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

void LoadTheList2(const vb::FtpXCtl& ftp, vb::TreeView& tree, const vb::Node& parent, vb::ListView& files) {
    const int n = ftp.ListingCount();
    for (int i = 0; i < n; ++i) {
        const std::optional<ListingEntry> entry = EntryOfLine(ftp.ListingLine(i));
        if (!entry) continue;
        if (entry->isFolder)
            addFolder(tree, parent, entry->name);
        else
            files.AddItem(entry->name);
    }
    files.viewport()->update();
}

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
