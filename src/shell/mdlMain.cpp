#include "shell/mdlMain.h"

#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "platform/App.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/VbStrings.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>

#include <unistd.h>

namespace mdlMain {

QString gCommandLine;
QString gOpenProblemText;
QString gReceivedFileName;

static std::unique_ptr<QLockFile>& lock() {
    static std::unique_ptr<QLockFile> l;
    return l;
}

QString ChannelName() {
    const QByteArray store = QFileInfo(vb::Registry::StoreFile()).absolutePath().toUtf8();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(store, QCryptographicHash::Sha1).toHex().left(10));
    return kWindowTag + QLatin1Char('-') + QString::number(getuid()) + QLatin1Char('-') + hash;
}

bool PrevInstance() {
    if (lock() && lock()->isLocked()) return false;
    const QString file = QDir::tempPath() + QLatin1Char('/') + ChannelName() + QStringLiteral(".lock");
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

QByteArray EncodeRequest(const QString& text) {
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    }
    return bytes;
}

void ReportOpenProblem() {
    vb::MsgBox(QStringLiteral(
                   "There was a problem opening your File \r\nPlease use the Open option in Webrix \r\n") +
                   gOpenProblemText + QStringLiteral("\r\n") + gReceivedFileName,
               vb::vbOKOnly);
}

bool HandOffToRunningInstance(const QString& commandLine) {
    QLocalSocket socket;
    socket.connectToServer(ChannelName());
    if (!socket.waitForConnected(3000)) {
        gOpenProblemText = QStringLiteral("FindWindow Failed");
        gReceivedFileName.clear();
        ReportOpenProblem();
        return false;
    }
    const QByteArray payload = EncodeRequest(commandLine);
    QByteArray frame(4, '\0');
    const quint32 n = static_cast<quint32>(payload.size());
    for (int i = 0; i < 4; ++i)
        frame[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    socket.write(frame + payload);
    socket.flush();
    // The send is synchronous: the running copy answers once it has taken the request.
    bool answered = socket.waitForReadyRead(30000) && !socket.readAll().isEmpty();
    socket.disconnectFromServer();
    return answered;
}

void ReceiveOpenRequest(const QByteArray& payload) {
    HTMLModule::Trap(
        HTMLModule::Caller(QStringLiteral("mdlMain"), QStringLiteral("ReceiveOpenRequest")), [&] {
            gReceivedFileName =
                QString(reinterpret_cast<const QChar*>(payload.constData()), payload.size() / 2);
            if (vb::Trim(gReceivedFileName).isEmpty()) {
                gOpenProblemText = QStringLiteral("Filename is empty");
                ReportOpenProblem();
                return;
            }
            gReceivedFileName.remove(QLatin1Char('"'));
            frmMain& main = frmMain::instance();
            if (!gReceivedFileName.isEmpty()) {
                // The name is taken literally; one that exists only in the program folder opens by that full
                // path.
                QFileInfo direct(gReceivedFileName);
                QFileInfo inProgram(mdlUtil::AppFolder() + gReceivedFileName);
                if (direct.isFile())
                    main.OpenTheFile(gReceivedFileName, mdlUtil::LongFileName(gReceivedFileName));
                else if (inProgram.isFile())
                    main.OpenTheFile(inProgram.filePath(), mdlUtil::LongFileName(inProgram.filePath()));
            }
            // The frame comes to the front whatever was asked of it.
            if (main.isMinimized()) main.showNormal();
            main.raise();
            main.activateWindow();
        });
}

// A request to end (SIGTERM, SIGINT: a session ending, a terminal's Ctrl+C) runs the normal shutdown.
static int g_signalPipe[2] = {-1, -1};

static void onSignal(int) {
    char c = 1;
    if (g_signalPipe[0] >= 0) (void)!::write(g_signalPipe[0], &c, 1);
}

// Ends the program as its close box would; while the frame is still starting, once it has started.
static void EndOnRequest() {
    if (frmMain::HasInstance()) {
        frmMain& main = frmMain::instance();
        if (!main.IsLoaded() || main.Loading()) {
            QTimer::singleShot(100, qApp, [] { EndOnRequest(); });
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
}

int Main(QApplication& app) {
    app.setApplicationName(vb::App().Title);
    const QString commandLine = CommandLine(app.arguments());
    gCommandLine = commandLine;
    if (PrevInstance()) {
        if (vb::Trim(commandLine).isEmpty()) return 0;
        HandOffToRunningInstance(commandLine);
        return 0;
    }
    watchEndSignals();
    frmSplash::instance().Show();
    int rc = app.exec();
    ReleaseInstanceLock();
    return rc;
}

} // namespace mdlMain
