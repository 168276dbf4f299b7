/*
 * Runs an installed vsftpd or pure-ftpd as a child process over a temporary folder that holds the
 * site, the configuration and the server's output. The constructor makes the folder; Start picks a
 * port, writes the configuration and waits until the server's own greeting is heard. Put,
 * MakeFolder and Link fill the site and hand each entry to the login's user. The kind of server
 * and chrooted() decide what differs in paths, ownership and user database, so these have to
 * agree. Stop signals the whole process group and leaves the folder, which goes with the object.
 */
#include "support/FtpDaemon.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace testftp {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// A variable that is set but empty counts as not set.
QString serversFolder() {
    const QString set = qEnvironmentVariable("WEBRIX_TEST_SERVERS");
    return set.isEmpty() ? QStringLiteral("/opt/webrix-test-servers") : set;
}

QString vsftpdProgram() {
    return QStringLiteral("/usr/sbin/vsftpd");
}

QString pureFtpdProgram() {
    return serversFolder() + QStringLiteral("/pure-ftpd/usr/sbin/pure-ftpd");
}

QString purePwProgram() {
    return serversFolder() + QStringLiteral("/pure-ftpd/usr/bin/pure-pw");
}

bool runsAsRoot() {
    return ::geteuid() == 0;
}

// A port nobody listens on now.
quint16 freePort() {
    // Port 0 lets the system choose. The probe closes on return, which frees the port for the
    // server; if listening failed, serverPort() is 0, and startOnce checks for that.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool writeText(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Every folder above path lets others pass through it (not list it), up to the first that does: a
// server that serves as "nobody" has to reach the site.
void letOthersPass(const QString& path) {
    // Begins at the parent: the constructor sets the mode of path itself.
    for (QString folder = QFileInfo(path).absolutePath(); folder != QLatin1String("/");
         folder = QFileInfo(folder).absolutePath()) {
        struct stat st = {};
        const QByteArray native = QFile::encodeName(folder);
        // The first folder that others may already pass ends the walk, and so does one that cannot
        // be examined.
        if (::stat(native.constData(), &st) != 0 || (st.st_mode & S_IXOTH)) break;
        ::chmod(native.constData(), (st.st_mode & 07777) | S_IXOTH);
    }
}

} // namespace

QString FtpDaemon::Name(Kind kind) {
    return kind == Kind::Vsftpd ? QStringLiteral("vsftpd") : QStringLiteral("pure-ftpd");
}

QString FtpDaemon::Missing(Kind kind) {
    // pure-ftpd needs two programs, because writeConfiguration builds its user database with
    // pure-pw.
    const QStringList programs =
        kind == Kind::Vsftpd ? QStringList{vsftpdProgram()} : QStringList{pureFtpdProgram(), purePwProgram()};
    for (const QString& program : programs)
        if (!QFileInfo(program).isExecutable())
            return program + QStringLiteral(" is missing (scripts/install-deps installs it)");
    return QString();
}

FtpDaemon::FtpDaemon(Kind kind, const QString& parentFolder) : m_kind(kind) {
    // QTemporaryDir makes only the last folder of its path, so the parent has to exist first.
    QDir().mkpath(parentFolder);
    m_dir = std::make_unique<QTemporaryDir>(parentFolder + QStringLiteral("/") + Name(kind) +
                                            QStringLiteral("-XXXXXX"));
    QDir().mkpath(Root());
    if (chrooted()) {
        // The login is "nobody": it reads the user database and the site, and writes into the site.
        ::chmod(QFile::encodeName(m_dir->path()).constData(), 0755);
        letOthersPass(m_dir->path());
        giveToLogin(Root());
    }
}

FtpDaemon::~FtpDaemon() {
    // Has to run before the members go: QProcess by itself would end only the server, not the
    // children in its group.
    Stop();
}

QString FtpDaemon::greeting() const {
    // The random end of the folder's name makes the text unique: a folder vsftpd-Ab12Cd gives
    // "Webrix test server vsftpd-Ab12Cd".
    return QStringLiteral("Webrix test server ") + QFileInfo(m_dir->path()).fileName();
}

bool FtpDaemon::chrooted() const {
    // Only root can confine a login to a folder, and the vsftpd configuration does not ask for it
    // even then.
    return m_kind == Kind::PureFtpd && runsAsRoot();
}

QString FtpDaemon::User() const {
    return m_kind == Kind::Vsftpd ? QStringLiteral("anonymous") : QStringLiteral("webmaster");
}

QString FtpDaemon::Password() const {
    // vsftpd does not ask for the anonymous password, as its configuration sets no_anon_password.
    return m_kind == Kind::Vsftpd ? QStringLiteral("webrix@example.org") : QStringLiteral("pa55-w0rd");
}

QString FtpDaemon::Root() const {
    return m_dir->path() + QStringLiteral("/site");
}

QString FtpDaemon::Path(const QString& relative) const {
    return Root() + QLatin1Char('/') + relative;
}

QString FtpDaemon::LoginFolder() const {
    return chrooted() ? QStringLiteral("/") : Root();
}

void FtpDaemon::giveToLogin(const QString& path) const {
    if (!chrooted()) return;
    const QByteArray native = QFile::encodeName(path);
    // lchown changes a link itself, not the target, which may lie outside the site or not exist. A
    // failure only warns, and the caller goes on.
    if (::lchown(native.constData(), kNobody, kNoGroup) != 0)
        qWarning("cannot give %s to nobody", native.constData());
}

QString FtpDaemon::MakeFolder(const QString& relative) {
    const QString path = Path(relative);
    QDir().mkpath(path);
    // mkpath may have made several levels, each owned by the user running the test, so each is
    // handed over. For "a/b" that is a/b and then a; the walk stops at Root(), which lacks the
    // trailing slash the condition asks for.
    for (QString folder = path; folder.startsWith(Root() + QLatin1Char('/'));
         folder = QFileInfo(folder).path())
        giveToLogin(folder);
    return path;
}

QString FtpDaemon::Put(const QString& relative, const QByteArray& bytes) {
    const QString path = Path(relative);
    // For a file at the top, such as "index.html", the folder is ".", which is the site itself and
    // already exists.
    MakeFolder(QFileInfo(relative).path());
    if (!writeText(path, bytes)) qWarning("cannot write %s", qPrintable(path));
    giveToLogin(path);
    return path;
}

// The target is stored as given and need not exist. An entry already at relative is not replaced:
// the result is then false.
bool FtpDaemon::Link(const QString& relative, const QString& target) {
    const QString path = Path(relative);
    MakeFolder(QFileInfo(relative).path());
    const bool made =
        ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
    giveToLogin(path);
    return made;
}

// Needs m_port to be chosen already, since vsftpd reads it from this file, while pure-ftpd gets it
// on its command line. Runs again for each attempt of Start.
bool FtpDaemon::writeConfiguration() {
    const QString dir = m_dir->path();
    if (m_kind == Kind::Vsftpd) {
        // Anonymous logins that may write, served by the user that starts the server: no chroot and no
        // change of user, which a normal user cannot make (and root need not for a test's own folder).
        const QByteArray config = QStringLiteral("listen=YES\n"
                                                 "listen_ipv6=NO\n"
                                                 "listen_address=127.0.0.1\n"
                                                 "listen_port=%1\n"
                                                 "background=NO\n"
                                                 "run_as_launching_user=YES\n"
                                                 "anonymous_enable=YES\n"
                                                 "local_enable=NO\n"
                                                 "no_anon_password=YES\n"
                                                 "anon_root=%2\n"
                                                 "write_enable=YES\n"
                                                 "anon_upload_enable=YES\n"
                                                 "anon_mkdir_write_enable=YES\n"
                                                 "anon_other_write_enable=YES\n"
                                                 "anon_world_readable_only=NO\n"
                                                 "anon_umask=022\n"
                                                 "pasv_enable=YES\n"
                                                 "port_enable=YES\n"
                                                 "connect_from_port_20=NO\n"
                                                 "seccomp_sandbox=NO\n"
                                                 "isolate=NO\n"
                                                 "isolate_network=NO\n"
                                                 "xferlog_enable=YES\n"
                                                 "xferlog_std_format=NO\n"
                                                 "log_ftp_protocol=YES\n"
                                                 "syslog_enable=NO\n"
                                                 "vsftpd_log_file=%3/vsftpd.log\n"
                                                 "secure_chroot_dir=%3\n"
                                                 "ftpd_banner=%4\n")
                                      .arg(m_port)
                                      .arg(Root(), dir, greeting())
                                      .toUtf8();
        // The three texts went in through one arg call, so a percent sign in a path is not taken
        // for a place marker. log_ftp_protocol and vsftpd_log_file produce the log that
        // CommandsReceived reads.
        return writeText(dir + QStringLiteral("/vsftpd.conf"), config);
    }
    // One login in a user database of the server's own; its password as a SHA-512 crypt hash, which
    // the server checks at once (the database tool's own hash takes seconds a login).
    QProcess hash;
    hash.start(QStringLiteral("openssl"), {QStringLiteral("passwd"), QStringLiteral("-6"), Password()});
    // waitForFinished is false as well when the program could not be started.
    if (!hash.waitForFinished(20000) || hash.exitCode() != 0) {
        m_error =
            QStringLiteral("openssl passwd failed: ") + QString::fromLocal8Bit(hash.readAllStandardError());
        return false;
    }
    // A normal user's server can serve only as that user, so the record has to carry the user's
    // own ids.
    const uid_t uid = runsAsRoot() ? kNobody : ::getuid();
    const gid_t gid = runsAsRoot() ? kNoGroup : ::getgid();
    // "/./" keeps the login inside the site, which needs root; a normal user's login sees the site
    // under its own path.
    const QString home = chrooted() ? Root() + QStringLiteral("/./") : Root();
    // One record of name, hash, uid, gid, an empty field and home, with the remaining fields left
    // empty. trimmed() drops the newline that openssl prints after the hash, which would otherwise
    // break the record in two.
    const QByteArray line = QStringLiteral("%1:%2:%3:%4::%5::::::::::::\n")
                                .arg(User(), QString::fromLatin1(hash.readAllStandardOutput().trimmed()))
                                .arg(uid)
                                .arg(gid)
                                .arg(home)
                                .toUtf8();
    if (!writeText(dir + QStringLiteral("/passwd"), line) ||
        !writeText(dir + QStringLiteral("/greeting"), greeting().toUtf8() + "\n"))
        return false;
    QProcess db;
    // mkdb turns the text record into the indexed file that the server reads; -f names the source,
    // the argument before it the result.
    db.start(purePwProgram(), {QStringLiteral("mkdb"), dir + QStringLiteral("/users.pdb"),
                               QStringLiteral("-f"), dir + QStringLiteral("/passwd")});
    if (!db.waitForFinished(20000) || db.exitCode() != 0) {
        m_error = QStringLiteral("pure-pw mkdb failed: ") + QString::fromLocal8Bit(db.readAllStandardError());
        return false;
    }
    ::chmod(QFile::encodeName(dir + QStringLiteral("/users.pdb")).constData(), 0644);
    return true;
}

bool FtpDaemon::Start() {
    // Without the programs no port is tried, and the reason is left for Error().
    m_error = Missing(m_kind);
    if (!m_error.isEmpty()) return false;
    // The port is free when chosen, yet another program may take it before the server does: then
    // the server ends at once and another port is tried.
    for (int attempt = 0; attempt < 5; ++attempt)
        if (startOnce()) return true;
    return false;
}

bool FtpDaemon::startOnce() {
    // Ends what an earlier attempt or Start left running, as m_process can hold only one server.
    Stop();
    m_port = freePort();
    if (m_port == 0) {
        m_error = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    // Comes after the choice of port, which the configuration contains.
    if (!writeConfiguration()) return false;
    const QString dir = m_dir->path();
    QStringList args;
    QString program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (m_kind == Kind::Vsftpd) {
        program = vsftpdProgram();
        args << dir + QStringLiteral("/vsftpd.conf");
    } else {
        program = pureFtpdProgram();
        // -S gives address and port, -l the user database, -E refuses anonymous logins, -H leaves
        // client addresses unresolved and -F names the file shown as the greeting.
        args << QStringLiteral("-S") << QStringLiteral("127.0.0.1,%1").arg(m_port) << QStringLiteral("-l")
             << QStringLiteral("puredb:") + dir + QStringLiteral("/users.pdb") << QStringLiteral("-E")
             << QStringLiteral("-H") << QStringLiteral("-F") << dir + QStringLiteral("/greeting");
        // Only for a normal user: root's server really has to change to the login's ids.
        if (!runsAsRoot()) env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(WEBRIX_FTPD_PRELOAD));
    }
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(dir + QStringLiteral("/server.out"));
    // A group of its own, so that Stop ends the server's children with it.
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    m_process.start(program, args);
    // This shows only that the program was launched; whether it listens is found out below.
    if (!m_process.waitForStarted(10000)) {
        m_error = Name(m_kind) + QStringLiteral(" did not start: ") + m_process.errorString();
        return false;
    }
    // One limit for all rounds of the loop, though a connect or read begun just before it may run
    // past it.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running) {
            m_error =
                Name(m_kind) + QStringLiteral(" ended at once (exit code %1)").arg(m_process.exitCode());
            return false;
        }
        // A fresh socket each round, so that a refused connection leaves no state for the next.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(1000)) {
            // Its greeting shows that the server at the port is this one, ready.
            QByteArray heard;
            // The greeting may arrive in pieces, so they are gathered until the whole text is
            // there or 5 seconds bring nothing more. A different server at the port never matches,
            // and the round counts as failed.
            while (!heard.contains(greeting().toUtf8()) && probe.waitForReadyRead(5000))
                heard += probe.readAll();
            if (heard.contains(greeting().toUtf8())) return true;
        }
        // A refused connection returns at once, so without the pause the loop would spin.
        QThread::msleep(50);
    }
    m_error = Name(m_kind) + QStringLiteral(" did not come up at port %1").arg(m_port);
    return false;
}

QStringList FtpDaemon::CommandsReceived() const {
    QStringList commands;
    QFile log(m_dir->path() + QStringLiteral("/vsftpd.log"));
    // There is no log for pure-ftpd, nor before vsftpd has written one; the list is then empty.
    if (!log.open(QIODevice::ReadOnly)) return commands;
    static const QByteArray marker = "FTP command: Client \"";
    for (const QByteArray& line : log.readAll().split('\n')) {
        const qsizetype at = line.indexOf(marker);
        if (at < 0) continue;
        // The marker ends with the quote that opens the client's address, so this finds the end of
        // the address and the start of the command.
        const qsizetype open = line.indexOf("\", \"", at + marker.size());
        // Also passes over a last line that is not yet written to its closing quote.
        if (open < 0 || !line.endsWith('"')) continue;
        // Skips the four characters of the separator and drops the closing quote. With PWD as the
        // command, 8 characters remain from open on, and 8 - 5 leaves the 3 of PWD.
        commands << QString::fromUtf8(line.mid(open + 4, line.size() - open - 5));
    }
    return commands;
}

void FtpDaemon::Stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    // Read before any waiting, because QProcess forgets the id once the process has ended.
    const qint64 pid = m_process.processId();
    // A negative id addresses the group, whose id equals the server's because the child called
    // setpgid(0, 0). The check matters: with 0 the signal would go to the test's own group.
    if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGTERM);
    if (!m_process.waitForFinished(5000)) {
        if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
        // Collects the killed process, so that m_process can be started again.
        m_process.waitForFinished(5000);
    }
}

} // namespace testftp
