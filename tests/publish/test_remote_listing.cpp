// Listing lines of both server formats reduced to a type letter and a name, the folder or file
// each becomes, the control's record view of the same lines, and random lines that must never
// break either reader.
#include "platform/FtpListing.h"
#include "publish/mdlRemoteListing.h"
#include "support/TestEnv.h"

#include <QRandomGenerator>
#include <QtTest>

using mdlRemoteListing::EntryOfLine;
using mdlRemoteListing::ParseListingLine;

class TestRemoteListing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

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
        QTest::newRow("unix folder with blanks")
            << "drwxr-xr-x   2 web  users     4096 Jan 14 10:22 old  site  "
            << "dold  site"
            << "folder old  site";
        QTest::newRow("link") << "lrwxrwxrwx   1 web  users        9 Jan 14 10:22 www -> htdocs"
                              << ""
                              << "nothing";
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
        QTest::newRow("dos lower-case mark") << "02-14-01  10:22AM       <dir>          lower"
                                             << "0lower"
                                             << "file lower";
        QTest::newRow("empty") << ""
                               << ""
                               << "nothing";
        QTest::newRow("six runs only") << "drwxr-xr-x 2 web users 4096 Jan14 images"
                                       << "drwxr-xr-x 2 web users 4096 Jan14 images"
                                       << "folder rwxr-xr-x 2 web users 4096 Jan14 images";
        QTest::newRow("lone line feed kept") << "-rw-r--r-- 1 web users 12 Mar 3 2003 a.htm\n"
                                             << "-a.htm\n"
                                             << "file a.htm\n";
        QTest::newRow("blank line") << "   "
                                    << ""
                                    << "nothing";
    }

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

    // The control's records of the same lines: Type "-" a file, "d" a folder; a link is named
    // without its target.
    void splitsRecords_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("record"); // "<type> <name>" or "none"
        QTest::newRow("unix folder") << "drwxr-xr-x   2 web  users     4096 Jan 14 10:22 images"
                                     << "d images";
        QTest::newRow("unix file") << "-rw-r--r--   1 web  users     2311 Mar  3  2003 my page.htm"
                                   << "- my page.htm";
        QTest::newRow("link") << "lrwxrwxrwx   1 web  users        9 Jan 14 10:22 www -> htdocs"
                              << "l www";
        QTest::newRow("dos folder") << "02-14-01  10:22AM       <DIR>          images"
                                    << "d images";
        QTest::newRow("dos file") << "02-14-01  10:23AM                 2311 default.asp"
                                  << "- default.asp";
        QTest::newRow("total") << "total 12"
                               << "none";
        QTest::newRow("short") << "drwxr-xr-x 2 web users 4096 Jan14 images"
                               << "none";
    }

    void splitsRecords() {
        QFETCH(QString, line);
        QFETCH(QString, record);
        const auto got = vb::SplitListingLine(line);
        QCOMPARE(got ? got->Type + QLatin1Char(' ') + got->Name : QStringLiteral("none"), record);
    }

    // Lines made of the listings' own pieces in random order and length: the readers answer
    // every one, keep no line break pair (one pass removes them, so "\r\r\n\n" leaves one) and
    // name no entry they were not given.
    void randomLinesNeverBreakTheReaders() {
        const QStringList pieces{" ",    "  ", "-",    "d",        "D",       "<DIR>",          "<dir>",
                                 "\r\n", "\r", "\n",   "02-14-01", "10:22AM", "drwxr-xr-x",     "-rw-r--r--",
                                 "x",    "é",  "2311", "\t",       "->",      QString(QChar(0))};
        QRandomGenerator random(20240611);
        for (int i = 0; i < 20000; ++i) {
            QString line;
            const int count = random.bounded(0, 24);
            for (int k = 0; k < count; ++k)
                line += pieces[random.bounded(pieces.size())];
            if (random.bounded(4) == 0) // raw characters too
                for (int k = random.bounded(0, 40); k > 0; --k)
                    line += QChar(static_cast<char16_t>(random.bounded(1, 0x3000)));
            const QString entry = ParseListingLine(line);
            if (!line.contains(QLatin1String("\r\r")))
                QVERIFY2(!entry.contains(QLatin1String("\r\n")), qPrintable(line));
            QVERIFY2(entry.size() <= line.size(), qPrintable(line));
            if (const auto e = EntryOfLine(line))
                QVERIFY2(line.contains(e->name.left(1)) || e->name.isEmpty(), qPrintable(line));
            if (const auto r = vb::SplitListingLine(line))
                QVERIFY2(!r->Name.isEmpty() && line.contains(r->Name), qPrintable(line));
        }
    }
};

QTEST_MAIN(TestRemoteListing)
#include "test_remote_listing.moc"
