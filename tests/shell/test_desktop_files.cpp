// The frame's placement rules, the file named on the command line, a save over a file another program
// changed, and the per-user program folder.
#include "editor/frmEdit.h"
#include "platform/App.h"
#include "platform/CommandBar.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/Registry.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/CommandLineFile.h"
#include "shell/WindowPlacement.h"
#include "shell/frmMain.h"
#include "shell/mdlMain.h"
#include "support/EditorFixture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QtTest>

#include <unistd.h>

#include <limits>

using namespace vb;

class TestDesktopFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }

    void storedNumbersAreRangeChecked_data() {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("usual") << 1500.0 << 9000.0 << QRect(100, 80, 600, 400);
        QTest::newRow("huge") << 1.0e30 << 9000.0 << QRect();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 9000.0 << QRect();
        QTest::newRow("no width") << 1500.0 << 0.0 << QRect();
        QTest::newRow("negative width") << 1500.0 << -6000.0 << QRect();
    }
    void storedNumbersAreRangeChecked() {
        QFETCH(double, left);
        QFETCH(double, width);
        QFETCH(QRect, pixels);
        QCOMPARE(WindowPlacement::FromTwips(left, 1200, width, 6000), pixels);
    }

    void aPlaceOffEveryScreenComesBack_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("placed");
        const QRect left(0, 0, 1280, 1024);
        QTest::newRow("on the left screen") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
        QTest::newRow("on the right screen") << QRect(1400, 50, 800, 600) << QRect(1400, 50, 800, 600);
        QTest::newRow("far right") << QRect(9000, 100, 800, 600) << QRect(480, 100, 800, 600);
        QTest::newRow("above the top") << QRect(100, -900, 800, 600) << QRect(100, 0, 800, 600);
        QTest::newRow("title bar below the bottom")
            << QRect(100, 1010, 800, 600) << QRect(100, 424, 800, 600);
        QTest::newRow("larger than the screen") << QRect(-5000, -5000, 4000, 3000) << QRect(0, 0, 1280, 1024);
    }
    void aPlaceOffEveryScreenComesBack() {
        QFETCH(QRect, frame);
        QFETCH(QRect, placed);
        const QList<QRect> screens = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
        QCOMPARE(WindowPlacement::OnScreen(frame, screens, screens[0]), placed);
    }

    void theFirstStartTakesThreeQuartersOfTheScreen() {
        QCOMPARE(WindowPlacement::FirstStart(QRect(0, 0, 1280, 1024)), QRect(160, 128, 960, 768));
        QCOMPARE(WindowPlacement::FirstStart(QRect(0, 30, 1920, 1050)), QRect(240, 161, 1440, 787));
    }

    void theFrameIsPlacedAsStored() {
        // The frame itself (not its client area) has the stored place and size.
        QWidget w;
        WindowPlacement::PlaceFrame(w, QRect(120, 90, 640, 480));
        w.show();
        // Once the window is framed (here by the platform's own border), its size is corrected.
        QTRY_COMPARE(w.frameGeometry(), QRect(120, 90, 640, 480));
        QVERIFY(w.geometry().width() < 640);
    }

    // The border the window manager gave the frame last time is taken before the window is framed: when
    // it is still right, the frame is laid out at its final size at once and never resized (nor drawn
    // again) once framed; when it is not, the size is corrected as before. Either way the real border is
    // told, to be kept for the next start.
    void theFrameTakesTheBorderItHadLastTime_data() {
        QTest::addColumn<QString>("guess");
        QTest::newRow("none kept") << "none";
        QTest::newRow("the right one") << "right";
        QTest::newRow("a wrong one") << "wrong";
    }
    void theFrameTakesTheBorderItHadLastTime() {
        QFETCH(QString, guess);
        // The platform's own border, as a first start sees it.
        QMargins real;
        {
            QWidget first;
            WindowPlacement::PlaceFrame(first, QRect(100, 80, 600, 400), {},
                                        [&](const QMargins& seen) { real = seen; });
            first.show();
            QTRY_VERIFY(!real.isNull());
        }
        const QMargins given = guess == "right"   ? real
                               : guess == "wrong" ? real + QMargins(3, 9, 3, 3)
                                                  : QMargins();
        struct Resizes : QObject {
            int afterShow = 0;
            bool shown = false;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Show) shown = true;
                if (e->type() == QEvent::Resize && shown) ++afterShow;
                return false;
            }
        } resizes;
        QWidget w;
        w.installEventFilter(&resizes);
        QMargins told;
        WindowPlacement::PlaceFrame(w, QRect(120, 90, 640, 480), given,
                                    [&](const QMargins& seen) { told = seen; });
        w.show();
        QTRY_COMPARE(w.frameGeometry(), QRect(120, 90, 640, 480));
        QTRY_COMPARE(told, real);
        QCOMPARE(resizes.afterShow, guess == "right" ? 0 : 1);
    }

    void bordersAreKeptAsText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QMargins>("borders");
        QTest::newRow("a border") << "4 24 4 5" << QMargins(4, 24, 4, 5);
        QTest::newRow("none") << "0 0 0 0" << QMargins();
        QTest::newRow("three numbers") << "4 24 4" << QMargins();
        QTest::newRow("five numbers") << "4 24 4 4 4" << QMargins();
        QTest::newRow("a word") << "4 top 4 4" << QMargins();
        QTest::newRow("negative") << "4 -24 4 4" << QMargins();
        QTest::newRow("wider than any") << "4 2400 4 4" << QMargins();
        QTest::newRow("empty") << "" << QMargins();
    }
    void bordersAreKeptAsText() {
        QFETCH(QString, text);
        QFETCH(QMargins, borders);
        QCOMPARE(WindowPlacement::BordersFromText(text), borders);
        if (!borders.isNull()) QCOMPARE(WindowPlacement::BordersText(borders), text);
    }

    void aFloatingBandsStoredRectangleIsRangeChecked() {
        frmMain& f = frmMain::instance();
        const QString file = testenv::WriteFile(
            testenv::MakeFolder("layout") + "/UserChanges.chg",
            "{\"webrixCommandBarLayout\": 1, \"bands\": [{\"name\": \"barHTML\", \"floating\": true, "
            "\"floatRect\": [2147483647, -2147483648, 2147483647, 2147483647]}]}");
        f.abDDWordPad->LoadLayoutChanges(file);
        const QRect r = f.abDDWordPad->Band("barHTML").Widget()->geometry();
        QVERIFY2(r.width() > 0 && r.width() < 100000 && qAbs(r.x()) < 100000,
                 qPrintable(QString::number(r.x())));
    }

    void withNoStoredFontTheEditorShowsTheFixedWidthFont() {
        mdlOptions::ResetOptions();
        frmMain::instance();
        frmEdit* w = testenv::OpenEditor("<p>\tindented</p>");
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QCOMPARE(w->txtEdit->FontName(), fixed.family());
        QCOMPARE(GetSetting("Webrix", "Settings", "OptionsFont"), QString()); // the stored name stays empty
        QFont shown = fixed;
        shown.setPointSizeF(w->txtEdit->FontSize());
        QCOMPARE(w->txtEdit->TabWidth(),
                 RichTextBox::kTabCharacters * QFontMetricsF(shown).horizontalAdvance(QLatin1Char(' ')));
    }

    void theCommandLineFileProblems_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "gone.asp" << QByteArray() << "it does not exist.";
        QTest::newRow("folder") << "a folder" << QByteArray() << "it is a folder.";
        QTest::newRow("binary") << "picture.gif" << QByteArray("GIF89a\0\0\1", 9) << "it is not a text file.";
        QTest::newRow("text") << "page.asp" << QByteArray("<% x %>") << "";
        // UTF-16 holds a NUL in every ASCII character: its byte-order mark makes it text, as the editor
        // reads it.
        QTest::newRow("UTF-16 little-endian") << "le.asp" << QByteArray("\xFF\xFE<\0p\0>\0\xE9\0", 10) << "";
        QTest::newRow("UTF-16 big-endian") << "be.asp" << QByteArray("\xFE\xFF\0<\0p\0>\0\xE9", 10) << "";
        QTest::newRow("UTF-8 with a byte-order mark and a NUL")
            << "bom.asp" << QByteArray("\xEF\xBB\xBF<p>\0", 7) << "it is not a text file.";
        QTest::newRow("a NUL beyond the first block")
            << "long.asp" << QByteArray(5000, 'x') + QByteArray("\0", 1) << "";
    }
    void theCommandLineFileProblems() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString folder = testenv::MakeFolder("command line");
        if (name == "a folder")
            QDir().mkpath(folder + "/" + name);
        else if (!bytes.isEmpty())
            testenv::WriteFile(folder + "/" + name, bytes);
        // A name relative to the working folder opens by its full path.
        const QString keep = QDir::currentPath();
        QDir::setCurrent(folder);
        frmMain& f = frmMain::instance();
        CommandLineFile::Open(name);
        QDir::setCurrent(keep);
        const QString full = folder + "/" + name;
        if (reason.isEmpty()) {
            QCOMPARE(f.EditorWindows().size(), 1);
            QCOMPARE(f.ActiveForm().txtEdit->FileName, full);
            QCOMPARE(f.ActiveForm().txtEdit->Text(), FileIO::Decode(bytes).text);
            QVERIFY(Dialogs::MessageBoxes().isEmpty());
        } else {
            QCOMPARE(f.EditorWindows().size(), 0);
            QCOMPARE(Dialogs::MessageBoxes().size(), 1);
            QCOMPARE(Dialogs::MessageBoxes()[0].prompt, "The file " + full + " cannot be opened: " + reason);
        }
    }

    // The arguments of a start: a name with blanks that the shell split is one name; a list of files is
    // each file, in order; anything else stays one name, which the program then reports.
    void theCommandLineNamesItsFiles_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("one") << QStringList{"a.asp"} << QStringList{"a.asp"};
        QTest::newRow("one with blanks") << QStringList{"my page.asp"} << QStringList{"my page.asp"};
        QTest::newRow("a name with blanks, split")
            << QStringList{"my", "page.asp"} << QStringList{"my page.asp"};
        QTest::newRow("two files") << QStringList{"a.asp", "b.asp"} << QStringList{"a.asp", "b.asp"};
        QTest::newRow("three files, in order") << QStringList{"b.asp", "a.asp", "\"my page.asp\""}
                                               << QStringList{"b.asp", "a.asp", "my page.asp"};
        QTest::newRow("one of them missing")
            << QStringList{"a.asp", "gone.asp"} << QStringList{"a.asp gone.asp"};
        QTest::newRow("a folder among them") << QStringList{"a.asp", "sub"} << QStringList{"a.asp sub"};
    }
    void theCommandLineNamesItsFiles() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, names);
        const QString folder = testenv::MakeFolder("command line names");
        for (const char* name : {"a.asp", "b.asp", "my page.asp", "my", "page.asp"})
            testenv::WriteFile(folder + "/" + name, "<p>x</p>");
        QFile::remove(folder + "/my");
        QDir().mkpath(folder + "/sub");
        const QString keep = QDir::currentPath();
        QDir::setCurrent(folder);
        const QStringList got = CommandLineFile::Names(arguments);
        QDir::setCurrent(keep);
        QCOMPARE(got, names);
    }

    // An argument that is not UTF-8 text is reported by name, not dropped without a word; the others stay.
    void aNameThatIsNotTextIsReported_data() {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        QTest::newRow("plain") << QByteArray("/tmp/page.asp") << "/tmp/page.asp"
                               << "";
        QTest::newRow("UTF-8") << QByteArray("/tmp/caf\xC3\xA9.asp") << "/tmp/caf\u00E9.asp"
                               << "";
        QTest::newRow("Latin-1")
            << QByteArray("/tmp/caf\xE9.asp") << ""
            << "The file /tmp/caf\\xE9.asp cannot be opened: its name is not UTF-8 text.";
        QTest::newRow("cut sequence, relative")
            << QByteArray("a\xC3 b.asp") << ""
            << "The file " + QDir::currentPath() +
                   "/a\\xC3 b.asp cannot be opened: its name is not UTF-8 text.";
    }
    void aNameThatIsNotTextIsReported() {
        QFETCH(QByteArray, argument);
        QFETCH(QString, name);
        QFETCH(QString, problem);
        QStringList problems;
        const QStringList decoded =
            CommandLineFile::Decode({"/tmp/first.asp", argument, "last.asp"}, &problems);
        QStringList expected = {"/tmp/first.asp"};
        if (!name.isEmpty()) expected << name;
        expected << "last.asp";
        QCOMPARE(decoded, expected);
        QCOMPARE(problems, problem.isEmpty() ? QStringList() : QStringList{problem});
    }

    void aFileChangedOnDiskIsNotOverwrittenSilently_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("overwrite") << int(vbOK);
        QTest::newRow("cancel") << int(vbCancel);
    }
    void aFileChangedOnDiskIsNotOverwrittenSilently() {
        QFETCH(int, answer);
        const QString file = testenv::WriteFile(testenv::MakeFolder("outside") + "/page.htm", "first");
        frmMain& f = frmMain::instance();
        f.OpenTheFile(file, "page.htm");
        f.ActiveForm().txtEdit->SetText("mine");
        // Another program writes the file meanwhile (a new size, so the change shows whatever the clock).
        testenv::WriteFile(file, "theirs, longer");
        Dialogs::QueueMsgBoxAnswer(answer);
        const bool saved = f.Save();
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
        QVERIFY(Dialogs::MessageBoxes()[0].prompt.startsWith("The file " + file + " was changed on disk"));
        QCOMPARE(saved, answer == vbOK);
        QCOMPARE(testenv::ReadFile(file), answer == vbOK ? QByteArray("mine") : QByteArray("theirs, longer"));
        // Once saved, a later save asks nothing.
        Dialogs::ClearAll();
        if (saved) {
            QVERIFY(f.Save());
            QVERIFY(Dialogs::MessageBoxes().isEmpty());
        }
        f.ActiveForm().objDocument().Changed = false;
    }

    void theProgramFolderIsTheUsersOwn() {
        // Without $WEBRIX_HOME: the per-user data folder, seeded from the build's shipped copy.
        const QByteArray keepHome = qgetenv("WEBRIX_HOME"), keepData = qgetenv("XDG_DATA_HOME");
        const QString data = testenv::MakeFolder("xdg data");
        qunsetenv("WEBRIX_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        // An earlier run left the bars' layout beside the executable: it is carried over, once.
        const QString left = QCoreApplication::applicationDirPath() + "/UserChanges.chg";
        testenv::WriteFile(left, "earlier layout");
        App().ResetPath();
        QCOMPARE(App().Path(), data + "/webrix");
        QVERIFY(QFileInfo(data + "/webrix/common").isDir());
        QVERIFY(QFileInfo(data + "/webrix/TIPOFDAY.TXT").isFile());
        QCOMPARE(testenv::ReadFile(data + "/webrix/UserChanges.chg"), QByteArray("earlier layout"));
        QFile::remove(data + "/webrix/UserChanges.chg");
        App().ResetPath();
        App().Path();
        QVERIFY(!QFileInfo::exists(data + "/webrix/UserChanges.chg"));
        QFile::remove(left);
        // The user's changes stay; a shipped file the user lacks comes back at the next start.
        testenv::WriteFile(data + "/webrix/TIPOFDAY.TXT", "my own tips");
        QFile::remove(data + "/webrix/Webrixdocs.htm");
        App().ResetPath();
        QCOMPARE(App().Path(), data + "/webrix");
        QCOMPARE(testenv::ReadFile(data + "/webrix/TIPOFDAY.TXT"), QByteArray("my own tips"));
        QVERIFY(QFileInfo(data + "/webrix/Webrixdocs.htm").isFile());
        qputenv("WEBRIX_HOME", keepHome);
        qputenv("XDG_DATA_HOME", keepData);
        App().ResetPath();
    }

    // Files an earlier run left in a shared folder are carried over only when they are this user's
    // own regular files, and the copies are the user's alone; another user's profile file (with its
    // passwords) and a link stay where they are.
    void onlyTheUsersOwnFilesAreCarriedOver() {
        const QString from = testenv::MakeFolder("shared program folder");
        const QString to = testenv::MakeFolder("own program folder");
        const QString profiles = testenv::WriteFile(from + "/Webrix_Y0077.tt02.aop", "another user's sites");
        const QString layout = testenv::WriteFile(from + "/UserChanges.chg", "my layout");
        QFile::setPermissions(layout,
                              QFile::permissions(layout) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
        const QString mine = testenv::WriteFile(testenv::MakeFolder("elsewhere") + "/zuv.ini", "linked");
        QVERIFY(QFile::link(mine, from + "/zuv.ini"));
        if (::chown(QFile::encodeName(profiles).constData(), 65534, 65534) != 0)
            QSKIP("giving a file to another user needs root");
        vb::CarryOverOnce(from, to);
        QVERIFY(!QFileInfo::exists(to + "/Webrix_Y0077.tt02.aop"));
        QVERIFY(!QFileInfo::exists(to + "/zuv.ini"));
        QCOMPARE(testenv::ReadFile(to + "/UserChanges.chg"), QByteArray("my layout"));
        const QFileDevice::Permissions p = QFile::permissions(to + "/UserChanges.chg");
        QVERIFY(p & QFileDevice::ReadOwner);
        QVERIFY(!(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                       QFileDevice::WriteOther)));
        QVERIFY(QFileInfo::exists(to + "/.carried-over"));
    }
};

QTEST_MAIN(TestDesktopFiles)
#include "test_desktop_files.moc"
