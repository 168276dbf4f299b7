/*
 * Turns ServerOptions into the command line of a Python FTP server and runs it as a child process.
 * The constructor only makes the served folder, so a test can fill it before Start. Start then
 * reads the port from the first line the script prints, which doubles as the sign that it is up.
 * Stop ends the process but keeps the folder, which lasts as long as the object.
 */
#include "FtpServer.h"

#include <QDeadlineTimer>
#include <QDir>

namespace testftp {

ServerOptions UnverifiedUploads(bool keepsLess) {
    ServerOptions options;
    options.noSize = true;
    // An upload of 100,000 bytes is kept as 65,536; 0 turns the loss off.
    options.loseUploadAfter = keepsLess ? 64 * 1024 : 0;
    // With a loss, the other sources of a length stay on, so a client can still discover it.
    options.noMlst = !keepsLess;
    options.noFileListing = !keepsLess;
    return options;
}

FtpServer::FtpServer(ServerOptions options, const QString& parentFolder) : m_options(std::move(options)) {
    const QString parent = parentFolder.isEmpty() ? QDir::tempPath() : parentFolder;
    QDir().mkpath(parent);
    m_dir = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/ftp-XXXXXX"));
    QDir().mkpath(Root());
}

FtpServer::~FtpServer() {
    Stop();
}

QString FtpServer::Root() const {
    return m_dir->path() + QStringLiteral("/root");
}

QString FtpServer::CAFile() const {
    // Lies beside the served folder, not in it, so it does not show up in listings.
    return m_dir->path() + QStringLiteral("/server-cert.pem");
}

QString FtpServer::Path(const QString& relative) const {
    return Root() + QLatin1Char('/') + relative;
}

bool FtpServer::Start() {
    QStringList args{QStringLiteral(WEBRIX_TESTS_DIR "/support/ftp_server.py"),
                     QString::fromLatin1(kUser),
                     QString::fromLatin1(kPassword),
                     Root(),
                     QStringLiteral("--mode"),
                     m_options.mode};
    // An option left at its default adds no argument, so the script's own default holds.
    if (m_options.dosListing) args << QStringLiteral("--dos-listing");
    // The direction is passed only along with a byte count: cutUpload without cutAfter has no
    // effect, and the truncate pair works the same way.
    if (m_options.cutAfter > 0)
        args << QStringLiteral("--cut-after") << QString::number(m_options.cutAfter)
             << QStringLiteral("--cut-on")
             << (m_options.cutUpload ? QStringLiteral("upload") : QStringLiteral("download"));
    if (m_options.loseUploadAfter > 0)
        args << QStringLiteral("--lose-upload-after") << QString::number(m_options.loseUploadAfter);
    if (m_options.truncateAfter > 0)
        args << QStringLiteral("--truncate-after") << QString::number(m_options.truncateAfter)
             << QStringLiteral("--truncate-on")
             << (m_options.truncateUpload ? QStringLiteral("upload") : QStringLiteral("download"));
    if (m_options.noSize) args << QStringLiteral("--no-size");
    if (m_options.noMlst) args << QStringLiteral("--no-mlst");
    if (m_options.noFileListing) args << QStringLiteral("--no-file-listing");
    if (m_options.announceSize) args << QStringLiteral("--announce-size");
    // Compared with 0 rather than tested for more, because a negative offset is meaningful.
    if (m_options.sizeOff != 0) args << QStringLiteral("--size-off") << QString::number(m_options.sizeOff);
    if (m_options.throttle > 0) args << QStringLiteral("--throttle") << QString::number(m_options.throttle);
    if (m_options.tls) args << QStringLiteral("--tls") << CAFile();
    if (!m_options.commandLog.isEmpty()) args << QStringLiteral("--command-log") << m_options.commandLog;
    // Tests for null, not empty, since an empty owner or group is a value of its own and has to
    // reach the script.
    if (!m_options.owner.isNull()) args << QStringLiteral("--owner") << m_options.owner;
    if (!m_options.group.isNull()) args << QStringLiteral("--group") << m_options.group;
    for (const QString& line : m_options.extraLines)
        args << QStringLiteral("--extra-line") << line;
    if (m_options.generatedEntries > 0)
        args << QStringLiteral("--generated-entries") << QString::number(m_options.generatedEntries);
    if (m_options.entryNameLength > 0)
        args << QStringLiteral("--entry-name-length") << QString::number(m_options.entryNameLength);
    if (m_options.shortLines > 0)
        args << QStringLiteral("--short-lines") << QString::number(m_options.shortLines);
    if (m_options.bannerLines > 0)
        args << QStringLiteral("--banner-lines") << QString::number(m_options.bannerLines);
    // The system's interpreter: another python3 first on PATH may lack Debian's modules. The
    // server's complaints go to the test's own error output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    m_process.waitForStarted(5000);
    const QDeadlineTimer deadline(20000);
    // Waits for a whole line, as a part of one could pass for a wrong port: "50" of "50123". The
    // short waits let an early end of the script or the deadline be noticed soon.
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running && !deadline.hasExpired())
        m_process.waitForReadyRead(100);
    if (!m_process.canReadLine()) {
        m_error = QStringLiteral("The FTP test server did not start (see its messages above): ") +
                  m_process.errorString();
        Stop();
        return false;
    }
    bool ok = false;
    m_port = static_cast<quint16>(m_process.readLine().trimmed().toUInt(&ok));
    // Text that is no number and a port of 0 are both refused, and the running script is ended
    // rather than left behind.
    if (!ok || m_port == 0) {
        m_error = QStringLiteral("The FTP test server printed no port");
        Stop();
        return false;
    }
    return true;
}

void FtpServer::Stop() {
    // Makes a second call harmless, such as the destructor's after a failed Start.
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate(); // SIGTERM to its process id
    // A script that does not end within 5 seconds is killed, and the second wait collects it.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

} // namespace testftp
