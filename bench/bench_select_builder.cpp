// The SELECT builder's load of a database of 200 tables of 20 columns (the table list and the tree of
// every table with its columns, then the first table's fields), on a SQLite file and on a PostgreSQL
// database of the tests' server, against the same catalogue calls made directly through the ODBC
// driver (the tables, then each table's columns; on the server also its key columns and its
// auto-increment flags, as the server catalogue asks them). Best of seven runs taken in turns; the
// target is a ratio of at most 2.
//   bench_select_builder            (PostgreSQL is skipped with a message when it cannot run here)
#include "assistants/data/frmSQL.h"
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"
#include "platform/ConnectionString.h"
#include "platform/Dialogs.h"
#include "support/PgServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

constexpr int kTables = 200;
constexpr int kColumns = 20;
constexpr int kRuns = 7;

// Returns all the statements as one string, ready for a single call: "CREATE TABLE table_0
// (column_0 integer PRIMARY KEY, column_1 text, ...);" and so on up to table_199. Without keys,
// column_0 is text like the rest.
QString createTables(bool keys) {
    QString sql;
    for (int t = 0; t < kTables; ++t) {
        sql += QStringLiteral("CREATE TABLE table_%1 (").arg(t);
        for (int c = 0; c < kColumns; ++c)
            sql += (c ? QStringLiteral(", ") : QString()) + QStringLiteral("column_%1 ").arg(c) +
                   (c == 0 && keys ? QStringLiteral("integer PRIMARY KEY") : QStringLiteral("text"));
        sql += QStringLiteral(");");
    }
    return sql;
}

// The explicit transaction makes SQLite commit once for the 200 tables instead of once for each
// statement. The result is false when the file cannot be opened or when a statement of the script
// fails.
bool makeFile(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return false;
    const QString sql = QStringLiteral("BEGIN;") + createTables(true) + QStringLiteral("COMMIT;");
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// ---- the driver directly

struct Odbc {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool open(const QString& connect) {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        // ODBC requires the version to be set on the environment before a connection handle is
        // allocated from it; without this line the next allocation fails.
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        QByteArray text = connect.toUtf8();
        SQLCHAR out[1024];
        SQLSMALLINT outLength = 0;
        // SQL_DRIVER_NOPROMPT makes an incomplete connection string an error instead of opening a
        // dialog, which would stall an unattended run.
        const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                              out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
        return SQL_SUCCEEDED(rc);
    }
    // The handles go in the reverse order of their making, since a connection must be closed
    // before it is freed and an environment outlives its connections. In direct() this runs after
    // the elapsed time has been read for the return, so disconnecting is not timed.
    ~Odbc() {
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
};

// A database NULL arrives as a negative length and becomes an empty array, the same as an empty
// value. A value longer than 511 characters is cut to fit the buffer with its closing zero, which
// still counts as success.
QByteArray text(SQLHSTMT s, SQLUSMALLINT column) {
    SQLCHAR buffer[512];
    SQLLEN length = 0;
    if (!SQL_SUCCEEDED(SQLGetData(s, column, SQL_C_CHAR, buffer, sizeof buffer, &length)) || length < 0)
        return {};
    return QByteArray(reinterpret_cast<const char*>(buffer));
}

// Rows of a catalogue statement: fetched, with the named column read.
int fetchAll(SQLHSTMT s, SQLUSMALLINT column) {
    int n = 0;
    while (SQL_SUCCEEDED(SQLFetch(s)))
        n += text(s, column).isEmpty() ? 0 : 1;
    // SQL_CLOSE ends the cursor but keeps the statement handle. The caller runs its next catalogue
    // call on the same handle, which would be refused while a cursor is open.
    SQLFreeStmt(s, SQL_CLOSE);
    return n;
}

// The time covers connecting, the catalogue calls and reading the names. A failed connection
// returns the largest qint64, so it can't beat a real time in bestOf(), and leaves *lines as it
// was.
qint64 direct(const QString& connect, bool server, int* lines) {
    QElapsedTimer t;
    t.start();
    Odbc odbc;
    if (!odbc.open(connect)) return std::numeric_limits<qint64>::max();
    SQLHSTMT s;
    SQLAllocHandle(SQL_HANDLE_STMT, odbc.dbc, &s);
    QList<QPair<QByteArray, QByteArray>> tables;
    SQLTables(s, nullptr, 0, (SQLCHAR*)"%", SQL_NTS, (SQLCHAR*)"%", SQL_NTS, (SQLCHAR*)"TABLE", SQL_NTS);
    // The tables are gathered in full before their columns are asked for, because the one
    // statement handle can hold only one open result at a time. Columns 2 and 3 of SQLTables are
    // the schema and the table name.
    while (SQL_SUCCEEDED(SQLFetch(s)))
        tables.append({text(s, 2), text(s, 3)});
    SQLFreeStmt(s, SQL_CLOSE);
    // The count starts with the tables and gains their columns below: 200 + 200 x 20 = 4200 names
    // for a complete load.
    int n = int(tables.size());
    for (auto& [schema, table] : tables) {
        // A null owner means no restriction by schema, whereas an empty string would ask for
        // tables that have none. A driver that reports no schemas therefore gets null.
        SQLCHAR* owner = schema.isEmpty() ? nullptr : reinterpret_cast<SQLCHAR*>(schema.data());
        const SQLSMALLINT ownerLength = schema.isEmpty() ? 0 : SQL_NTS;
        // The table name is a search pattern in which "_" stands for any one character. The
        // generated names all have their underscore at the same place, so table_1 still matches
        // only itself among them.
        SQLColumns(s, nullptr, 0, owner, ownerLength, reinterpret_cast<SQLCHAR*>(table.data()), SQL_NTS,
                   nullptr, 0);
        n += fetchAll(s, 4);
        if (!server) continue;
        // The key names are fetched for their cost alone and are not added to n.
        SQLPrimaryKeys(s, nullptr, 0, owner, ownerLength, reinterpret_cast<SQLCHAR*>(table.data()), SQL_NTS);
        fetchAll(s, 4);
        // The condition is false for every row, so the server sends no data but still describes
        // the columns, which is all the loop below needs.
        QByteArray sql = "SELECT * FROM \"" + schema + "\".\"" + table + "\" WHERE 1=0";
        SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
        SQLSMALLINT columns = 0;
        SQLNumResultCols(s, &columns);
        // ODBC numbers result columns from 1. The flag is read and dropped, as only the time of
        // asking matters.
        for (SQLSMALLINT c = 1; c <= columns; ++c) {
            SQLLEN autoIncrement = 0;
            SQLColAttribute(s, SQLUSMALLINT(c), SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr,
                            &autoIncrement);
        }
        SQLFreeStmt(s, SQL_CLOSE);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, s);
    *lines = n;
    return t.nsecsElapsed();
}

// ---- the builder

qint64 builderFile(frmSQL& b, const QString& path, int* lines) {
    mdlCatalogue::ForgetOpenFile(); // each run opens the file anew
    b.chkSQL->SetValue(vb::vbUnchecked);
    b.txtDatabase->SetText(path);
    QElapsedTimer t;
    t.start();
    b.OutsideLoad();
    // Events queued by the load, such as repaints, are handled before the clock is read, so work
    // the form has put off is counted too.
    QCoreApplication::processEvents();
    const qint64 ns = t.nsecsElapsed();
    *lines = b.tvwTest->Nodes.Count();
    return ns;
}

qint64 builderServer(frmSQL& b, int* lines) {
    // Emptied before the clock starts, so entries left by the previous run can't pass for this
    // run's tables in the test before SetListIndex.
    b.cboTables->Clear();
    QElapsedTimer t;
    t.start();
    b.SQLServerTreeDb();
    if (b.cboTables->ListCount() > 0) b.cboTables->SetListIndex(0);
    QCoreApplication::processEvents();
    const qint64 ns = t.nsecsElapsed();
    *lines = b.tvwTest->Nodes.Count();
    return ns;
}

// Runs a and b alternately, so a slow spell of the machine tends to touch both, and keeps the
// smallest time of each: 12, 9 and 15 ms give 9. The line counts the callbacks store come from the
// last run, not from the fastest.
void bestOf(const std::function<qint64()>& a, const std::function<qint64()>& b, qint64* bestA,
            qint64* bestB) {
    *bestA = *bestB = std::numeric_limits<qint64>::max();
    for (int i = 0; i < kRuns; ++i) {
        *bestA = std::min(*bestA, a());
        *bestB = std::min(*bestB, b());
    }
}

void report(const char* what, qint64 ours, int ourLines, qint64 theirs, int theirLines) {
    std::printf("%s\n", what);
    std::printf("  the builder's load:    %8.1f ms (%d nodes)\n", ours / 1e6, ourLines);
    std::printf("  direct driver calls:   %8.1f ms (%d names)\n", theirs / 1e6, theirLines);
    std::printf("  ratio: %.2f (target: at most 2)\n", double(ours) / double(theirs));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Declared before the application object and so destroyed after it: the folder still exists
    // while the application shuts down.
    QTemporaryDir dir;
    // The program's own settings and folders stay in the run's folder.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                             "WEBRIX_HOME", "TEMP", "TMPDIR"})
        qputenv(name, QFile::encodeName(dir.path()));
    QApplication app(argc, argv);
    vb::Dialogs::SetScripted(true); // a failure is counted, not shown
    const QString path = dir.path() + QStringLiteral("/bench.db");
    if (!makeFile(path)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
        return 1;
    }
    frmSQL& b = frmSQL::instance();
    b.Show();
    std::printf("%d tables x %d columns, best of %d runs\n", kTables, kColumns, kRuns);
    int ourLines = 0, theirLines = 0;
    qint64 ours = 0, theirs = 0;
    // NoCreat=1 keeps the driver from creating a missing file, so a wrong path fails instead of
    // timing an empty database.
    const QString file = QStringLiteral("Driver=SQLite3;Database=%1;NoCreat=1").arg(path);
    bestOf([&] { return builderFile(b, path, &ourLines); }, [&] { return direct(file, false, &theirLines); },
           &ours, &theirs);
    report("SQLite file:", ours, ourLines, theirs, theirLines);

    // A server that cannot start only skips this half; the exit status still depends on the
    // failure reports alone.
    if (!testenv::pg::Start()) {
        std::printf("PostgreSQL: skipped (%s)\n", qPrintable(testenv::pg::Reason()));
    } else {
        // Two calls are needed, as the tables must be made over a connection to the new database.
        // SET ROLE makes webuser their owner.
        testenv::pg::Psql(QStringLiteral("CREATE DATABASE bench OWNER webuser"));
        testenv::pg::Psql(QStringLiteral("SET ROLE webuser;") + createTables(true), QStringLiteral("bench"));
        vb::data::ServerLogin login;
        login.server = testenv::pg::SocketFolder();
        login.database = QStringLiteral("bench");
        login.user = testenv::pg::PasswordUser();
        login.password = testenv::pg::Password();
        b.chkSQL->SetValue(vb::vbChecked);
        b.moServerObjects.server.Connect(login.server, login.user, login.password);
        b.msServerDatabase = QStringLiteral("bench");
        // Built from the same login as the builder's connection above, so both sides read the same
        // database.
        const QString server = vb::data::ServerOdbcString(login);
        bestOf([&] { return builderServer(b, &ourLines); }, [&] { return direct(server, true, &theirLines); },
               &ours, &theirs);
        report("PostgreSQL database:", ours, ourLines, theirs, theirLines);
    }
    // Counted before the form is unloaded and the server stopped, so only messages up to this
    // point decide the exit status. A ratio above 2 is printed but does not change it.
    const int failures = int(vb::Dialogs::MessageBoxes().size());
    vb::Unload(&b);
    testenv::pg::Stop();
    if (failures) std::fprintf(stderr, "%d failure reports\n", failures);
    return failures ? 1 : 0;
}
