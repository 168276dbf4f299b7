// Scratch files (a preview page in the temporary folder): the bytes written replace the old file in one
// step, nothing else is left in the folder, and a failed write leaves the old file whole.
#include "platform/FileIO.h"
#include "platform/VbError.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QtTest>

using namespace vb;

// Every case asks testenv for a folder of its own and writes one page there through
// FileIO::WriteScratch, then reads both the file and the folder listing back. The failure case has
// one row for a write that is refused and one for a folder that does not exist.
class TestScratchFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void writesAndReplaces() {
        const QString folder = testenv::MakeFolder("scratch");
        const QString path = folder + "/page.htm";
        FileIO::WriteScratch(path, "first");
        QCOMPARE(testenv::ReadFile(path), QByteArray("first"));
        FileIO::WriteScratch(path, "second, longer");
        QCOMPARE(testenv::ReadFile(path), QByteArray("second, longer"));
        // Hidden files are listed as well, so a leftover temporary file with a leading dot would
        // fail the check too.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"page.htm"});
        // The mask keeps just the read bits of group and others; both must be off.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void failuresLeaveTheOldFile_data() {
        QTest::addColumn<bool>("missingFolder");
        QTest::addColumn<int>("error");
        QTest::newRow("denied") << false << int(errPathFileAccess);
        QTest::newRow("missing folder") << true << int(errPathNotFound);
    }
    void failuresLeaveTheOldFile() {
        QFETCH(bool, missingFolder);
        QFETCH(int, error);
        const QString folder = testenv::MakeFolder("scratch-fail");
        // The folder "gone" is never made. The write failure set below covers this path too, yet
        // the row expects errPathNotFound, so the missing folder must win over the refusal.
        const QString path = missingFolder ? folder + "/gone/page.htm" : folder + "/page.htm";
        if (!missingFolder) FileIO::WriteScratch(path, "old");
        // Set only after the old page is written, since that write has to succeed.
        FileIO::SetFailWritesUnder(folder);
        try {
            FileIO::WriteScratch(path, "new");
            QFAIL("no error");
        } catch (const VbError& e) {
            QCOMPARE(e.Number(), error);
            QVERIFY(e.Description().contains(path));
        }
        FileIO::SetFailWritesUnder(QString());
        if (!missingFolder) QCOMPARE(testenv::ReadFile(path), QByteArray("old"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), missingFolder ? 0 : 1);
    }
};

QTEST_MAIN(TestScratchFiles)
#include "test_scratch_files.moc"
