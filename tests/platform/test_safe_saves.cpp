// Saving a file keeps what the old file had: its owner and group, its mode, its access list and extended
// attributes, its hard links and a symlink to it; a file size limit fails the save with a message (the old
// file whole) instead of ending the program; what a save ended by force leaves beside a page is plainly the
// program's and goes at the page's next save, and nothing else does; the temporary folders the program
// made go at exit, the fallback ones too.
#include "platform/App.h"
#include "platform/FileIO.h"
#include "platform/VbError.h"
#include "support/FileAttributeChecks.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <functional>

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace vb;
using testenv::AccessList;
using testenv::AttributesOf;
using testenv::SetAccessList;

namespace {

struct stat statOf(const QString& path) {
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The names in folder, each with its text ("name=text"; a link or a folder by its kind).
QStringList entriesOf(const QString& folder) {
    QStringList out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(
             QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QByteArray what = f.isSymLink() ? "(link)"
                                : f.isDir()   ? "(folder)"
                                              : testenv::ReadFile(f.filePath());
        out << f.fileName() + '=' + QString::fromUtf8(what);
    }
    return out;
}

QStringList hiddenFiles(const QString& folder) {
    return entriesOf(folder).filter(QRegularExpression("^\\."));
}

// Sets a file's modification time minutes back (a link's own, not its target's).
void ageBy(const QString& path, int minutes) {
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= minutes * 60;
    times[1] = times[0];
    QCOMPARE(::utimensat(AT_FDCWD, native(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

struct ChildSave {
    int status = -1;
    QByteArray said;
};

// Runs save in a child process, which then ends (limits and test seams set there hold for it alone): how
// it ended, and what its save said ("saved", or the error's number and description).
ChildSave saveInChild(const std::function<void()>& save) {
    ChildSave run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        QByteArray said = "saved";
        try {
            save();
        } catch (const VbError& e) {
            said = QByteArray::number(e.Number()) + " " + e.Description().toUtf8();
        }
        (void)!::write(pipeFds[1], said.constData(), static_cast<size_t>(said.size()));
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
        run.said.append(buf, n);
    ::close(pipeFds[0]);
    if (child > 0) ::waitpid(child, &run.status, 0);
    return run;
}

void limitFileSize(rlim_t bytes) {
    struct rlimit lim = {bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &lim);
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

    void cleanup() {
        FileIO::SetAttributesRefused(false);
        FileIO::SetBeforeReplace({});
    }

    // A 0640 page with a list that lets one more user write it, and an extended attribute: a save leaves
    // both as they were (the owning group still only reads it), and its mode, owner and group, whichever
    // way the page is written. A page without a list of its own in a folder with a default list does not
    // take the folder's.
    void accessListAndAttributesStay_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("folderList");
        QTest::addColumn<bool>("samePage"); // written in place
        QTest::newRow("replaced") << "one name" << false << false;
        QTest::newRow("replaced through a symlink") << "symlink" << false << false;
        QTest::newRow("two names, written in place") << "two names" << false << true;
        QTest::newRow("refused to a new file, written in place") << "refused" << false << true;
        QTest::newRow("no list of its own, folder with a default list") << "one name" << true << false;
        QTest::newRow("set-group-ID, replaced") << "set-group-ID" << false << false;
        QTest::newRow("another user's, replaced") << "another user's" << false << false;
    }
    void accessListAndAttributesStay() {
        QFETCH(QString, way);
        QFETCH(bool, folderList);
        QFETCH(bool, samePage);
        if (way == "another user's" && geteuid() != 0) QSKIP("giving a file to another owner needs root");
        const QString folder = testenv::MakeFolder("lists");
        const QString page = testenv::WriteFile(folder + "/page.asp", "old text");
        if (way == "another user's") QCOMPARE(::chown(native(page).constData(), 4321, 4322), 0);
        QCOMPARE(::chmod(native(page).constData(), way == "set-group-ID" ? 02640 : 0640), 0);
        if (::setxattr(native(page).constData(), "user.origin", "site 7", 6, 0) != 0)
            QSKIP(qPrintable("this filesystem keeps no extended attributes: " + folder));
        if (folderList) {
            QVERIFY(SetAccessList(folder, "u::rwx,u:4444:rw-,g::r-x,m::rwx,o::---", ACL_TYPE_DEFAULT));
            QVERIFY(SetAccessList(page, "u::rw-,g::r--,o::---"));
        } else {
            QVERIFY(SetAccessList(page, "u::rw-,u:4444:rw-,g::r--,m::rw-,o::---"));
        }
        QString saved = page;
        if (way == "symlink") {
            saved = folder + "/link.asp";
            QVERIFY(QFile::link(page, saved));
        } else if (way == "two names") {
            QCOMPARE(::link(native(page).constData(), native(folder + "/second.asp").constData()), 0);
        }
        FileIO::SetAttributesRefused(way == "refused");
        const QByteArray list = AccessList(page);
        const QMap<QByteArray, QByteArray> attributes = AttributesOf(page);
        const struct stat before = statOf(page);
        QCOMPARE(bool(before.st_mode & S_ISGID), way == "set-group-ID");

        FileIO::WriteAtomic(saved, "new text");
        QCOMPARE(testenv::ReadFile(page), QByteArray("new text"));
        QCOMPARE(AccessList(page), list);
        QCOMPARE(AttributesOf(page), attributes);
        QCOMPARE(attributes.value("user.origin"), QByteArray("site 7"));
        const struct stat after = statOf(page);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(after.st_ino == before.st_ino, samePage);
        if (folderList)
            QCOMPARE(::acl_extended_file(native(page).constData()), 0);
        else
            QVERIFY(list.contains("group::r--") && list.contains("user:4444:rw-"));
        QVERIFY(QFileInfo(saved).isSymLink() == (way == "symlink"));
        QCOMPARE(hiddenFiles(folder), QStringList()); // no copy of the old or the new text stays
    }

    // A file written in full beside a page (a download) is put in place itself: it takes the page's mode,
    // owner, access list and extended attributes and is renamed over it, a link (a chain of them) staying a
    // link to it. Where that would lose something (the page has two names, a new file cannot take its
    // list) or the file was written beside the link rather than the page, its bytes are copied and it
    // stays as it was; the page keeps all the same.
    void aWrittenFileIsPutInPlace_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("writtenIn"); // the folder the new text was written in
        QTest::addColumn<QString>("outcome");   // "renamed", "in place" or "copied"
        QTest::newRow("a new page") << "new"
                                    << "page"
                                    << "renamed";
        QTest::newRow("a page with a list and an attribute") << "one name"
                                                             << "page"
                                                             << "renamed";
        QTest::newRow("through a link to another folder") << "symlink"
                                                          << "page"
                                                          << "renamed";
        QTest::newRow("through a chain of links") << "chain"
                                                  << "page"
                                                  << "renamed";
        QTest::newRow("through a link, written beside the link") << "symlink"
                                                                 << "link"
                                                                 << "copied";
        QTest::newRow("two names") << "two names"
                                   << "page"
                                   << "in place";
        QTest::newRow("a list a new file cannot take") << "refused"
                                                       << "page"
                                                       << "in place";
    }
    void aWrittenFileIsPutInPlace() {
        QFETCH(QString, page);
        QFETCH(QString, writtenIn);
        QFETCH(QString, outcome);
        const QString here = testenv::MakeFolder("put here"), between = testenv::MakeFolder("put between"),
                      there = testenv::MakeFolder("put there");
        const QString name = here + "/page.asp";
        const QString real = page == "symlink" || page == "chain" ? there + "/page.asp" : name;
        if (page != "new") {
            testenv::WriteFile(real, "old text");
            QCOMPARE(::chmod(native(real).constData(), 0640), 0);
            if (::setxattr(native(real).constData(), "user.origin", "site 7", 6, 0) != 0)
                QSKIP(qPrintable("this filesystem keeps no extended attributes: " + there));
            QVERIFY(SetAccessList(real, "u::rw-,u:4444:rw-,g::r--,m::rw-,o::---"));
        }
        if (page == "symlink") {
            QVERIFY(QFile::link(real, name));
        } else if (page == "chain") {
            QVERIFY(QFile::link(real, between + "/hop.asp"));
            QVERIFY(QFile::link(between + "/hop.asp", name));
        } else if (page == "two names") {
            QCOMPARE(::link(native(real).constData(), native(here + "/second.asp").constData()), 0);
        }
        FileIO::SetAttributesRefused(page == "refused");
        const QString written = testenv::WriteFile(
            (writtenIn == "page" ? QFileInfo(real).path() : here) + "/page.asp.part", "new text");
        const struct stat writtenBefore = statOf(written);
        const struct stat before = statOf(real);
        // A new page has what the written file had.
        const QByteArray list = AccessList(page == "new" ? written : real);
        const QMap<QByteArray, QByteArray> attributes = AttributesOf(page == "new" ? written : real);
        QCOMPARE(FileIO::ReplacedFile(name), real);

        QCOMPARE(FileIO::PutInPlace(name, written, false), outcome == "renamed");
        QCOMPARE(testenv::ReadFile(name), QByteArray("new text"));
        QCOMPARE(testenv::ReadFile(real), QByteArray("new text"));
        const struct stat after = statOf(real);
        if (outcome == "renamed") QCOMPARE(after.st_ino, writtenBefore.st_ino);
        if (outcome == "in place") QCOMPARE(after.st_ino, before.st_ino);
        if (outcome == "copied")
            QVERIFY(after.st_ino != before.st_ino && after.st_ino != writtenBefore.st_ino);
        QCOMPARE(after.st_mode, page == "new" ? writtenBefore.st_mode : before.st_mode);
        // A new page is owned as the written file was (the user who saves it).
        QCOMPARE(after.st_uid, page == "new" ? writtenBefore.st_uid : before.st_uid);
        QCOMPARE(after.st_gid, page == "new" ? writtenBefore.st_gid : before.st_gid);
        QCOMPARE(int(after.st_nlink), page == "two names" ? 2 : 1);
        QCOMPARE(AccessList(real), list);
        QCOMPARE(AttributesOf(real), attributes);
        QCOMPARE(QFileInfo(name).isSymLink(), page == "symlink" || page == "chain");
        if (page == "chain") QCOMPARE(QFile::symLinkTarget(name), between + "/hop.asp");
        // The caller's file goes only when it became the page.
        QCOMPARE(QFileInfo::exists(written), outcome != "renamed");
        if (outcome != "renamed") QCOMPARE(testenv::ReadFile(written), QByteArray("new text"));
        for (const QString& folder : {here, between, there})
            QCOMPARE(hiddenFiles(folder), QStringList());
    }

    // A page its user may not write, whose list a new file cannot take either: not saved, and the message
    // says why; the page and its list stay, and nothing is left beside it.
    void notSavedWhenNeitherWayKeepsTheList() {
        if (geteuid() != 0) QSKIP("acting as another user needs root");
        const uid_t user = 65534;
        for (const QString& above : {testenv::Root(), testenv::Root() + "/cases"})
            QCOMPARE(::chmod(native(above).constData(), 0711), 0); // the user may pass through
        const QString folder = testenv::MakeFolder("not writable");
        const QString page = testenv::WriteFile(folder + "/page.asp", "old text");
        QCOMPARE(::chown(native(folder).constData(), user, user), 0);
        QCOMPARE(::chown(native(page).constData(), user, user), 0);
        QVERIFY(SetAccessList(page, "u::r--,u:4444:rw-,g::r--,m::rw-,o::---"));
        const QByteArray list = AccessList(page);
        const ChildSave run = saveInChild([&] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) return;
            FileIO::SetAttributesRefused(true);
            FileIO::WriteAtomic(page, "new text");
        });
        QCOMPARE(
            QString::fromUtf8(run.said),
            "75 " + page +
                ": a new copy of the file cannot be given who may read and write it, and the file itself "
                "cannot be written; it was not saved");
        QCOMPARE(testenv::ReadFile(page), QByteArray("old text"));
        QCOMPARE(AccessList(page), list);
        QCOMPARE(hiddenFiles(folder), QStringList());
    }

    // A page its user may write in a folder that takes no new file from that user: written in place, the
    // same file with the new text; nothing is left beside it or in the temporary folder. A page the user
    // may not write there is refused as before, and stays as it was.
    void aWritablePageInAFolderThatTakesNoNewFile_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("said");
        QTest::newRow("the page writable") << 0644 << "saved";
        QTest::newRow("the page read-only") << 0444 << "75 %1: " + testenv::SystemMessage(EACCES);
    }
    void aWritablePageInAFolderThatTakesNoNewFile() {
        QFETCH(int, mode);
        QFETCH(QString, said);
        if (geteuid() != 0) QSKIP("acting as another user needs root");
        const uid_t user = 65534;
        const QString folder = testenv::MakeFolder("takes no new file");
        for (const QString& above : {testenv::Root(), testenv::Root() + "/cases"})
            QCOMPARE(::chmod(native(above).constData(), 0711), 0); // the user may pass through
        QCOMPARE(::chmod(native(folder).constData(), 0755), 0);    // root's: the user may not add a file
        const QString page = testenv::WriteFile(folder + "/page.asp", "old text");
        QCOMPARE(::chown(native(page).constData(), user, user), 0);
        QCOMPARE(::chmod(native(page).constData(), mode_t(mode)), 0);
        const ino_t inode = statOf(page).st_ino;
        // The user's temporary folder, as /tmp is everyone's.
        const QString temporary = testenv::MakeFolder("temporary");
        QCOMPARE(::chmod(native(temporary).constData(), 01777), 0);
        const ChildSave run = saveInChild([&] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) return;
            qputenv("TMPDIR", native(temporary));
            FileIO::WriteAtomic(page, "new text");
        });
        QCOMPARE(QString::fromUtf8(run.said), said.arg(page));
        QCOMPARE(testenv::ReadFile(page), QByteArray(said == "saved" ? "new text" : "old text"));
        QCOMPARE(statOf(page).st_ino, inode);
        QCOMPARE(QFileInfo(page).ownerId(), user);
        QCOMPARE(int(statOf(page).st_mode & 07777), mode);
        QCOMPARE(hiddenFiles(folder), QStringList());
        QCOMPARE(QDir(temporary).entryList(QDir::Hidden | QDir::Files), QStringList());
    }

    // A save ended by force (here just before the page would be replaced) leaves the page whole and, beside
    // it, a file whose name says whose it is: the new text, or written in place the old text kept aside.
    // The next save leaves a leftover that was just made (it could be another copy's save in progress);
    // once it has been left for minutes, the page's next save removes it. An old text kept aside stays.
    void whatASaveEndedByForceLeaves_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("goes");
        QTest::newRow("replaced") << false << ".page.asp.webrix-save=new text" << true;
        QTest::newRow("written in place") << true << ".page.asp.webrix-backup=old text" << false;
    }
    void whatASaveEndedByForceLeaves() {
        QFETCH(bool, inPlace);
        QFETCH(QString, left);
        QFETCH(bool, goes);
        const QString folder = testenv::MakeFolder("ended");
        const QString page = testenv::WriteFile(folder + "/page.asp", "old text");
        const int status = saveInChild([&] {
                               FileIO::SetAttributesRefused(inPlace);
                               FileIO::SetBeforeReplace([](const QString&) { ::raise(SIGKILL); });
                               FileIO::WriteAtomic(page, "new text");
                           }).status;
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(testenv::ReadFile(page), QByteArray("old text"));
        QCOMPARE(hiddenFiles(folder), QStringList{left});

        FileIO::WriteAtomic(page, "second");
        QCOMPARE(testenv::ReadFile(page), QByteArray("second"));
        QCOMPARE(hiddenFiles(folder), QStringList{left});

        ageBy(folder + '/' + left.section('=', 0, 0), 10);
        FileIO::WriteAtomic(page, "third");
        QCOMPARE(testenv::ReadFile(page), QByteArray("third"));
        QCOMPARE(hiddenFiles(folder), goes ? QStringList() : QStringList{left});
    }

    // Written in place, the write itself fails (a size limit set once the copies are made): the old text
    // is written back and its copy goes; where even that cannot be written, the copy stays and the
    // message names it. Who may read and write the page never changes.
    void aFailedWriteInPlacePutsTheOldTextBack_data() {
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<bool>("keptAside");
        QTest::newRow("old text written back") << 1000 << false;
        QTest::newRow("old text too large to write back") << 8000 << true;
    }
    void aFailedWriteInPlacePutsTheOldTextBack() {
        QFETCH(int, oldSize);
        QFETCH(bool, keptAside);
        const QString folder = testenv::MakeFolder("in place");
        const QByteArray old(oldSize, 'o');
        const QString page = testenv::WriteFile(folder + "/page.asp", old);
        QVERIFY(SetAccessList(page, "u::rw-,u:4444:rw-,g::r--,m::rw-,o::---"));
        const QByteArray list = AccessList(page);
        const QString backup = folder + "/.page.asp.webrix-backup";
        const auto [status, said] = saveInChild([&] {
            FileIO::SetAttributesRefused(true);
            FileIO::SetBeforeReplace([](const QString&) { limitFileSize(4096); });
            FileIO::WriteAtomic(page, QByteArray(64 * 1024, 'n'));
        });
        QVERIFY(WIFEXITED(status));
        QCOMPARE(AccessList(page), list);
        if (!keptAside) {
            QCOMPARE(QString::fromUtf8(said), "75 " + page + ": " + testenv::SystemMessage(EFBIG));
            QCOMPARE(testenv::ReadFile(page), old);
            QCOMPARE(hiddenFiles(folder), QStringList());
        } else {
            QCOMPARE(QString::fromUtf8(said), "75 " + page + ": " + testenv::SystemMessage(EFBIG) +
                                                  "; its old text is kept in " + backup);
            QCOMPARE(testenv::ReadFile(backup), old);
            QCOMPARE(hiddenFiles(folder), QStringList{".page.asp.webrix-backup=" + QString::fromUtf8(old)});
        }
    }

    // A page whose name fills the system's limit leaves no room for it in the names of the copies beside
    // it: they take the program's name alone, and the save still keeps everything and leaves nothing.
    void aNameAtTheSystemsLimit_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("replaced") << false;
        QTest::newRow("written in place") << true;
    }
    void aNameAtTheSystemsLimit() {
        QFETCH(bool, inPlace);
        const QString folder = testenv::MakeFolder("long name");
        const QString page = testenv::WriteFile(folder + '/' + QString(251, 'n') + ".asp", "old");
        QVERIFY(SetAccessList(page, "u::rw-,u:4444:rw-,g::r--,m::rw-,o::---"));
        const QByteArray list = AccessList(page);
        FileIO::SetAttributesRefused(inPlace);
        FileIO::WriteAtomic(page, "new");
        QCOMPARE(testenv::ReadFile(page), QByteArray("new"));
        QCOMPARE(AccessList(page), list);
        QCOMPARE(entriesOf(folder), QStringList{QString(251, 'n') + ".asp=new"});
    }

    // A page's save removes only what a save of that page ended by force left: the program's name for it,
    // a plain file of this user's with one name, left for minutes and locked by no save. Nothing else in
    // the folder changes, whichever way the page is written.
    void onlyThePagesOwnLeftoverGoes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("minutes"); // since it was last written
        QTest::addColumn<bool>("pageHasTwoNames");
        QTest::addColumn<bool>("goes");
        const QString own = ".page.asp.webrix-save";
        QTest::newRow("the page's leftover") << own << "file" << 10 << false << true;
        QTest::newRow("the page's leftover, page written in place") << own << "file" << 10 << true << true;
        QTest::newRow("just written") << own << "file" << 0 << false << false;
        QTest::newRow("locked by a save") << own << "locked" << 10 << false << false;
        QTest::newRow("locked by a save, page written in place") << own << "locked" << 10 << true << false;
        QTest::newRow("another user's") << own << "another user's" << 10 << false << false;
        QTest::newRow("a link by that name") << own << "link" << 10 << false << false;
        QTest::newRow("a folder by that name") << own << "folder" << 10 << false << false;
        QTest::newRow("a file with two names") << own << "two names" << 10 << false << false;
        QTest::newRow("another page's") << ".other.asp.webrix-save"
                                        << "file" << 10 << false << false;
        QTest::newRow("not hidden") << "page.asp.webrix-save"
                                    << "file" << 10 << false << false;
        QTest::newRow("longer") << ".page.asp.webrix-save.bak"
                                << "file" << 10 << false << false;
        QTest::newRow("an old text kept aside") << ".page.asp.webrix-backup"
                                                << "file" << 10 << false << false;
        QTest::newRow("another program's") << ".page.asp.swp"
                                           << "file" << 10 << false << false;
    }
    void onlyThePagesOwnLeftoverGoes() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, minutes);
        QFETCH(bool, pageHasTwoNames);
        QFETCH(bool, goes);
        if (kind == "another user's" && geteuid() != 0) QSKIP("giving a file to another owner needs root");
        const QString folder = testenv::MakeFolder("leftovers");
        const QString page = testenv::WriteFile(folder + "/page.asp", "old");
        if (pageHasTwoNames)
            QCOMPARE(::link(native(page).constData(), native(folder + "/b.asp").constData()), 0);
        const QString item = folder + '/' + name;
        if (kind == "link") {
            QVERIFY(QFile::link(testenv::WriteFile(folder + "/elsewhere.txt", "theirs"), item));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(item));
        } else {
            testenv::WriteFile(item, "left");
            if (kind == "two names")
                QCOMPARE(::link(native(item).constData(), native(folder + "/kept.txt").constData()), 0);
            if (kind == "another user's") QCOMPARE(::chown(native(item).constData(), 4321, 4321), 0);
        }
        ageBy(item, minutes);
        const int lock = kind == "locked" ? ::open(native(item).constData(), O_RDONLY) : -1;
        if (lock >= 0) QCOMPARE(::flock(lock, LOCK_EX), 0);
        QStringList expected =
            entriesOf(folder).replaceInStrings(QRegularExpression("^(page|b)\\.asp=old$"), "\\1.asp=new");
        if (goes) expected.removeAll(name + "=left");

        FileIO::WriteAtomic(page, "new");
        if (lock >= 0) ::close(lock);
        QCOMPARE(entriesOf(folder), expected);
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
        const auto [status, said] = saveInChild([&] {
            limitFileSize(4096);
            FileIO::WriteAtomic(file, QByteArray(64 * 1024, 'x'));
        });
        QVERIFY2(WIFEXITED(status), "the size limit ended the program");
        QVERIFY2(said.startsWith("75 " + QFile::encodeName(file) + ": "), said.constData());
        QVERIFY2(QString::fromUtf8(said).contains(testenv::SystemMessage(EFBIG)), said.constData());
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
