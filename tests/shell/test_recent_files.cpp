// The recent-files list and its key: first start, cleaning, adding, captions and storing.
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/VbError.h"
#include "settings/cRegistry.h"
#include "shell/RecentFilesKey.h"
#include "shell/cMRUFileList.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

// Points a new cRegistry at the key the program itself uses, so what a test writes here is what
// CheckMRUKey and Load then find. No value name is set yet; callers that want a single value set
// it themselves.
static cRegistry mruKey() {
    cRegistry r;
    r.SetClassKey(HKEY_CURRENT_USER);
    r.SetSectionKey(RecentFilesKey::Path());
    return r;
}

// Reads one value straight from the key, without going through cMRUFileList, so a check sees what
// was stored and not what Load made of it.
static QVariant readValue(const QString& name) {
    cRegistry r = mruKey();
    r.SetValueKey(name);
    return r.ValueUnexpanded();
}

// Creates the key first, because tests call this without a CheckMRUKey before it. The type is set
// ahead of the value it applies to.
static void writeText(const QString& name, const QString& v) {
    cRegistry r = mruKey();
    r.CreateKey();
    r.SetValueKey(name);
    r.SetValueType(REG_SZ);
    r.SetValue(v);
}

// The value is signed, so a test can store a negative count such as -5.
static void writeDword(const QString& name, qint32 v) {
    cRegistry r = mruKey();
    r.CreateKey();
    r.SetValueKey(name);
    r.SetValueType(REG_DWORD);
    r.SetValue(QVariant::fromValue(v));
}

// QtTest runs the private slots one after another on a single object; a slot ending in _data
// supplies the rows for the slot of the same name. The tests share the files on disk and the
// registry key.
class TestRecentFiles : public QObject {
    Q_OBJECT
    QString dir;
    // Written once and kept for the whole run. They have to be real files, because AddFile ignores
    // a path that does not exist. Five of them are one more than the capacity of four used in
    // several tests.
    QString fileA, fileB, fileC, fileD, fileE;
private slots:
    void initTestCase() {
        testenv::Init();
        dir = testenv::MakeFolder("mru");
        fileA = testenv::WriteFile(dir + "/a.asp", "a");
        fileB = testenv::WriteFile(dir + "/b.asp", "b");
        fileC = testenv::WriteFile(dir + "/c.htm", "c");
        fileD = testenv::WriteFile(dir + "/d.css", "d");
        fileE = testenv::WriteFile(dir + "/e.txt", "e");
    }
    // Runs before each test and each data row. Tests such as loadWithoutKeyLoadsNothing count on
    // finding no key left by the one before.
    void init() { testenv::ResetCase(); }

    void keyPath() {
        QCOMPARE(RecentFilesKey::Path(), QString("Software\\VB and VBA Program Settings\\Webrix\\MRU"));
    }

    void firstStartCreatesTheKey() {
        RecentFilesKey::CheckMRUKey();
        QCOMPARE(readValue("MaxCount").toInt(), 8);
        // On a first start Count equals the capacity although no file is listed. The slots hold a
        // single space, which Load skips, so FileCount below is 0.
        QCOMPARE(readValue("Count").toInt(), 8);
        for (int i = 1; i <= 8; ++i)
            QCOMPARE(readValue("File" + QString::number(i)).toString(), QString(" "));
        cMRUFileList list;
        cRegistry r = mruKey();
        QVERIFY(list.Load(r));
        QCOMPARE(list.MaxFileCount(), 8);
        QCOMPARE(list.FileCount(), 0);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // The missing File1 and the repeated fileA in File3 are dropped and the rest close up: fileA
    // moves from slot 2 to 1, fileB from slot 4 to 2, and slots 3 and 4 are blanked. The capacity
    // falls from 8 to 4.
    void secondStartCleansMissingAndDuplicateEntries() {
        writeDword("MaxCount", 8);
        writeDword("Count", 5);
        writeText("File1", dir + "/deleted.asp");
        writeText("File2", fileA);
        writeText("File3", fileA);
        writeText("File4", fileB);
        writeText("File5", fileC);
        RecentFilesKey::CheckMRUKey();
        QCOMPARE(readValue("MaxCount").toInt(), 4);
        QCOMPARE(readValue("Count").toInt(), 2);
        QCOMPARE(readValue("File1").toString(), fileA);
        QCOMPARE(readValue("File2").toString(), fileB);
        QCOMPARE(readValue("File3").toString(), QString(" "));
        QCOMPARE(readValue("File4").toString(), QString(" "));
        QCOMPARE(readValue("File5").toString(), fileC); // beyond four: untouched
        cMRUFileList list;
        cRegistry r = mruKey();
        QVERIFY(list.Load(r));
        QCOMPARE(list.MaxFileCount(), 4);
        QCOMPARE(list.FileCount(), 2);
        QCOMPARE(list.File(1), fileA);
        QCOMPARE(list.File(2), fileB);
        // Just the two ends are compared, because the test folder's path can be long enough for
        // the caption to be shortened at the front.
        QVERIFY(list.MenuCaption(1).startsWith("&1)  ") && list.MenuCaption(1).endsWith("/mru/a.asp"));
        QVERIFY(list.MenuCaption(2).startsWith("&2)  ") && list.MenuCaption(2).endsWith("/mru/b.asp"));
    }

    // Count is the number of slots to look at, not of files: with 3 slots and the second blank,
    // two files load and File3 becomes entry 2.
    void loadSkipsBlankEntries() {
        writeDword("MaxCount", 4);
        writeDword("Count", 3);
        writeText("File1", fileA);
        writeText("File2", " ");
        writeText("File3", fileC);
        cMRUFileList list;
        cRegistry r = mruKey();
        QVERIFY(list.Load(r));
        QCOMPARE(list.FileCount(), 2);
        QCOMPARE(list.File(1), fileA);
        QCOMPARE(list.File(2), fileC);
    }

    // A missing key is not a failure: Load still returns true. The capacity is then 0, unlike a
    // stored MaxCount of 0, which loads as 4.
    void loadWithoutKeyLoadsNothing() {
        cMRUFileList list;
        cRegistry r = mruKey();
        QVERIFY(list.Load(r));
        QCOMPARE(list.FileCount(), 0);
        QCOMPARE(list.MaxFileCount(), 0);
    }

    // A capacity of 0 or below becomes 4 and one of 100000 becomes 16, while 2 is kept. Count is
    // then cut to the capacity: 5 stored entries with room for 2 load 2.
    void storedCountsOutOfRangeAreClamped_data() {
        QTest::addColumn<int>("maxCount");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("loaded");
        QTest::newRow("zero capacity") << 0 << 3 << 4 << 3;
        QTest::newRow("negative") << -5 << 2 << 4 << 2;
        QTest::newRow("huge") << 100000 << 5 << 16 << 5;
        QTest::newRow("count above capacity") << 2 << 5 << 2 << 2;
    }
    void storedCountsOutOfRangeAreClamped() {
        QFETCH(int, maxCount);
        QFETCH(int, count);
        QFETCH(int, capacity);
        QFETCH(int, loaded);
        writeDword("MaxCount", maxCount);
        writeDword("Count", count);
        // Five real files are stored in each row, so the number loaded depends on the two counts
        // and not on a gap in the entries.
        QStringList files{fileA, fileB, fileC, fileD, fileE};
        for (int i = 1; i <= 5; ++i)
            writeText("File" + QString::number(i), files[i - 1]);
        cMRUFileList list;
        cRegistry r = mruKey();
        QVERIFY(list.Load(r));
        QCOMPARE(list.MaxFileCount(), capacity);
        QCOMPARE(list.FileCount(), loaded);
        // In the "huge" row fileE is already entry 5 and moves up; in the last row the list is
        // full, so it pushes out the oldest.
        list.AddFile(fileE); // never fails
        QCOMPARE(list.File(1), fileE);
    }

    void pathsComeBackExactly() {
        // The folder name looks like an environment variable, so the path would come back altered
        // if it were expanded on the way through the registry. The ampersand is doubled in the
        // caption, since a single one marks a menu's access key.
        QString odd = testenv::WriteFile(dir + "/%HOME%/x & y.asp", "z");
        cMRUFileList list;
        list.SetMaxFileCount(4);
        list.AddFile(odd);
        cRegistry w = mruKey();
        QVERIFY(list.Save(w));
        cMRUFileList back;
        cRegistry r = mruKey();
        QVERIFY(back.Load(r));
        QCOMPARE(back.File(1), odd);
        QVERIFY(back.MenuCaption(1).endsWith("x && y.asp"));
    }

    // The newest file comes first: adding a, b, c, d gives d, c, b, a; adding b again gives b, d,
    // c, a; adding e gives e, b, d, c and drops a.
    void addFileOrdering() {
        cMRUFileList list;
        list.SetMaxFileCount(4);
        list.AddFile(dir + "/missing.asp"); // no such file: nothing happens
        QCOMPARE(list.FileCount(), 0);
        for (const QString& f : {fileA, fileB, fileC, fileD})
            list.AddFile(f);
        QCOMPARE(list.FileCount(), 4);
        QCOMPARE(list.File(1), fileD);
        QCOMPARE(list.File(4), fileA);
        list.AddFile(fileB); // moves to the top
        QCOMPARE(list.File(1), fileB);
        QCOMPARE(list.File(2), fileD);
        QCOMPARE(list.File(3), fileC);
        QCOMPARE(list.File(4), fileA);
        list.AddFile(fileE); // a fifth drops the oldest
        QCOMPARE(list.FileCount(), 4);
        QCOMPARE(list.File(1), fileE);
        QCOMPARE(list.File(4), fileC);
        QVERIFY(list.FileExists(4));
        // Entries count from 1, so 5 is past the end of a full list of four. Error 9 is Visual
        // Basic's "Subscript out of range"; the flag stays false if nothing is thrown or the
        // number differs.
        bool raised = false;
        try {
            list.File(5);
        } catch (const VbError& e) {
            raised = e.Number() == 9;
        }
        QVERIFY(raised);
    }

    // Before the last add the list is c.htm, b.asp, a.asp. B.ASP replaces b.asp instead of joining
    // it, so three entries remain and the latest spelling is the one kept.
    void addFileInOtherLetterCase() {
        QString upperDir = testenv::MakeFolder("CaseDir");
        QString lower = testenv::WriteFile(upperDir + "/b.asp", "x");
        QString upper = testenv::WriteFile(upperDir + "/B.ASP", "y");
        cMRUFileList list;
        list.SetMaxFileCount(4);
        list.AddFile(fileA);
        list.AddFile(lower);
        list.AddFile(fileC);
        list.AddFile(upper); // the same path ignoring case: moves up in its new form
        QCOMPARE(list.FileCount(), 3);
        QCOMPARE(list.File(1), upper);
        QCOMPARE(list.File(2), fileC);
        QCOMPARE(list.File(3), fileA);
    }

    // A path of up to 32 characters is shown whole. The 39-character one is cut at a slash so that
    // 31 characters follow the dots, which are not counted. Where the name alone is over the
    // limit, the whole path stays behind the dots; without a slash no dots are added.
    void captions_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("caption");
        QTest::newRow("short") << "/web/index.asp"
                               << "&1)  /web/index.asp";
        QTest::newRow("exactly 32") << "/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                                    << "&1)  /aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
        QTest::newRow("shortened") << "/inetpub/wwwroot/site/pages/default.asp"
                                   << "&1)  .../wwwroot/site/pages/default.asp";
        QTest::newRow("long name") << "/web/sub/" + QString(40, 'n') + ".asp"
                                   << "&1)  .../web/sub/" + QString(40, 'n') + ".asp";
        QTest::newRow("no slash") << QString(40, 'z') << "&1)  " + QString(40, 'z');
        QTest::newRow("ampersand") << "/web/a&b.asp"
                                   << "&1)  /web/a&&b.asp";
    }
    void captions() {
        QFETCH(QString, path);
        QFETCH(QString, caption);
        // The path goes in through the registry because these files do not exist: AddFile would
        // ignore them, while Load takes them unchecked.
        writeDword("MaxCount", 4);
        writeDword("Count", 1);
        writeText("File1", path);
        cMRUFileList list;
        cRegistry r = mruKey();
        QVERIFY(list.Load(r));
        QCOMPARE(list.MenuCaption(1), caption);
    }

    void saveStoresEveryEntryAndBlanksEmptyOnes() {
        // Without the key Load would leave a capacity of 0, so it is made first.
        RecentFilesKey::CheckMRUKey(); // first run: capacity 8
        cMRUFileList list;
        cRegistry r = mruKey();
        QVERIFY(list.Load(r));
        QStringList files{fileA, fileB, fileC, fileD, fileE};
        for (const QString& f : files)
            list.AddFile(f);
        cRegistry w = mruKey();
        QVERIFY(list.Save(w));
        QCOMPARE(readValue("MaxCount").toInt(), 8);
        QCOMPARE(readValue("Count").toInt(), 5);
        QCOMPARE(readValue("File1").toString(), fileE);
        QCOMPARE(readValue("File5").toString(), fileA);
        QCOMPARE(readValue("File6").toString(), QString(" "));
        // The next start keeps at most the first four.
        RecentFilesKey::CheckMRUKey();
        // The stored order is e, d, c, b, a, so cutting to four drops fileA, the oldest, and
        // leaves fileB last.
        QCOMPARE(readValue("Count").toInt(), 4);
        QCOMPARE(readValue("File4").toString(), fileB);
    }

    void errorsInTheKeyAreReportedAndStartUpGoesOn() {
        Registry::SetWriteFailure(true);
        RecentFilesKey::CheckMRUKey();
        // Switched off before the checks, because a failing check returns from the test at once
        // and would leave later tests unable to write.
        Registry::SetWriteFailure(false);
        auto boxes = Dialogs::MessageBoxes();
        // The error ends in one message box and is not thrown on to the caller, which is what lets
        // the start go on.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QString("Application Error"));
        QVERIFY(boxes[0].prompt.contains("Form Name: frmMain\r\nProc Name: CheckMRUKey"));
        QVERIFY(boxes[0].prompt.contains("Error Number: 26001"));
    }
};

// Supplies main. The moc file has to be included after it because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestRecentFiles)
#include "test_recent_files.moc"
