/*
 * Runs one throwaway MariaDB server for the test process by driving the installed programs.
 * Start() finds them, makes the folder, launches the reaper, fills the data folder, launches the
 * server and creates the login and databases, each step relying on those before it. The functions
 * share a single State, and SQL reaches the server only while its started flag is set. Stop() and
 * the detached reaper both find the server through the pid file in the folder.
 */
#include "support/MariaDbServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testenv::maria {

namespace {

// started opens client(), also for the probes in startServer(). tried makes the first outcome of
// Start() final. absent tells a missing installation from other failures. An empty folder means
// that Stop() has nothing to do.
struct State {
    bool started = false;
    bool tried = false;
    bool absent = false;
    QString reason;
    QString server;  // mariadbd
    QString install; // mariadb-install-db
    QString client;  // mariadb
    QString folder;
    QString admin; // the test's own user, the server's administrator through the socket
    int port = 0;
};

// Built on first use. Start() gets here before it registers stopAtExit(), so at exit the handler
// runs before this object is destroyed.
State& state() {
    static State s;
    return s;
}

// The effective uid counts, as that is what the server sees at the other end of the socket. USER
// serves where the uid has no passwd entry.
QString currentUser() {
    struct passwd* pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::fromLocal8Bit(qgetenv("USER"));
}

// The order of paths is the order of preference; the result is empty when none can be executed.
QString firstExisting(const QStringList& paths) {
    for (const QString& p : paths)
        if (QFileInfo(p).isExecutable()) return p;
    return QString();
}

QString socketPath() {
    return state().folder + QStringLiteral("/s.sock");
}

QString pidPath() {
    return state().folder + QStringLiteral("/server.pid");
}

// A port of 127.0.0.1 that nothing listens on now.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose, and getsockname() reads the choice back. The socket is closed
    // again before mariadbd starts, so another process can take the port in between; startServer()
    // then tries another one.
    a.sin_port = 0;
    socklen_t length = sizeof(a);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// Runs a program to its end and succeeds only on a normal exit with code 0 within the time limit.
// output gets stdout and stderr merged, on failure too, so that callers can quote it as the
// reason.
bool run(const QString& program, const QStringList& args, QString* output, int timeoutMs = 120000,
         const QByteArray& input = QByteArray()) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(state().folder.isEmpty() ? QDir::rootPath() : state().folder);
    p.start(program, args);
    if (!p.waitForStarted(30000)) {
        if (output) *output = program + QStringLiteral(" did not start");
        return false;
    }
    if (!input.isEmpty()) p.write(input);
    // The end of input tells the client that no more SQL follows; without it the client would wait
    // until the timeout.
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(timeoutMs);
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool client(const QStringList& extra, const QString& sql, const QString& database, QString* output) {
    State& s = state();
    if (!s.started) {
        if (output) *output = QStringLiteral("the server is not running");
        return false;
    }
    // --no-defaults has to stay first, as the MariaDB programs accept it only there. The SQL goes
    // in through stdin, so quotes and several statements need no shell or argument escaping.
    QStringList args{QStringLiteral("--no-defaults"),
                     QStringLiteral("-S"),
                     socketPath(),
                     QStringLiteral("-u"),
                     s.admin,
                     QStringLiteral("--default-character-set=utf8mb4")};
    args += extra;
    if (!database.isEmpty()) args << QStringLiteral("-D") << database;
    return run(s.client, args, output, 60000, sql.toUtf8());
}

// 0 when there is no pid file or it holds no number; Stop() then kills nothing.
qint64 serverPid() {
    QFile f(pidPath());
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readAll().trimmed().toLongLong();
}

// Covers a normal exit. After a crash or a kill no exit handler runs, and the reaper does the
// work.
void stopAtExit() {
    Stop();
}

// A process of its own, not a child of the test, that waits for the test process to end however it
// ends, then stops the server and removes its folder.
bool startReaper() {
    State& s = state();
    // tail returns once the process in $1 is gone. After a normal Stop() the folder no longer
    // exists, so there is no pid file to act on and rm has nothing to remove. The word after the
    // script becomes $0, which makes the test's pid $1 and the folder $2.
    const QString script = QStringLiteral("tail --pid=\"$1\" -f /dev/null\n"
                                          "folder=$2\n"
                                          "if [ -f \"$folder/server.pid\" ]; then pid=$(cat "
                                          "\"$folder/server.pid\"); kill -9 \"$pid\" 2>/dev/null; fi\n"
                                          "[ -n \"$folder\" ] && rm -rf \"$folder\"\n");
    QProcess reaper;
    reaper.setProgram(QStringLiteral("/bin/sh"));
    reaper.setArguments({QStringLiteral("-c"), script, QStringLiteral("maria-reaper"),
                         QString::number(QCoreApplication::applicationPid()), s.folder});
    reaper.setWorkingDirectory(QDir::rootPath());
    // The reaper outlives the test; with inherited streams it would hold open a pipe through which
    // someone reads the test's output.
    reaper.setStandardInputFile(QProcess::nullDevice());
    reaper.setStandardOutputFile(QProcess::nullDevice());
    reaper.setStandardErrorFile(QProcess::nullDevice());
    return reaper.startDetached();
}

// Starts mariadbd on a free port, detached (the reaper ends it), and waits until it answers.
bool startServer(QString* out) {
    State& s = state();
    // Up to three ports are tried. Only a log that reports the address as already in use leads to
    // another round.
    for (int attempt = 0; attempt < 3; ++attempt) {
        s.port = freePort();
        if (s.port == 0) {
            *out = QStringLiteral("no free port on 127.0.0.1");
            return false;
        }
        QStringList args{QStringLiteral("--no-defaults"),
                         QStringLiteral("--datadir=") + s.folder + QStringLiteral("/data"),
                         QStringLiteral("--socket=") + socketPath(),
                         QStringLiteral("--port=") + QString::number(s.port),
                         QStringLiteral("--bind-address=127.0.0.1"),
                         QStringLiteral("--pid-file=") + pidPath(),
                         QStringLiteral("--log-error=") + s.folder + QStringLiteral("/server.log"),
                         QStringLiteral("--skip-log-bin"),
                         QStringLiteral("--skip-name-resolve"),
                         QStringLiteral("--character-set-server=utf8mb4"),
                         QStringLiteral("--collation-server=utf8mb4_bin"),
                         QStringLiteral("--innodb-buffer-pool-size=32M"),
                         QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
                         QStringLiteral("--innodb-doublewrite=0")};
        // As root, mariadbd refuses to run unless the user is named.
        if (geteuid() == 0) args << QStringLiteral("--user=root");
        qint64 pid = 0;
        if (!QProcess::startDetached(s.server, args, s.folder, &pid)) {
            *out = QStringLiteral("mariadbd did not start");
            return false;
        }
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            // Signal 0 sends nothing and only asks whether the process exists.
            if (::kill(pid_t(pid), 0) != 0) break; // ended: the port was taken, or worse
            // client() refuses to run while started is false, so the flag is raised for the probe
            // and lowered again when the probe fails.
            s.started = true;
            QString ignored;
            if (QFileInfo::exists(socketPath()) &&
                client({}, QStringLiteral("SELECT 1"), QString(), &ignored))
                return true;
            s.started = false;
            QThread::msleep(100);
        }
        s.started = false;
        QFile log(s.folder + QStringLiteral("/server.log"));
        *out = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(2000))
                                             : QStringLiteral("mariadbd did not answer");
        // Still alive after the 60 seconds, so the port was not the trouble: the process is ended
        // and no other port is tried.
        if (::kill(pid_t(pid), 0) == 0) {
            ::kill(pid_t(pid), SIGKILL);
            return false;
        }
        if (!out->contains(QLatin1String("already in use"))) return false;
    }
    return false;
}

// The names and the password must match what PasswordUser(), Password(), Database() and
// SecondDatabase() return. The password contains characters with a meaning in ODBC connection
// strings, so connecting with it also exercises their quoting.
const char* kSetup = R"SQL(
CREATE DATABASE shop CHARACTER SET utf8mb4;
CREATE DATABASE archive CHARACTER SET utf8mb4;
CREATE USER 'webuser'@'%' IDENTIFIED BY 'se;cret {pw}';
GRANT ALL ON shop.* TO 'webuser'@'%';
GRANT ALL ON archive.* TO 'webuser'@'%';
)SQL";

} // namespace

bool Absent() {
    return state().absent;
}
QString Reason() {
    return state().reason;
}
QString Host() {
    return QStringLiteral("127.0.0.1");
}
// 0 until startServer() has picked a port.
int Port() {
    return state().port;
}
QString PasswordUser() {
    return QStringLiteral("webuser");
}
QString Password() {
    return QStringLiteral("se;cret {pw}");
}
QString Database() {
    return QStringLiteral("shop");
}
QString SecondDatabase() {
    return QStringLiteral("archive");
}
QString DriverName() {
    return QStringLiteral("MariaDB Unicode");
}

bool Sql(const QString& sql, const QString& database, QString* output) {
    return client({}, sql, database, output);
}

// -N leaves out the column names and -B prints plain rows separated by tabs. Trimming removes the
// last line break, and with it blank values at either end of the result. On failure rows holds the
// client's message instead.
bool Query(const QString& sql, QString* rows, const QString& database) {
    QString out;
    const bool ok = client({QStringLiteral("-N"), QStringLiteral("-B")}, sql, database, &out);
    if (rows) *rows = ok ? out.trimmed() : out;
    return ok;
}

bool Start() {
    State& s = state();
    if (s.started) return true;
    // A failed start is not repeated: later calls return false at once and Reason() keeps the
    // first cause. The server is not started again after Stop() either.
    if (s.tried) return false;
    s.tried = true;
    s.server = firstExisting({QStringLiteral("/usr/sbin/mariadbd"), QStringLiteral("/usr/sbin/mysqld")});
    s.install = firstExisting(
        {QStringLiteral("/usr/bin/mariadb-install-db"), QStringLiteral("/usr/bin/mysql_install_db")});
    s.client = firstExisting({QStringLiteral("/usr/bin/mariadb"), QStringLiteral("/usr/bin/mysql")});
    if (s.server.isEmpty() || s.install.isEmpty() || s.client.isEmpty()) {
        s.absent = true;
        s.reason = QStringLiteral("MariaDB is not installed (no mariadbd, mariadb-install-db and mariadb)");
        return false;
    }
    s.admin = currentUser();
    // A short folder: the socket's path must stay under 107 bytes.
    QByteArray pattern = QFile::encodeName(QStringLiteral("/tmp/wxmy-XXXXXX"));
    // mkdtemp() writes the chosen name over the X characters, so it needs a buffer that can be
    // changed.
    if (!mkdtemp(pattern.data())) {
        s.reason = QStringLiteral("cannot make a folder under /tmp");
        return false;
    }
    s.folder = QFile::decodeName(pattern);
    std::atexit(stopAtExit);
    // Launched before the server, so that the server never runs without something to end it if the
    // test dies.
    if (!startReaper()) {
        s.reason = QStringLiteral("cannot start the process that stops the server when this test ends");
        QDir(s.folder).removeRecursively();
        s.folder.clear();
        return false;
    }
    QString out;
    // Socket authentication lets s.admin log in by its system account, without a password.
    QStringList args{
        QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + s.folder + QStringLiteral("/data"),
        QStringLiteral("--auth-root-authentication-method=socket"), QStringLiteral("--skip-test-db")};
    if (geteuid() == 0) args << QStringLiteral("--user=root");
    if (!run(s.install, args, &out)) {
        s.reason = QStringLiteral("mariadb-install-db failed: ") + out;
        return false;
    }
    if (!startServer(&out)) {
        s.reason = QStringLiteral("mariadbd did not start: ") + out;
        return false;
    }
    // No database is selected, since shop does not exist until this script has run.
    if (!Sql(QString::fromUtf8(kSetup), QString(), &out)) {
        s.reason = QStringLiteral("setting up the test databases failed: ") + out;
        // Also lowers started; otherwise the next Start() would return true for a server without
        // its databases.
        Stop();
        return false;
    }
    return true;
}

void Stop() {
    State& s = state();
    // The folder name is cleared at the end, so a second call, such as the one at exit, returns
    // here.
    if (s.folder.isEmpty()) return;
    const qint64 pid = serverPid();
    if (pid > 0) {
        ::kill(pid_t(pid), SIGKILL);
        // SIGKILL will do because the data is thrown away. The wait of up to 10 seconds keeps the
        // server from writing into the folder while it is being removed.
        const QDeadlineTimer deadline(10000);
        while (::kill(pid_t(pid), 0) == 0 && !deadline.hasExpired())
            QThread::msleep(20);
    }
    s.started = false;
    QDir(s.folder).removeRecursively();
    s.folder.clear();
}

} // namespace testenv::maria
