// Listing lines of both server formats reduced to a type letter and a name, the folder or file
// each becomes, the control's record view of the same lines, random lines that must never break
// either reader, and a real server's listing loaded as folder nodes under a given tree node and
// file items of a list.
#include "platform/FtpListing.h"
#include "platform/FtpXCtl.h"
#include "platform/ListView.h"
#include "platform/TreeView.h"
#include "publish/mdlRemoteListing.h"
#include "support/FtpServer.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// A tree as the remote-files pane has it: the "Folder" picture first, a site node holding the folder
// it listed last, with a folder node of its own selected.
struct PaneTree {
    // The tree is handed the address of this list, so the list is declared before it: members are
    // destroyed in reverse order, and the pictures outlive the tree that points at them.
    vb::ImageList images;
    vb::TreeView tree;
    vb::ListView files;
    vb::Node site, www;
    PaneTree() {
        // The order of the keys fixes the picture numbers, which count from 1. "Folder" has to
        // stay first, because the www node below and the expected children in the loader test name
        // it by the number 1.
        for (const char* key : {"Folder", "Save", "FTPSITE", "FTPSITECONNECTED", "OPENFOLDER"})
            images.Add(QIcon(), key);
        tree.SetImageList(&images);
        tree.SetSorted(true);
        files.AddColumnHeader("Files", "Files");
        // A node without a parent, so it stands at the top of the tree. It is the wrong place for
        // loaded folders, and the loader test checks that it keeps exactly one child.
        site = tree.Nodes.Add({}, vb::tvwLast, "3A", "Loopback", "FTPSITECONNECTED");
        www = tree.Nodes.Add(site, vb::tvwChild, QString(), "www", 1);
        // The tag is the node's folder path on the server. The loaders build the tag of each new
        // child from it, so "images" listed under this node gets "/www/images".
        www.SetTag("/www");
        tree.SetSelectedItem(www);
    }
    // Each child of node as "text|image|key|tag".
    QStringList children(const vb::Node& node) const {
        QStringList out;
        // Goes from the first child along its siblings, direct children only. An empty key leaves
        // two bars side by side, as in "images|1||/www/images".
        for (vb::Node c = node.Child(); !c.IsNull(); c = c.Next())
            out << c.Text() + '|' + c.Image() + '|' + c.Key() + '|' + c.Tag().toString();
        // Sorted here so that the expected lists hold whatever order the server sends and the tree
        // shows.
        out.sort();
        return out;
    }
    QStringList fileNames() {
        QStringList out;
        // Items of the list count from 1, so the loop runs up to and including Count().
        for (int i = 1; i <= files.Count(); ++i)
            out << files.Item(i).Text();
        out.sort();
        return out;
    }
};

// Logs in to the server and lists one of its folders; false when a step fails.
bool listFolder(vb::FtpXCtl& ftp, const testftp::FtpServer& server, const QString& folder) {
    // Address and login are set before Connect, which takes no arguments of its own.
    ftp.Host = "127.0.0.1";
    ftp.Port = server.Port();
    ftp.User = testftp::FtpServer::kUser;
    ftp.Password = testftp::FtpServer::kPassword;
    int done = 0;
    bool failed = false;
    // Called as requests finish. An error in one of them stays in failed even when later ones
    // succeed, while done goes up in either case, so a failed step still counts towards the three
    // awaited below.
    ftp.Done = [&](int, qint16 error, const QString& text) {
        if (error) qWarning() << text;
        failed = failed || error;
        ++done;
    };
    // The three requests are issued one after the other without waiting in between, and their
    // order matters: the folder has to be changed before it is listed.
    ftp.Connect();
    ftp.ChangeFolder(folder);
    ftp.ListFolder();
    // One Done call is expected for each of the three requests. qWaitFor keeps the event loop
    // running meanwhile, so network events still arrive. If fewer than three calls come within 30
    // seconds the result is false, just as after an error.
    return QTest::qWaitFor([&] { return done == 3; }, 30000) && !failed;
}

} // namespace

using mdlRemoteListing::EntryOfLine;
using mdlRemoteListing::ParseListingLine;

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and the
// slot of the same name then runs once for each row, fetching the columns by name.
class TestRemoteListing : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests, whereas init below runs again before every test function and
    // every data row, so no row builds on what another left behind.
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    // The entry column is one type letter followed directly by the name. Unix lines give their own
    // first character, as in "dimages" or "-index.htm"; DOS lines give "D" for a folder and "0"
    // for a file, so the two formats stay distinguishable. An empty entry means the line names
    // nothing.
    void parsesLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("loaded"); // "folder <name>", "file <name>" or "nothing"
        const QString crlf = QStringLiteral("\r\n");
        QTest::newRow("unix folder") << "drwxr-xr-x   2 web  users     4096 Jan 14 10:22 images" + crlf
                                     << "dimages"
                                     << "folder images";
        QTest::newRow("unix file") << "-rw-r--r--   1 web  users     2311 Mar  3  2003 index.htm" + crlf
                                   << "-index.htm"
                                   << "file index.htm";
        QTest::newRow("inner blanks") << "-rw-r--r--   1 web  users     2311 Mar  3  2003 my page.htm"
                                      << "-my page.htm"
                                      << "file my page.htm";
        // Only the columns before the name are split at blanks. Inside the name the double blank
        // and the two trailing ones belong to it and must come back unchanged.
        QTest::newRow("unix folder with blanks")
            << "drwxr-xr-x   2 web  users     4096 Jan 14 10:22 old  site  "
            << "dold  site  "
            << "folder old  site  ";
        // A link is listed under its own name; without a server to ask, as a file.
        QTest::newRow("link") << "lrwxrwxrwx   1 web  users        9 Jan 14 10:22 www -> htdocs"
                              << "lwww"
                              << "file www";
        QTest::newRow("total") << "total 12"
                               << ""
                               << "nothing";
        QTest::newRow("dos folder") << "02-14-01  10:22AM       <DIR>          images" + crlf << "Dimages"
                                    << "folder images";
        QTest::newRow("dos file") << "02-14-01  10:23AM                 2311 default.asp" + crlf
                                  << "0default.asp"
                                  << "file default.asp";
        QTest::newRow("dos file with blanks") << "02-14-01  10:23AM                 2311 my page.htm"
                                              << "0my page.htm"
                                              << "file my page.htm";
        // Only the upper-case <DIR> marks a folder. The lower-case form is passed over like a size
        // column, and the line counts as a file.
        QTest::newRow("dos lower-case mark") << "02-14-01  10:22AM       <dir>          lower"
                                             << "0lower"
                                             << "file lower";
        QTest::newRow("empty") << ""
                               << ""
                               << "nothing";
        // No date to find the name after: no name that could be opened.
        QTest::newRow("six runs only") << "drwxr-xr-x 2 web users 4096 Jan14 images"
                                       << ""
                                       << "nothing";
        // Line breaks are removed only as a pair of carriage return and line feed. A line feed by
        // itself is treated as part of the name.
        QTest::newRow("lone line feed kept") << "-rw-r--r-- 1 web users 12 Mar 3 2003 a.htm\n"
                                             << "-a.htm\n"
                                             << "file a.htm\n";
        QTest::newRow("blank line") << "   "
                                    << ""
                                    << "nothing";
    }

    // Checks two views of one line together: the raw letter and name, and the entry made from
    // them. A line without a usable name has to give an empty string in the first and no value in
    // the second.
    void parsesLines() {
        QFETCH(QString, line);
        QFETCH(QString, entry);
        QFETCH(QString, loaded);
        QCOMPARE(ParseListingLine(line), entry);
        const auto got = EntryOfLine(line);
        const QString shown =
            got ? (got->isFolder ? QStringLiteral("folder ") : QStringLiteral("file ")) + got->name
                : QStringLiteral("nothing");
        QCOMPARE(shown, loaded);
    }

    // Lines as real servers send them: the name is what follows the date, whatever columns stand
    // before it, with every character of it; what is no file, folder or link names nothing.
    void realServerLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>(
            "loaded"); // "folder <name>", "file <name>", "link <name> -> <target>" or "nothing"
        // Compared only where the line gives an entry, so the 0 in the "nothing" rows is a filler.
        // A DOS folder has <DIR> in place of a number and expects -1.
        QTest::addColumn<qint64>("size");
        struct Row {
            const char* name;
            const char* line;
            const char* loaded;
            // 64 bits wide because the big file row has 2147483648 bytes, one more than a signed
            // 32-bit number can hold.
            qint64 size;
        };
        // These rows rule out counting columns. Usually eight runs stand before the name, but in
        // "blank in the group" skipping eight would give "20:20 group blank.asp", and in "no group
        // column" it would swallow the name. The first full date decides: "Mar 101" in the group
        // row is none, and a later "Jan 1 2000" belongs to the name. Exactly one blank separates
        // date and name, so a second one, as before "lead.asp", is kept.
        const Row rows[] = {
            {"vsftpd file", "-rw-r--r--    1 1001     1001            6 Dec 14 22:03 a.txt", "file a.txt", 6},
            {"vsftpd folder", "drwxr-xr-x    2 1001     1001         4096 Dec 14 22:03 sub", "folder sub",
             4096},
            {"vsftpd link", "lrwxrwxrwx    1 1001     1001            5 Dec 14 22:03 link.txt -> a.txt",
             "link link.txt -> a.txt", 5},
            {"vsftpd hidden ids, old year",
             "-rw-r--r--    1 ftp      ftp          2311 Jun 08  2023 index.htm", "file index.htm", 2311},
            {"pure-ftpd file", "-rw-r--r--    1 1001       dev                 6 Dec 14 22:17 a.txt",
             "file a.txt", 6},
            {"pure-ftpd dangling link",
             "lrwxrwxrwx    1 1001       dev                 7 Dec 14 22:17 dangling -> nothing",
             "link dangling -> nothing", 7},
            {"proftpd file", "-rw-r--r--   1 ftp      ftp          2311 Mar  3  2003 index.htm",
             "file index.htm", 2311},
            {"proftpd folder", "drwxr-xr-x   2 web      users        4096 Jan 14 10:22 images",
             "folder images", 4096},
            {"proftpd link to a folder",
             "lrwxrwxrwx   1 web      users           8 Jan 14 10:22 current -> releases",
             "link current -> releases", 8},
            {"IIS unix style file", "-rwxrwxrwx   1 owner    group          221184 Feb 14  2001 default.asp",
             "file default.asp", 221184},
            {"IIS unix style folder", "drwxrwxrwx   1 owner    group               0 Feb 14  2001 images",
             "folder images", 0},
            {"IIS dos style folder", "02-14-01  10:22AM       <DIR>          images", "folder images", -1},
            {"IIS dos style file, 4-digit year, 24 hours",
             "02-14-2001  22:23          2147483648 big file.iso", "file big file.iso", 2147483648},
            {"blank in the group", "-rw-r--r--   1 web      Domain Users   101 Dec 14 20:20 group blank.asp",
             "file group blank.asp", 101},
            {"blanks in owner and group", "-rw-r--r--   1 John Smith Domain Users 101 Dec 14 20:20 both.asp",
             "file both.asp", 101},
            {"no group column", "-rw-r--r--   1 ftp          2311 Mar  3  2003 index.htm", "file index.htm",
             2311},
            {"no link count, no group", "-rw-r--r-- ftp 2311 Mar  3  2003 plain.htm", "file plain.htm", 2311},
            {"group named like a month", "-rw-r--r--   1 1001     Mar           101 Dec 14 20:20 x.asp",
             "file x.asp", 101},
            {"leading blank kept", "-rw-r--r--   1 web      users         101 Dec 14 20:20  lead.asp",
             "file  lead.asp", 101},
            {"trailing blank kept", "-rw-r--r--   1 web      users         101 Dec 14 20:20 trail.asp ",
             "file trail.asp ", 101},
            {"date inside the name", "-rw-r--r--   1 web      users         101 Dec 14 20:20 Jan 1 2000.txt",
             "file Jan 1 2000.txt", 101},
            {"month in another language", "-rw-r--r--   1 web      users         101 Dez 14 20:20 de.asp",
             "file de.asp", 101},
            {"day before month", "-rw-r--r--   1 web      users         101 14 Dec 20:20 day.asp",
             "file day.asp", 101},
            {"ISO date", "-rw-r--r--   1 web      users         101 2024-12-14 20:20 iso.asp", "file iso.asp",
             101},
            {"ISO date with seconds and zone",
             "-rw-r--r--   1 web      users         101 2024-12-14 20:20:07.000000000 +0100 full.asp",
             "file full.asp", 101},
            {"access list mark", "-rw-r--r--+  1 web      users         101 Dec 14 20:20 acl.asp",
             "file acl.asp", 101},
            {"total", "total 12", "nothing", 0},
            {"character device", "crw-rw-rw-   1 root     root       1,   3 Dec 14 20:20 null", "nothing", 0},
            {"block device", "brw-rw----   1 root     disk       8,   0 Jan  1  2025 sda", "nothing", 0},
            {"pipe", "prw-r--r--   1 web      users           0 Dec 14 20:20 fifo", "nothing", 0},
            {"socket", "srwxrwxrwx   1 web      users           0 Dec 14 20:20 sock", "nothing", 0},
            {"the folder itself", "drwxr-xr-x   2 web      users        4096 Dec 14 20:20 .", "nothing", 0},
            {"its parent", "drwxr-xr-x   9 web      users        4096 Dec 14 20:20 ..", "nothing", 0},
            {"no date", "-rw-r--r--   1 web      users         101 yesterday x.asp", "nothing", 0},
        };
        // The row's name becomes the data tag printed on failure. The text is decoded as UTF-8.
        for (const Row& row : rows)
            QTest::newRow(row.name) << QString::fromUtf8(row.line) << QString::fromUtf8(row.loaded)
                                    << row.size;
    }
    void realServerLines() {
        QFETCH(QString, line);
        QFETCH(QString, loaded);
        QFETCH(qint64, size);
        // A link is tested for first, because it is shown with its target, while the isFolder flag
        // only tells the remaining entries apart.
        const auto entry = EntryOfLine(line);
        QString shown = QStringLiteral("nothing");
        if (entry && entry->isLink)
            shown = "link " + entry->name + " -> " + entry->linkTarget;
        else if (entry)
            shown = (entry->isFolder ? QStringLiteral("folder ") : QStringLiteral("file ")) + entry->name;
        QCOMPARE(shown, loaded);
        // The size comes from the record reader, not from the entry. Its result is dereferenced
        // directly, so this relies on both readers accepting the same lines.
        if (entry) QCOMPARE(vb::SplitListingLine(line)->Size, size);
    }

    // The control's records of the same lines: Type "-" a file, "d" a folder; a link is named
    // without its target; the size column read as a number where it holds one.
    void splitsRecords_data() {
        // Unlike the letters of ParseListingLine, the record type is the same for both formats: a
        // DOS folder is "d" and a DOS file is "-". Code that picks records by type therefore needs
        // no knowledge of the server.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("record"); // "<type> <name> <size>" or "none"
        QTest::newRow("unix folder") << "drwxr-xr-x   2 web  users     4096 Jan 14 10:22 images"
                                     << "d images 4096";
        QTest::newRow("unix file") << "-rw-r--r--   1 web  users     2311 Mar  3  2003 my page.htm"
                                   << "- my page.htm 2311";
        // 5000000000 is above 4294967295, the largest unsigned 32-bit number, so a size cut to 32
        // bits would show up here.
        QTest::newRow("unix file over 4 GB") << "-rw-r--r--   1 web  users  5000000000 Mar  3  2003 big.bin"
                                             << "- big.bin 5000000000";
        // A size that is no number does not reject the line. The record keeps its type and name
        // and reports -1.
        QTest::newRow("unix file, size not a number")
            << "-rw-r--r--   1 web  users     23x1 Mar  3  2003 odd.htm"
            << "- odd.htm -1";
        QTest::newRow("link") << "lrwxrwxrwx   1 web  users        9 Jan 14 10:22 www -> htdocs"
                              << "l www 9";
        QTest::newRow("device") << "crw-rw-rw-   1 root     root       1,   3 Dec 14 20:20 null"
                                << "none";
        QTest::newRow("dos folder") << "02-14-01  10:22AM       <DIR>          images"
                                    << "d images -1";
        QTest::newRow("dos file") << "02-14-01  10:23AM                 2311 default.asp"
                                  << "- default.asp 2311";
        QTest::newRow("total") << "total 12"
                               << "none";
        QTest::newRow("short") << "drwxr-xr-x 2 web users 4096 Jan14 images"
                               << "none";
    }

    // Type, name and size are joined into one string, such as "d images 4096", so a single
    // comparison covers the whole record and a failure prints all of it.
    void splitsRecords() {
        QFETCH(QString, line);
        QFETCH(QString, record);
        const auto got = vb::SplitListingLine(line);
        QCOMPARE(got ? got->Type + QLatin1Char(' ') + got->Name + QLatin1Char(' ') +
                           QString::number(got->Size)
                     : QStringLiteral("none"),
                 record);
    }

    // Lines made of the listings' own pieces in random order and length: the readers answer
    // every one, keep no line break pair (one pass removes them, so "\r\r\n\n" leaves one) and
    // name no entry they were not given.
    void randomLinesNeverBreakTheReaders() {
        // Pieces of both formats are mixed with near misses: single halves of the line break pair,
        // the lower-case folder mark, a tab, a letter outside ASCII. The null character is built
        // from a QChar because a plain literal would end at it.
        const QStringList pieces{" ",    "  ", "-",    "d",        "D",       "<DIR>",          "<dir>",
                                 "\r\n", "\r", "\n",   "02-14-01", "10:22AM", "drwxr-xr-x",     "-rw-r--r--",
                                 "x",    "é",  "2311", "\t",       "->",      QString(QChar(0))};
        // The fixed seed gives the same 20000 lines on every run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        for (int i = 0; i < 20000; ++i) {
            QString line;
            // The upper bound is excluded: 0 to 23 pieces, which includes the empty line.
            const int count = random.bounded(0, 24);
            for (int k = 0; k < count; ++k)
                line += pieces[random.bounded(pieces.size())];
            // About one line in four gets up to 39 further characters between U+0001 and U+2FFF.
            // That range ends below the surrogates, so no broken surrogate pairs arise.
            if (random.bounded(4) == 0) // raw characters too
                for (int k = random.bounded(0, 40); k > 0; --k)
                    line += QChar(static_cast<char16_t>(random.bounded(1, 0x3000)));
            const QString entry = ParseListingLine(line);
            // A pair can only be left over when removing one brings a carriage return and a line
            // feed together, which takes two carriage returns in a row. Those lines are exempt; in
            // all others no pair may remain.
            if (!line.contains(QLatin1String("\r\r")))
                QVERIFY2(!entry.contains(QLatin1String("\r\n")), qPrintable(line));
            // The type letter is added in front, yet the columns dropped before the name are
            // always longer, so an entry can never outgrow its line.
            QVERIFY2(entry.size() <= line.size(), qPrintable(line));
            // A looser check than the one on records: only the first character of the name has to
            // occur in the line, and an empty name passes.
            if (const auto e = EntryOfLine(line))
                QVERIFY2(line.contains(e->name.left(1)) || e->name.isEmpty(), qPrintable(line));
            // A record must have a name, and that name must stand in the line as one unbroken
            // stretch.
            if (const auto r = vb::SplitListingLine(line))
                QVERIFY2(!r->Name.isEmpty() && line.contains(r->Name), qPrintable(line));
        }
    }

    // The listing of a real server, in either format, under the node the pane has selected.
    void loadersFillTheGivenNodeAndList_data() {
        QTest::addColumn<bool>("dos");
        QTest::newRow("unix listing") << false;
        QTest::newRow("dos listing") << true;
    }
    // Both rows share the same expected folders and files, so the server's listing format must
    // make no difference to what is loaded.
    void loadersFillTheGivenNodeAndList() {
        QFETCH(bool, dos);
        testftp::FtpServer server(testftp::ServerOptions{.dosListing = dos}, testenv::MakeFolder("ftp"));
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        testenv::WriteFile(server.Path("www/index.htm"), "i");
        testenv::WriteFile(server.Path("www/my page.htm"), "m");
        // Makes "images" a folder with something in it. The file a.gif must not turn up in the
        // results, since only the listed folder itself is loaded.
        testenv::WriteFile(server.Path("www/images/a.gif"), "a");
        QDir().mkpath(server.Path("www/old site"));

        vb::FtpXCtl ftp;
        // The connection keeps this one listing, and all the loader calls below read from it
        // without asking for a new one.
        QVERIFY(listFolder(ftp, server, "www"));

        // Written in sorted order to match the helpers. Each child has picture 1, no key, and a
        // tag made of the parent's tag, a slash and its own name.
        const QStringList folders{"images|1||/www/images", "old site|1||/www/old site"};
        const QStringList files{"index.htm", "my page.htm"};
        PaneTree byLines;
        mdlRemoteListing::LoadTheList2(ftp, byLines.tree, byLines.tree.SelectedItem(), byLines.files);
        QCOMPARE(byLines.children(byLines.www), folders);
        QCOMPARE(byLines.fileNames(), files);
        // Still only www, so the new folders went below the given node and not beside it.
        QCOMPARE(byLines.site.Children(), 1);

        // A fresh tree and list, so nothing loaded by the first loader can satisfy the checks on
        // the second.
        PaneTree byRecords;
        // This loader takes one record type for each call. With "d" it adds the folder nodes and
        // must leave the file list empty.
        mdlRemoteListing::LoadTheList(ftp, "d", byRecords.tree, byRecords.www, byRecords.files);
        QCOMPARE(byRecords.children(byRecords.www), folders);
        QCOMPARE(byRecords.files.Count(), 0);
        // With "-" it fills the list and must not add the folders a second time.
        mdlRemoteListing::LoadTheList(ftp, "-", byRecords.tree, byRecords.www, byRecords.files);
        QCOMPARE(byRecords.children(byRecords.www), folders);
        QCOMPARE(byRecords.fileNames(), files);
    }

    // A listing that names nothing loads nothing.
    void emptyListingLoadsNothing() {
        // Default options and a newly made folder with nothing written into it, so the server has
        // no entry to list.
        testftp::FtpServer server({}, testenv::MakeFolder("empty"));
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        vb::FtpXCtl ftp;
        QVERIFY(listFolder(ftp, server, "/"));
        PaneTree pane;
        // All three ways of loading run on the same pane before the checks, so a stray node or
        // item from any of them would be counted.
        mdlRemoteListing::LoadTheList2(ftp, pane.tree, pane.www, pane.files);
        mdlRemoteListing::LoadTheList(ftp, "d", pane.tree, pane.www, pane.files);
        mdlRemoteListing::LoadTheList(ftp, "-", pane.tree, pane.www, pane.files);
        QCOMPARE(pane.www.Children(), 0);
        QCOMPARE(pane.files.Count(), 0);
    }
};

// Supplies main with the application object the tests run under. The include after it is needed
// because a class with Q_OBJECT is defined in a source file, and its generated code must see that
// definition.
QTEST_MAIN(TestRemoteListing)
#include "test_remote_listing.moc"
