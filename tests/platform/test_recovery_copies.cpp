// The recovery copies of pages with unsaved edits, and the temporary folders of programs that ended:
// what a copy holds and who may read it, a failed write keeping the copy before, and which copies and
// folders a start takes over. Another running program is a real process (flock(1)) holding its lock.
#include "platform/App.h"
#include "platform/FileIO.h"
#include "platform/FileLocks.h"
#include "platform/RecoveryCopies.h"
#include "support/HeldCopies.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Whether some process holds a lock on file that a lock of the kind asked for would wait for.
bool lockedByAnother(const QString& file, bool exclusive) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool taken = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0;
    ::close(fd);
    return taken;
}

// Another program holding a lock on file (shared or not) until it ends.
struct Holder {
    QProcess process;
    bool Start(const QString& file, bool shared) {
        process.start("python3",
                      {"-c",
                       "import fcntl, sys, time\n"
                       "f = open(sys.argv[1], 'a')\n"
                       "fcntl.flock(f, fcntl.LOCK_SH if sys.argv[2] == 'shared' else fcntl.LOCK_EX)\n"
                       "print('held', flush=True)\n"
                       "time.sleep(600)\n",
                       file, shared ? "shared" : "exclusive"});
        QByteArray said;
        return process.waitForStarted(10000) && QTest::qWaitFor(
                                                    [&] {
                                                        said += process.readAllStandardOutput();
                                                        return said.contains("held");
                                                    },
                                                    10000);
    }
    ~Holder() {
        process.kill();
        process.waitForFinished(10000);
    }
};

QByteArray copyBytes(const QString& file, const QString& title, int encoding, const QByteArray& text) {
    return "{\"encoding\":" + QByteArray::number(encoding) + ",\"file\":\"" + file.toUtf8() +
           "\",\"kind\":\"webrix recovery copy\",\"title\":\"" + title.toUtf8() + "\",\"version\":1}\n" +
           text;
}

vb::ViewUtf8::Text viewText(const QString& text) {
    return {vb::ViewUtf8::Encode(text), vb::ViewUtf8::StandInsOf(text)};
}

// The change of before into after that keeps the first `kept` and the last `keptAfter` characters of both.
vb::ViewUtf8::Change changeOf(const QString& before, const QString& after, qsizetype kept,
                              qsizetype keptAfter) {
    return {vb::ViewUtf8::Encode(after.left(kept)).size(),
            vb::ViewUtf8::Encode(after.right(keptAfter)).size(), vb::ViewUtf8::Encode(before).size(),
            viewText(after.sliced(kept, after.size() - kept - keptAfter))};
}

} // namespace

class TestRecoveryCopies : public QObject {
    Q_OBJECT
    QString m_folder;

    QStringList pages() const { return QDir(m_folder).entryList({"*.page"}, QDir::Files); }

private slots:
    void initTestCase() {
        testenv::Init();
        m_folder = vb::Recovery::Folder();
    }

    // (First: this program's lock is not taken yet.) A state folder that cannot take the run's lock at the
    // first write is told once, and the next write tries again. The lock then taken is the one its name
    // leads to, even where another start removed the file between its making and its locking (that start
    // found it unlocked: a program that ended, it thought).
    void theRunsLockIsTakenAtTheNextWriteAndHeldByItsName() {
        QStringList told;
        vb::Recovery::SetFailureReport([&](const QString& sentence) { told << sentence; });
        QVERIFY(QDir(m_folder).removeRecursively());
        testenv::WriteFile(m_folder, "a file where the folder should be");
        vb::Recovery::Copy copy;
        const vb::Recovery::PageRecord record{"/site/a.htm", "a.htm", vb::FileIO::Encoding::Utf8};
        copy.Write(record, "first");
        copy.Finish();
        QCOMPARE(copy.Path(), QString());
        QTRY_COMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith("Unsaved changes cannot be kept safe in " + m_folder + ": "),
                 qPrintable(told[0]));

        QVERIFY(QFile::remove(m_folder));
        int removed = 0;
        vb::FileLocks::SetBeforeLock([&](const QByteArray& path) {
            if (removed++ > 0) return;
            // Another start meets the lock file before it is locked, takes it and removes it.
            const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
            QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
            QCOMPARE(::unlink(path.constData()), 0);
            ::close(fd);
        });
        copy.Write(record, "second");
        vb::FileLocks::SetBeforeLock({});
        copy.Finish();
        QVERIFY(removed > 0);
        QCOMPARE(testenv::ReadFile(copy.Path()), copyBytes("/site/a.htm", "a.htm", 0, "second"));
        const QString page = QFileInfo(copy.Path()).fileName();
        const QString lock = m_folder + "/" + page.left(page.lastIndexOf('-')) + ".lock";
        QVERIFY2(lockedByAnother(lock, false), qPrintable(lock));
        QCoreApplication::processEvents();
        QCOMPARE(told.size(), 1);
        vb::Recovery::SetFailureReport(nullptr);
    }

    // The state folder removed while the program runs (the user clearing it): the next write makes it
    // again, closed to others, with the page's copy and this run's lock held in it, and nothing is said.
    void aStateFolderRemovedMeanwhileIsMadeAgainAtTheNextWrite() {
        QStringList told;
        vb::Recovery::SetFailureReport([&](const QString& sentence) { told << sentence; });
        vb::Recovery::Copy copy, other;
        const vb::Recovery::PageRecord record{"/site/b.htm", "b.htm", vb::FileIO::Encoding::Utf8};
        const vb::Recovery::PageRecord otherRecord{"/site/c.htm", "c.htm", vb::FileIO::Encoding::Utf8};
        copy.Write(record, "before");
        other.Write(otherRecord, "other before");
        copy.Finish();
        other.Finish();
        const QString states = QFileInfo(m_folder).path(); // the program's whole state folder
        QVERIFY(QDir(states).removeRecursively());

        copy.Write(record, "after");
        other.Write(otherRecord, "other after");
        copy.Finish();
        other.Finish();
        QCOMPARE(testenv::ReadFile(copy.Path()), copyBytes("/site/b.htm", "b.htm", 0, "after"));
        QCOMPARE(testenv::ReadFile(other.Path()), copyBytes("/site/c.htm", "c.htm", 0, "other after"));
        QCOMPARE(modeOf(m_folder), mode_t(0700));
        const QString page = QFileInfo(copy.Path()).fileName();
        const QString lock = m_folder + "/" + page.left(page.lastIndexOf('-')) + ".lock";
        QVERIFY2(lockedByAnother(lock, false), qPrintable(lock));
        QCoreApplication::processEvents();
        QCOMPARE(told, QStringList());
        vb::Recovery::SetFailureReport(nullptr);
    }

    // A write that hangs (a file system that does not answer) holds an end up only so long; the run's lock
    // stays while its write may still land.
    void anEndWaitsForAHungWriteOnlySoLong() {
        std::mutex lock;
        std::condition_variable go;
        bool hung = false, released = false;
        vb::FileIO::SetBeforeReplace([&](const QString& path) {
            if (!path.startsWith(m_folder)) return;
            std::unique_lock<std::mutex> hold(lock);
            hung = true;
            go.wait(hold, [&] { return released; });
        });
        vb::Recovery::Copy copy;
        copy.Write({"/site/h.htm", "h.htm", vb::FileIO::Encoding::Utf8}, "hangs");
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!vb::Recovery::EndRun(300));
        QVERIFY(clock.elapsed() < 5000);
        {
            std::lock_guard<std::mutex> hold(lock);
            QVERIFY(hung);
            released = true;
        }
        go.notify_all();
        copy.Finish();
        vb::FileIO::SetBeforeReplace({});
        QCOMPARE(testenv::ReadFile(copy.Path()), copyBytes("/site/h.htm", "h.htm", 0, "hangs"));
        const QString page = QFileInfo(copy.Path()).fileName();
        QVERIFY(lockedByAnother(m_folder + "/" + page.left(page.lastIndexOf('-')) + ".lock", false));
    }

    void aCopyHoldsThePageAndOnlyTheUserCanReadIt() {
        vb::Recovery::FinishAll(); // the copies of the cases before gone
        const QString text = QString::fromUtf8("<p>café 漢字</p>\r\nline\rline\n");
        QString path;
        {
            vb::Recovery::Copy copy;
            copy.Write({"/site/page.asp", "page.asp", vb::FileIO::Encoding::Windows1252}, "first");
            copy.Write({"/site/page.asp", "page.asp", vb::FileIO::Encoding::Windows1252}, text);
            copy.Finish();
            path = copy.Path();
            QCOMPARE(QFileInfo(path).path(), m_folder);
            QCOMPARE(testenv::ReadFile(path), copyBytes("/site/page.asp", "page.asp", 2, text.toUtf8()));
            QCOMPARE(modeOf(path), mode_t(0600));
            QCOMPARE(modeOf(m_folder), mode_t(0700));
            QCOMPARE(modeOf(QFileInfo(m_folder).path()), mode_t(0700));
            copy.Remove();
            copy.Finish();
            QVERIFY(!QFileInfo::exists(path));
            copy.Write({QString(), "Untitled", vb::FileIO::Encoding::Utf8}, "again");
            copy.Finish();
            QCOMPARE(testenv::ReadFile(path), copyBytes("", "Untitled", 0, "again"));
            // Nothing beside it but this program's lock: no file of a write stays.
            QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).filter(".page"),
                     QStringList{QFileInfo(path).fileName()});
            QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
        }
        // The page closed: its copy goes.
        vb::Recovery::FinishAll();
        QVERIFY(!QFileInfo::exists(path));
    }

    void aLargePageIsKeptByteForByteWhereverItsTextLies() {
        // A large page's text goes to the disk a way of its own, which depends on where its bytes lie in
        // memory: texts of many sizes, from many places, each written over the copy before (a longer text,
        // a shorter one), read back as a start that finds the copy reads it.
        const QByteArray unit = "<td><%= rs(\"naïve\") %> 漢字</td>\r\n"; // whole characters, an odd length
        const QByteArray all = unit.repeated(90000);
        struct Case {
            qsizetype units, from; // the text's length and where it starts in memory, in units
        };
        const Case cases[] = {{7000, 0},  {7490, 1},    {7491, 3}, {40000, 17}, {89000, 0},
                              {30000, 5}, {52000, 117}, {12, 0},   {60000, 2}};
        vb::Recovery::Copy copy;
        const vb::Recovery::PageRecord record{"/site/big.asp", "big.asp", vb::FileIO::Encoding::Utf8};
        for (const Case& c : cases) {
            // The units' length is odd: each text starts at another place within a block.
            const QByteArray text =
                QByteArray::fromRawData(all.constData() + c.from * unit.size(), c.units * unit.size());
            copy.Write(record, vb::ViewUtf8::Text{text, {}});
            copy.Finish();
            const QByteArray bytes = testenv::ReadFile(copy.Path());
            const qsizetype end = bytes.indexOf('\n');
            const QString at = QStringLiteral("%1 bytes from %2").arg(text.size()).arg(c.from);
            QVERIFY2(end > 0, qPrintable(at));
            QVERIFY2(bytes.left(end).trimmed() + '\n' ==
                         copyBytes("/site/big.asp", "big.asp", 0, QByteArray()),
                     qPrintable(at));
            QVERIFY2(bytes.mid(end + 1) == text, qPrintable(at));
            vb::Recovery::LeftCopy left;
            left.path = copy.Path();
            QVERIFY2(vb::Recovery::TextOf(left) == QString::fromUtf8(text), qPrintable(at));
        }
    }

    void aFailedWriteKeepsTheCopyBeforeAndSaysSoOnce() {
        QStringList told;
        vb::Recovery::SetFailureReport([&](const QString& sentence) { told << sentence; });
        vb::Recovery::Copy copy;
        copy.Write({"/site/a.htm", "a.htm", vb::FileIO::Encoding::Utf8}, "kept");
        copy.Finish();
        vb::FileIO::SetFailWritesUnder(m_folder);
        copy.Write({"/site/a.htm", "a.htm", vb::FileIO::Encoding::Utf8}, "lost");
        copy.Finish();
        copy.Write({"/site/a.htm", "a.htm", vb::FileIO::Encoding::Utf8}, "lost again");
        copy.Finish();
        vb::FileIO::SetFailWritesUnder(QString());
        QCOMPARE(testenv::ReadFile(copy.Path()), copyBytes("/site/a.htm", "a.htm", 0, "kept"));
        QTRY_COMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith("Unsaved changes cannot be kept safe in " + copy.Path() + ": "),
                 qPrintable(told[0]));
        QCoreApplication::processEvents();
        QCOMPARE(told.size(), 1);
        vb::Recovery::SetFailureReport(nullptr);
    }

    // Once the worker holds a page's text, a copy is asked with what changed since: the copy holds the text
    // changed, the characters the view holds as stand-ins (noncharacters, halves of a pair, which a copy
    // has as '?') before, inside and after the change included.
    void aChangeIsMadeInTheTextHandedOverLast_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("kept");      // characters at the start that both share
        QTest::addColumn<int>("keptAfter"); // and at the end
        const QString odd = QString("<p>") + QChar(0xFDD0) + QChar(0xD800) + "</p>" +
                            QString::fromUcs4(U"\U0001FFFF") + QString::fromUtf8("café");
        QTest::newRow("typed in the middle") << "<p>ab</p>"
                                             << "<p>axb</p>" << 4 << 5;
        QTest::newRow("deleted at the end") << "<p>ab</p>\r\n"
                                            << "<p>ab</p>" << 8 << 0;
        QTest::newRow("stand-ins before and after")
            << odd + "x" + odd << odd + "yyy" + odd << int(odd.size()) << int(odd.size());
        QTest::newRow("stand-ins written and removed")
            << "a" + odd + "b" << QString("a") + QChar(0xFFFF) + "b" << 1 << 1;
        QTest::newRow("everything") << odd << QString::fromUtf8("漢字") << 0 << 0;
        QTest::newRow("nothing") << odd << odd << int(odd.size()) << 0;
    }
    void aChangeIsMadeInTheTextHandedOverLast() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, kept);
        QFETCH(int, keptAfter);
        vb::Recovery::Copy copy;
        const vb::Recovery::PageRecord record{"/site/c.asp", "c.asp", vb::FileIO::Encoding::Utf8};
        QVERIFY(!copy.Write(record, changeOf(before, after, kept, keptAfter))); // no text to change yet
        copy.Write(record, viewText(before));
        QVERIFY(copy.Write(record, changeOf(before, after, kept, keptAfter)));
        copy.Finish();
        QCOMPARE(testenv::ReadFile(copy.Path()), copyBytes("/site/c.asp", "c.asp", 0, after.toUtf8()));
        // And back, the page's title changed meanwhile.
        QVERIFY(copy.Write({"/site/c.asp", "renamed", vb::FileIO::Encoding::Utf8},
                           changeOf(after, before, kept, keptAfter)));
        copy.Finish();
        QCOMPARE(testenv::ReadFile(copy.Path()), copyBytes("/site/c.asp", "renamed", 0, before.toUtf8()));
        // Removed, the copy has no text to change: the whole text is handed over again.
        copy.Remove();
        QVERIFY(!copy.Write(record, changeOf(before, after, kept, keptAfter)));
        copy.Finish();
        QVERIFY(!QFileInfo::exists(copy.Path()));
    }

    // A change that is not of the text the worker holds (another size) is not made: the copy stays as it
    // was, and takes no change until the whole text is handed over again.
    void aChangeOfAnotherTextLeavesTheCopyAsItWas() {
        vb::Recovery::Copy copy;
        const vb::Recovery::PageRecord record{"/site/d.asp", "d.asp", vb::FileIO::Encoding::Utf8};
        copy.Write(record, viewText("<p>kept</p>"));
        copy.Finish();
        QVERIFY(copy.Write(record, changeOf("<p>another text</p>", "<p>another text!</p>", 17, 4)));
        copy.Finish();
        QCOMPARE(testenv::ReadFile(copy.Path()), copyBytes("/site/d.asp", "d.asp", 0, "<p>kept</p>"));
        QVERIFY(!copy.Write(record, changeOf("<p>kept</p>", "<p>kept!</p>", 7, 4)));
        copy.Write(record, viewText("<p>kept!</p>"));
        QVERIFY(copy.Write(record, changeOf("<p>kept!</p>", "<p>kept!!</p>", 8, 4)));
        copy.Finish();
        QCOMPARE(testenv::ReadFile(copy.Path()), copyBytes("/site/d.asp", "d.asp", 0, "<p>kept!!</p>"));
    }

    // Copies asked one after another while the one before is still being written (the window's thread
    // does not wait for the worker) end with the newest text on the disk, and the copy there meanwhile is
    // always one whole text asked for.
    void copiesAskedWhileOneIsWrittenEndWithTheNewest() {
        const vb::Recovery::PageRecord record{"/site/e.asp", "e.asp", vb::FileIO::Encoding::Utf8};
        vb::Recovery::Copy copy;
        copy.Write(record, viewText("<p>0</p>"));
        copy.Finish();
        QString text = "<p>0</p>";
        {
            testenv::HeldCopies held;
            copy.Write(record, viewText(text + "<p>1</p>"));
            text += "<p>1</p>";
            QVERIFY(held.WaitHeld());
            for (int i = 2; i < 6; ++i) {
                const QString next = "<p>" + QString::number(i) + "</p>" + text;
                QVERIFY(copy.Write(record, changeOf(text, next, 0, text.size())));
                text = next;
                QCOMPARE(testenv::ReadFile(copy.Path()), copyBytes("/site/e.asp", "e.asp", 0, "<p>0</p>"));
            }
            // A whole text among the changes, and changes after it.
            text += QString::fromUtf8("<p>é</p>");
            copy.Write(record, viewText(text));
            const QString last = text + "<p>last</p>";
            QVERIFY(copy.Write(record, changeOf(text, last, text.size(), 0)));
            text = last;
            QCOMPARE(held.Held(), 1);
        }
        copy.Finish();
        QCOMPARE(testenv::ReadFile(copy.Path()), copyBytes("/site/e.asp", "e.asp", 0, text.toUtf8()));
    }

    // Copies of a program that ended are offered, oldest first; those of a program still running and this
    // program's own are not. While offered, another start cannot take them; kept, they are offered again.
    void onlyCopiesOfProgramsThatEndedAreTakenOver() {
        vb::Recovery::Copy own;
        own.Write({"/site/own.htm", "own.htm", vb::FileIO::Encoding::Utf8}, "own");
        own.Finish();
        const QString ended = m_folder + "/111-aaaaaa-1.page";
        const QString older = m_folder + "/111-aaaaaa-2.page";
        const QString running = m_folder + "/222-bbbbbb-1.page";
        testenv::WriteFile(ended, copyBytes("/site/b.asp", "b.asp", 0, "<p>b</p>"));
        testenv::WriteFile(older, copyBytes("", "Untitled", 0, "<p>untitled</p>"));
        testenv::WriteFile(running, copyBytes("/site/c.asp", "c.asp", 0, "<p>c</p>"));
        const QDateTime now = QDateTime::currentDateTime();
        {
            QFile f(older);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(now.addSecs(-60), QFileDevice::FileModificationTime));
        }
        Holder other;
        QVERIFY(other.Start(m_folder + "/222-bbbbbb.lock", false));

        std::vector<vb::Recovery::LeftCopy> left = vb::Recovery::TakeLeftCopies();
        QCOMPARE(left.size(), size_t(2));
        QCOMPARE(left[0].path, older);
        QCOMPARE(left[0].record.file, QString());
        QCOMPARE(left[0].record.title, QString("Untitled"));
        QCOMPARE(left[1].path, ended);
        QCOMPARE(left[1].record.file, QString("/site/b.asp"));
        QCOMPARE(vb::Recovery::TextOf(left[1]), QString("<p>b</p>"));
        QVERIFY(lockedByAnother(m_folder + "/111-aaaaaa.lock", false)); // a second start passes them by
        vb::Recovery::KeepLeftCopies();
        QVERIFY(!lockedByAnother(m_folder + "/111-aaaaaa.lock", false));

        left = vb::Recovery::TakeLeftCopies();
        QCOMPARE(left.size(), size_t(2));
        vb::Recovery::Discard(left[0]);
        QVERIFY(QFileInfo::exists(m_folder + "/111-aaaaaa.lock"));
        vb::Recovery::Discard(left[1]);
        // The ended program's last copy gone, its lock goes too; the running one's copy and lock stay.
        QCOMPARE(QDir(m_folder).entryList({"111-*"}, QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(testenv::ReadFile(running), copyBytes("/site/c.asp", "c.asp", 0, "<p>c</p>"));
        QVERIFY(QFileInfo::exists(own.Path()));
        QVERIFY(vb::Recovery::TakeLeftCopies().empty());
        vb::Recovery::KeepLeftCopies();
        QFile::remove(running);
    }

    // A start removes the temporary folders of programs that ended, not one a running program uses; a
    // quit removes its own unless another running program uses it too.
    void temporaryFoldersGoOnlyWhenNoProgramUsesThem() {
        const QString temp = vb::TempFolder();
        const QString plain = temp + "/WebrixTmp";
        const QString own = temp + "/WebrixTmp-" + QString::number(getuid());
        testenv::WriteFile(plain + "/left.htm", "x");
        ::chmod(QFile::encodeName(plain).constData(), 0700);
        testenv::WriteFile(own + "/theirs.htm", "y");
        ::chmod(QFile::encodeName(own).constData(), 0700);
        {
            Holder running;
            QVERIFY(running.Start(own + "/.webrix-in-use", true));
            vb::RemoveLeftTempFolders();
            QVERIFY(!QFileInfo::exists(plain));
            QVERIFY(QFileInfo::exists(own + "/theirs.htm"));
        }
        vb::RemoveLeftTempFolders();
        QVERIFY(!QFileInfo::exists(own));

        QCOMPARE(vb::ProductTempFolder(), plain);
        testenv::WriteFile(plain + "/mine.htm", "z");
        {
            Holder another;
            QVERIFY(another.Start(plain + "/.webrix-in-use", true));
            vb::RemoveProductTempFolder();
            QVERIFY(QFileInfo::exists(plain + "/mine.htm"));
        }
        QCOMPARE(vb::ProductTempFolder(), plain);
        vb::RemoveProductTempFolder();
        QVERIFY(!QFileInfo::exists(plain));
    }
};

QTEST_MAIN(TestRecoveryCopies)
#include "test_recovery_copies.moc"
