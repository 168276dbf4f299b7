// The drive, folder and file lists as a picker dialog wires them: a drive change points the folder list
// at the drive (error 68 when the drive's folder has gone), a folder change points the file list at the
// folder, and the file list shows the files that match its masks.
#include "Helpers.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/FileListBox.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QtTest>

using namespace vb;

namespace {

QStringList listed(const FileListBox& files) {
    QStringList names;
    for (int i = 0; i < files.ListCount(); ++i)
        names << files.List(i);
    return names;
}

QStringList listed(const DirListBox& dirs) {
    QStringList paths;
    for (int i = 0; i < dirs.ListCount(); ++i)
        paths << dirs.List(i);
    return paths;
}

} // namespace

class TestDriveDirFileLists : public QObject {
    Q_OBJECT
    QByteArray m_home;
    QString m_cwd;
    QString m_site; // site/ with a/, B/, c/deeper/, .hidden/ and a few files

private slots:
    void initTestCase() {
        testenv::Init();
        m_home = qgetenv("HOME");
        m_cwd = QDir::currentPath();
    }
    void init() {
        testenv::ResetCase();
        qputenv("HOME", QFile::encodeName(testenv::MakeFolder("home")));
        m_site = testenv::MakeFolder("home/site");
        for (const char* folder : {"a", "B", "c/deeper", ".hidden"})
            QDir().mkpath(m_site + "/" + folder);
        for (const char* file : {"Logo.JPG", "back.gif", "page.htm", "README", ".secret.gif", "a/inner.jpg"})
            testenv::WriteFile(m_site + "/" + file, "x");
    }
    void cleanup() {
        qputenv("HOME", m_home);
        QDir::setCurrent(m_cwd);
    }

    void drivesAreHomeAndRoot() {
        const QString home = QDir::cleanPath(QString::fromLocal8Bit(qgetenv("HOME")));
        QDir::setCurrent(m_site);
        DriveListBox drive;
        QCOMPARE(drive.ListCount(), 2);
        QCOMPARE(drive.List(0), home);
        QCOMPARE(drive.List(1), QString("/"));
        QCOMPARE(drive.Drive(), home); // the drive of the current folder
        int changes = 0;
        drive.Change = [&] { ++changes; };
        drive.SetDrive(m_site + "/a"); // a path picks the drive that holds it
        QCOMPARE(changes, 0);
        drive.SetDrive("/usr/share");
        QCOMPARE(drive.Drive(), QString("/"));
        QCOMPARE(changes, 1);
        QCOMPARE(DriveOf(home + "/x"), home);
        QCOMPARE(DriveOf(home + "x"), QString("/")); // a sibling that only starts alike
    }

    void aDriveThatHasGoneRaises68() {
        const QString home = QDir::cleanPath(QString::fromLocal8Bit(qgetenv("HOME")));
        QDir::setCurrent("/");
        DriveListBox drive;
        DirListBox dir;
        QCOMPARE(dir.Path(), QString("/"));
        QVERIFY(QDir(home).removeRecursively());
        QCOMPARE(ErrorNumberOf([&] { drive.SetDrive(home); }), 68);
        QCOMPARE(drive.Drive(), QString("/"));

        // The user picks the home entry: the form's Change handler points the folder list at it, meets
        // error 68 and puts the drive list back on the folder list's drive.
        QStringList seen;
        drive.Change = [&] {
            const int number = ErrorNumberOf([&] { dir.SetPath(drive.Drive()); });
            seen << QString("%1 %2").arg(drive.Drive()).arg(number);
            if (number == 68) drive.SetDrive(dir.Path());
        };
        drive.show();
        drive.setFocus();
        QTest::keyClick(&drive, Qt::Key_Up);
        QCOMPARE(seen, QStringList({home + " 68", "/ 0"}));
        QCOMPARE(drive.Drive(), QString("/"));
        QCOMPARE(dir.Path(), QString("/"));
        QCOMPARE(ErrorNumberOf([&] { dir.SetPath(home + "/site"); }), 68); // anything on that drive
        QCOMPARE(StandardDescription(68), QString("Device unavailable"));
    }

    void folderListShowsSubfoldersAndAncestors() {
        DirListBox dir;
        QStringList changes;
        dir.Change = [&] { changes << dir.Path(); };
        dir.SetPath(m_site + "/");
        QCOMPARE(changes, QStringList({m_site})); // no trailing "/"
        dir.SetPath(m_site);
        QCOMPARE(changes.size(), 1); // the same folder: no Change
        QCOMPARE(listed(dir), QStringList({m_site + "/a", m_site + "/B", m_site + "/c"}));
        QCOMPARE(dir.ListIndex(), -1);
        QCOMPARE(dir.List(-1), m_site);
        QCOMPARE(dir.List(-2), QFileInfo(m_site).path());
        QCOMPARE(dir.List(-3), QString()); // above the drive (the home folder)

        QCOMPARE(ErrorNumberOf([&] { dir.SetPath(m_site + "/nothing"); }), 76);
        QCOMPARE(dir.Path(), m_site);

        dir.resize(300, 300);
        dir.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dir));
        int clicks = 0;
        dir.Click = [&] { ++clicks; };
        const int firstSubfolder = dir.count() - dir.ListCount();
        const QPoint cRow = dir.visualItemRect(dir.item(firstSubfolder + 2)).center();
        QTest::mouseClick(dir.viewport(), Qt::LeftButton, {}, cRow); // a click only highlights
        QCOMPARE(clicks, 1);
        QCOMPARE(dir.ListIndex(), 2);
        QCOMPARE(dir.Path(), m_site);
        DoubleClick(dir.viewport(), cRow); // a double-click opens
        QCOMPARE(changes.last(), m_site + "/c");
        QCOMPARE(listed(dir), QStringList({m_site + "/c/deeper"}));

        dir.setFocus();
        QTest::keyClick(&dir, Qt::Key_Up); // to the parent's row, then Enter opens it
        QCOMPARE(dir.ListIndex(), -2);
        QTest::keyClick(&dir, Qt::Key_Return);
        QCOMPARE(changes.last(), m_site);
        dir.SetListIndex(0);
        QCOMPARE(dir.List(dir.ListIndex()), m_site + "/a");
    }

    void fileListMatchesItsMasks() {
        FileListBox files;
        QStringList events;
        files.PathChange = [&] { events << "path " + files.Path(); };
        files.PatternChange = [&] { events << "pattern " + files.Pattern(); };
        files.Click = [&] { events << "click " + files.FileName(); };
        QCOMPARE(files.Pattern(), QString("*.*"));
        files.SetPath(m_site);
        QCOMPARE(listed(files),
                 QStringList({"back.gif", "Logo.JPG", "page.htm", "README"})); // not .secret.gif
        files.SetPattern("*.jpg;*.gif");
        QCOMPARE(listed(files), QStringList({"back.gif", "Logo.JPG"}));
        QCOMPARE(events, QStringList({"path " + m_site, "pattern *.jpg;*.gif"}));
        QCOMPARE(files.FileName(), QString());

        events.clear();
        files.SetListIndex(1);
        QCOMPARE(events, QStringList({"click Logo.JPG"}));
        files.SetFileName("back.gif");
        QCOMPARE(files.ListIndex(), 0);
        files.SetFileName(m_site + "/a/inner.jpg"); // a path moves the list to its folder
        QCOMPARE(files.Path(), m_site + "/a");
        QCOMPARE(files.FileName(), QString("inner.jpg"));
        QCOMPARE(ErrorNumberOf([&] { files.SetPath(m_site + "/gone"); }), 76);
        QCOMPARE(files.Path(), m_site + "/a");
    }

    void fileListMouseAndKeys() {
        FileListBox files;
        files.SetPath(m_site);
        files.resize(300, 300);
        files.show();
        QVERIFY(QTest::qWaitForWindowExposed(&files));
        QStringList events;
        files.Click = [&] { events << "click " + files.FileName(); };
        files.DblClick = [&] { events << "dbl " + files.FileName(); };
        files.KeyPress = [&](int& ascii) { events << QString("key %1").arg(ascii); };
        DoubleClick(files.viewport(), files.visualItemRect(files.item(2)).center());
        QCOMPARE(events, QStringList({"click page.htm", "dbl page.htm"}));
        events.clear();
        files.setFocus();
        QTest::keyClick(&files, Qt::Key_Down);
        QTest::keyClick(&files, Qt::Key_Return);
        QCOMPARE(events, QStringList({"click README", "key 13"}));
    }

    void aFolderChangeMovesTheFileList() {
        DirListBox dir;
        FileListBox files;
        files.SetPattern("*.jpg;*.gif");
        dir.Change = [&] { files.SetPath(dir.Path()); };
        dir.SetPath(m_site);
        QCOMPARE(listed(files), QStringList({"back.gif", "Logo.JPG"}));
        dir.SetPath(m_site + "/a");
        QCOMPARE(listed(files), QStringList({"inner.jpg"}));
    }
};

QTEST_MAIN(TestDriveDirFileLists)
#include "test_drive_dir_file_lists.moc"
