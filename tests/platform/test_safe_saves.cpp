// Saving a file keeps what the old file had: its owner and group, its mode, its hard links and a symlink
// to it; a file size limit fails the save with a message (the old file whole) instead of ending the
// program; the temporary folders the program made go at exit, the fallback ones too.
#include "platform/App.h"
#include "platform/FileIO.h"
#include "platform/VbError.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vb;

namespace {

struct stat statOf(const QString& path) {
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

class TestSafeSaves : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void ownerGroupAndModeStay() {
        if (geteuid() != 0) QSKIP("giving a file to another owner needs root");
        const QString file = testenv::WriteFile(testenv::MakeFolder("owner") + "/page.asp", "old");
        QVERIFY(::chown(QFile::encodeName(file).constData(), 4321, 4322) == 0);
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
        FileIO::WriteAtomic(file, "new text");
        QCOMPARE(testenv::ReadFile(file), QByteArray("new text"));
        const struct stat st = statOf(file);
        QCOMPARE(int(st.st_uid), 4321);
        QCOMPARE(int(st.st_gid), 4322);
        QCOMPARE(int(st.st_mode & 07777), 0640);
    }

    void everyHardLinkSeesTheNewText() {
        const QString folder = testenv::MakeFolder("links");
        const QString file = testenv::WriteFile(folder + "/page.asp", "old text");
        const QString other = folder + "/other name.asp";
        QVERIFY(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()) == 0);
        const ino_t inode = statOf(file).st_ino;
        FileIO::WriteAtomic(file, "new");
        QCOMPARE(testenv::ReadFile(file), QByteArray("new"));
        QCOMPARE(testenv::ReadFile(other), QByteArray("new"));
        QCOMPARE(statOf(file).st_ino, inode);
        QCOMPARE(int(statOf(file).st_nlink), 2);
        // No temporary copy stays behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void aSymlinkStaysALink() {
        const QString folder = testenv::MakeFolder("symlink");
        const QString file = testenv::WriteFile(folder + "/real.htm", "old");
        const QString link = folder + "/link.htm";
        QVERIFY(QFile::link(file, link));
        FileIO::WriteAtomic(link, "through the link");
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(testenv::ReadFile(file), QByteArray("through the link"));
    }

    void aFileSizeLimitFailsTheSaveWithAMessage_data() {
        QTest::addColumn<int>("links");
        QTest::newRow("one name") << 1;
        QTest::newRow("two names") << 2;
    }
    void aFileSizeLimitFailsTheSaveWithAMessage() {
        QFETCH(int, links);
        const QString folder = testenv::MakeFolder("limit");
        const QString file = testenv::WriteFile(folder + "/page.asp", "old text");
        if (links == 2)
            QVERIFY(::link(QFile::encodeName(file).constData(),
                           QFile::encodeName(folder + "/b.asp").constData()) == 0);
        int pipeFds[2];
        QVERIFY(::pipe(pipeFds) == 0);
        // The limit holds in a child process alone: what it reports comes back through the pipe.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            struct rlimit lim = {4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &lim);
            QByteArray said = "saved";
            try {
                FileIO::WriteAtomic(file, QByteArray(64 * 1024, 'x'));
            } catch (const VbError& e) {
                said = QByteArray::number(e.Number()) + " " + e.Description().toUtf8();
            }
            (void)!::write(pipeFds[1], said.constData(), static_cast<size_t>(said.size()));
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        QByteArray said;
        char buf[512];
        for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
            said.append(buf, n);
        ::close(pipeFds[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), "the size limit ended the program");
        QVERIFY2(said.startsWith("75 " + QFile::encodeName(file) + ": "), said.constData());
        QVERIFY(said.contains("large"));
        QCOMPARE(testenv::ReadFile(file), QByteArray("old text"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), links);
    }

    void theFallbackTemporaryFolderGoesAtExitToo() {
        // The usual names are taken by something that is not this user's folder.
        const QString temp = testenv::MakeFolder("busy temp");
        const QByteArray keep = qgetenv("TEMP");
        qputenv("TEMP", QFile::encodeName(temp));
        testenv::WriteFile(temp + "/WebrixTmp", "a file");
        testenv::WriteFile(temp + "/WebrixTmp-" + QString::number(getuid()), "a file");
        const QString made = ProductTempFolder();
        QVERIFY(made.startsWith(temp + "/WebrixTmp-"));
        QVERIFY(QFileInfo(made).isDir());
        QCOMPARE(ProductTempFolder(), made); // one fallback for the whole run
        testenv::WriteFile(made + "/preview.htm", "x");
        RemoveProductTempFolder();
        QVERIFY(!QFileInfo::exists(made));
        QVERIFY(QFileInfo(temp + "/WebrixTmp").isFile()); // what was not ours stays
        qputenv("TEMP", keep);
    }
};

QTEST_MAIN(TestSafeSaves)
#include "test_safe_saves.moc"
