// The Data Server pane filling its tree from a large catalogue as a user waits for it, against the
// database's own command-line program listing the same; the target is a ratio of at most 2. Each fill is a
// fresh process of this program with the main frame and its Data Server pane shown on the X display,
// timed from the command until the X server has received the drawing after which the frame shows what it
// shows once the process has settled (bench/XWatch); each peer is a fresh process, timed whole; the two are
// taken in turn, and each figure is the median of the runs, with the lowest and the highest beside it:
//   file:   a SQLite file of 1,000 tables x 20 columns added through "MS Access" (its tables and every
//           field into the tree), against the sqlite3 program's ".schema" of the file;
//   server: the same catalogue in a PostgreSQL database and in a MariaDB one (the tests' server fixtures)
//           added with a user login (tables, columns and stored procedures), against the server's own
//           client (psql, mariadb) reading the same tables, their columns and the procedures from the
//           server's catalogue, as psql's "\d" does.
//     bench/with_xvfb build/bench/bench_data_server [--runs N]
#include "BenchStats.h"
#include "XWatch.h"
#include "assistants/data/frmADOConnect.h"
#include "database/frmDataServer.h"
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"
#include "platform/Dialogs.h"
#include "shell/frmMain.h"
#include "support/MariaDbServer.h"
#include "support/OdbcConfig.h"
#include "support/PgServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kTables = 1000;
constexpr int kColumns = 20;

QString createTables() {
    QString sql;
    for (int t = 0; t < kTables; ++t) {
        sql += QStringLiteral("CREATE TABLE table_%1 (id INTEGER PRIMARY KEY").arg(t);
        for (int c = 1; c < kColumns; ++c)
            sql += QStringLiteral(", field_%1 TEXT").arg(c);
        sql += QStringLiteral(");\n");
    }
    return sql;
}

bool makeFile(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return false;
    const QString sql = QStringLiteral("BEGIN;") + createTables() + QStringLiteral("COMMIT;");
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

void clearRoot(frmDataServer& pane, const char* root) {
    vb::Node r = pane.tvwTest->Nodes.Item(QLatin1String(root));
    while (r.Children() > 0)
        pane.tvwTest->Nodes.Remove(r.Child());
}

qint64 addFile(frmDataServer& pane, const QString& path, int* nodes) {
    clearRoot(pane, "OleDb");
    mdlCatalogue::ForgetOpenFile(); // each run opens the file anew
    QElapsedTimer t;
    t.start();
    vb::Dialogs::QueueAnswer(vb::Dialogs::Answer::Files({path}));
    pane.mnuDB_Click(1);
    QCoreApplication::processEvents();
    const qint64 ns = t.nsecsElapsed();
    *nodes = pane.tvwTest->Nodes.Count() - 3;
    return ns;
}

// The server added with a user login: its folder of sockets, database, user and password.
qint64 addServer(frmDataServer& pane, const QStringList& login, int* nodes) {
    clearRoot(pane, "SQLServer");
    QElapsedTimer t;
    t.start();
    CurrentConnection& set = frmADOConnect::instance().ConnectionProps;
    set.strServerProp = login.value(0);
    set.strDatabaseProp = login.value(1);
    set.strUserIDProp = login.value(2);
    set.strPasswordProp = login.value(3);
    gConnTrusted = false;
    pane.ConnectCurrentServer();
    pane.SQLServerTreeDb();
    QCoreApplication::processEvents();
    const qint64 ns = t.nsecsElapsed();
    *nodes = pane.tvwTest->Nodes.Count() - 3;
    return ns;
}

qint64 program(const QString& name, const QStringList& arguments, int* lines,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(name, arguments);
    p.waitForFinished(120000);
    *lines = int(p.readAllStandardOutput().count('\n'));
    return t.nsecsElapsed();
}

// In a fresh process: the main frame with its Data Server pane shown, as a user has it; once the parent
// says "go" on the standard input, the file or the server is added once. Prints "start NS" (the monotonic
// clock at the command) and "filled NODES", then goes on showing the frame until it is ended.
int fillChild(const QStringList& args) {
    frmMain& main = frmMain::instance();
    main.Show();
    main.resize(1100, 800);
    frmDataServer& pane = frmDataServer::instance();
    for (int shown = 0; shown < 2 && !pane.isVisible(); ++shown) {
        main.ToggleDataServerPane(); // the pane's band may start shown or hidden
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    if (!pane.isVisible()) std::fprintf(stderr, "the Data Server pane is not shown\n");
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    std::printf("ready\n");
    std::fflush(stdout);
    {
        // The frame goes on handling its events while it waits for the command (its first paint, its
        // activation), as a program does before the user's click: the fill's time is the fill's alone.
        QEventLoop wait;
        QSocketNotifier command(0, QSocketNotifier::Read);
        QObject::connect(&command, &QSocketNotifier::activated, &wait, &QEventLoop::quit);
        wait.exec();
    }
    char go[16];
    if (!std::fgets(go, sizeof go, stdin)) return 1;
    std::printf("start %lld\n", static_cast<long long>(bench::MonotonicNs()));
    std::fflush(stdout);
    int nodes = 0;
    if (args.value(0) == QLatin1String("file"))
        addFile(pane, args.value(1), &nodes);
    else
        addServer(pane, args.mid(1), &nodes);
    std::printf("filled %d\n", nodes);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// One fill in a fresh process on the display: milliseconds from the command to the last drawing, and the
// tree's nodes; -1 on a failure (said on the error output).
double timedFill(const QString& self, const QStringList& args, int* nodes) {
    bench::XWatch x;
    if (!x.Ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(x.Error()));
        return -1;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, QStringList{QStringLiteral("--fill")} + args);
    auto line = [&](const char* starts) {
        while (child.canReadLine() || child.waitForReadyRead(120000)) {
            if (!child.canReadLine()) continue;
            const QByteArray l = child.readLine().trimmed();
            if (l.startsWith(starts)) return l.mid(qsizetype(std::strlen(starts))).trimmed();
        }
        return QByteArray();
    };
    double ms = -1;
    const unsigned long w = line("ready").isNull() ? 0 : x.WindowOf(child.processId(), QString(), 60000);
    if (w) {
        x.Watch(w);
        x.Activate(w);
        x.MovePointer(1279, 1023);
        x.UntilQuiet(700, 30000);
        child.write("go\n");
        const qint64 start = line("start").toLongLong();
        const qint64 last = x.UntilSettled(
            child.processId(), [] { return true; }, 600000);
        *nodes = line("filled").toInt();
        if (start > 0 && last > start) ms = double(last - start) / 1e6;
    }
    if (ms < 0) std::fprintf(stderr, "a fill of %s was not seen drawn\n", qPrintable(args.join(' ')));
    child.kill();
    child.waitForFinished();
    return ms;
}

void row(const char* what, const char* peerName, const std::vector<double>& ours, int nodes,
         const std::vector<double>& theirs, int lines) {
    const bench::Spread a = bench::SpreadOf(ours), b = bench::SpreadOf(theirs);
    std::printf("| %-34s | %-26s | %-26s | %5.2f | <= 2 |\n",
                qPrintable(QStringLiteral("%1 (%2 nodes)").arg(QLatin1String(what)).arg(nodes)),
                qPrintable(bench::Show(a, "ms", 0)),
                qPrintable(QStringLiteral("%1 %2 (%3 lines)")
                               .arg(QLatin1String(peerName), bench::Show(b, "ms", 0))
                               .arg(lines)),
                a.ok() && b.ok() && b.median > 0 ? a.median / b.median : -1.0);
}

// The timed runs of one server: the fill with the login, in turn with the server's own client.
void serverRuns(const char* what, const char* peerName, const QString& self, int runs,
                const QStringList& login, const QString& peer, const QStringList& peerArguments,
                const QProcessEnvironment& env) {
    std::vector<double> ours, theirs;
    int nodes = 0, lines = 0;
    for (int i = 0; i < runs; ++i) {
        const double ms = timedFill(self, login, &nodes);
        if (ms >= 0) ours.push_back(ms);
        theirs.push_back(double(program(peer, peerArguments, &lines, env)) / 1e6);
    }
    row(what, peerName, ours, nodes, theirs, lines);
}

// The same catalogue in a schema of the PostgreSQL fixture's database, against psql reading the tables,
// their columns and the procedures from the server's catalogue. False when it could not be measured.
bool postgresRow(const QString& self, int runs) {
    if (!testenv::pg::Start()) {
        std::printf("PostgreSQL: not measured (%s)\n", qPrintable(testenv::pg::Reason()));
        return testenv::pg::Absent();
    }
    if (!testenv::pg::Psql(QStringLiteral("CREATE SCHEMA big; SET search_path = big;\n") + createTables() +
                           QStringLiteral("GRANT USAGE ON SCHEMA big TO webuser; "
                                          "GRANT SELECT ON ALL TABLES IN SCHEMA big TO webuser;"))) {
        std::fprintf(stderr, "cannot fill the PostgreSQL database\n");
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), testenv::pg::Password());
    const QStringList psqlArguments = {
        QStringLiteral("-h"),
        testenv::pg::SocketFolder(),
        QStringLiteral("-U"),
        testenv::pg::PasswordUser(),
        QStringLiteral("-d"),
        testenv::pg::Database(),
        QStringLiteral("-At"),
        QStringLiteral("-c"),
        QStringLiteral("SELECT n.nspname, c.relname, a.attname FROM pg_catalog.pg_class c "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                       "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
                       "WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped "
                       "AND n.nspname <> 'pg_catalog' AND n.nspname <> 'information_schema' "
                       "AND n.nspname !~ '^pg_toast' ORDER BY 1, 2, a.attnum; "
                       "SELECT p.proname FROM pg_catalog.pg_proc p "
                       "JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
                       "WHERE n.nspname <> 'pg_catalog' AND n.nspname <> 'information_schema';")};
    const QStringList login = {QStringLiteral("server"), testenv::pg::SocketFolder(), testenv::pg::Database(),
                               testenv::pg::PasswordUser(), testenv::pg::Password()};
    serverRuns("PostgreSQL, user login", "psql", self, runs, login, QStringLiteral("psql"), psqlArguments,
               env);
    testenv::pg::Stop();
    return true;
}

// The same catalogue in the MariaDB fixture's database, reached through a data source of its driver, against
// the mariadb client reading the tables, their columns and the routines from the server's catalogue.
bool mariaRow(const QString& self, int runs) {
    if (!testenv::maria::Start()) {
        std::printf("MariaDB: not measured (%s)\n", qPrintable(testenv::maria::Reason()));
        return testenv::maria::Absent();
    }
    testenv::odbc::Init();
    if (testenv::odbc::DriverLibrary(testenv::maria::DriverName()).isEmpty()) {
        std::printf("MariaDB: not measured (no MariaDB ODBC driver here)\n");
        return true;
    }
    QString out;
    if (!testenv::maria::Sql(createTables(), testenv::maria::Database(), &out)) {
        std::fprintf(stderr, "cannot fill the MariaDB database: %s\n", qPrintable(out));
        return false;
    }
    const QString source = QStringLiteral("BigShop");
    testenv::odbc::AddDataSource(source, testenv::maria::DriverName(),
                                 {{QStringLiteral("Server"), testenv::maria::Host()},
                                  {QStringLiteral("Port"), QString::number(testenv::maria::Port())},
                                  {QStringLiteral("Database"), testenv::maria::Database()}});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), testenv::maria::Password());
    const QString shop = testenv::maria::Database();
    const QStringList clientArguments = {
        QStringLiteral("--no-defaults"),
        QStringLiteral("-h"),
        testenv::maria::Host(),
        QStringLiteral("-P"),
        QString::number(testenv::maria::Port()),
        QStringLiteral("-u"),
        testenv::maria::PasswordUser(),
        QStringLiteral("-N"),
        QStringLiteral("-B"),
        shop,
        QStringLiteral("-e"),
        QStringLiteral(
            "SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = '%1' "
            "ORDER BY table_name, ordinal_position; "
            "SELECT routine_name FROM information_schema.routines WHERE routine_schema = '%1';")
            .arg(shop)};
    const QStringList login = {QStringLiteral("server"), source, shop, testenv::maria::PasswordUser(),
                               testenv::maria::Password()};
    const QString client = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
    serverRuns("MariaDB, user login", "mariadb", self, runs, login,
               client.isEmpty() ? QStringLiteral("mysql") : client, clientArguments, env);
    testenv::maria::Stop();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vb::Dialogs::SetScripted(true);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--fill")) return fillChild(args.mid(2));
    const int runs = args.value(1) == QLatin1String("--runs") ? std::max(1, args.value(2).toInt()) : 5;
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::fprintf(stderr, "the sqlite3 program is missing: apt-get install sqlite3\n");
        return 1;
    }
    if (!bench::OnDesktop(argv[0])) return 1;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/tables.db");
    if (!makeFile(path)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    std::printf(
        "The Data Server pane filled in a fresh process with the pane shown on the display %s, until "
        "drawn, in turn with the database's own program; median (lowest-highest) of %d runs; load %s\n",
        qgetenv("DISPLAY").constData(), runs, qPrintable(bench::LoadAverage()));
    std::printf("| %-34s | %-26s | %-26s | %-5s | %-4s |\n", "catalogue", "Data Server tree", "peer", "ratio",
                "goal");
    std::printf("|%s|%s|%s|-------|------|\n", QByteArray(36, '-').constData(),
                QByteArray(28, '-').constData(), QByteArray(28, '-').constData());
    std::vector<double> ours, theirs;
    int nodes = 0, lines = 0;
    for (int i = 0; i < runs; ++i) {
        const double ms = timedFill(self, {QStringLiteral("file"), path}, &nodes);
        if (ms >= 0) ours.push_back(ms);
        theirs.push_back(double(program(sqlite3, {path, QStringLiteral(".schema")}, &lines)) / 1e6);
    }
    row("SQLite file, 1,000 x 20", "sqlite3", ours, nodes, theirs, lines);

    const bool postgres = postgresRow(self, runs);
    const bool maria = mariaRow(self, runs);
    std::printf("load at the end: %s\n", qPrintable(bench::LoadAverage()));
    return postgres && maria ? 0 : 1;
}
