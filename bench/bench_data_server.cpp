// The Data Server pane filling its tree from a large catalogue, against the database's own command-line
// program listing the same, best of five runs taken in turns; the target is a ratio of at most 2:
//   file:   a SQLite file of 1,000 tables x 20 columns added through "MS Access" (its tables and every
//           field into the tree), against the sqlite3 program listing every table's columns;
//   first:  the file added once in a fresh process with the pane shown (the driver's first load and the
//           tree's first layout and painting included), median of five fresh processes against five fresh
//           sqlite3 processes, taken in turns;
//   server: the same catalogue in a PostgreSQL database (the tests' server fixture) added with a user
//           login (tables, columns and stored procedures), against psql listing the same.
#include "assistants/data/frmADOConnect.h"
#include "database/frmDataServer.h"
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"
#include "platform/Dialogs.h"
#include "shell/frmMain.h"
#include "support/PgServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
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

qint64 addServer(frmDataServer& pane, int* nodes) {
    clearRoot(pane, "SQLServer");
    QElapsedTimer t;
    t.start();
    CurrentConnection& set = frmADOConnect::instance().ConnectionProps;
    set.strServerProp = testenv::pg::SocketFolder();
    set.strDatabaseProp = testenv::pg::Database();
    set.strUserIDProp = testenv::pg::PasswordUser();
    set.strPasswordProp = testenv::pg::Password();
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

void bestOfFive(const std::function<qint64()>& a, const std::function<qint64()>& b, qint64* bestA,
                qint64* bestB) {
    *bestA = *bestB = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 5; ++i) {
        *bestA = std::min(*bestA, a());
        *bestB = std::min(*bestB, b());
    }
}

const char* const kSqliteListing = "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                   "WHERE m.type = 'table' ORDER BY m.rowid, p.cid;";

// In a fresh process: the main frame with its Data Server pane shown, as a user has it, then the file
// added once; prints "first NS NODES".
int firstFillChild(const QString& path) {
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
    int nodes = 0;
    const qint64 ns = addFile(pane, path, &nodes);
    std::printf("first %lld %d\n", static_cast<long long>(ns), nodes);
    std::fflush(stdout);
    std::_Exit(0); // the figure is out; the shutdown is not what is measured
}

qint64 median(std::vector<qint64> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Five fresh processes of this program each adding the file once, in turns with five sqlite3 processes.
void firstFill(const QString& self, const QString& sqlite3, const QString& path) {
    std::vector<qint64> ours, theirs;
    int ourNodes = 0, theirLines = 0;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        child.start(self, {QStringLiteral("--first-fill"), path});
        child.waitForFinished(120000);
        const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
        if (parts.size() == 3 && parts[0] == "first") {
            ours.push_back(parts[1].toLongLong());
            ourNodes = parts[2].toInt();
        }
        theirs.push_back(program(sqlite3, {path, QLatin1String(kSqliteListing)}, &theirLines));
    }
    if (ours.empty()) {
        std::printf("first fill: the child processes reported nothing\n");
        return;
    }
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("The same file added once in a fresh process with the pane shown, median of five "
                "(machine load %.2f %.2f %.2f):\n",
                load[0], load[1], load[2]);
    std::printf("  Data Server tree: %8.1f ms (%d nodes)\n", median(ours) / 1e6, ourNodes);
    std::printf("  %-16s %8.1f ms (%d lines)\n", "sqlite3 program:", median(theirs) / 1e6, theirLines);
    std::printf("  ratio: %.2f (target: at most 2)\n", double(median(ours)) / double(median(theirs)));
}

void report(const char* what, const char* peer, qint64 ours, int ourLines, qint64 theirs, int theirLines) {
    std::printf("%s\n", what);
    std::printf("  Data Server tree: %8.1f ms (%d nodes)\n", ours / 1e6, ourLines);
    std::printf("  %-16s %8.1f ms (%d lines)\n", peer, theirs / 1e6, theirLines);
    std::printf("  ratio: %.2f (target: at most 2)\n", double(ours) / double(theirs));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    vb::Dialogs::SetScripted(true);
    if (argc > 2 && QByteArray(argv[1]) == "--first-fill")
        return firstFillChild(QString::fromLocal8Bit(argv[2]));
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::fprintf(stderr, "the sqlite3 program is missing: apt-get install sqlite3\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/tables.db");
    if (!makeFile(path)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
        return 1;
    }
    frmDataServer& pane = frmDataServer::instance();
    int ourLines = 0, theirLines = 0;
    qint64 ours = 0, theirs = 0;
    bestOfFive([&] { return addFile(pane, path, &ourLines); },
               [&] {
                   return program(sqlite3, {path, QLatin1String(kSqliteListing)}, &theirLines);
               },
               &ours, &theirs);
    report("A SQLite file of 1,000 tables x 20 columns, best of five runs:", "sqlite3 program:", ours,
           ourLines, theirs, theirLines);
    firstFill(QCoreApplication::applicationFilePath(), sqlite3, path);

    if (!testenv::pg::Start()) {
        std::printf("PostgreSQL: not measured (%s)\n", qPrintable(testenv::pg::Reason()));
        return 0;
    }
    if (!testenv::pg::Psql(QStringLiteral("CREATE SCHEMA big; SET search_path = big;\n") + createTables() +
                           QStringLiteral("GRANT USAGE ON SCHEMA big TO webuser; "
                                          "GRANT SELECT ON ALL TABLES IN SCHEMA big TO webuser;"))) {
        std::fprintf(stderr, "cannot fill the server database\n");
        return 1;
    }
    clearRoot(pane, "OleDb");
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
        QStringLiteral("SELECT table_schema, table_name, column_name FROM information_schema.columns "
                       "WHERE table_schema NOT IN ('pg_catalog', 'information_schema') "
                       "ORDER BY table_schema, table_name, ordinal_position; "
                       "SELECT routine_name FROM information_schema.routines "
                       "WHERE routine_schema NOT IN ('pg_catalog', 'information_schema');")};
    bestOfFive([&] { return addServer(pane, &ourLines); },
               [&] { return program(QStringLiteral("psql"), psqlArguments, &theirLines, env); }, &ours,
               &theirs);
    report("The same in a PostgreSQL database (user login), best of five runs:", "psql:", ours, ourLines,
           theirs, theirLines);
    testenv::pg::Stop();
    return 0;
}
