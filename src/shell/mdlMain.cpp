#include "shell/mdlMain.h"

#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "editor/PageRecovery.h"
#include "platform/App.h"
#include "platform/ChannelAddress.h"
#include "platform/DialogFont.h"
#include "platform/Dialogs.h"
#include "platform/FontConfiguration.h"
#include "platform/Form.h"
#include "platform/ImageFormats.h"
#include "platform/KeptStandardIcons.h"
#include "platform/LazyPicture.h"
#include "platform/RecoveryCopies.h"
#include "platform/Registry.h"
#include "platform/VbStrings.h"
#include "shell/CommandLineFile.h"
#include "shell/FramePreparation.h"
#include "shell/clsSubClass.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QLocalSocket>
#include <QLockFile>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <sys/socket.h>

#include <unistd.h>
#include <utility>

namespace mdlMain {

QString gCommandLine;
QStringList gCommandLineFiles;
QString gOpenProblemText;
QString gReceivedFileName;

static std::unique_ptr<QLockFile>& lock() {
    static std::unique_ptr<QLockFile> l;
    return l;
}

int RemoveStaleChannels(const QString& folder) {
    // Earlier versions kept their channels in the shared temporary folder and could leave them behind.
    int removed = 0;
    const QString prefix = kWindowTag + QLatin1Char('-') + QString::number(getuid()) + QLatin1Char('-');
    const QStringList names = QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::System | QDir::Files);
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        if (name.endsWith(QLatin1String(".lock"))) continue;
        if (!ChannelIsOurs(path)) continue;
        // A channel that cannot be asked (its path too long for an address) is left alone.
        const QString reach = vb::ChannelPathIn(folder, name);
        if (QFile::encodeName(reach).size() > vb::ChannelPathLimit()) continue;
        QLocalSocket probe;
        probe.connectToServer(reach);
        if (probe.waitForConnected(200)) {
            probe.abort();
            continue; // a copy still answers on it
        }
        if (QFile::remove(path)) ++removed;
    }
    return removed;
}

// This copy runs on its own although another holds the instance lock: it could not reach that one.
static bool g_onItsOwn = false;

bool PrevInstance() {
    if (g_onItsOwn || (lock() && lock()->isLocked())) return false;
    const QString folder = vb::RuntimeFolder();
    if (folder.isEmpty()) return false; // no private folder: this copy runs on its own
    const QString file = folder + QLatin1Char('/') + ChannelName() + QStringLiteral(".lock");
    auto l = std::make_unique<QLockFile>(file);
    l->setStaleLockTime(0); // a lock of a copy that died is taken over
    if (!l->tryLock(0)) return true;
    lock() = std::move(l);
    return false;
}

void ReleaseInstanceLock() {
    lock().reset();
}

QString CommandLine(const QStringList& arguments) {
    return arguments.mid(1).join(QLatin1Char(' '));
}

void ReportOpenProblem() {
    vb::MsgBox(QStringLiteral(
                   "There was a problem opening your File \r\nPlease use the Open option in Webrix \r\n") +
                   gOpenProblemText + QStringLiteral("\r\n") + gReceivedFileName,
               vb::vbOKOnly);
}

void ReportDamagedSettings() {
    QStringList told;
    const QString aside = vb::Registry::TakeSetAside();
    if (!aside.isEmpty())
        told << QStringLiteral("The settings in ") + vb::Registry::StoreFile() +
                    QStringLiteral(" could not be read, so every setting starts over from its default.\r\n"
                                   "The damaged file is kept as ") +
                    aside + QLatin1Char('.');
    for (const QString& sentence : {vb::Registry::TakeMemoryOnly(), vb::App().TakeSessionCopy()})
        if (!sentence.isEmpty()) told << sentence;
    // One message for all of it, however much went wrong.
    if (!told.isEmpty()) vb::MsgBox(told.join(QStringLiteral("\r\n\r\n")), vb::vbOKOnly | vb::vbExclamation);
}

bool HandOffToRunningInstance(const QString& commandLine) {
    const QString request = RequestFor(commandLine);
    const QByteArray payload = EncodeRequest(request);
    // The running copy would turn the request away unread: said here, naming the name by its start.
    if (payload.size() > clsSubClass::kMaxPayload) {
        constexpr qsizetype kShown = 80;
        vb::MsgBox(QStringLiteral("The file name given has %1 characters, more than the %2 the running copy "
                                  "of Webrix takes, so it was not opened:\r\n%3\u2026")
                       .arg(request.size())
                       .arg(clsSubClass::kMaxPayload / 2)
                       .arg(request.left(kShown)),
                   vb::vbOKOnly | vb::vbExclamation);
        return false;
    }
    if (SendToRunningInstance(static_cast<quint32>(payload.size()), payload)) return true;
    gOpenProblemText = QStringLiteral("FindWindow Failed");
    gReceivedFileName.clear();
    ReportOpenProblem();
    return false;
}

bool RunningInstanceReachable(int ms) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const QString channel = ChannelPath();
        if (ChannelIsOurs(channel)) {
            QLocalSocket probe;
            probe.connectToServer(channel);
            const bool answers = probe.waitForConnected(1000);
            probe.abort();
            if (answers) return true;
        }
        if (waited.elapsed() >= ms) return false;
        QThread::msleep(100);
    }
}

void RunOnItsOwn(const QStringList& files) {
    const QString what = files.size() == 1 ? QFileInfo(files[0]).fileName() + QStringLiteral(" opens")
                                           : QStringLiteral("the files given open");
    vb::MsgBox(
        QStringLiteral("Webrix is running already, but that copy cannot be reached, so %1 in a copy of "
                       "its own.")
            .arg(what),
        vb::vbOKOnly | vb::vbExclamation);
    g_onItsOwn = true;
    gCommandLineFiles = files;
}

bool BringRunningInstanceForward() {
    return SendToRunningInstance(kFrontRequest, QByteArray());
}

void RestoreAndActivate() {
    frmMain* main = frmMain::existing();
    if (!main || !main->IsLoaded() || FramePreparation::LoadDue()) return;
    if (main->isMinimized()) main->showNormal();
    main->raise();
    main->activateWindow();
}

void ReceiveOpenRequest(const QByteArray& payload) {
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("mdlMain"), QStringLiteral("ReceiveOpenRequest")),
                     [&] {
                         gReceivedFileName =
                             QString(reinterpret_cast<const QChar*>(payload.constData()), payload.size() / 2);
                         if (vb::Trim(gReceivedFileName).isEmpty()) {
                             gOpenProblemText = QStringLiteral("Filename is empty");
                             ReportOpenProblem();
                             return;
                         }
                         gReceivedFileName.remove(QLatin1Char('"'));
                         // The whole text is one name; one that exists only in the program folder opens by
                         // that full path; a wrong one is named in a plain message.
                         if (!gReceivedFileName.isEmpty()) CommandLineFile::Open(gReceivedFileName);
                         // The frame comes to the front whatever was asked of it.
                         RestoreAndActivate();
                     });
}

// A request to end (SIGTERM, SIGINT: a session ending, a terminal's Ctrl+C) runs the normal shutdown.
static int g_signalPipe[2] = {-1, -1};

static void onSignal(int) {
    char c = 1;
    if (g_signalPipe[0] >= 0) (void)!::write(g_signalPipe[0], &c, 1);
}

// Ends the program as its close box would; while the frame is still starting, once it has started. While
// a message box or a dialog waits on the user, once it is answered: the code that showed it (a window's
// load among them) runs on then, on windows the end would already have taken down.
static void EndOnRequest() {
    static bool waiting = false; // requests that come meanwhile end the program once, with the first
    // A frame made ahead while the splash shows was never loaded: nothing of it is to be asked or kept.
    if (frmMain::HasInstance() && !FramePreparation::LoadDue()) {
        frmMain& main = frmMain::instance();
        if (!main.IsLoaded() || main.Loading() || vb::WaitsOnUser()) {
            if (!std::exchange(waiting, true))
                QTimer::singleShot(100, qApp, [] {
                    waiting = false;
                    EndOnRequest();
                });
            return;
        }
        if (!vb::Unload(&main)) return; // a document the user keeps open stops it
    }
    QApplication::quit();
}

void EndProgram() {
    EndOnRequest();
}

static void watchEndSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char c;
        (void)!::read(g_signalPipe[1], &c, 1);
        EndOnRequest();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

// True while Main's message loop runs (never in tests, which drive the frame themselves).
static bool g_running = false;

void FrameEnded() {
    // The frame's Unload ends the program at once: forms still loaded end with it.
    if (g_running) QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// The session manager ending the session now (after a logout's save, or at once) reaches the application
// as a quit that the program did not ask for: its own quits come once the frame has unloaded. Qt would
// close every window, and the frame's close asks about each unsaved page, which no one may answer now: the
// logout would wait on the question. Instead every page's edits go to its recovery copy (the next start
// offers them) and the program ends at once, its windows left as they are (a page closed drops its copy).
class SessionEnd : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Quit || watched != qApp || !g_running) return false;
        const frmMain* main = frmMain::existing();
        if (!main || !main->IsLoaded() || FramePreparation::LoadDue()) return false;
        PageRecovery::KeepAllNow();
        // What follows the message loop at a quit.
        frmMain::existing()->m_subClass.reset();
        ReleaseInstanceLock();
        vb::Recovery::EndRun();
        vb::RemoveProductTempFolder();
        vb::ReleaseRuntimeFolder();
        std::exit(0);
    }
};

// The desktop session ending asks first, as closing the frame does, when the session manager lets the
// program ask: Cancel keeps the session. Without leave to ask nothing is asked (the logout would wait on a
// question no one may see), nor while a box or dialog waits on the user (the code that showed it runs on
// once it is answered, on the windows the frame's unload would take down); whatever ends the program
// then, the recovery copies hold every page's edits.
static void watchSessionEnd(QApplication& app) {
#ifndef QT_NO_SESSIONMANAGER
    auto* sessionEnd = new SessionEnd;
    sessionEnd->setParent(&app);
    app.installEventFilter(sessionEnd);
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &app,
        [](QSessionManager& manager) {
            PageRecovery::KeepAllNow();
            frmMain* main = frmMain::existing();
            // Leave to ask is asked for last: the manager hears of it.
            if (!main || !main->IsLoaded() || FramePreparation::LoadDue() || vb::WaitsOnUser() ||
                !manager.allowsInteraction())
                return;
            // Cancel goes with the end of the interaction, so the manager hears it and keeps the session.
            if (vb::Unload(main))
                manager.release();
            else
                manager.cancel();
        },
        Qt::DirectConnection);
#else
    Q_UNUSED(app)
#endif
}

// The program ending inside its message loop without a quit (the X server gone: the display's library
// ends the process): every page's last edits are written to its recovery copy, read from the editor's own
// memory; nothing else is done that needs the display.
static void keepCopiesAtForcedEnd() {
    if (g_running) PageRecovery::KeepAllNow();
}

int Main(QApplication& app, const QList<QByteArray>& arguments, qsizetype handedEarly) {
    app.setApplicationName(vb::App().Title);
    app.setDesktopFileName(QStringLiteral("webrix"));
    app.setWindowIcon(vb::SvgPicture(QStringLiteral(":/shell/webrix.svg")));
    vb::KeepStandardIcons(app);
    // A file size limit makes a write fail with a message instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // A write to a connection whose other end is gone (the X server ending, a child's pipe) fails with an
    // error instead of ending the program before its pages' recovery copies are written.
    std::signal(SIGPIPE, SIG_IGN);
    const QString commandLine = CommandLine(app.arguments());
    gCommandLine = commandLine;
    // A name the program cannot keep is reported by the copy it was given to, and the others still open.
    QStringList problems;
    gCommandLineFiles =
        CommandLineFile::Names(CommandLineFile::Decode(arguments, &problems)).mid(handedEarly);
    for (const QString& problem : problems)
        vb::MsgBox(problem, vb::vbOKOnly | vb::vbExclamation);
    if (PrevInstance()) {
        // Without a file the running copy's frame comes to the front, as a desktop program's does; no copy
        // answering (still starting) is no reason for a message.
        if (vb::Trim(commandLine).isEmpty()) {
            BringRunningInstanceForward();
            return 0;
        }
        // The running copy may still be starting (its channel comes with its frame): it is waited for a
        // while. One that cannot be reached leaves the files to this copy, which then runs on its own.
        if (gCommandLineFiles.isEmpty() || RunningInstanceReachable(kStartingMs)) {
            // One file at a time, in order: each is taken before the next goes.
            for (const QString& name : gCommandLineFiles)
                if (!HandOffToRunningInstance(name)) break;
            return 0;
        }
        RunOnItsOwn(gCommandLineFiles);
    }
    // The forms' font is measured while the rest of the start goes on; the splash is the first form.
    vb::DialogFont::StartMeasuring();
    // What programs that ended without a quit left in the temporary folder goes; their recovery copies
    // are offered once the frame shows.
    vb::RemoveLeftTempFolders();
    vb::Recovery::SetFailureReport(
        [](const QString& sentence) { vb::MsgBox(sentence, vb::vbOKOnly | vb::vbExclamation); });
    std::atexit(keepCopiesAtForcedEnd);
    watchEndSignals();
    watchSessionEnd(app);
    RemoveStaleChannels(QDir::tempPath());
    // Hidden forms (the field-list dialogs, the panes) must not keep the program alive: it ends when the
    // frame unloads, by whatever way of quitting.
    app.setQuitOnLastWindowClosed(false);
    // The picture readers load while the splash shows; the frame's first pictures find them loaded.
    vb::ImageFormats::StartLoading();
    vb::FontConfiguration::WaitUntilRead(); // the splash's first text would read it again beside the reader
    frmSplash::DrawBannerAhead();
    frmSplash::instance().Show();
    g_running = true;
    int rc = app.exec();
    g_running = false;
    // Whatever a quit left loaded goes now: the hand-off channel, then the lock and the private folders.
    if (frmMain* main = frmMain::existing()) main->m_subClass.reset();
    ReleaseInstanceLock();
    vb::Recovery::EndRun();
    vb::RemoveProductTempFolder();
    vb::ReleaseRuntimeFolder();
    return rc;
}

} // namespace mdlMain
