// The publish dialog against a real FTP server on loopback, driven as a user does: the load with a
// local, a fetched and an unknown document, the refusals, connect and listing, sending with its
// statuses, failures, the listing's lines clicked, delete, folder changes, the layout and its stored
// size, Exit, and the tools the dialog never shows.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/FtpXCtl.h"
#include "platform/Registry.h"
#include "platform/Screen.h"
#include "platform/VbStrings.h"
#include "publish/clsFTP.h"
#include "publish/frmFTP.h"
#include "publish/mdlRemoteListing.h"
#include "settings/Options.h"
#include "support/Centring.h"
#include "support/EditorFixture.h"
#include "support/FtpServer.h"
#include "support/FtpSites.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>

using testftp::AddSite;
using testftp::FtpServer;
using testftp::ServerOptions;
using vb::FtpXCtl;
using vb::Dialogs::MessageBoxes;

namespace {

// Milliseconds a wait may take at most. qWaitFor returns as soon as its condition holds, so a
// passing case doesn't spend this time; a failing one takes up to half a minute for each wait.
constexpr int kWait = 30000;

// Seeded with the size, so the same size yields the same bytes on each run and a failure can be
// repeated. Whole 32-bit words are filled, so size has to be a multiple of 4: the 5 MiB page, for
// instance, is 1310720 words.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(static_cast<quint32>(size));
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// The served folder as every case starts from it.
void fillRoot(const FtpServer& server) {
    // The folder is emptied first because cases share one server and leave uploads, links and
    // deletions behind in it.
    QDir root(server.Root());
    // Hidden and System widen the list beyond plain files and folders. Without System, Qt leaves
    // out links whose target is missing, and the dangling link made by linkLinesClicked would
    // survive into later cases.
    for (const QString& name :
         root.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFileInfo info(root.filePath(name));
        // isDir() follows links, so a link to a folder also counts as one. The isSymLink() test
        // sends it to QFile::remove, which takes away just the link and leaves its target to its
        // own turn.
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
    // The cases compare listings with exactly these four entries: images, index.htm, my page.htm
    // and old site. Two names hold a blank, to show that names aren't cut at it, and old site
    // stays empty, so its listing has no lines. Another entry here means changing those
    // comparisons.
    testenv::WriteFile(server.Path("index.htm"), "<html>index</html>");
    testenv::WriteFile(server.Path("my page.htm"), "<html>mine</html>");
    testenv::WriteFile(server.Path("images/logo.gif"), "GIF89a");
    QDir(server.Root()).mkpath("old site");
}

// The line of the listing that names this entry; -1 when none does.
int lineOf(const frmFTP& f, const QString& name) {
    // The first match wins, and its index can be used directly as a List1 index. A line from which
    // no entry can be read is passed over.
    for (int i = 0; i < f.List1->ListCount(); ++i) {
        const auto entry = mdlRemoteListing::EntryOfLine(f.List1->List(i));
        if (entry && entry->name == name) return i;
    }
    return -1;
}

// Sorted, so comparisons don't depend on the order in which the server sends its entries; expected
// lists have to be written in sorted order too. Lines without an entry are left out, so the result
// can be shorter than ListCount().
QStringList namesListed(const frmFTP& f) {
    QStringList names;
    for (int i = 0; i < f.List1->ListCount(); ++i)
        if (const auto entry = mdlRemoteListing::EntryOfLine(f.List1->List(i))) names << entry->name;
    names.sort();
    return names;
}

// Connected, idle and the listing shown after it.
bool listed(const frmFTP& f) {
    // A "Done!" left by an earlier listing satisfies this at once while the control is still idle.
    // After starting another operation, wait for its completion count or its new folder first, as
    // the cases below do, and then call this.
    return QTest::qWaitFor(
        [&] {
            return f.FtP1->State() == FtpXCtl::stIdle && f.lblStatus->Caption() == QLatin1String("Done!");
        },
        kWait);
}

// True when none of the controls is disabled. This is not the opposite of disabled(): a mixed list
// fails both, so a case states separately which controls it expects on and which off.
bool enabled(std::initializer_list<QWidget*> controls) {
    for (QWidget* w : controls)
        if (!w->isEnabled()) return false;
    return true;
}

// True when none of the controls is enabled; the first enabled one ends the search.
bool disabled(std::initializer_list<QWidget*> controls) {
    for (QWidget* w : controls)
        if (w->isEnabled()) return false;
    return true;
}

// The path is assigned after the editor is open, so the window's text doesn't come from that file
// and the file need not exist; failedUploadKeepsTheConnection relies on this. A siteKey of 0
// stands for a local document, another value for one fetched from the site with that key.
frmEdit* openDocument(const QString& path, qint32 siteKey = 0) {
    frmEdit* w = testenv::OpenEditor("<html>page</html>");
    w->txtEdit->FileName = path;
    w->objDocument().RemoteSiteKey = siteKey;
    return w;
}

// Objects released through deleteLater() go only when their deferred-delete events are delivered.
// Delivering them here, for all receivers, keeps the old dialog from living on into the next case.
void closeDialog() {
    frmFTP::UnloadDefault();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Qt Test runs the private slots in order: initTestCase once, then init and cleanup around each
// case and around each row of its _data function. The server is shared by the whole run, while
// sites, editors, dialog and the local folder belong to a single case.
class TestPublishDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<FtpServer> m_server;
    // Set by init() for each case; documents and downloads on the user's side go here, apart from
    // the served folder.
    QString m_local;

    // Reads through m_server, so it may be called only between initTestCase and cleanupTestCase.
    quint16 port() const { return m_server->Port(); }

    // The dialog shown for a document, connected through its Connect button and listing.
    frmFTP& connected() {
        // Showing the dialog loads its boxes from the current document and the stored sites, so a
        // case has to open its document and add its sites before this. It returns without waiting:
        // the connect may still be running, and callers follow up with listed() or a completion
        // count. The reference is good until closeDialog().
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        f.cmdConnect->DoClick();
        return f;
    }

    // The dialog connected to a server of the case's own, its listing shown; null when it failed.
    std::unique_ptr<FtpServer> m_own;
    frmFTP* listedFrom(const ServerOptions& options) {
        // Held in a member because the server must outlive this function; cleanup() drops it after
        // the dialog is closed.
        m_own = std::make_unique<FtpServer>(options, testenv::MakeFolder("own"));
        if (!m_own->Start()) {
            qWarning() << m_own->Error();
            return nullptr;
        }
        // The dialog preselects the first site for a local document, so this has to be the case's
        // first AddSite. With a site added before it, Connect would go to that one instead.
        AddSite("Own server", m_own->Port());
        frmFTP& f = connected();
        // Null also covers a listing that didn't arrive in time, so callers check the pointer
        // before they use the dialog.
        return listed(f) ? &f : nullptr;
    }

private slots:
    // The environment is set up before the server, whose folder comes from it. If the server fails
    // to start, the failed check here makes Qt Test skip the cases rather than let each run into
    // its timeouts.
    void initTestCase() {
        testenv::Init();
        m_server = std::make_unique<FtpServer>(ServerOptions{}, testenv::MakeFolder("ftp"));
        QVERIFY2(m_server->Start(), qPrintable(m_server->Error()));
    }
    void cleanupTestCase() { m_server.reset(); }
    void init() {
        testenv::ResetCase();
        // A global that Connect uses as its start folder. A value such as "/images" left by one
        // case would change where the next one lands.
        gFtpDefaultDir.clear();
        // Without the profile file the site list starts empty, so the case's own sites get the
        // first indexes and keys again.
        QFile::remove(clsFTP::ProfileFilePath());
        fillRoot(*m_server);
        m_local = testenv::MakeFolder("local");
    }
    // Qt Test calls this after a failed case as well, which matters because QVERIFY and QCOMPARE
    // leave the case at the failing line. The dialog is closed before m_own goes, so it isn't
    // still open on a server that is being destroyed.
    void cleanup() {
        closeDialog();
        m_own.reset();
        testenv::CloseAllEditors();
    }

    // ---- load

    void loadWithALocalDocument() {
        // Two sites show which one is preselected: with a local document it is index 0, the
        // loopback server. Port 2121 serves only as a value to recognise the second site by.
        AddSite("Home", port());
        AddSite("Second", 2121);
        // The folder and the blank in the name are deliberate: the server box must hold the last
        // part of the path, "page one.htm", uncut.
        const QString path = testenv::WriteFile(m_local + "/site/page one.htm", "<p>1</p>");
        openDocument(path);
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        QCOMPARE(f.Caption(), QString("Publish Web File (Local Files)"));
        QCOMPARE(f.txtLocalFile->Text(), path);
        QCOMPARE(f.txtServerFile->Text(), QString("page one.htm"));
        QCOMPARE(f.cboFTPSites->ListCount(), 2);
        QCOMPARE(f.cboFTPSites->List(1), QString("Second"));
        QCOMPARE(f.cboFTPSites->ListIndex(), 0);
        QCOMPARE(f.txtHost->Text(), QString("127.0.0.1"));
        QCOMPARE(f.txtLogonName->Text(), QString(FtpServer::kUser));
        QCOMPARE(f.txtLogonPassword->Text(), QString(FtpServer::kPassword));
        QCOMPARE(f.SitePort, port());
        // Not connected: only Connect, Parent, Browse and Exit.
        QCOMPARE(f.FtP1->State(), 0);
        QCOMPARE(f.lblStatus->Caption(), QString("Idle..."));
        QVERIFY(enabled({f.cmdConnect, f.Command2, f.cmdBrowse, f.cmdExit}));
        QVERIFY(disabled({f.cmdDisconnect, f.cmdGetDirList, f.cmdChgDir, f.cmdDelete, f.cmdPutFile,
                          f.cmdQuote, f.Command1, f.cmdGetFilename, f.cmdGetFile}));
        // The listing stays hidden until a connection is made; connectShowsConnectedThenTheListing
        // checks that it then appears.
        QVERIFY(!f.List1->isVisible());
        // Choosing the other site fills the boxes from it, and connects nothing.
        f.cboFTPSites->SetListIndex(1);
        // Follows the new selection at once, without a click on Connect, so the port read here is
        // the second site's and no longer the server's.
        QCOMPARE(f.SitePort, quint16(2121));
        QCOMPARE(f.FtP1->State(), 0);
        // A second Publish Page brings the same dialog forward.
        frmFTP::ShowPublishDialog();
        // Comparing addresses proves it is the same object. The selection still at 1 shows that
        // showing it again didn't load the boxes afresh, which would have gone back to index 0.
        QCOMPARE(&frmFTP::instance(), &f);
        QCOMPARE(f.cboFTPSites->ListIndex(), 1);
    }

    // A document fetched from a site selects that site and goes back to it at once.
    void loadWithAFetchedDocumentConnects() {
        AddSite("Elsewhere", 2121);
        AddSite("Loopback", port());
        // Site keys count from 1 and list indexes from 0, so key 2 has to select index 1,
        // Loopback. The other site comes first so that falling back to the default selection would
        // miss the test server and fail the case.
        openDocument(m_local + "/fetched.htm", 2);
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        QCOMPARE(f.cboFTPSites->ListIndex(), 1);
        // Connect is never clicked here: showing the dialog has to start the connection by itself.
        QVERIFY(listed(f));
        QCOMPARE(namesListed(f), QStringList({"images", "index.htm", "my page.htm", "old site"}));
        QVERIFY(!f.cmdConnect->isEnabled());
        QVERIFY(enabled({f.cmdDisconnect, f.cmdGetDirList, f.cmdChgDir, f.cmdPutFile}));
    }

    // Each row removes one condition for connecting on load: key 99 matches neither of the two
    // sites, and the other rows have no sites at all, once with a local document and once with a
    // fetched one.
    void loadConnectsNothingElse_data() {
        QTest::addColumn<bool>("profiles");
        QTest::addColumn<int>("siteKey");
        QTest::newRow("unknown site key") << true << 99;
        QTest::newRow("no profile, local document") << false << 0;
        QTest::newRow("no profile, fetched document") << false << 3;
    }
    void loadConnectsNothingElse() {
        QFETCH(bool, profiles);
        QFETCH(int, siteKey);
        if (profiles) {
            AddSite("First", port());
            AddSite("Second", 2121);
        }
        openDocument(m_local + "/doc.htm", siteKey);
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        // With sites the first is preselected even though key 99 is unknown; without sites the
        // selection is -1.
        QCOMPARE(f.cboFTPSites->ListCount(), profiles ? 2 : 0);
        QCOMPARE(f.cboFTPSites->ListIndex(), profiles ? 0 : -1);
        if (!profiles) {
            // No built-in login.
            QCOMPARE(f.txtHost->Text(), QString());
            QCOMPARE(f.txtLogonName->Text(), QString());
            QCOMPARE(f.txtLogonPassword->Text(), QString());
        }
        // Something that must not happen has no condition to wait for. Events run for a while, so
        // a connect queued during the load would have started and shown up in the state.
        QTest::qWait(200);
        QCOMPARE(f.FtP1->State(), 0);
        QCOMPARE(f.lblStatus->Caption(), QString("Idle..."));
        QVERIFY(MessageBoxes().isEmpty());
    }

    // No editor is open, so both file boxes stay empty. The load must cope with that, and Exit
    // must still unload the dialog.
    void loadWithoutAnEditor() {
        AddSite("Loopback", port());
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        QCOMPARE(f.txtLocalFile->Text(), QString());
        QCOMPARE(f.txtServerFile->Text(), QString());
        QCOMPARE(f.FtP1->State(), 0);
        f.cmdExit->DoClick();
        QVERIFY(!frmFTP::HasInstance());
    }

    // ---- refusals

    void refusals_data() {
        // Each row spoils a single box and leaves the others usable, so the message can come only
        // from that box. Blanks alone count as empty, as "   " for the host shows.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("serverFile");
        QTest::addColumn<QString>("message");
        QTest::newRow("connect, blank host") << "connect"
                                             << "   "
                                             << "a.htm"
                                             << "Please fill in all of the boxes.";
        QTest::newRow("send, blank server file") << "send"
                                                 << "127.0.0.1"
                                                 << "  "
                                                 << "Please specify both a server and local file.";
        QTest::newRow("download, blank server file") << "get"
                                                     << "127.0.0.1"
                                                     << ""
                                                     << "Please specify both a server and local file.";
        QTest::newRow("exists, wild card") << "exists"
                                           << "127.0.0.1"
                                           << "*.htm"
                                           << "Wild cards are not allowed as the server file.";
        QTest::newRow("exists, question mark") << "exists"
                                               << "127.0.0.1"
                                               << "page?.htm"
                                               << "Wild cards are not allowed as the server file.";
    }
    void refusals() {
        QFETCH(QString, action);
        QFETCH(QString, host);
        QFETCH(QString, serverFile);
        QFETCH(QString, message);
        AddSite("Loopback", port());
        openDocument(testenv::WriteFile(m_local + "/a.htm", "a"));
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        // Set after the dialog is shown, because the load fills these boxes from the site and the
        // document and would overwrite them.
        f.txtHost->SetText(host);
        f.txtServerFile->SetText(serverFile);
        // Nothing is connected, so the buttons for sending, downloading and the existence check
        // are disabled. Those rows call the methods directly, which shows that the refusal sits in
        // the method and not just in the button's state.
        if (action == "connect")
            f.cmdConnect->DoClick();
        else if (action == "send")
            QVERIFY(!f.SendFile());
        else if (action == "get")
            f.cmdGetFile_Click();
        else
            f.Command1_Click();
        const auto boxes = MessageBoxes();
        // Exactly one box: a refusal asks for the missing input once and then stops, without a
        // second message from a later step.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, message);
        QCOMPARE(boxes[0].buttons, int(vb::vbOKOnly));
        QCOMPARE(f.lblStatus->Caption(), QString("Idle..."));
        QCOMPARE(f.FtP1->State(), 0);
        QVERIFY(f.cmdConnect->isEnabled());
        // Tag holds the status prefix of a running transfer and ExistMarker marks a running
        // existence check. A refused action must leave both empty, or later reports would be taken
        // for part of an operation that never started.
        QCOMPARE(f.Tag, QString());
        QCOMPARE(f.ExistMarker, QString());
    }

    // An empty name is ignored without a message here, unlike a wild card, which is refused with
    // one.
    void existenceCheckWithAnEmptyServerFileDoesNothing() {
        AddSite("Loopback", port());
        frmFTP& f = connected();
        QVERIFY(listed(f));
        f.txtServerFile->SetText("  ");
        // The checks follow directly, with no waiting: the status still reads "Done!" from the
        // listing and the control is still idle, so no command was started.
        f.Command1_Click();
        QCOMPARE(f.lblStatus->Caption(), QString("Done!"));
        QCOMPARE(f.FtP1->State(), int(FtpXCtl::stIdle));
        QVERIFY(MessageBoxes().isEmpty());
    }

    // ---- connect, send, disconnect

    // Without a stored place the dialog opens centred on the frame, not in the screen's corner.
    void opensCentredOnTheFrame() {
        // Taken before the dialog opens, since it is the rectangle the dialog's position is
        // measured against.
        const QRect frame = testenv::ShownFrame();
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        QApplication::processEvents();
        QVERIFY(f.isVisible());
        // Holds a description of how far the dialog is off, and is empty when it is centred, so
        // the text doubles as the failure message.
        const QString off = testenv::OffCentre(f, frame);
        QVERIFY2(off.isEmpty(), qPrintable(off));
    }

    void connectShowsConnectedThenTheListing() {
        AddSite("Loopback", port());
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        // What the status says while the connect's completion lets events run.
        QStringList seen;
        // The status as the control first reports back (its state, its log or the connect's end), before
        // the dialog shows what it reported.
        QString whileConnecting;
        // Only the first report counts; later calls find the string filled and leave it alone.
        // Each wrapper below calls this before it passes the report on, because the dialog's own
        // handler may change the status.
        const auto firstReport = [&] {
            if (whileConnecting.isEmpty()) whileConnecting = f.lblStatus->Caption();
        };
        // The dialog's handler is kept and called from the wrapper. Replacing it without passing
        // the call on would leave the dialog without its completions, and the listing would never
        // follow.
        const auto done = f.FtP1->Done;
        f.FtP1->Done = [&, done](int method, qint16 error, const QString& text) {
            firstReport();
            // Queued before the dialog's handler is called, so it fires the first time that
            // handler lets events run. Reading the status after the handler returns could find a
            // later text already in place of "Connected!".
            if (method == FtpXCtl::ftpConnect)
                QTimer::singleShot(0, &f, [&] { seen << f.lblStatus->Caption(); });
            done(method, error, text);
        };
        const auto stateChanged = f.FtP1->StateChanged;
        f.FtP1->StateChanged = [&, stateChanged](int now, int old) {
            firstReport();
            stateChanged(now, old);
        };
        const auto debugLine = f.FtP1->Debug;
        f.FtP1->Debug = [&, debugLine](const QString& text) {
            firstReport();
            debugLine(text);
        };
        f.cmdConnect->DoClick();
        // "Connecting..." until the connect completes (on loopback it may have by the time the click
        // returns), then the control's own state texts.
        QTRY_VERIFY(!whileConnecting.isEmpty());
        QVERIFY2(whileConnecting.startsWith("Connecting"), qPrintable(whileConnecting));
        QVERIFY(!f.cmdConnect->isEnabled());
        // The choice of transfer mode is locked from the connect on; it is given back when the
        // connect fails or the user disconnects.
        QVERIFY(!f.optDisablePASV(0)->isEnabled() && !f.optDisablePASV(1)->isEnabled());
        QVERIFY(listed(f));
        // A list with exactly one text also shows that the connect completed once.
        QCOMPARE(seen, QStringList{"Connected!"});
        QVERIFY(f.List1->isVisible());
        QCOMPARE(namesListed(f), QStringList({"images", "index.htm", "my page.htm", "old site"}));
        QCOMPARE(f.FtP1->RemoteFolder, QString("/"));
        QVERIFY(!f.cmdConnect->isEnabled());
        QVERIFY(enabled({f.cmdDisconnect, f.cmdGetDirList, f.cmdChgDir, f.cmdPutFile, f.cmdQuote, f.Command1,
                         f.cmdGetFilename, f.cmdGetFile}));
        // The debug pane shows the login, never the password.
        const QString debug = f.txtDebug->Text();
        QVERIFY2(debug.contains("USER webmaster"), qPrintable(debug));
        QVERIFY2(!debug.contains(FtpServer::kPassword), qPrintable(debug));
    }

    // A server that greets with thousands of lines: the debug pane keeps the newest of them in the
    // order they came, the login after them included, and no more than its bound.
    void aLongGreetingKeepsTheDebugPaneBounded() {
        ServerOptions options;
        options.bannerLines = 3500;
        frmFTP* shown = listedFrom(options);
        QVERIFY(shown);
        frmFTP& f = *shown;
        // The pane ends its lines with CR LF, so splitting leaves an empty last part. Skipping it
        // makes lines.last() a real line.
        const QStringList lines = f.txtDebug->Text().split("\r\n", Qt::SkipEmptyParts);
        QVERIFY2(lines.size() < 2000, qPrintable(QString::number(lines.size())));
        // The position must be above 0, not just found, because the line before it is read next.
        const qsizetype last = lines.indexOf("< Banner line 3500 of the test server.");
        QVERIFY(last > 0);
        QCOMPARE(lines[last - 1], QString("< Banner line 3499 of the test server."));
        QVERIFY(!lines.contains("< 220-Banner line 1 of the test server."));
        QVERIFY(lines.indexOf("> USER webmaster") > last);
        // Reply 226 closes the data connection after a transfer, here the listing's, so the pane
        // reaches up to the latest exchange.
        QVERIFY(lines.last().startsWith("< 226"));
    }

    // A folder of a hundred thousand entries fills the listing.
    void aHugeFolderFillsTheListing() {
        ServerOptions options;
        options.generatedEntries = 100000;
        frmFTP* shown = listedFrom(options);
        QVERIFY(shown);
        frmFTP& f = *shown;
        QCOMPARE(f.List1->ListCount(), 100000);
        // Entries are numbered from 0, so the last index, 99999, names entry0099999.htm. This
        // shows that the end of the listing arrived and that the order was kept.
        QCOMPARE(mdlRemoteListing::EntryOfLine(f.List1->List(99999))->name, QString("entry0099999.htm"));
    }

    // The site names no folder of its own here, so the start folder in the global decides.
    void connectGoesToTheRemotePanesStartFolder() {
        AddSite("Loopback", port());
        gFtpDefaultDir = "/images";
        frmFTP& f = connected();
        QVERIFY(listed(f));
        QCOMPARE(f.FtP1->RemoteFolder, QString("/images"));
        QCOMPARE(namesListed(f), QStringList({"logo.gif"}));
    }

    // Connect goes to the site's Directory (before the remote pane's start folder), lists it, and Send
    // stores the page there.
    void connectGoesToTheSitesFolderAndSendStoresThere_data() {
        // The columns are the site's folder, the remote pane's start folder and the folder
        // expected in the end. In the second row "images" has no leading slash and is resolved
        // from the login folder "/", giving "/images".
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("paneFolder");
        QTest::addColumn<QString>("folder");
        QTest::newRow("absolute") << "/old site"
                                  << ""
                                  << "/old site";
        QTest::newRow("below the login folder") << "images"
                                                << ""
                                                << "/images";
        QTest::newRow("before the pane's start folder") << "/old site"
                                                        << "/images"
                                                        << "/old site";
        QTest::newRow("the pane's start folder when the site names none") << ""
                                                                          << "/images"
                                                                          << "/images";
    }

    void connectGoesToTheSitesFolderAndSendStoresThere() {
        QFETCH(QString, directory);
        QFETCH(QString, paneFolder);
        QFETCH(QString, folder);
        AddSite("Loopback", port(), 0, QString::fromLatin1(FtpServer::kPassword), directory);
        // Set before Connect, which picks the folder: the site's own when it has one, otherwise
        // this.
        gFtpDefaultDir = paneFolder;
        openDocument(testenv::WriteFile(m_local + "/lf.asp", "<% x %>"));
        frmFTP& f = connected();
        QCOMPARE(f.txtDirectory->Text(), directory);
        QVERIFY(listed(f));
        QCOMPARE(f.FtP1->RemoteFolder, folder);
        QVERIFY(MessageBoxes().isEmpty());
        QVERIFY(f.SendFile());
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpPutFile) == 1; }, kWait));
        QCOMPARE(f.LastErrorOf(FtpXCtl::ftpPutFile), qint16(0));
        // mid(1) drops the leading slash to get a path below the served folder: "/old site"
        // becomes "old site/lf.asp".
        QCOMPARE(testenv::ReadFile(m_server->Path(folder.mid(1) + "/lf.asp")), QByteArray("<% x %>"));
        // The login folder must not get a copy, which it would if the change of folder were
        // skipped.
        QVERIFY(!QFile::exists(m_server->Path("lf.asp")));
    }

    // A site's folder the server lacks is said at once; Send is refused (nothing lands in the login
    // folder) until the user changes to a folder by hand.
    void aMissingSiteFolderIsSaidAndNothingIsSent() {
        // The served folder has no "site" entry, so the login succeeds and just the change of
        // folder fails.
        AddSite("Loopback", port(), 0, QString::fromLatin1(FtpServer::kPassword), "/site");
        openDocument(testenv::WriteFile(m_local + "/lf.asp", "<% x %>"));
        frmFTP& f = connected();
        // Completions are counted whether they succeed or fail, so the count reaches 1 with the
        // failed change.
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpChangeFolder) == 1; }, kWait));
        QVERIFY2(f.lblStatus->Caption().startsWith("Async Error ("), qPrintable(f.lblStatus->Caption()));
        const QString said = "The site's folder /site cannot be opened on the server." + vb::vbCr +
                             "Nothing is sent until you change to a folder.";
        QCOMPARE(MessageBoxes().size(), qsizetype(1));
        // The first box goes on after two carriage returns with further text, so only its start is
        // compared. The box shown by Send ends after the second sentence and is compared whole.
        QVERIFY2(MessageBoxes()[0].prompt.startsWith(said + vb::vbCr + vb::vbCr),
                 qPrintable(MessageBoxes()[0].prompt));
        QVERIFY(!f.SendFile());
        QCOMPARE(MessageBoxes().size(), qsizetype(2));
        QCOMPARE(MessageBoxes()[1].prompt, said);
        // The button must be refused as well as the direct call, with a box of its own, which
        // makes three.
        f.cmdPutFile->DoClick();
        QCOMPARE(MessageBoxes().size(), qsizetype(3));
        // Gives an upload started in spite of the refusal time to show itself before its absence
        // is checked.
        QTest::qWait(200);
        QCOMPARE(f.CompletionCount(FtpXCtl::ftpPutFile), 0);
        QVERIFY(!QFile::exists(m_server->Path("lf.asp")));
        // A folder chosen by hand: sending goes on, into it.
        f.txtDirectory->SetText("images");
        f.cmdChgDir->DoClick();
        // Two, because the failed change during the connect was the first.
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpChangeFolder) == 2; }, kWait));
        QVERIFY(listed(f));
        QVERIFY(f.SendFile());
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpPutFile) == 1; }, kWait));
        QCOMPARE(testenv::ReadFile(m_server->Path("images/lf.asp")), QByteArray("<% x %>"));
        QVERIFY(!QFile::exists(m_server->Path("lf.asp")));
    }

    void sendShowsItsStatusesAndTheServerGetsTheBytes() {
        AddSite("Loopback", port());
        const QByteArray bytes = randomBytes(5 * 1024 * 1024);
        const QString path = testenv::WriteFile(m_local + "/big page.htm", bytes);
        openDocument(path);
        frmFTP& f = connected();
        QVERIFY(listed(f));
        QStringList statuses;
        const auto progress = f.FtP1->Progress;
        // The dialog's handler goes first here, unlike in the connect case, because the text
        // wanted is the one it has just built from n.
        f.FtP1->Progress = [&, progress](qint64 n) {
            progress(n);
            statuses << f.lblStatus->Caption();
        };
        QVERIFY(f.SendFile());
        // The checks come straight after SendFile, before the case lets events run again, so the
        // byte count still stands at 0.
        QCOMPARE(f.lblStatus->Caption(), QString("Sending File. Bytes Transmitted = 0"));
        // The dialog keeps the fixed part of the text here and puts the byte count after it on
        // each report. It is emptied again once the send has succeeded.
        QCOMPARE(f.Tag, QString("Sending File. Bytes Transmitted = "));
        // One operation runs at a time: even Disconnect is off until the upload has completed.
        QVERIFY(disabled({f.cmdConnect, f.cmdDisconnect, f.cmdGetDirList, f.cmdChgDir, f.cmdPutFile,
                          f.cmdQuote, f.cmdGetFile, f.cmdGetFilename}));
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpPutFile) == 1; }, kWait));
        // A successful send lists the folder again by itself, which is why the new name can be
        // looked up below without asking for a listing.
        QVERIFY(listed(f));
        QVERIFY(!statuses.isEmpty());
        for (const QString& s : statuses)
            QVERIFY2(s.startsWith("Sending File. Bytes Transmitted = "), qPrintable(s));
        // The last report has to give the full size: 5 * 1024 * 1024 = 5242880 bytes.
        QCOMPARE(statuses.last(), QString("Sending File. Bytes Transmitted = %1").arg(bytes.size()));
        QCOMPARE(testenv::ReadFile(m_server->Path("big page.htm")), bytes);
        QCOMPARE(f.Tag, QString());
        QVERIFY(lineOf(f, "big page.htm") >= 0);
    }

    // A page whose window holds changes not saved: Send asks to save it first. No sends nothing and
    // says why; Yes saves it (the window no longer counts as changed) and the site gets the text the
    // window shows. A page without changes is sent without a question.
    void sendAsksToSaveAPageWithChanges_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(vb::vbNo);
        QTest::newRow("Yes") << int(vb::vbYes);
    }
    void sendAsksToSaveAPageWithChanges() {
        QFETCH(int, answer);
        AddSite("Loopback", port());
        const QString path = testenv::WriteFile(m_local + "/edited.htm", "<p>saved</p>");
        frmEdit* w = openDocument(path);
        // The window and the file now differ, "shown" against "saved", so the uploaded bytes tell
        // which of the two was sent. The changed mark is set by hand along with the text.
        w->txtEdit->SetText("<p>shown</p>");
        w->objDocument().Changed = true;
        frmFTP& f = connected();
        QVERIFY(listed(f));
        // The boxes are counted from here, so the single question is recognised whatever was
        // recorded earlier in the case.
        const qsizetype before = MessageBoxes().size();
        // Has to be queued before SendFile, which asks its question and uses the answer before it
        // returns.
        vb::Dialogs::QueueMsgBoxAnswer(answer);
        if (answer == vb::vbNo) {
            QVERIFY(!f.SendFile());
            QCOMPARE(f.lblStatus->Caption(), "Nothing sent: " + path + " has changes that are not saved.");
            // Lets events run, so an upload started despite the No would be noticed.
            QTest::qWait(200);
            QCOMPARE(f.CompletionCount(FtpXCtl::ftpPutFile), 0);
            QVERIFY(!QFile::exists(m_server->Path("edited.htm")));
            QCOMPARE(testenv::ReadFile(path), QByteArray("<p>saved</p>"));
            QVERIFY(w->objDocument().Changed);
        } else {
            QVERIFY(f.SendFile());
            QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpPutFile) == 1; }, kWait));
            QCOMPARE(f.LastErrorOf(FtpXCtl::ftpPutFile), qint16(0));
            // Yes saves first and uploads after that, so the site, the local file and the window
            // end up with the same text.
            QCOMPARE(testenv::ReadFile(m_server->Path("edited.htm")), QByteArray("<p>shown</p>"));
            QCOMPARE(testenv::ReadFile(path), QByteArray("<p>shown</p>"));
            QVERIFY(!w->objDocument().Changed);
        }
        QCOMPARE(MessageBoxes().size(), before + 1);
        QCOMPARE(MessageBoxes().last().prompt,
                 path + " has changes that are not saved.\r\nSave it now and send the page as it shows?");
        QCOMPARE(MessageBoxes().last().buttons, int(vb::vbYesNo | vb::vbQuestion));

        // Saved (or answered No and saved now): the next send asks nothing.
        if (w->objDocument().Changed) {
            // After a No the page is still changed. Saving it here by hand brings both rows to the
            // second send with nothing unsaved.
            w->txtEdit->SaveFile(path, 1);
            w->objDocument().Changed = false;
        }
        // After a Yes the first send is followed by a listing, and the next send has to wait until
        // that is in and the control is idle.
        if (answer == vb::vbYes) QVERIFY(listed(f));
        QVERIFY(f.SendFile());
        // The No row has sent nothing before, so this is its first upload; for the Yes row it is
        // the second.
        QVERIFY(QTest::qWaitFor(
            [&] { return f.CompletionCount(FtpXCtl::ftpPutFile) == (answer == vb::vbNo ? 1 : 2); }, kWait));
        // Still one box more than at the start: the second send asked nothing.
        QCOMPARE(MessageBoxes().size(), before + 1);
        QCOMPARE(testenv::ReadFile(m_server->Path("edited.htm")), QByteArray("<p>shown</p>"));
    }

    // A server that keeps less than it was sent fails the send, naming the file; one that tells no
    // length of what it holds gets the send reported as unconfirmed, never as a success, and the
    // status keeps saying so once the listing that follows is in.
    void sendToServersThatCannotConfirm_data() {
        QTest::addColumn<bool>("keepsLess");
        QTest::addColumn<QString>("status"); // %1: the local file
        QTest::newRow("keeps less")
            << true
            << "Async Error (18) Cannot upload %1 to /page.asp: the server holds 65536 of its 204800 bytes";
        QTest::newRow("keeps it all, tells no length")
            << false << "/page.asp sent; the server could not confirm its size";
    }
    void sendToServersThatCannotConfirm() {
        QFETCH(bool, keepsLess);
        QFETCH(QString, status);
        // The document has to be open before listedFrom shows the dialog, as the file boxes are
        // filled on load. Its 200 * 1024 = 204800 bytes are the total named in the first row's
        // status.
        const QString path = testenv::WriteFile(m_local + "/page.asp", randomBytes(200 * 1024));
        openDocument(path);
        const ServerOptions options = testftp::UnverifiedUploads(keepsLess);
        frmFTP* f = listedFrom(options);
        QVERIFY(f);
        QVERIFY(f->SendFile());
        QVERIFY(QTest::qWaitFor([&] { return f->CompletionCount(FtpXCtl::ftpPutFile) == 1; }, kWait));
        // A short file is an error, so the case ends here with the failure still in the status.
        // The other row goes on, because an unconfirmed size counts as a completed send.
        if (keepsLess) {
            QCOMPARE(f->lblStatus->Caption(), status.arg(path));
            QVERIFY(f->LastErrorOf(FtpXCtl::ftpPutFile) != 0);
            return;
        }
        QCOMPARE(f->LastErrorOf(FtpXCtl::ftpPutFile), qint16(0));
        QCOMPARE(f->LastTextOf(FtpXCtl::ftpPutFile), status);
        // The first listing came with the connect, the second follows the send. Waiting for the
        // second shows that its end doesn't replace the unconfirmed message with "Done!".
        QVERIFY(QTest::qWaitFor([&] { return f->CompletionCount(FtpXCtl::ftpGetDirList) == 2; }, kWait));
        QCOMPARE(f->lblStatus->Caption(), status);
        QVERIFY(lineOf(*f, "page.asp") >= 0);
        // The next listing says "Done!" again.
        f->cmdGetDirList->DoClick();
        QVERIFY(QTest::qWaitFor([&] { return f->CompletionCount(FtpXCtl::ftpGetDirList) == 3; }, kWait));
        QCOMPARE(f->lblStatus->Caption(), QString("Done!"));
    }

    void failedConnectGivesConnectBack() {
        // Only the password is wrong, so the server is reached and the failure comes from the
        // login.
        AddSite("Loopback", port(), 0, "not-the-password");
        frmFTP& f = connected();
        // listed() would run into its timeout here, so the completion is waited for instead; it is
        // counted although the connect failed.
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpConnect) == 1; }, kWait));
        QVERIFY2(f.lblStatus->Caption().startsWith("Async Error ("), qPrintable(f.lblStatus->Caption()));
        QVERIFY(f.LastErrorOf(FtpXCtl::ftpConnect) != 0);
        QVERIFY(enabled({f.cmdConnect, f.optDisablePASV(0), f.optDisablePASV(1)}));
        QVERIFY(disabled({f.cmdDisconnect, f.cmdGetDirList, f.cmdPutFile}));
        QCOMPARE(f.FtP1->State(), 0);
        QVERIFY(!f.txtDebug->Text().contains("not-the-password"));
    }

    // Parent is offered before any connect; its failure leaves Connect usable.
    void parentWithoutAConnection() {
        AddSite("Loopback", port());
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        // Needs no connection to be clickable, so the command has to fail through the usual
        // completion rather than hang or block the dialog.
        f.Command2->DoClick();
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpParentFolder) == 1; }, kWait));
        QVERIFY2(f.lblStatus->Caption().startsWith("Async Error ("), qPrintable(f.lblStatus->Caption()));
        QVERIFY(f.cmdConnect->isEnabled());
        QVERIFY(disabled({f.cmdDisconnect, f.cmdPutFile}));
        // A connect after the failed command has to run to its listing as if nothing had gone
        // before.
        f.cmdConnect->DoClick();
        QVERIFY(listed(f));
    }

    void disconnectGoesBackToIdle() {
        AddSite("Loopback", port());
        frmFTP& f = connected();
        QVERIFY(listed(f));
        f.cmdDisconnect->DoClick();
        // The lines are cleared by the click itself, before the server has answered; only the
        // status has to be waited for.
        QCOMPARE(f.List1->ListCount(), 0);
        QVERIFY(QTest::qWaitFor([&] { return f.lblStatus->Caption() == QLatin1String("Idle..."); }, kWait));
        QCOMPARE(f.FtP1->State(), 0);
        QVERIFY(enabled({f.cmdConnect, f.optDisablePASV(0), f.optDisablePASV(1)}));
        QVERIFY(
            disabled({f.cmdDisconnect, f.cmdGetDirList, f.cmdChgDir, f.cmdPutFile, f.cmdQuote, f.Command1}));
    }

    void failedUploadKeepsTheConnection() {
        AddSite("Loopback", port());
        // Just the name is set and no file is written. The page counts as unchanged, so no
        // question is asked: SendFile starts and returns true, and the failure arrives with the
        // completion.
        openDocument(m_local + "/missing.htm");
        frmFTP& f = connected();
        QVERIFY(listed(f));
        QVERIFY(f.SendFile());
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpPutFile) == 1; }, kWait));
        QVERIFY2(f.lblStatus->Caption().startsWith("Async Error ("), qPrintable(f.lblStatus->Caption()));
        // A failed upload is not a lost connection: Connect stays off and the commands that need a
        // connection are offered again.
        QVERIFY(!f.cmdConnect->isEnabled());
        QVERIFY(enabled({f.cmdDisconnect, f.cmdGetDirList, f.cmdPutFile}));
        // The prefix stays: later state changes leave the status alone.
        QCOMPARE(f.Tag, QString("Sending File. Bytes Transmitted = "));
        f.cmdGetDirList->DoClick();
        // Two counts the listing from the connect and the one just asked for. "Done!" shows that a
        // finished listing sets the status even while the prefix is still there.
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpGetDirList) == 2; }, kWait));
        QCOMPARE(f.lblStatus->Caption(), QString("Done!"));
    }

    // ---- the listing

    void linesClicked_data() {
        // Both server formats go through the same clicks, since the names are read out of lines
        // that are laid out differently.
        QTest::addColumn<bool>("dos");
        QTest::newRow("unix listing") << false;
        QTest::newRow("dos listing") << true;
    }
    void linesClicked() {
        QFETCH(bool, dos);
        FtpServer server(ServerOptions{.dosListing = dos}, testenv::MakeFolder("clicks"));
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        fillRoot(server);
        AddSite("Site", server.Port());
        frmFTP& f = connected();
        QVERIFY(listed(f));
        // A folder line puts the folder's own name, inner blank kept, into the Directory box.
        f.List1->SetListIndex(lineOf(f, "old site"));
        QCOMPARE(f.txtDirectory->Text(), QString("old site"));
        QVERIFY(f.cmdDelete->isEnabled());
        // A file line empties it.
        f.List1->SetListIndex(lineOf(f, "my page.htm"));
        QCOMPARE(f.txtDirectory->Text(), QString());
        QVERIFY(f.cmdDelete->isEnabled());
        // A double-click on a file changes nothing; on a folder it changes into it and lists it.
        f.List1_DblClick();
        QCOMPARE(f.lblStatus->Caption(), QString("Done!"));
        // The row's rectangle is relative to the visible area, so the row is scrolled into view
        // first; otherwise the click could land outside the viewport.
        f.List1->scrollToItem(f.List1->item(lineOf(f, "images")));
        const QRect rect = f.List1->visualItemRect(f.List1->item(lineOf(f, "images")));
        // The single click selects the line and puts its name into the Directory box; the
        // double-click then uses that name, as with a real user.
        QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(f.List1->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(f.txtDirectory->Text(), QString("images"));
        // The status still reads "Done!" from the first listing, so listed() alone could pass
        // before the change has begun. The new folder is waited for first.
        QVERIFY(QTest::qWaitFor([&] { return f.FtP1->RemoteFolder == QLatin1String("/images"); }, kWait));
        QVERIFY(listed(f));
        QCOMPARE(namesListed(f), QStringList({"logo.gif"}));
    }

    // Symbolic links in the listing: a link to a folder is a folder (its line puts its name into the
    // Directory box, and a double-click changes into it), a link to a file or to nothing a file.
    void linkLinesClicked() {
        // Gives the linked folder something to list, so that arriving through the link can be told
        // from an empty result.
        testenv::WriteFile(m_server->Path("old site/inside.htm"), "i");
        // The target is relative and is resolved from the folder that holds the link, so it stays
        // inside the served folder. The third link points to a name that doesn't exist there.
        QVERIFY(QFile::link("old site", m_server->Path("current")));
        QVERIFY(QFile::link("index.htm", m_server->Path("home.htm")));
        QVERIFY(QFile::link("gone.htm", m_server->Path("dangling.htm")));
        AddSite("Loopback", port());
        frmFTP& f = connected();
        QVERIFY(listed(f));
        QCOMPARE(namesListed(f), QStringList({"current", "dangling.htm", "home.htm", "images", "index.htm",
                                              "my page.htm", "old site"}));
        for (const char* file : {"home.htm", "dangling.htm"}) {
            f.List1->SetListIndex(lineOf(f, file));
            QCOMPARE(f.txtDirectory->Text(), QString());
            QVERIFY(f.cmdDelete->isEnabled());
        }
        f.List1->SetListIndex(lineOf(f, "current"));
        QCOMPARE(f.txtDirectory->Text(), QString("current"));
        f.List1_DblClick();
        // The folder is known by the link's own name, /current, and not by that of its target.
        QVERIFY(QTest::qWaitFor([&] { return f.FtP1->RemoteFolder == QLatin1String("/current"); }, kWait));
        QVERIFY(listed(f));
        QCOMPARE(namesListed(f), QStringList({"inside.htm"}));
    }

    void rightButtonSelectsTheLineUnderIt() {
        AddSite("Loopback", port());
        frmFTP& f = connected();
        QVERIFY(listed(f));
        const int row = lineOf(f, "old site");
        f.List1->scrollToItem(f.List1->item(row));
        const QRect rect = f.List1->visualItemRect(f.List1->item(row));
        // The case has selected no line before, so the selection checked below comes from this
        // press. The Directory box follows it just as with the left button.
        QTest::mousePress(f.List1->viewport(), Qt::RightButton, {}, rect.center());
        QTest::mouseRelease(f.List1->viewport(), Qt::RightButton, {}, rect.center());
        QCOMPARE(f.List1->ListIndex(), row);
        QCOMPARE(f.txtDirectory->Text(), QString("old site"));
    }

    // Delete removes the entry the line names (not the whole line), asking nothing.
    void deleteRemovesTheListedEntry() {
        AddSite("Loopback", port());
        // Fills both file boxes on load; without a document they would be empty from the start and
        // their emptying below would prove nothing.
        openDocument(testenv::WriteFile(m_local + "/kept.htm", "k"));
        frmFTP& f = connected();
        QVERIFY(listed(f));
        f.List1->SetListIndex(lineOf(f, "my page.htm"));
        f.cmdDelete->DoClick();
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpDeleteFile) == 1; }, kWait));
        QCOMPARE(f.LastErrorOf(FtpXCtl::ftpDeleteFile), qint16(0));
        // The folder is listed again after the delete, which also drops the selection, so Delete
        // is disabled until another line is chosen.
        QVERIFY(listed(f));
        QVERIFY(!QFile::exists(m_server->Path("my page.htm")));
        QVERIFY(QFile::exists(m_server->Path("index.htm")));
        QCOMPARE(namesListed(f), QStringList({"images", "index.htm", "old site"}));
        QCOMPARE(f.txtServerFile->Text(), QString());
        QCOMPARE(f.txtLocalFile->Text(), QString());
        QVERIFY(!f.cmdDelete->isEnabled());
        QVERIFY(MessageBoxes().isEmpty());
        // With the file boxes emptied, Send asks for them again.
        QVERIFY(!f.SendFile());
        // value(0) gives an empty box when none was recorded, so a missing message fails the
        // comparison instead of reading past the end.
        QCOMPARE(MessageBoxes().value(0).prompt, QString("Please specify both a server and local file."));
    }

    void changeDirAndParentListAgain() {
        AddSite("Loopback", port());
        frmFTP& f = connected();
        QVERIFY(listed(f));
        // The outer blanks are dropped and the inner one kept, which gives "old site".
        f.txtDirectory->SetText("  old site ");
        f.cmdChgDir->DoClick();
        QCOMPARE(f.lblStatus->Caption(), QString("Changing Directory..."));
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpChangeFolder) == 1; }, kWait));
        QVERIFY(listed(f));
        QCOMPARE(f.FtP1->RemoteFolder, QString("/old site"));
        // That folder is empty, so no lines is the right listing and not a missing one.
        QCOMPARE(f.List1->ListCount(), 0);
        f.Command2->DoClick();
        // Compared letter for letter with what the dialog shows, so changing the caption there
        // means changing it here.
        QCOMPARE(f.lblStatus->Caption(), QString("Changing to Parent DirectoryQuoteCmd..."));
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpParentFolder) == 1; }, kWait));
        QVERIFY(listed(f));
        QCOMPARE(f.FtP1->RemoteFolder, QString("/"));
        QCOMPARE(namesListed(f), QStringList({"images", "index.htm", "my page.htm", "old site"}));
        // A folder that is not there.
        f.txtDirectory->SetText("nowhere");
        f.ChgDir();
        // The earlier change into old site was the first, so the failing one makes two. The
        // connection survives it, and the folder commands are offered again.
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpChangeFolder) == 2; }, kWait));
        QVERIFY2(f.lblStatus->Caption().startsWith("Async Error ("), qPrintable(f.lblStatus->Caption()));
        QVERIFY(enabled({f.cmdDisconnect, f.cmdChgDir, f.cmdGetDirList}));
    }

    void activeModeFromTheProfile() {
        // The transfer mode is one of the options a server is built with, so this case needs a
        // server of its own.
        FtpServer active(ServerOptions{.mode = "active"}, testenv::MakeFolder("active"));
        QVERIFY2(active.Start(), qPrintable(active.Error()));
        fillRoot(active);
        // The third argument is the site's mode: 1 selects the second option button and sets the
        // control to active mode, while the other sites use the default.
        AddSite("Active site", active.Port(), 1);
        frmFTP& f = connected();
        QVERIFY(f.optDisablePASV(1)->Value());
        QVERIFY(f.FtP1->ActiveMode);
        QVERIFY(listed(f));
        QCOMPARE(namesListed(f), QStringList({"images", "index.htm", "my page.htm", "old site"}));
    }

    // ---- layout, placement, Exit

    void layoutLimits() {
        AddSite("Loopback", port());
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        // These are twips. The width is fixed, and 5175 is the least height as well as the one the
        // dialog opens with.
        QCOMPARE(f.Width(), 6465);
        QCOMPARE(f.Height(), 5175);
        f.SetWidth(9000);
        f.SetHeight(3000);
        // Both wishes are undone: 9000 is wider than the fixed width and 3000 lower than the least
        // height. The correction may come with a later resize event, so it is waited for.
        QVERIFY(QTest::qWaitFor([&] { return f.Width() == 6465 && f.Height() == 5175; }, kWait));
        f.SetHeight(7005);
        QVERIFY(QTest::qWaitFor([&] { return f.Height() == 7005; }, kWait));
        QCOMPARE(f.Width(), 6465);
        // Sizes in twips land on whole pixels.
        const int inner = vb::PixelsToTwips(f.height());
        QVERIFY(qAbs(f.List1->Height() - (inner - 4000)) < vb::TwipsPerPixel);
        QVERIFY(qAbs(f.ssFrame1->Height() - (inner - 240)) < vb::TwipsPerPixel);
        QVERIFY(qAbs(f.cmdExit->Top() - (f.ssFrame1->Height() - 405)) < vb::TwipsPerPixel);
        // Too low a window keeps the listing at its least height.
        QVERIFY(f.List1->Height() >= 840);
    }

    void sizeIsStoredAndPlaceIsNot() {
        const QString app = mdlOptions::AppName();
        // Stored before the dialog is shown, because the load reads them. The width is left out,
        // so it opens at its fixed 6465.
        vb::SaveSetting(app, mdlOptions::kSection, "FTPHeight", "6000");
        vb::SaveSetting(app, mdlOptions::kSection, "FTPLeft", "1500");
        vb::SaveSetting(app, mdlOptions::kSection, "FTPTop", "2250");
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        QCOMPARE(f.Height(), 6000);
        QCOMPARE(f.Width(), 6465);
        QCOMPARE(f.Left(), 1500);
        QCOMPARE(f.Top(), 2250);
        // The dialog is moved as well as resized, to show that Exit stores the new height but
        // keeps the old place, 1500 and 2250.
        f.Move(3000, 3000);
        f.SetHeight(6600);
        QVERIFY(QTest::qWaitFor([&] { return f.Height() == 6600; }, kWait));
        f.cmdExit->DoClick();
        QCOMPARE(vb::GetSetting(app, mdlOptions::kSection, "FTPWidth", ""), QString("6465"));
        QCOMPARE(vb::GetSetting(app, mdlOptions::kSection, "FTPHeight", ""), QString("6600"));
        QCOMPARE(vb::GetSetting(app, mdlOptions::kSection, "FTPLeft", ""), QString("1500"));
        QCOMPARE(vb::GetSetting(app, mdlOptions::kSection, "FTPTop", ""), QString("2250"));
    }

    void exitDisconnects() {
        AddSite("Loopback", port());
        frmEdit* w = openDocument(m_local + "/x.htm");
        frmFTP& f = connected();
        QVERIFY(listed(f));
        // A QPointer turns null when its object is deleted. It can therefore tell, after the
        // dialog is gone, whether the control is still there to finish the disconnect.
        const QPointer<FtpXCtl> control(f.FtP1.get());
        f.cmdExit->DoClick();
        QVERIFY(!frmFTP::HasInstance());
        QVERIFY(control);
        // Read right after the click, while the goodbye to the server is still under way.
        QCOMPARE(control->State(), int(FtpXCtl::stDisconnecting));
        // Exit closes just the dialog; the document it was opened for stays loaded.
        QVERIFY(w->IsLoaded());
    }

    // ---- the tools the dialog never shows

    void hiddenQuoteShowsTheReply() {
        AddSite("Loopback", port());
        frmFTP& f = connected();
        QVERIFY(listed(f));
        // An empty command is dropped without being sent, so the count stays at 0 and no message
        // appears.
        f.txtQuote->SetText(QString());
        f.cmdQuote_Click();
        QCOMPARE(f.CompletionCount(FtpXCtl::ftpQuote), 0);
        f.txtQuote->SetText("NOOP");
        f.cmdQuote_Click();
        QCOMPARE(f.lblStatus->Caption(), QString("Sending QuoteCmd..."));
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpQuote) == 1; }, kWait));
        QCOMPARE(f.lblStatus->Caption(), QString("Done!"));
        const auto boxes = MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QString("Results of Quote method"));
        // NOOP does nothing on the server and is answered with reply 200, so the box has a known
        // start.
        QVERIFY2(boxes[0].prompt.startsWith("200"), qPrintable(boxes[0].prompt));
    }

    void hiddenDownloadAndExistenceCheck() {
        AddSite("Loopback", port());
        const QString target = m_local + "/fetched copy.htm";
        frmFTP& f = connected();
        QVERIFY(listed(f));
        // Set after the listing is in. The local file doesn't exist yet; the download creates it.
        f.txtServerFile->SetText("index.htm");
        f.txtLocalFile->SetText(target);
        f.cmdGetFile_Click();
        QCOMPARE(f.lblStatus->Caption(), QString("Retrieving File. Bytes Received = 0"));
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpGetFile) == 1; }, kWait));
        QCOMPARE(f.lblStatus->Caption(), QString("File received successfully!"));
        QCOMPARE(testenv::ReadFile(target), QByteArray("<html>index</html>"));
        // As after a send, the prefix is cleared once the transfer has succeeded, so later states
        // can show in the status again.
        QCOMPARE(f.Tag, QString());

        f.txtServerFile->SetText(" my page.htm ");
        f.Command1_Click();
        // Set while the check runs and emptied when its answer is in. That makes it the sign to
        // wait for, as the same marker covers both a found and a missing file.
        QCOMPARE(f.ExistMarker, QString("exist"));
        QVERIFY(QTest::qWaitFor([&] { return f.ExistMarker.isEmpty(); }, kWait));
        QCOMPARE(f.lblStatus->Caption(), QString("File exists"));
        f.txtServerFile->SetText("gone.htm");
        f.Command1_Click();
        QVERIFY(QTest::qWaitFor([&] { return f.ExistMarker.isEmpty(); }, kWait));
        QCOMPARE(f.lblStatus->Caption(), QString("File doesn't exist"));
    }

    // Once ticked, the notification interface reports: a connect then changes to the Directory box.
    void fastNotifications() {
        AddSite("Loopback", port(), 0, QString::fromLatin1(FtpServer::kPassword), "images");
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        f.Check1->SetValue(vb::vbChecked);
        // Ticking can't be taken back in this dialog, so the box is disabled at once.
        QVERIFY(!f.Check1->isEnabled());
        f.cmdConnect->DoClick();
        QVERIFY(QTest::qWaitFor([&] { return f.CompletionCount(FtpXCtl::ftpChangeFolder) == 1; }, kWait));
        QCOMPARE(f.lblStatus->Caption(), QString("The current directory is /images"));
        // No listing follows the connect in this mode, unlike the usual one, so the list is still
        // empty until it is asked for below.
        QCOMPARE(f.List1->ListCount(), 0);
        QVERIFY(f.cmdPutFile->isEnabled());
        QVERIFY(!f.txtDebug->Text().isEmpty());
        f.cmdGetDirList->DoClick();
        QVERIFY(listed(f));
        QCOMPARE(namesListed(f), QStringList({"logo.gif"}));
    }

    void browseFillsBothFileBoxes() {
        AddSite("Loopback", port());
        frmFTP::ShowPublishDialog();
        frmFTP& f = frmFTP::instance();
        const QString path = testenv::WriteFile(m_local + "/pages/chosen.asp", "x");
        // Queued before the click, because the file dialog is answered while the click is still
        // being handled.
        vb::Dialogs::QueueAnswer(vb::Dialogs::Answer::Files({path}));
        f.cmdBrowse->DoClick();
        QCOMPARE(f.txtLocalFile->Text(), path);
        QCOMPARE(f.txtServerFile->Text(), QString("chosen.asp"));
        // A cancelled dialog must leave the earlier choice in place and say nothing.
        vb::Dialogs::QueueAnswer(vb::Dialogs::Answer::Cancel());
        f.cmdBrowse->DoClick();
        QCOMPARE(f.txtLocalFile->Text(), path);
        QVERIFY(MessageBoxes().isEmpty());
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestPublishDialog)
#include "test_publish_dialog.moc"
