// The Multiple File Search & Replace window driven as a user drives it: its first opening, the folded-out
// lists and the stored place, the Search Only switch, the folder check, a run started from the window with
// Pause, Resume and Stop, closing the window during a run, the file error prompt's answers, the saved
// settings dialogs, and the find dialog's multiple-files box opening it.
#include "base/mdlUtil.h"
#include "editor/clsDocument.h"
#include "editor/frmEdit.h"
#include "editor/frmFind.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/DriveListBox.h"
#include "platform/FileIO.h"
#include "platform/FormSize.h"
#include "platform/Registry.h"
#include "platform/Screen.h"
#include "platform/VbStrings.h"
#include "search/SavedSearchSettings.h"
#include "search/SearchLog.h"
#include "search/frmGlobal.h"
#include "search/frmGlobalError.h"
#include "search/frmGlobalSelect.h"
#include "search/frmGlobalSettings.h"
#include "shell/frmMain.h"
#include "support/Centring.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

using vb::vbCr;

namespace {

// The folded-in window's width: the one it is drawn with, or wider where its title bar needs that to
// show the caption whole.
int narrowWidth(const frmGlobal& w) {
    return std::max(frmGlobal::kNarrowWidth, vb::PixelsToTwips(vb::CaptionWidth(w)));
}

const QString kApp = QStringLiteral("ZUV");
const QString kSection = QStringLiteral("Startup");

// A place in twips as the window can take it (whole pixels).
int onScreen(int twips) {
    return vb::PixelsToTwips(vb::TwipsToPixels(twips));
}

} // namespace

class TestSearchWindow : public QObject {
    Q_OBJECT

    QString m_root;
    QStringList m_ended; // the normal shutdown asked for

    QString file(const QString& relative, const QByteArray& bytes) {
        return testenv::WriteFile(m_root + QLatin1Char('/') + relative, bytes);
    }
    QString path(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }
    QByteArray read(const QString& relative) const { return testenv::ReadFile(path(relative)); }

    // The window with a replace run set up over the case's folder.
    frmGlobal& window(const QString& find = QStringLiteral("abc"),
                      const QString& replace = QStringLiteral("x")) {
        frmGlobal& w = frmGlobal::instance();
        w.Run.ui.Beep = [] {};
        w.txtFind->SetText(find);
        w.txtReplace->SetText(replace);
        w.txtSearchPath->SetText(m_root);
        return w;
    }

    // Clicks the Pause button from the run's own thread as it reaches file, before it reads it: the run
    // then pauses after that file.
    void pauseAt(frmGlobal& w, const QString& file) {
        connect(
            &w.Run, &SearchRun::Progress, &w,
            [&w, file](const QString& text) {
                if (text == file)
                    QMetaObject::invokeMethod(
                        &w, [&w] { w.cmdPause->DoClick(); }, Qt::BlockingQueuedConnection);
            },
            Qt::DirectConnection);
    }

private slots:
    void initTestCase() { testenv::Init(); }

    // The main frame goes with its hand-off channel.
    void cleanupTestCase() {
        testenv::CloseAllEditors();
        if (frmMain::HasInstance()) QVERIFY(vb::Unload(frmMain::existing()));
    }

    void init() {
        testenv::ResetCase();
        QDir temp(SearchLog::LogPath());
        for (const QString& name : temp.entryList(QDir::Files | QDir::Hidden | QDir::System))
            temp.remove(name);
        m_ended.clear();
        QFile::remove(SavedSearchSettings::FilePath());
        frmGlobal::EndApplication = [this] { m_ended << QStringLiteral("end"); };
        m_root = testenv::MakeFolder(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-') +
                                     QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    }

    void cleanup() {
        frmGlobal::UnloadDefault();
        vb::ClearModalScripts();
        QVERIFY(!frmGlobal::HasInstance());
    }

    // First opening: no place stored yet, the lists folded in, ".asp" shown, Ignore Case and Log
    // Changes ticked, the path box showing the folder list's folder (the current folder).
    void firstOpening() {
        frmGlobal& w = frmGlobal::instance();
        QCOMPARE(w.Caption(), QStringLiteral("Multiple File Search & Replace [set parameters]"));
        QCOMPARE(w.Width(), narrowWidth(w));
        QCOMPARE(w.Height(), 4560);
        QCOMPARE(w.cmdBrowse->Caption(), QStringLiteral("<< &Browse "));
        QCOMPARE(w.Combo1->Text(), QStringLiteral(".asp"));
        QStringList items;
        for (int i = 0; i < w.Combo1->ListCount(); ++i)
            items << w.Combo1->List(i);
        QCOMPARE(items,
                 QStringList({".asp", ".htm", ".html", ".pl", ".txt", ".ini", ".inc", ".reg", ".xml"}));
        QCOMPARE(w.chkIgnore->Value(), 1);
        QCOMPARE(w.chkLog->Value(), 1);
        QCOMPARE(w.chkInclude->Value(), 0);
        QCOMPARE(w.chkSearchOnly->Value(), 0);
        QVERIFY(!w.cmdPause->Enabled());
        QCOMPARE(w.cmdOK->Caption(), QStringLiteral("&Start"));
        QCOMPARE(w.Label5->Caption(), QStringLiteral("Progress"));
        QCOMPARE(w.txtSearchPath->Text(), vb::CleanFolderPath(QDir::currentPath()));
        QCOMPARE(w.Dir1->Path(), w.txtSearchPath->Text());
    }

    // Without a stored place the window opens centred on the frame, not in the screen's corner.
    void firstOpeningIsCentredOnTheFrame() {
        const QRect frame = testenv::ShownFrame();
        frmGlobal::ShowWindow();
        frmGlobal& w = frmGlobal::instance();
        QApplication::processEvents();
        const QString off = testenv::OffCentre(w, frame);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }

    // Folded out and moved, closed, opened again: the lists are out again at the stored place, and the
    // path box shows the starting folder again (the last path is not kept).
    void foldOutAndPlacementKeys() {
        frmGlobal& w = frmGlobal::instance();
        w.txtSearchPath->SetText(m_root);
        w.cmdBrowse->DoClick();
        QCOMPARE(w.Width(), frmGlobal::kWideWidth);
        QCOMPARE(w.cmdBrowse->Caption(), QStringLiteral("&Hide"));
        QCOMPARE(w.cmdBrowse->ToolTipText(), QStringLiteral("Hide Browse window."));
        QCOMPARE(w.Dir1->Path(), m_root);
        w.Move(3000, 1500);
        w.cmdExit->DoClick();
        QVERIFY(!frmGlobal::HasInstance());
        QCOMPARE(vb::GetSetting(kApp, kSection, "Top", ""), QString::number(1500));
        QCOMPARE(vb::GetSetting(kApp, kSection, "Left", ""), QString::number(3000));
        QCOMPARE(vb::GetSetting(kApp, kSection, "Browse", ""), QStringLiteral("ON"));

        frmGlobal& again = frmGlobal::instance();
        QCOMPARE(again.Top(), 1500);
        QCOMPARE(again.Left(), 3000);
        QCOMPARE(again.Width(), frmGlobal::kWideWidth);
        QCOMPARE(again.cmdBrowse->Caption(), QStringLiteral("&Hide"));
        QCOMPARE(again.txtSearchPath->Text(), vb::CleanFolderPath(QDir::currentPath()));
        again.cmdBrowse->DoClick();
        QCOMPARE(again.Width(), narrowWidth(again));
        QCOMPARE(again.cmdBrowse->Caption(), QStringLiteral("<< &Browse "));
        QCOMPARE(again.cmdBrowse->ToolTipText(), QStringLiteral("Browse file path instead of typing it."));
        vb::Unload(&again);
        QCOMPARE(vb::GetSetting(kApp, kSection, "Browse", ""), QStringLiteral("OFF"));
    }

    // Stored places that are not numbers give 100.
    void badStoredPlacement_data() {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("expectedTop");
        QTest::addColumn<int>("expectedLeft");
        QTest::newRow("words") << "high"
                               << "far" << onScreen(100) << onScreen(100);
        QTest::newRow("empty and a number") << ""
                                            << "1500" << onScreen(100) << 1500;
        QTest::newRow("a number with a tail") << "1500twips"
                                              << "  3000 " << onScreen(100) << 3000;
    }
    void badStoredPlacement() {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(int, expectedTop);
        QFETCH(int, expectedLeft);
        vb::SaveSetting(kApp, kSection, "Top", top);
        vb::SaveSetting(kApp, kSection, "Left", left);
        vb::SaveSetting(kApp, kSection, "Browse", "maybe");
        frmGlobal& w = frmGlobal::instance();
        QCOMPARE(w.Top(), expectedTop);
        QCOMPARE(w.Left(), expectedLeft);
        QCOMPARE(w.Width(), narrowWidth(w));
    }

    // Stored places off every screen (a screen gone, a damaged setting) bring the window back whole on
    // the screen, as the main frame's rules do; a place on screen is kept.
    void offScreenPlacement_data() {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("kept");
        QTest::newRow("far above and left") << "-60000"
                                            << "-90000" << false;
        QTest::newRow("far below and right") << "900000"
                                             << "900000" << false;
        QTest::newRow("title bar above the screen") << "-2000"
                                                    << "1500" << false;
        QTest::newRow("on screen") << "1500"
                                   << "3000" << true;
        QTest::newRow("beyond ten million twips") << "20000000"
                                                  << "-20000000" << false;
        QTest::newRow("the largest numbers") << "2147483647"
                                             << "-2147483648" << false;
    }
    void offScreenPlacement() {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(bool, kept);
        vb::SaveSetting(kApp, kSection, "Top", top);
        vb::SaveSetting(kApp, kSection, "Left", left);
        frmGlobal& w = frmGlobal::instance();
        const QRect shown(vb::TwipsToPixels(w.Left()), vb::TwipsToPixels(w.Top()),
                          vb::TwipsToPixels(w.Width()), vb::TwipsToPixels(w.Height()));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(shown.x())
                                                        .arg(shown.y())
                                                        .arg(shown.width())
                                                        .arg(shown.height())));
        if (kept) {
            QCOMPARE(w.Top(), top.toInt());
            QCOMPARE(w.Left(), left.toInt());
        }
        // The place stored at closing is the one shown.
        const int shownTop = w.Top(), shownLeft = w.Left();
        vb::Unload(&w);
        QCOMPARE(vb::GetSetting(kApp, kSection, "Top", ""), QString::number(shownTop));
        QCOMPARE(vb::GetSetting(kApp, kSection, "Left", ""), QString::number(shownLeft));
    }

    // Search Only puts the replacement and the log box aside and brings them back.
    void searchOnlySwitch_data() {
        QTest::addColumn<int>("log");
        QTest::newRow("log was clear") << 0;
        QTest::newRow("log was ticked") << 1;
    }
    void searchOnlySwitch() {
        QFETCH(int, log);
        frmGlobal& w = frmGlobal::instance();
        w.txtReplace->SetText("abc");
        w.chkLog->SetValue(log);
        w.chkSearchOnly->SetValue(1);
        QCOMPARE(w.txtReplace->Text(), frmGlobal::kSearchOnlyMarker);
        QVERIFY(!w.txtReplace->Enabled());
        QCOMPARE(w.chkLog->Value(), 1);
        QVERIFY(!w.chkLog->Enabled());
        QCOMPARE(w.chkLog->Caption(), QStringLiteral("&Log Finds"));
        QCOMPARE(w.Label1->Caption(), QStringLiteral("Fi&nd this text:"));
        QCOMPARE(w.Label2->Caption(), QString());
        // Idle mode keeps the two boxes off while Search Only is ticked.
        w.EnableForm("start");
        QVERIFY(!w.txtReplace->Enabled());
        QVERIFY(!w.chkLog->Enabled());

        w.chkSearchOnly->SetValue(0);
        QCOMPARE(w.txtReplace->Text(), QStringLiteral("abc"));
        QVERIFY(w.txtReplace->Enabled());
        QCOMPARE(w.chkLog->Value(), log);
        QVERIFY(w.chkLog->Enabled());
        QCOMPARE(w.chkLog->Caption(), QStringLiteral("&Log Changes"));
        QCOMPARE(w.Label1->Caption(), QStringLiteral("Cha&nge this text:"));
        QCOMPARE(w.Label2->Caption(), QStringLiteral("&To this:"));
    }

    // A folder that is not there, typed and entered: the lists fold out, the message, and the path box
    // shows the program folder.
    void missingFolderEntered() {
        frmGlobal& w = frmGlobal::instance();
        const QString missing = path("not-there");
        w.txtSearchPath->SetText(missing);
        w.Show();
        QTest::keyClick(w.txtSearchPath->lineEdit(), Qt::Key_Return);
        QVERIFY(testenv::ShowedOneMessageBox(missing + vbCr + "Invalid path or restricted permissions." +
                                                 vbCr + "Please try a different path.",
                                             "ZUV [error]", vb::vbOKOnly | vb::vbCritical));
        QCOMPARE(w.txtSearchPath->Text(), mdlUtil::AppFolder());
        QCOMPARE(w.cmdBrowse->Caption(), QStringLiteral("&Hide"));
    }

    // The folder list's change writes its folder into the path box; a file of the file list opens in the
    // text editor on a double-click.
    void folderAndFileLists() {
        file("sub/page.asp", "x");
        frmGlobal& w = frmGlobal::instance();
        w.txtSearchPath->SetText(m_root);
        QVERIFY(w.SetBrowsePath());
        w.Dir1->SetPath(path("sub"));
        QCOMPARE(w.txtSearchPath->Text(), path("sub"));
        QCOMPARE(w.File1->Path(), path("sub"));
        w.File1->SetListIndex(0);
        w.File1_DblClick();
        QCOMPARE(vb::Desktop::Recorded(), QStringList{"text editor: " + path("sub/page.asp")});
    }

    // On a desktop that names no text editor, the log of a run, and a file double-clicked in the file
    // list, open in an editor window of the program, showing their text; nothing says that no text
    // editor could be started.
    void withoutADesktopTextEditorTheProgramShowsTheText() {
        frmMain& main = frmMain::instance();
        main.SetFrameHooks();
        const QString none = testenv::MakeFolder("no desktop");
        const QByteArray keep[] = {qgetenv("XDG_DATA_DIRS"), qgetenv("XDG_CONFIG_DIRS")};
        qputenv("XDG_DATA_DIRS", QFile::encodeName(none));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(none));
        vb::Desktop::SetRecording(false);
        file("a.asp", "abc\r\n");
        frmGlobal& w = window();
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbYes); // the confirmation
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbYes); // "Open log in Notepad?"
        w.cmdOK->DoClick();
        w.Run.Wait();
        QVERIFY(QTest::qWaitFor([&] { return main.ActiveFormOrNull() != nullptr; }, 10000));
        const QString log = w.Run.LogFile();
        QCOMPARE(main.ActiveForm().txtEdit->FileName, log);
        QCOMPARE(main.ActiveForm().txtEdit->Text(), QString::fromUtf8(testenv::ReadFile(log)));
        QVERIFY(main.ActiveForm().txtEdit->Text().contains(path("a.asp")));
        QCOMPARE(vb::Dialogs::MessageBoxes().size(), qsizetype(2));
        // A file of the file list.
        QVERIFY(w.SetBrowsePath());
        w.File1->SetListIndex(0);
        QCOMPARE(w.File1->FileName(), QStringLiteral("a.asp"));
        w.File1_DblClick();
        QCOMPARE(main.ActiveForm().txtEdit->FileName, path("a.asp"));
        QCOMPARE(main.ActiveForm().txtEdit->Text(), QStringLiteral("x\r\n"));
        QCOMPARE(main.EditorWindows().size(), 2);
        QCOMPARE(vb::Dialogs::MessageBoxes().size(), qsizetype(2));
        vb::Desktop::SetRecording(true);
        qputenv("XDG_DATA_DIRS", keep[0]);
        qputenv("XDG_CONFIG_DIRS", keep[1]);
        testenv::CloseAllEditors();
    }

    // Picking a drive whose folder has gone: "Put disc in drive."; Retry tries again, Cancel puts the drive
    // list back on the folder list's drive and leaves the folder list where it was.
    void driveGone() {
        const QByteArray oldHome = qgetenv("HOME");
        const QString home = testenv::MakeFolder("home-drive");
        qputenv("HOME", QFile::encodeName(home));
        frmGlobal& w = frmGlobal::instance();
        const QString folder = w.Dir1->Path();
        QCOMPARE(w.Drive1->List(0), home);
        QDir(home).removeRecursively();
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbRetry);
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbCancel);
        w.Drive1->setCurrentIndex(0); // the user's pick
        qputenv("HOME", oldHome);
        const auto boxes = vb::Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(2));
        for (const auto& box : boxes) {
            QCOMPARE(box.prompt, QStringLiteral("Put disc in drive."));
            QCOMPARE(box.title, QStringLiteral("ZUV [drive error]"));
            QCOMPARE(box.buttons, int(vb::vbRetryCancel));
        }
        QCOMPARE(w.Drive1->Drive(), vb::DriveOf(folder));
        QCOMPARE(w.Dir1->Path(), folder);
        QVERIFY(m_ended.isEmpty());
    }

    // A run from the window: the checks' messages come in its boxes, the caption follows the run, and the
    // window is idle again after it.
    void runFromWindow() {
        file("a.asp", "abc\r\n");
        file("b.asp", "none\r\n");
        frmGlobal& w = window();
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbYes); // the confirmation
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbNo);  // the log stays closed
        w.cmdOK->DoClick();
        w.Run.Wait();
        QCOMPARE(read("a.asp"), QByteArray("x\r\n"));
        QCOMPARE(read("b.asp"), QByteArray("none\r\n"));
        // The folder list moved to the folder: its change wrote the folder, without the "/", back.
        QCOMPARE(w.txtSearchPath->Text(), m_root);
        QTRY_COMPARE(w.Caption(), QStringLiteral("ZUV  [set parameters]"));
        QCOMPARE(w.Label5->Caption(), QStringLiteral("Progress indicator"));
        QCOMPARE(w.cmdOK->Caption(), QStringLiteral("&Start"));
        QVERIFY(w.txtFind->Enabled());
        QVERIFY(w.chkLog->Enabled());
        const auto boxes = vb::Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(2));
        QCOMPARE(boxes[0].title, QStringLiteral("ZUV [process files]"));
        QVERIFY(boxes[0].prompt.startsWith("Search for:  abc" + vbCr + "Replace with:  x" + vbCr));
        QVERIFY(boxes[1].prompt.startsWith("Done." + vbCr + "Log File name:" + vbCr));
        QCOMPARE(w.msLogFile(), SearchLog::LogPath() + "ZUV 1.log");
    }

    // A failing check shows its message and leaves the window idle; Cancel on the confirmation too.
    void checksFromWindow_data() {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("message");
        QTest::newRow("no search text") << ""
                                        << ".asp"
                                        << "You must specify SEARCH STRING.";
        QTest::newRow("extension too long") << "abc"
                                            << ".shtml"
                                            << "Invalid FILE EXTENSION selection.";
        QTest::newRow("confirmation answered No") << "abc"
                                                  << ".asp"
                                                  << "";
    }
    void checksFromWindow() {
        QFETCH(QString, find);
        QFETCH(QString, extension);
        QFETCH(QString, message);
        const QString target = file("a.asp", "abc\r\n");
        frmGlobal& w = window(find);
        w.Combo1->SetText(extension);
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbNo);
        w.cmdOK->DoClick();
        QVERIFY(!w.Run.Running());
        if (!message.isEmpty()) QVERIFY(testenv::ShowedOneMessageBox(message, "Webrix", vb::vbOKOnly));
        QCOMPARE(testenv::ReadFile(target), QByteArray("abc\r\n"));
        QCOMPARE(w.cmdOK->Caption(), QStringLiteral("&Start"));
        QVERIFY(!w.cmdPause->Enabled());
        QVERIFY(w.cmdExit->Enabled());
        QVERIFY(w.txtFind->Enabled());
        QCOMPARE(w.Label5->Caption(), QStringLiteral("Progress indicator"));
    }

    // Pause after the second file: the window is in its running mode with Resume offered; Resume goes on
    // to the end, Stop ends the run there and leaves the later files alone.
    void pauseResumeStop_data() {
        QTest::addColumn<bool>("resume");
        QTest::newRow("resume") << true;
        QTest::newRow("stop while paused") << false;
    }
    void pauseResumeStop() {
        QFETCH(bool, resume);
        for (int i = 1; i <= 4; ++i)
            file(QStringLiteral("f%1.asp").arg(i), "abc\r\n");
        frmGlobal& w = window();
        pauseAt(w, path("f2.asp"));
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbYes);
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbNo);
        w.cmdOK->DoClick();
        QTRY_VERIFY(w.Run.WaitingWhilePaused());
        QVERIFY(w.mbPaused());
        QCOMPARE(read("f2.asp"), QByteArray("x\r\n"));
        QCOMPARE(read("f3.asp"), QByteArray("abc\r\n"));
        QCOMPARE(w.cmdPause->Caption(), QStringLiteral("&Resume"));
        QCOMPARE(w.cmdOK->Caption(), QStringLiteral("&Stop"));
        for (QWidget* off :
             std::initializer_list<QWidget*>{w.txtFind, w.txtReplace, w.chkLog, w.cmdExit, w.cmdGet,
                                             w.cmdSave, w.Combo1, w.Dir1, w.txtSearchPath})
            QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));

        if (resume) {
            w.cmdPause->DoClick();
            QCOMPARE(w.cmdPause->Caption(), QStringLiteral("&Pause"));
        } else {
            w.cmdOK->DoClick();
        }
        w.Run.Wait();
        QCOMPARE(read("f4.asp"), resume ? QByteArray("x\r\n") : QByteArray("abc\r\n"));
        QCOMPARE(vb::Dialogs::MessageBoxes().size(), qsizetype(resume ? 2 : 1));
        QCOMPARE(w.cmdPause->Caption(), QStringLiteral("&Pause"));
        QVERIFY(!w.cmdPause->Enabled());
        QCOMPARE(w.cmdOK->Caption(), QStringLiteral("&Start"));
        QVERIFY(w.txtFind->Enabled());
    }

    // Closing the window during a run stops the run first; the files after the one in hand stay as they
    // were, and the window's place is stored.
    void closeDuringRun() {
        for (int i = 1; i <= 4; ++i)
            file(QStringLiteral("f%1.asp").arg(i), "abc\r\n");
        frmGlobal& w = window();
        pauseAt(w, path("f1.asp"));
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbYes);
        w.cmdOK->DoClick();
        QTRY_VERIFY(w.Run.WaitingWhilePaused());
        QVERIFY(vb::Unload(&w));
        QVERIFY(!frmGlobal::HasInstance());
        QCOMPARE(read("f1.asp"), QByteArray("x\r\n"));
        for (int i = 2; i <= 4; ++i)
            QCOMPARE(read(QStringLiteral("f%1.asp").arg(i)), QByteArray("abc\r\n"));
        QCOMPARE(vb::Dialogs::MessageBoxes().size(), qsizetype(1));
        QCOMPARE(vb::GetSetting(kApp, kSection, "Browse", ""), QStringLiteral("OFF"));
    }

    // A write failing during a run from the window: the file error prompt shows what failed, where it
    // stands, and its answer acts; Exit ends the program through its normal shutdown after the run.
    void fileErrorPrompt_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("logError");
        QTest::addColumn<QByteArray>("later");
        QTest::addColumn<bool>("ended");
        QTest::newRow("continue") << "cmdContinue" << false << QByteArray("x\r\n") << false;
        QTest::newRow("stop, error logged") << "cmdStop" << true << QByteArray("abc\r\n") << false;
        QTest::newRow("exit") << "cmdExit" << false << QByteArray("abc\r\n") << true;
    }
    void fileErrorPrompt() {
        QFETCH(QString, button);
        QFETCH(bool, logError);
        QFETCH(QByteArray, later);
        QFETCH(bool, ended);
        file("locked/a.asp", "abc\r\n");
        file("z/b.asp", "abc\r\n");
        frmGlobal& w = window();
        w.Move(1500, 1500);
        w.chkInclude->SetValue(1);
        vb::FileIO::SetFailWritesUnder(path("locked"));
        QStringList seen;
        vb::QueueModalScript("frmGlobalError", [&](vb::Form& f) {
            auto& prompt = static_cast<frmGlobalError&>(f);
            seen << prompt.Caption() << prompt.Label1->Caption() << prompt.Label2->Caption()
                 << QString::number(prompt.Left()) + "," + QString::number(prompt.Top());
            if (logError) prompt.chkLog->SetValue(1);
            prompt.findChild<vb::CommandButton*>(button)->DoClick();
        });
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbYes);
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbNo);
        w.cmdOK->DoClick();
        w.Run.Wait();
        vb::FileIO::SetFailWritesUnder(QString());
        QCOMPARE(read("locked/a.asp"), QByteArray("abc\r\n"));
        QCOMPARE(read("z/b.asp"), later);
        QCOMPARE(seen,
                 QStringList({"ZUV [fle error]", "PERMISSION DENIED while on " + path("locked/a.asp"),
                              "You can have this error noted in " + SearchLog::LogPath() + "zuv~err.log " +
                                  vbCr + "This error will be noted in the log you are creating anyway.",
                              QString::number(onScreen(2000)) + "," + QString::number(onScreen(4000))}));
        QVERIFY(!frmGlobalError::HasInstance());
        QCOMPARE(QFileInfo::exists(SearchLog::ErrorLogPath()), logError);
        QCOMPARE(m_ended, ended ? QStringList{"end"} : QStringList{});
        QCOMPARE(w.cmdOK->Caption(), QStringLiteral("&Start"));
    }

    // Save under a name, refuse a duplicate, then Get it back into a changed window; Delete the only
    // entry.
    void savedSettingsDialogs() {
        frmGlobal& w = window("old", "new");
        w.Combo1->SetText(".htm");
        w.chkInclude->SetValue(1);
        vb::QueueModalScript("frmGlobalSettings", [](vb::Form& f) {
            auto& d = static_cast<frmGlobalSettings&>(f);
            d.txtName->SetText("Site A");
            d.cmdOK->DoClick();
        });
        w.cmdSave->DoClick();
        QVERIFY(!frmGlobalSettings::HasInstance());
        QCOMPARE(testenv::ReadFile(SavedSearchSettings::FilePath()),
                 ("\r\nSite A\r\nold\r\nnew\r\n.htm\r\n" + m_root + "\r\n1\r\n1\r\n1\r\n0\r\n").toUtf8());

        bool stayed = false;
        vb::QueueModalScript("frmGlobalSettings", [&](vb::Form& f) {
            auto& d = static_cast<frmGlobalSettings&>(f);
            d.txtName->SetText("Site A");
            d.cmdOK->DoClick();
            stayed = d.IsLoaded();
            d.cmdCancel->DoClick();
        });
        w.cmdSave->DoClick();
        QVERIFY(stayed);
        QCOMPARE(vb::Dialogs::MessageBoxes().last().prompt,
                 "Sorry, Site A is a duplicate." + vbCr + "Please pick a different title.");

        w.txtFind->SetText("other");
        w.txtReplace->SetText("thing");
        w.chkInclude->SetValue(0);
        w.chkSearchOnly->SetValue(1);
        vb::QueueModalScript("frmGlobalSelect", [](vb::Form& f) {
            auto& d = static_cast<frmGlobalSelect&>(f);
            QCOMPARE(d.Combo1->Text(), QStringLiteral("Site A"));
            QVERIFY(d.cmdOK->Enabled());
            d.cmdOK->DoClick();
        });
        w.cmdGet->DoClick();
        QCOMPARE(w.txtFind->Text(), QStringLiteral("old"));
        QCOMPARE(w.txtReplace->Text(), QStringLiteral("new"));
        QCOMPARE(w.Combo1->Text(), QStringLiteral(".htm"));
        QCOMPARE(w.chkInclude->Value(), 1);
        QCOMPARE(w.chkSearchOnly->Value(), 0);
        QVERIFY(w.txtReplace->Enabled());
        QCOMPARE(w.Dir1->Path(), m_root);

        vb::QueueModalScript("frmGlobalSelect", [](vb::Form& f) {
            auto& d = static_cast<frmGlobalSelect&>(f);
            d.cmdDelete->DoClick();
            QCOMPARE(d.Combo1->Text(), SavedSearchSettings::kNoSettings);
            QVERIFY(!d.cmdOK->Enabled());
            d.cmdCancel->DoClick();
        });
        w.cmdGet->DoClick();
        QVERIFY(!QFileInfo::exists(SavedSearchSettings::FilePath()));
        QVERIFY(!frmGlobalSelect::HasInstance());
    }

    // An entry cut short after its find line: Apply sets nothing, says the file is corrupt, and the window
    // still goes back to idle with its folder check. Typed text that names no entry applies nothing.
    void selectDialogEdgeCases_data() {
        QTest::addColumn<bool>("typed");
        QTest::newRow("cut short") << false;
        QTest::newRow("typed name") << true;
    }
    void selectDialogEdgeCases() {
        QFETCH(bool, typed);
        testenv::WriteFile(SavedSearchSettings::FilePath(), "\r\nShort\r\nfound\r\n");
        frmGlobal& w = window("before", "after");
        w.txtSearchPath->SetText(path("missing"));
        vb::QueueModalScript("frmGlobalSelect", [typed](vb::Form& f) {
            auto& d = static_cast<frmGlobalSelect&>(f);
            if (typed) d.Combo1->SetText("Shor");
            d.cmdOK->DoClick();
        });
        w.cmdGet->DoClick();
        // The value read just before the file ended is not set.
        QCOMPARE(w.txtFind->Text(), QStringLiteral("before"));
        QCOMPARE(w.txtReplace->Text(), QStringLiteral("after"));
        QStringList prompts;
        for (const auto& box : vb::Dialogs::MessageBoxes())
            prompts << box.prompt;
        const QString folderMessage = path("missing") + vbCr + "Invalid path or restricted permissions." +
                                      vbCr + "Please try a different path.";
        if (typed)
            QCOMPARE(prompts, QStringList{folderMessage});
        else
            QCOMPARE(prompts, QStringList({mdlUtil::AppFolder() + "zuv.ini is corrupt." + vbCr +
                                               "Delete file and resave settings.",
                                           folderMessage}));
        QCOMPARE(w.Label5->Caption(), QStringLiteral("Progress indicator"));
        QVERIFY(!frmGlobalSelect::HasInstance());
    }

    // Escape closes the save dialog without saving; an empty name is refused with the dialog left open.
    void saveDialogKeys() {
        frmGlobal& w = window();
        w.txtSearchPath->SetText(m_root);
        bool stayed = false;
        vb::QueueModalScript("frmGlobalSettings", [&](vb::Form& f) {
            auto& d = static_cast<frmGlobalSettings&>(f);
            d.cmdOK->DoClick();
            stayed = d.IsLoaded();
            QTest::keyClick(d.txtName->lineEdit(), Qt::Key_Escape);
        });
        w.cmdSave->DoClick();
        QVERIFY(stayed);
        QVERIFY(testenv::ShowedOneMessageBox("You must select a name", "Webrix", vb::vbOKOnly));
        QVERIFY(!frmGlobalSettings::HasInstance());
        QVERIFY(!QFileInfo::exists(SavedSearchSettings::FilePath()));
    }

    // Exit in the file error prompt runs the program's normal shutdown once the run has ended: a changed
    // document is offered for saving, and Cancel there keeps the program and the document.
    void exitReachesNormalShutdown() {
        frmMain& main = frmMain::instance();
        main.SetFrameHooks();
        frmEdit* editor = testenv::OpenEditor("changed text");
        editor->objDocument().Changed = true;
        file("locked/a.asp", "abc\r\n");
        frmGlobal& w = window();
        w.chkInclude->SetValue(1);
        vb::FileIO::SetFailWritesUnder(path("locked"));
        vb::QueueModalScript("frmGlobalError",
                             [](vb::Form& f) { static_cast<frmGlobalError&>(f).cmdExit->DoClick(); });
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbYes);    // the confirmation
        vb::Dialogs::QueueMsgBoxAnswer(vb::vbCancel); // keep the changed document
        w.cmdOK->DoClick();
        w.Run.Wait();
        vb::FileIO::SetFailWritesUnder(QString());
        const auto boxes = vb::Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(2));
        QCOMPARE(boxes[1].prompt, QStringLiteral("Do you want to save the current document?"));
        QVERIFY(main.IsLoaded());
        QVERIFY(editor->IsLoaded());
        QCOMPARE(vb::Desktop::Recorded(),
                 QStringList{"text editor: " + w.msLogFile()}); // the log, without the focus
        editor->objDocument().Changed = false;
        testenv::CloseAllEditors();
    }

    // The find dialog's multiple-files box closes it and shows the window, modeless and without an owner.
    void findDialogOpensWindow() {
        frmMain::instance();
        frmFind& find = frmFind::instance();
        find.chkMultiple->SetValue(1);
        QVERIFY(!frmFind::HasInstance());
        QVERIFY(frmGlobal::HasInstance());
        frmGlobal& w = frmGlobal::instance();
        QVERIFY(w.isVisible());
        QVERIFY(!w.parentWidget());
        QVERIFY(!w.isModal());
    }
};

QTEST_MAIN(TestSearchWindow)
#include "test_search_window.moc"
