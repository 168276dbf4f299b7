// The main frame: first start, command states, band notifications, toolbox styles, shutdown, the
// single-instance hand-off with a second real process, and the program started and ended for real.
#include "editor/frmEdit.h"
#include "platform/App.h"
#include "platform/Clipboard.h"
#include "platform/CommandBar.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/StatusText.h"
#include "settings/Options.h"
#include "settings/cRegistry.h"
#include "shell/FramePreparation.h"
#include "shell/RecentFilesKey.h"
#include "shell/cMRUFileList.h"
#include "shell/clsSubClass.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/mdlEditFunctions.h"
#include "shell/mdlMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QToolButton>
#include <QtTest>

using namespace vb;

// A fresh main frame, loaded as at start-up.
static frmMain& restartFrame() {
    testenv::CloseAllEditors();
    if (frmMain::HasInstance()) Unload(&frmMain::instance());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mdlOptions::ResetOptions();
    return frmMain::instance();
}

static QString webrixBinary() {
    return QStringLiteral(WEBRIX_BINARY_DIR "/webrix");
}

static QProcessEnvironment childEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return env; // the same store, program folder and temp folder as this test
}

class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }

    void firstStartWithAnEmptyStore() {
        frmMain& f = restartFrame();
        // Three quarters of the (800 x 600 pixel) screen, centred: a window to work in, not a small square
        // (its bars may ask for more height than that small screen has).
        QVERIFY(qAbs(f.Left() - 1500) <= 15); // twips in whole pixels
        QVERIFY(qAbs(f.Width() - 9000) <= 15);
        QVERIFY(f.Height() >= 6750 - 15);
        QVERIFY(f.Top() >= 0);
        CommandBarBand& box = f.abDDWordPad->Band("barToolBox");
        QVERIFY(box.Visible()); // switched once from the layout's hidden state
        QCOMPARE(box.ChildBandStyle(), 7);
        QCOMPARE(box.DockedWidth(), 2800);
        QCOMPARE(f.abDDWordPad->Band("cbTags").Caption(), QString("Tags"));
        QCOMPARE(f.abDDWordPad->Band("cbRemoteFiles").Caption(), QString("Remote"));
        QCOMPARE(f.EditorWindows().size(), 0);
        QVERIFY(!f.ToolEnabled("miFile", "miClose"));
        QVERIFY(!f.ToolEnabled("miFile", "miFSave"));
        QVERIFY(!f.ToolEnabled("miEdit", "miECut"));
        QVERIFY(!f.ToolEnabled("miInsert", "miAnchor"));
        QVERIFY(f.ToolEnabled("miView", "miWebrixToolbox"));
        QVERIFY(f.ToolEnabled("miView", "miDataMgr"));
        QCOMPARE(f.ToolCaption("sb", "tFont"), QString()); // no page open: no font to name
        QCOMPARE(f.ToolCaption("miWebPage", "miTurnWordWrapOff"), QString("Turn &Word Wrap On"));
        QCOMPARE(f.ToolCaption("sb", "tWordWrap"), QString("Word Wrap Off"));
        QCOMPARE(f.mnuUnderSet[0]->text(), QString("MyConn"));
        QCOMPARE(f.mnuUnderSet[1]->text(), QString("MyRs"));
        QCOMPARE(f.mnuUnderSet[2]->text(), QString("MyFSO"));
        // The recent-files key was created on this first start.
        cRegistry r;
        r.SetClassKey(HKEY_CURRENT_USER);
        r.SetSectionKey(RecentFilesKey::Path());
        r.SetValueKey("MaxCount");
        QCOMPARE(r.Value().toInt(), 8);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // At its first-start size, with a page open, each panel of the status bar shows its whole text.
    void statusPanelsShowTheirText() {
        frmMain& f = restartFrame();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        testenv::OpenEditor("<p>text</p>");
        QApplication::processEvents();
        QWidget* bar = f.abDDWordPad->Band("sb").Widget();
        QVERIFY(bar && bar->isVisible());
        // The panels shown, and those of them narrower than their text.
        const auto panels = [bar](bool squeezedOnly) {
            QStringList texts;
            for (QWidget* panel : bar->findChildren<QWidget*>()) {
                auto* label = qobject_cast<vb::StatusText*>(panel);
                auto* button = qobject_cast<QToolButton*>(panel);
                if (!panel->isVisible() || (!label && !button)) continue;
                if (squeezedOnly && panel->width() >= panel->sizeHint().width()) continue;
                texts << (label ? label->text() : button->text());
            }
            return texts;
        };
        QTRY_COMPARE(panels(true), QStringList());
        // The line and column, the font and the word wrap are among them.
        QCOMPARE(panels(false).mid(0, 3),
                 QStringList({f.ToolCaption("sb", "tStatus"), f.ToolCaption("sb", "tFont"),
                              f.ToolCaption("sb", "tWordWrap")}));
        // A wider frame shows more of them again.
        const int shown = int(panels(false).size());
        f.resize(f.width() + 300, f.height());
        QTRY_VERIFY(panels(false).size() > shown);
        QTRY_COMPARE(panels(true), QStringList());
    }

    void toolboxStyleAndDockedWidth_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("captions");
        QTest::addColumn<int>("width");
        QTest::newRow("top tabs, images") << 4 << "Image" << 4300;
        QTest::newRow("bottom tabs, both") << 5 << "Both" << 4300;
        QTest::newRow("bottom tabs, images") << 5 << "Image" << 2800;
        QTest::newRow("sliding") << 3 << "Both" << 2800;
        QTest::newRow("left") << 6 << "Both" << 2800;
    }
    void toolboxStyleAndDockedWidth() {
        QFETCH(int, style);
        QFETCH(QString, captions);
        QFETCH(int, width);
        SaveSetting("Webrix", "Settings", "OptionsTabSettings", QString::number(style));
        SaveSetting("Webrix", "Settings", "OptionsChildTabSettings", captions);
        frmMain& f = restartFrame();
        CommandBarBand& box = f.abDDWordPad->Band("barToolBox");
        QCOMPARE(box.ChildBandStyle(), style);
        QCOMPARE(box.DockedWidth(), width);
        QCOMPARE(f.abDDWordPad->Band("cbLocalFiles").Caption(),
                 captions == "Both" ? QString("Local") : QString());
    }

    void doTabsComparesExactly() {
        frmMain& f = mainFrame();
        f.DoTabs("both");
        QCOMPARE(f.abDDWordPad->Band("cbTags").Caption(), QString());
        f.DoTabs("Both");
        QCOMPARE(f.abDDWordPad->Band("cbTags").Caption(), QString("Tags"));
    }

    void commandStates_data() {
        QTest::addColumn<int>("windows");  // 0, 1 or 2 editor windows
        QTest::addColumn<bool>("closing"); // the only window is closing
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<bool>("changed"); // the active document
        QTest::newRow("one closing window") << 1 << true << false << true << true;
        QTest::newRow("empty selection, clipboard text") << 1 << false << false << true << false;
        QTest::newRow("selection, no clipboard") << 1 << false << true << false << true;
        QTest::newRow("two windows, active unchanged") << 2 << false << false << false << false;
    }
    void commandStates() {
        QFETCH(int, windows);
        QFETCH(bool, closing);
        QFETCH(bool, selection);
        QFETCH(bool, clipboard);
        QFETCH(bool, changed);
        frmMain& f = mainFrame();
        frmEdit* other = windows == 2 ? testenv::OpenEditor("other") : nullptr;
        if (other) other->objDocument().Changed = true;
        frmEdit* w = testenv::OpenEditor("some text");
        w->objDocument().Changed = changed;
        w->objDocument().Closing = closing;
        if (selection) w->txtEdit->Select(0, 4);
        if (clipboard)
            Clipboard::SetText("x");
        else
            Clipboard::Clear();
        f.SetupCSMenus();
        const bool open = !closing;
        QCOMPARE(f.ToolEnabled("miFile", "miClose"), open);
        QCOMPARE(f.ToolEnabled("miFile", "miFSaveAs"), open);
        QCOMPARE(f.ToolEnabled("miFile", "miFSave"), open && changed);
        QCOMPARE(f.ToolEnabled("miInsert", "miAnchor"), open);
        QCOMPARE(f.ToolEnabled("miEdit", "miECut"), open && selection);
        QCOMPARE(f.ToolEnabled("miEdit", "miECopy"), open && selection);
        QCOMPARE(f.ToolEnabled("miEdit", "miEClear"), open && selection);
        QCOMPARE(f.ToolEnabled("miCodeLibrary", "miInsertCodeintoLibrary"), open && selection);
        QCOMPARE(f.ToolEnabled("miEdit", "miEPaste"), open && clipboard);
        QVERIFY(f.ToolEnabled("miView", "miWebrixToolbox"));
        QVERIFY(f.ToolEnabled("miView", "miDataMgr"));
        w->objDocument().Closing = false;
    }

    void bandCloseAndViewToggles() {
        frmMain& f = mainFrame();
        const bool before = f.ToolChecked("miView", "miHTMLToolbar");
        CommandBarBand& html = f.abDDWordPad->Band("barHTML");
        html.SetVisible(false);
        f.OnBandClosed(html);
        QCOMPARE(f.ToolChecked("miView", "miHTMLToolbar"), !before);
        const bool other = f.ToolChecked("miView", "miCodeLib");
        f.OnBandClosed(f.abDDWordPad->Band("barFormat")); // not in the table: nothing changes
        QCOMPARE(f.ToolChecked("miView", "miCodeLib"), other);
        // The View toggle inverts both the mark and the band.
        const bool shown = f.abDDWordPad->Band("barASP").Visible();
        const bool mark = f.ToolChecked("miView", "miASPStructuresToolbar");
        f.DispatchCommandTool("miASPStructuresToolbar");
        QCOMPARE(f.abDDWordPad->Band("barASP").Visible(), !shown);
        QCOMPARE(f.ToolChecked("miView", "miASPStructuresToolbar"), !mark);
        mdlEditFunctions::SetViewMenuCheck("miASPStructuresToolbar", 99);
        mdlEditFunctions::SetViewMenuCheck("miASPStructuresToolbar", 99);
        QCOMPARE(f.ToolChecked("miView", "miASPStructuresToolbar"), !mark);
        // The toolbox's View entry toggles the band, not its check mark.
        const bool boxMark = f.ToolChecked("miView", "miWebrixToolbox");
        const bool boxShown = f.abDDWordPad->Band("barToolBox").Visible();
        f.DispatchCommandTool("miWebrixToolbox");
        QCOMPARE(f.abDDWordPad->Band("barToolBox").Visible(), !boxShown);
        QCOMPARE(f.ToolChecked("miView", "miWebrixToolbox"), boxMark);
        // Webrix Data comes back at line 0, offset 0.
        CommandBarBand& server = f.abDDWordPad->Band("barServer");
        server.SetDockLine(3);
        f.DispatchCommandTool("miDataMgr");
        f.DispatchCommandTool("miDataMgr");
        QCOMPARE(server.DockLine(), 0);
        QCOMPARE(server.DockingOffset(), 0);
    }

    void recentFilesMenu() {
        const QString dir = testenv::MakeFolder("mru-menu");
        const QString a = testenv::WriteFile(dir + "/a.asp", "a");
        const QString b = testenv::WriteFile(dir + "/b&c.htm", "b");
        frmMain& f = mainFrame();
        f.moMRU = std::make_unique<cMRUFileList>();
        f.moMRU->SetMaxFileCount(4);
        f.DisplayMRU();
        QVERIFY(!f.abDDWordPad->Band("miFile").Tool("miFMRUSep").Visible());
        f.moMRU->AddFile(a);
        f.moMRU->AddFile(b);
        f.DisplayMRU();
        CommandBarBand& file = f.abDDWordPad->Band("miFile");
        QVERIFY(file.Tool("miFMRUSep").Visible());
        QVERIFY(file.Tool("miFMRU1").Visible());
        QVERIFY(file.Tool("miFMRU1").Checked());
        QVERIFY(file.Tool("miFMRU1").Caption().endsWith("/b&&c.htm"));
        QCOMPARE(file.Tool("miFMRU2").Tag(), QString("2"));
        QVERIFY(!file.Tool("miFMRU3").Visible());
        // Choosing an entry opens its file through the dispatcher.
        file.Tool("miFMRU2").Click();
        QCOMPARE(f.ActiveForm().txtEdit->Text(), QString("a"));
    }

    void shutdownSavesAndCleansUp() {
        frmMain& f = restartFrame();
        f.Move(1500, 1200, 7000, 6000);
        const QString temp = ProductTempFolder();
        testenv::WriteFile(temp + "/preview.htm", "x");
        QVERIFY(Unload(&f));
        QCOMPARE(GetSetting("Webrix", "Settings", "MainLeft"), QString("1500"));
        QCOMPARE(GetSetting("Webrix", "Settings", "MainTop"), QString("1200"));
        QVERIFY(QFileInfo::exists(testenv::ProgramFolder() + "/UserChanges.chg"));
        QVERIFY(!QFileInfo::exists(temp));
        // A minimised frame keeps the placement saved before.
        frmMain& g = restartFrame();
        g.show();
        g.SetWindowState(vbMinimized);
        g.Move(3000, 3000);
        Unload(&g);
        QCOMPARE(GetSetting("Webrix", "Settings", "MainLeft"), QString("1500"));
    }

    void aFrameMadeWhileTheSplashShowsLoadsWhenItsTimeComes() {
        frmMain& before = restartFrame();
        before.Move(1500, 1200, 7000, 6000);
        QVERIFY(Unload(&before)); // the layout, placement and recent files of a session
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QString layout = testenv::ProgramFolder() + "/UserChanges.chg";
        QFile saved(layout);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray kept = saved.readAll();
        saved.close();
        // Made ahead: bars and menus are there, nothing of the user's is applied, and ending the program
        // then keeps what the last session left.
        FramePreparation::Make();
        QVERIFY(FramePreparation::LoadDue());
        frmMain& early = *frmMain::existing();
        QVERIFY(!early.isVisible());
        QVERIFY(!early.m_subClass);
        QCOMPARE(early.abDDWordPad->Band("miNew").Tool("miFNew").Caption(),
                 QString("Generic ASP/HTML &File"));
        QVERIFY(Unload(&early));
        QVERIFY(!FramePreparation::LoadDue());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), kept);
        saved.close();
        QCOMPARE(GetSetting("Webrix", "Settings", "MainLeft"), QString("1500"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Its time come, it loads as a frame made then would: once.
        FramePreparation::Make();
        frmMain& made = *frmMain::existing();
        frmMain& loaded = FramePreparation::Frame();
        QCOMPARE(&loaded, &made);
        QVERIFY(!FramePreparation::LoadDue());
        QVERIFY(loaded.m_subClass && loaded.m_subClass->Listening());
        QCOMPARE(loaded.abDDWordPad->Band("barToolBox").DockedWidth(), 2800);
        QCOMPARE(loaded.abDDWordPad->Band("cbTags").Caption(), QString("Tags"));
        QCOMPARE(&FramePreparation::Frame(), &loaded);
        QVERIFY(Unload(&loaded));
    }

    void aChangedDocumentCanStopTheShutdown() {
        frmMain& f = restartFrame();
        frmEdit* w = testenv::OpenEditor("text");
        w->objDocument().Changed = true;
        Dialogs::QueueMsgBoxAnswer(vbCancel);
        QVERIFY(!Unload(&f));
        QVERIFY(frmMain::HasInstance());
        QCOMPARE(f.EditorWindows().size(), 1);
        QVERIFY(f.m_subClass && f.m_subClass->Listening()); // later copies still reach it
        w->objDocument().Changed = false;
    }

    void openRequests_data() {
        QTest::addColumn<QString>("received");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("problem");
        QTest::newRow("quoted path with blanks") << "\"%1\"" << true << "";
        QTest::newRow("missing file")
            << "%1.gone" << false << "The file %1.gone cannot be opened: it does not exist.";
        QTest::newRow("empty") << "" << false << "Filename is empty";
        QTest::newRow("blanks only") << "   " << false << "Filename is empty";
        QTest::newRow("only quotes") << "\"\"" << false << "";
    }
    void openRequests() {
        QFETCH(QString, received);
        QFETCH(bool, opens);
        QFETCH(QString, problem);
        const QString file =
            testenv::WriteFile(testenv::MakeFolder("hand off") + "/my page.asp", "<p>handed</p>");
        mainFrame();
        const QString text = received.contains("%1") ? received.arg(file) : received;
        mdlMain::ReceiveOpenRequest(mdlMain::EncodeRequest(text));
        QCOMPARE(mainFrame().EditorWindows().size(), opens ? 1 : 0);
        if (opens) QCOMPARE(mainFrame().ActiveForm().txtEdit->Text(), QString("<p>handed</p>"));
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), problem.isEmpty() ? 0 : 1);
        if (problem.startsWith("The file "))
            QCOMPARE(boxes[0].prompt, problem.arg(file)); // a wrong name is named with its reason
        else if (!problem.isEmpty())
            QCOMPARE(boxes[0].prompt,
                     "There was a problem opening your File \r\nPlease use the Open option in Webrix \r\n" +
                         problem + "\r\n" + text);
    }

    void aNameFoundOnlyInTheProgramFolderOpensByItsFullPath() {
        testenv::WriteFile(testenv::ProgramFolder() + "/only-here.htm", "program folder");
        mdlMain::ReceiveOpenRequest(mdlMain::EncodeRequest("only-here.htm"));
        QCOMPARE(mainFrame().ActiveForm().txtEdit->FileName, testenv::ProgramFolder() + "/only-here.htm");
    }

    void oddOrOversizedRequestsAreIgnored() {
        mainFrame();
        const QString file =
            testenv::WriteFile(testenv::MakeFolder("after odd ones") + "/valid.asp", "valid");
        // The odd requests first, each dropped by the frame; then a valid one, which the frame takes in
        // turn: once it is open, the odd ones have had their chance to open something.
        const QByteArray odd = QByteArray("abc");
        const QByteArray oversized = QByteArray(200 * 1024, 'a');
        for (const QByteArray& payload : {odd, oversized, mdlMain::EncodeRequest(file)}) {
            QLocalSocket socket;
            socket.connectToServer(mdlMain::ChannelPath());
            QVERIFY(socket.waitForConnected(2000));
            QByteArray frame(4, '\0');
            const quint32 n = payload.size();
            for (int i = 0; i < 4; ++i)
                frame[i] = char((n >> (8 * i)) & 0xFF);
            socket.write(frame + payload);
            socket.flush();
            if (payload == odd || payload == oversized)
                QVERIFY(
                    QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 5000));
            else
                QVERIFY(QTest::qWaitFor([&] { return !mainFrame().EditorWindows().isEmpty(); }, 5000));
        }
        QCOMPARE(mainFrame().EditorWindows().size(), 1);
        QCOMPARE(mainFrame().ActiveForm().txtEdit->Text(), QString("valid"));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void findWindowFailed() {
        // No running frame listens on this channel name (another settings store).
        const QByteArray keep = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(testenv::MakeFolder("other-store")));
        QVERIFY(!mdlMain::HandOffToRunningInstance("/tmp/x.asp"));
        qputenv("XDG_CONFIG_HOME", keep);
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, QString("There was a problem opening your File \r\nPlease use the Open "
                                          "option in Webrix \r\nFindWindow Failed\r\n"));
        QCOMPARE(boxes[0].title, QString("Webrix"));
    }

    void aSecondProcessHandsItsFileToThisOne() {
        mainFrame();
        QVERIFY(!mdlMain::PrevInstance()); // this process holds the instance lock
        const QString file =
            testenv::WriteFile(testenv::MakeFolder("second copy") + "/with blanks.asp", "<b>second</b>");
        mainFrame().showMinimized();
        QProcess second;
        second.setProcessEnvironment(childEnvironment());
        second.start(webrixBinary(), {"\"" + file + "\""});
        QVERIFY(second.waitForStarted(10000));
        QVERIFY(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 30000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(mainFrame().EditorWindows().size(), 1);
        QCOMPARE(mainFrame().ActiveForm().txtEdit->Text(), QString("<b>second</b>"));
        QCOMPARE(mainFrame().ActiveForm().Caption(), QString("with blanks.asp"));
        QVERIFY(!mainFrame().isMinimized()); // restored and brought to the front
        // A second copy without a file name brings this frame to the front (restored), opens nothing and
        // says nothing.
        mainFrame().showMinimized();
        QProcess empty;
        empty.setProcessEnvironment(childEnvironment());
        empty.start(webrixBinary(), {});
        QVERIFY(QTest::qWaitFor([&] { return empty.state() == QProcess::NotRunning; }, 30000));
        QCOMPARE(empty.exitCode(), 0);
        QVERIFY(QTest::qWaitFor([&] { return !mainFrame().isMinimized(); }, 5000));
        QCOMPARE(mainFrame().EditorWindows().size(), 1);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void theCodeLibrarianKeepsItsHeightWhenAPageOpens() {
        // The Data Server and the Code Librarian share the right side; opening a page lays the bars out
        // again, and the Code Librarian keeps its height instead of shrinking to its title bar.
        frmMain& f = mainFrame();
        f.resize(1200, 900);
        f.show();
        QDockWidget* code = f.abDDWordPad->Band("barCode").DockWidget();
        QDockWidget* server = f.abDDWordPad->Band("barServer").DockWidget();
        QTRY_VERIFY(code->isVisible() && server->isVisible());
        QTRY_VERIFY(code->height() > 150);
        const int before = code->height();
        const int serverBefore = server->height();
        testenv::OpenEditor("<p>x</p>");
        QTest::qWait(50);
        // The bars above may take a few pixels more; the two panes share what is left as before.
        QVERIFY2(code->height() >= before - 12 && server->height() >= serverBefore - 12,
                 qPrintable(QString("%1 after %2, %3 after %4")
                                .arg(code->height())
                                .arg(before)
                                .arg(server->height())
                                .arg(serverBefore)));
    }

    void splashVersionText() { QCOMPARE(frmSplash::VersionText(), QString(" Version 1.0")); }

    void theSplashBannerDrawnAheadIsTheOneDrawnAtOnce() {
        const auto bannerOfANewSplash = [] {
            frmSplash splash;
            return splash.Image1->pixmap().toImage();
        };
        const QImage atOnce = bannerOfANewSplash();
        frmSplash::DrawBannerAhead();
        const QImage ahead = bannerOfANewSplash();
        QCOMPARE(ahead.size(), QSize(377, 69));
        QCOMPARE(ahead.convertToFormat(QImage::Format_RGB32), atOnce.convertToFormat(QImage::Format_RGB32));
        // The gradient's first colour at its left end, the name in white on the left, the brackets in gold
        // on the right.
        QCOMPARE(QColor(ahead.pixel(0, 0)), QColor(0x1F, 0x3A, 0x68));
        int white = 0, gold = 0;
        for (int y = 0; y < ahead.height(); ++y)
            for (int x = 0; x < ahead.width(); ++x) {
                const QRgb c = ahead.pixel(x, y);
                if (x < ahead.width() / 2 && c == qRgb(0xFF, 0xFF, 0xFF)) ++white;
                if (x >= ahead.width() / 2 && c == qRgb(0xFF, 0xC8, 0x40)) ++gold;
            }
        QVERIFY(white > 100);
        QVERIFY(gold > 20);
    }

    // A second start that only hands pages over connects to no display: from a terminal without one (a
    // remote shell, a display gone) the pages still reach the running copy, in order, each one once.
    void aSecondStartHandsPagesOverWithoutADisplay() {
        mainFrame();
        QVERIFY(!mdlMain::PrevInstance()); // this process holds the instance lock
        const QString folder = testenv::MakeFolder("no display");
        const QString first = testenv::WriteFile(folder + "/first.asp", "<b>first</b>");
        const QString second = testenv::WriteFile(folder + "/second.htm", "<i>second</i>");
        QProcessEnvironment env = childEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        QProcess start;
        start.setProcessEnvironment(env);
        start.setWorkingDirectory(folder);
        start.start(webrixBinary(), {"first.asp", second}); // a name relative to the start's folder too
        QVERIFY(start.waitForStarted(10000));
        QVERIFY(QTest::qWaitFor([&] { return start.state() == QProcess::NotRunning; }, 30000));
        QCOMPARE(start.exitStatus(), QProcess::NormalExit);
        QCOMPARE(start.exitCode(), 0);
        QTRY_COMPARE(mainFrame().EditorWindows().size(), 2);
        QCOMPARE(mainFrame().ActiveForm().txtEdit->Text(), QString("<i>second</i>"));
        QStringList captions;
        for (frmEdit* w : mainFrame().EditorWindows())
            captions << w->Caption();
        captions.sort();
        QCOMPARE(captions, QStringList({"first.asp", "second.htm"}));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void theProgramStartsAndEndsCleanly_data() {
        QTest::addColumn<int>("pages");
        QTest::newRow("no page") << 0;
        QTest::newRow("a page open") << 1; // each editor window goes once, and the frame with them
    }
    void theProgramStartsAndEndsCleanly() {
        QFETCH(int, pages);
        // Its own store and folders, so that it is the first copy.
        const QString root = testenv::MakeFolder("real run");
        QProcessEnvironment env = childEnvironment();
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("TEMP", root + "/temp");
        QDir().mkpath(root + "/temp");
        QStringList args;
        if (pages > 0) args << testenv::WriteFile(root + "/page.htm", "<p>open</p>\r\n");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(webrixBinary(), args);
        QVERIFY(program.waitForStarted(10000));
        // The frame is up once its hand-off channel answers (after the one-second splash).
        const QByteArray keep = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
        const QString channel = mdlMain::ChannelPath();
        qputenv("XDG_CONFIG_HOME", keep);
        QVERIFY(QTest::qWaitFor(
            [&] {
                QLocalSocket s;
                s.connectToServer(channel);
                return s.waitForConnected(100);
            },
            30000));
        program.terminate(); // the normal shutdown
        QVERIFY(QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFileInfo::exists(root + "/config/webrix/registry.json"));
        const QByteArray store = testenv::ReadFile(root + "/config/webrix/registry.json");
        QVERIFY(store.contains("MainLeft"));
        QVERIFY(!QFileInfo::exists(root + "/temp/WebrixTmp"));
    }
};

QTEST_MAIN(TestMainFrame)
#include "test_main_frame.moc"
