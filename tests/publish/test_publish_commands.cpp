// The Publish Page command from its menu item, its key and its toolbar tool, and the frame's
// publishing without the dialog, against a real FTP server on loopback.
#include "editor/frmEdit.h"
#include "platform/CommandBar.h"
#include "platform/Dialogs.h"
#include "platform/FtpXCtl.h"
#include "publish/clsFTP.h"
#include "publish/frmFTP.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/FtpServer.h"
#include "support/FtpSites.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

using testftp::AddSite;
using testftp::FtpServer;
using testftp::ServerOptions;
using vb::Dialogs::MessageBoxes;

namespace {

// Counts the loaded forms by name, so a second publish dialog would show up as 2. HasInstance()
// answers yes or no and could not tell.
int publishDialogs() {
    int n = 0;
    for (vb::Form* f : vb::Forms())
        if (f->Name() == QLatin1String("frmFTP")) ++n;
    return n;
}

// An editor window whose document is saved as path.
frmEdit* savedDocument(const QString& path, const QByteArray& bytes, qint32 siteKey = 0) {
    // The bytes on disk differ from the text in the editor, so a test that compares the uploaded
    // file with bytes shows that the saved file is what was sent.
    testenv::WriteFile(path, bytes);
    frmEdit* w = testenv::OpenEditor("<p>the document</p>");
    w->txtEdit->FileName = path;
    // 0 marks a document that came from no site; otherwise this is the number of the site's record
    // in the profile file.
    w->objDocument().RemoteSiteKey = siteKey;
    return w;
}

} // namespace

// One server is started for the whole class, and tests that need a slow, cutting or otherwise
// special one start their own. Each test adds its sites, opens a saved document and calls
// DoPublishing(), which comes back once the outcome is known. Success shows as the file on the
// server and no dialog left; a failed transfer leaves the dialog visible with its status.
class TestPublishCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<FtpServer> m_server;
    QString m_local;

private slots:
    void initTestCase() {
        testenv::Init();
        mainFrame();
        // Default options give an ordinary server. If it cannot start, the failed check here keeps
        // the tests from running.
        m_server = std::make_unique<FtpServer>(ServerOptions{}, testenv::MakeFolder("ftp"));
        QVERIFY2(m_server->Start(), qPrintable(m_server->Error()));
    }
    void cleanupTestCase() { m_server.reset(); }
    void init() {
        testenv::ResetCase();
        // With no profiles left over, the first AddSite() of a test makes record 1 and the second
        // record 2, which the site keys rely on.
        QFile::remove(clsFTP::ProfileFilePath());
        m_local = testenv::MakeFolder("local");
    }
    void cleanup() {
        // Tests of failed publishing end with the dialog still open. It is unloaded and its
        // deletion delivered before the editors are closed, so no dialog carries over into the
        // next test.
        frmFTP::UnloadDefault();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        testenv::CloseAllEditors();
    }

    void menuKeyAndToolOpenOneDialog() {
        AddSite("Loopback", m_server->Port());
        savedDocument(m_local + "/page.htm", "<p>page</p>");
        mainFrame().show();
        mainFrame().activateWindow();
        // The key press is meant for the frame's shortcut, which needs the frame to be the active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&mainFrame()));
        QTest::keyClick(&mainFrame(), Qt::Key_F9, Qt::ShiftModifier);
        QCOMPARE(publishDialogs(), 1);
        QVERIFY(frmFTP::instance().isVisible());
        // The server's file name starts as the local file's name without its folder.
        QCOMPARE(frmFTP::instance().txtServerFile->Text(), QString("page.htm"));
        // The menu item and the toolbar's tool: the same dialog, brought forward.
        frmFTP::instance().txtServerFile->SetText("renamed.htm");
        mainFrame().DispatchCommandTool("miPublishPage");
        mainFrame().abDDWordPad->Band("barHTML").Tool("cbDocToolsPublish").Action()->trigger();
        QCOMPARE(publishDialogs(), 1);
        // The changed name acts as a marker: a dialog loaded anew would show page.htm again.
        QCOMPARE(frmFTP::instance().txtServerFile->Text(), QString("renamed.htm"));
        // After Exit the command loads a fresh one.
        frmFTP::instance().cmdExit->DoClick();
        QCOMPARE(publishDialogs(), 0);
        mainFrame().DispatchCommandTool("cbDocToolsPublish");
        QCOMPARE(publishDialogs(), 1);
        // Back to page.htm, so the name typed before Exit went with the old dialog.
        QCOMPARE(frmFTP::instance().txtServerFile->Text(), QString("page.htm"));
    }

    void doPublishingUploadsTheActiveFile_data() {
        QTest::addColumn<int>("siteKey");
        QTest::addColumn<bool>("loopbackFirst");
        // Key 0 names no site, so the first record is used; here that is the loopback server.
        QTest::newRow("local document: the first site") << 0 << true;
        // Elsewhere is record 1 and the loopback server record 2, so falling back to the first
        // site would miss the server and fail the test.
        QTest::newRow("document fetched from the site") << 2 << false;
    }
    // The upload really happens before the hidden dialog goes.
    void doPublishingUploadsTheActiveFile() {
        QFETCH(int, siteKey);
        QFETCH(bool, loopbackFirst);
        if (loopbackFirst) AddSite("Loopback", m_server->Port());
        AddSite("Elsewhere", 1);
        if (!loopbackFirst) AddSite("Loopback", m_server->Port());
        // Six bytes of tag and 3 MiB of filler, 3145734 bytes in all: enough that a dialog closed
        // too early would leave a short file on the server.
        const QByteArray bytes = "<html>" + QByteArray(3 * 1024 * 1024, 'x');
        savedDocument(m_local + "/published page.htm", bytes, siteKey);
        mainFrame().DoPublishing();
        // Read straight after the call with no waiting, so DoPublishing() must not return before
        // the upload is complete.
        QCOMPARE(testenv::ReadFile(m_server->Path("published page.htm")), bytes);
        QVERIFY(!frmFTP::HasInstance());
        QVERIFY(MessageBoxes().isEmpty());
    }

    // The transfer runs beside the event loop: a timer set before it fires while it runs.
    void doPublishingLeavesTheProgramResponsive() {
        // The throttle stretches the 2 MiB upload well past the 100 ms of the timer below.
        FtpServer slow(ServerOptions{.throttle = 512 * 1024}, testenv::MakeFolder("slow"));
        QVERIFY2(slow.Start(), qPrintable(slow.Error()));
        AddSite("Slow", slow.Port());
        const QByteArray bytes(2 * 1024 * 1024, 's');
        savedDocument(m_local + "/slow.htm", bytes);
        bool fired = false;
        // Records whether the dialog existed when the timer fired. A timer that ran after the
        // dialog had gone would store false, so firing late does not pass.
        QTimer::singleShot(100, [&] { fired = frmFTP::HasInstance(); });
        mainFrame().DoPublishing();
        // No events are processed between the call and this check, so the timer can only have
        // fired inside DoPublishing().
        QVERIFY(fired);
        QCOMPARE(testenv::ReadFile(slow.Path("slow.htm")), bytes);
    }

    // A failure stays on show in the dialog.
    void doPublishingShowsAFailedLogin() {
        // The wrong password makes the login fail, before any file could be sent.
        AddSite("Loopback", m_server->Port(), 0, "wrong");
        savedDocument(m_local + "/p.htm", "p");
        mainFrame().DoPublishing();
        QVERIFY(frmFTP::HasInstance());
        frmFTP& f = frmFTP::instance();
        QVERIFY(f.isVisible());
        QVERIFY2(f.lblStatus->Caption().startsWith("Async Error ("), qPrintable(f.lblStatus->Caption()));
        // Connect is enabled again, so the user can try once more from the same dialog.
        QVERIFY(f.cmdConnect->isEnabled());
        QVERIFY(!QFile::exists(m_server->Path("p.htm")));
    }

    void doPublishingShowsAFailedUpload() {
        // The server drops the upload after 64 KiB of the 2 MiB, so the login succeeds and the
        // failure comes in mid-transfer.
        FtpServer cutting(ServerOptions{.cutAfter = 64 * 1024, .cutUpload = true},
                          testenv::MakeFolder("cut"));
        QVERIFY2(cutting.Start(), qPrintable(cutting.Error()));
        AddSite("Cutting", cutting.Port());
        savedDocument(m_local + "/big.htm", QByteArray(2 * 1024 * 1024, 'b'));
        mainFrame().DoPublishing();
        QVERIFY(frmFTP::HasInstance());
        frmFTP& f = frmFTP::instance();
        QVERIFY(f.isVisible());
        QVERIFY2(f.lblStatus->Caption().startsWith("Async Error ("), qPrintable(f.lblStatus->Caption()));
        // Ties the error to the upload; the status text alone begins the same way for a failed
        // login.
        QVERIFY(f.LastErrorOf(vb::FtpXCtl::ftpPutFile) != 0);
    }

    // An upload the server kept less of, or could not confirm, keeps the dialog on show saying so.
    void doPublishingShowsWhatTheServerCouldNotConfirm_data() {
        QTest::addColumn<bool>("keepsLess");
        QTest::addColumn<QString>("status"); // %1: the local file
        // 65536 is the 64 KiB the server keeps, and 2097152 the 2 MiB document made in the test.
        QTest::newRow("kept less")
            << true
            << "Async Error (18) Cannot upload %1 to /big.htm: the server holds 65536 of its 2097152 bytes";
        QTest::newRow("unconfirmed") << false << "/big.htm sent; the server could not confirm its size";
    }
    void doPublishingShowsWhatTheServerCouldNotConfirm() {
        QFETCH(bool, keepsLess);
        QFETCH(QString, status);
        FtpServer lying(testftp::UnverifiedUploads(keepsLess), testenv::MakeFolder("lying"));
        QVERIFY2(lying.Start(), qPrintable(lying.Error()));
        AddSite("Lying", lying.Port());
        const QString path = m_local + "/big.htm";
        savedDocument(path, QByteArray(2 * 1024 * 1024, 'b'));
        mainFrame().DoPublishing();
        QVERIFY(frmFTP::HasInstance());
        frmFTP& f = frmFTP::instance();
        QVERIFY(f.isVisible());
        // What the status shows once the listing after the upload is in.
        QVERIFY(QTest::qWaitFor([&] { return f.FtP1->State() == vb::FtpXCtl::stIdle; }, 30000));
        // The status about the upload has to outlast the listing that follows it. The unconfirmed
        // row has no %1, and arg() then returns the text unchanged, with a warning in the log.
        QCOMPARE(f.lblStatus->Caption(), status.arg(path));
    }

    // Publishing goes into the site's folder; a folder the server lacks is said, nothing is sent
    // anywhere, and the dialog stays on show.
    void doPublishingStoresInTheSitesFolder_data() {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("exists");
        QTest::newRow("the folder is there") << "/site" << true;
        QTest::newRow("the folder is missing") << "/site" << false;
    }

    void doPublishingStoresInTheSitesFolder() {
        QFETCH(QString, directory);
        QFETCH(bool, exists);
        FtpServer own(ServerOptions{}, testenv::MakeFolder("own"));
        QVERIFY2(own.Start(), qPrintable(own.Error()));
        // Created on the server's disk before publishing, and only for the first row; the site's
        // profile names /site in both.
        if (exists) QDir(own.Root()).mkpath("site");
        AddSite("Own", own.Port(), 0, QString::fromLatin1(FtpServer::kPassword), directory);
        savedDocument(m_local + "/lf.asp", "<% x %>");
        mainFrame().DoPublishing();
        QCOMPARE(QFile::exists(own.Path("site/lf.asp")), exists);
        // Holds for both rows: with /site missing, the file must not end up in the login folder
        // instead.
        QVERIFY(!QFile::exists(own.Path("lf.asp")));
        // The dialog goes after a success and stays exactly when the folder is missing.
        QCOMPARE(frmFTP::HasInstance(), !exists);
        if (exists) {
            QVERIFY(MessageBoxes().isEmpty());
            return;
        }
        QVERIFY(frmFTP::instance().isVisible());
        QCOMPARE(MessageBoxes().size(), qsizetype(1));
        QVERIFY(
            MessageBoxes()[0].prompt.startsWith("The site's folder /site cannot be opened on the server."));
    }

    // Nothing to send: the dialog says so and goes.
    void doPublishingAnUnsavedDocument() {
        // A working site is set up, so the missing local file is the only thing that can stop the
        // publishing.
        AddSite("Loopback", m_server->Port());
        testenv::OpenEditor("<p>never saved</p>");
        mainFrame().DoPublishing();
        // value(0) gives an empty entry when no box was shown, so the test fails with a readable
        // comparison instead of an out-of-range access.
        QCOMPARE(MessageBoxes().value(0).prompt, QString("Please specify both a server and local file."));
        QVERIFY(!frmFTP::HasInstance());
    }
};

QTEST_MAIN(TestPublishCommands)
#include "test_publish_commands.moc"
