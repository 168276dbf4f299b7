// The folder search's file layer on real files: a file another program changed after the run read it is
// left alone; a rewrite keeps hard links, owner and mode as the editor's safe save does; a file too large
// for memory is refused and gives its memory back.
#include "platform/FileIO.h"
#include "search/SearchFiles.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QtTest>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct stat statOf(const QString& path) {
    struct stat st {};
    ::stat(vb::FileIO::NativePath(path).constData(), &st);
    return st;
}

// Gives path the modification time it had in stamp, as a program that keeps times does.
void restoreTime(const QString& path, const vb::FileIO::DiskStamp& stamp) {
    const struct timespec times[2] = {{stamp.modifiedNs / 1000000000, stamp.modifiedNs % 1000000000},
                                      {stamp.modifiedNs / 1000000000, stamp.modifiedNs % 1000000000}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

class TestSearchFiles : public QObject {
    Q_OBJECT

    QString m_root;

    QString file(const QString& name, const QByteArray& bytes) {
        return testenv::WriteFile(m_root + QLatin1Char('/') + name, bytes);
    }

private slots:
    void initTestCase() { testenv::Init(); }

    void init() {
        testenv::ResetCase();
        m_root = testenv::MakeFolder(
            QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-') +
            QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    }

    void cleanup() {
        vb::FileIO::SetMemoryLimit(0);
        vb::FileIO::SetBeforeReplace({});
    }

    // Between the read and the write another program writes the file: its text stays, and the write says
    // why it was refused. The change may come before the write starts or while the new text is written,
    // just before the file would be replaced (then told by the file's stamp).
    void changedAfterRead_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("whileWriting");
        QTest::addColumn<bool>("twoNames");
        QTest::addColumn<int>("number");
        QTest::newRow("same size and time, other text") << "same size" << false << false << 75;
        QTest::newRow("longer") << "longer" << false << false << 75;
        QTest::newRow("replaced by a new file") << "replaced" << false << false << 75;
        QTest::newRow("removed") << "removed" << false << false << 53;
        QTest::newRow("unchanged") << "none" << false << false << 0;
        QTest::newRow("longer, while writing") << "longer" << true << false << 75;
        QTest::newRow("replaced, while writing") << "replaced" << true << false << 75;
        QTest::newRow("removed, while writing") << "removed" << true << false << 75;
        QTest::newRow("longer, two names, while writing") << "longer" << true << true << 75;
        QTest::newRow("unchanged, two names") << "none" << true << true << 0;
    }

    void changedAfterRead() {
        QFETCH(QString, change);
        QFETCH(bool, whileWriting);
        QFETCH(bool, twoNames);
        QFETCH(int, number);
        const QString p = file("page.asp", "old abc\r\n");
        const QString link = m_root + QStringLiteral("/link.asp");
        if (twoNames)
            QCOMPARE(::link(QFile::encodeName(p).constData(), QFile::encodeName(link).constData()), 0);
        QByteArray bytes;
        SearchFiles::Id id;
        vb::FileIO::DiskStamp stamp;
        QVERIFY(!SearchFiles::ReadFile(p, bytes, id, &stamp));
        QCOMPARE(bytes, QByteArray("old abc\r\n"));

        QByteArray theirs = bytes;
        const auto theyWrite = [&] {
            if (change == QLatin1String("same size")) {
                theirs = "OLD ABC\r\n";
                QFile f(p);
                QVERIFY(f.open(QIODevice::ReadWrite)); // in place: same file, same size
                QCOMPARE(f.write(theirs), theirs.size());
                f.close();
                restoreTime(p, stamp);
                QCOMPARE(vb::FileIO::StampOf(p), stamp);
            } else if (change == QLatin1String("longer")) {
                QFile f(p);
                QVERIFY(f.open(QIODevice::Append)); // in place: every name sees it
                QCOMPARE(f.write(" and more\r\n"), 11);
                f.close();
                theirs = "old abc\r\n and more\r\n";
            } else if (change == QLatin1String("replaced")) {
                const QString other = file("other.tmp", bytes);
                QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(p).constData()), 0);
            } else if (change == QLatin1String("removed")) {
                QVERIFY(QFile::remove(p));
            }
        };
        int hookRuns = 0;
        if (whileWriting)
            vb::FileIO::SetBeforeReplace([&](const QString& path) {
                QCOMPARE(path, p);
                ++hookRuns;
                theyWrite();
            });
        else
            theyWrite();

        const SearchFiles::Failure f = SearchFiles::WriteFile(p, "new xyz\r\n", stamp, bytes);
        vb::FileIO::SetBeforeReplace({});
        QCOMPARE(hookRuns, whileWriting ? 1 : 0);
        QCOMPARE(f.number, number);
        if (number == 0) {
            QVERIFY2(!f, qPrintable(f.description));
            QCOMPARE(testenv::ReadFile(p), QByteArray("new xyz\r\n"));
            if (twoNames) QCOMPARE(testenv::ReadFile(link), QByteArray("new xyz\r\n"));
            return;
        }
        if (change == QLatin1String("removed")) {
            QVERIFY(!QFile::exists(p));
            if (number == 53) return;
        } else {
            QCOMPARE(testenv::ReadFile(p), theirs);
            if (twoNames) QCOMPARE(testenv::ReadFile(link), theirs);
        }
        QCOMPARE(
            f.description,
            QStringLiteral("The file was changed by another program after it was read; it was not altered"));
        // Nothing of the new text is left beside it.
        QCOMPARE(QDir(m_root).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".page.asp")),
                 QStringList());
    }

    // A file with two names is written in place; when that write fails part way and even its old text
    // cannot be put back, the failure is told as it is, naming where the old text is kept: no other
    // program changed the file, whatever its stamp says now.
    void aFailedWriteInPlaceIsNotBlamedOnAnotherProgram() {
        const QByteArray old(8 * 1024, 'o');
        const QString p = file("page.asp", old);
        QCOMPARE(
            ::link(QFile::encodeName(p).constData(), QFile::encodeName(m_root + "/link.asp").constData()), 0);
        QByteArray bytes;
        SearchFiles::Id id;
        vb::FileIO::DiskStamp stamp;
        QVERIFY(!SearchFiles::ReadFile(p, bytes, id, &stamp));
        std::optional<testenv::FileSizeLimit> limit;
        vb::FileIO::SetBeforeReplace([&](const QString&) { limit.emplace(4096); });
        const SearchFiles::Failure f = SearchFiles::WriteFile(p, QByteArray(16 * 1024, 'n'), stamp, bytes);
        limit.reset();
        const QString backup = m_root + "/.page.asp.webrix-backup";
        QCOMPARE(f.number, 75);
        QCOMPARE(f.description, testenv::SystemMessage(EFBIG) + "; its old text is kept in " + backup);
        QCOMPARE(testenv::ReadFile(backup), old);
    }

    // Every name of a file with hard links gets the new text, and it stays one file; mode kept.
    void hardLinksKept() {
        const QString p = file("page.asp", "abc\r\n");
        const QString other = m_root + QStringLiteral("/second-name.asp");
        QCOMPARE(::link(QFile::encodeName(p).constData(), QFile::encodeName(other).constData()), 0);
        QCOMPARE(::chmod(QFile::encodeName(p).constData(), 0640), 0);
        const ino_t before = statOf(p).st_ino;
        QByteArray bytes;
        SearchFiles::Id id;
        vb::FileIO::DiskStamp stamp;
        QVERIFY(!SearchFiles::ReadFile(p, bytes, id, &stamp));
        QVERIFY(!SearchFiles::WriteFile(p, "xyz\r\n", stamp, bytes));
        QCOMPARE(testenv::ReadFile(other), QByteArray("xyz\r\n"));
        QCOMPARE(statOf(p).st_ino, before);
        QCOMPARE(statOf(other).st_ino, before);
        QCOMPARE(statOf(p).st_nlink, nlink_t(2));
        QCOMPARE(statOf(p).st_mode & 07777, mode_t(0640));
    }

    // Another user's file that this user may write (root here, as CI runs): owner and group stay.
    void otherUsersFileKeepsOwner() {
        if (geteuid() != 0) QSKIP("only root can give a file to another owner");
        const QString p = file("page.asp", "abc\r\n");
        QCOMPARE(::chown(QFile::encodeName(p).constData(), 4321, 4322), 0);
        QByteArray bytes;
        SearchFiles::Id id;
        vb::FileIO::DiskStamp stamp;
        QVERIFY(!SearchFiles::ReadFile(p, bytes, id, &stamp));
        QVERIFY(!SearchFiles::WriteFile(p, "xyz\r\n", stamp, bytes));
        QCOMPARE(statOf(p).st_uid, uid_t(4321));
        QCOMPARE(statOf(p).st_gid, gid_t(4322));
        QCOMPARE(testenv::ReadFile(p), QByteArray("xyz\r\n"));
    }

    // Paths travel as text and back to the system unchanged, whatever their bytes.
    void namesKeepTheirBytes_data() {
        QTest::addColumn<QByteArray>("native");
        QTest::newRow("UTF-8") << QByteArray("/web/caf\xc3\xa9/\xf0\x9f\x98\x80.asp");
        QTest::newRow("Latin-1 byte") << QByteArray("/web/caf\xe9.asp");
        QTest::newRow("cut sequence") << QByteArray("/web/a\xc3");
        QTest::newRow("overlong") << QByteArray("/web/\xc0\xaf");
        QTest::newRow("encoded surrogate") << QByteArray("/web/\xed\xa0\x80x");
        QTest::newRow("FF and FE") << QByteArray("\xff\xfe/x");
    }

    void namesKeepTheirBytes() {
        QFETCH(QByteArray, native);
        const QString text = vb::FileIO::PathFromNative(native);
        QCOMPARE(vb::FileIO::NativePath(text), native);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(native);
        if (!utf8.hasError()) QCOMPARE(text, decoded);
    }

    // A file whose name is not UTF-8 is read and rewritten under that very name.
    void writeNameNotUtf8() {
        const QByteArray name = QFile::encodeName(m_root) + "/caf\xe9.asp";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "abc", 3), ssize_t(3));
        ::close(fd);
        const QString p = vb::FileIO::PathFromNative(name);
        QByteArray bytes;
        SearchFiles::Id id;
        vb::FileIO::DiskStamp stamp;
        QVERIFY(!SearchFiles::ReadFile(p, bytes, id, &stamp));
        QCOMPARE(bytes, QByteArray("abc"));
        QVERIFY(!SearchFiles::WriteFile(p, "xyz", stamp, bytes));
        QVERIFY(!SearchFiles::ReadFile(p, bytes, id));
        QCOMPARE(bytes, QByteArray("xyz"));
        QCOMPARE(statOf(p).st_mode & 07777, mode_t(0644));
        QStringList names;
        QVERIFY(!SearchFiles::ListFiles(m_root, QStringLiteral(".asp"), names));
        QCOMPARE(names, QStringList{vb::FileIO::PathFromNative("caf\xe9.asp")});
        QCOMPARE(::unlink(name.constData()), 0); // the test folder's removal goes by text names
    }

    // A file larger than the memory the reader may take: refused as out of memory, nothing kept; the next
    // file reads as usual.
    void tooLargeForMemory() {
        const QString big = file("big.asp", QByteArray(5000, 'a'));
        const QString small = file("small.asp", "abc");
        vb::FileIO::SetMemoryLimit(4096);
        QByteArray bytes("left over");
        SearchFiles::Id id;
        const SearchFiles::Failure f = SearchFiles::ReadFile(big, bytes, id);
        QCOMPARE(f.number, 7);
        QCOMPARE(f.description,
                 QStringLiteral("Out of memory: the file (5000 bytes) is too large to be read"));
        QVERIFY(bytes.isEmpty());
        QVERIFY(!SearchFiles::ReadFile(small, bytes, id));
        QCOMPARE(bytes, QByteArray("abc"));
    }
};

QTEST_MAIN(TestSearchFiles)
#include "test_search_files.moc"
