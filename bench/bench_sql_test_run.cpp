// The SELECT builder's test run on a 20,000-row, 5-column SQLite result: the statement run through
// unixODBC and the SQLite3 driver into the builder's result list (headers, rows in one batch, column
// widths, painted), against unixODBC's isql printing the same rows through the same driver. Best of
// five runs taken in turns; the target is a ratio of at most 4.
#include "database/SqlTestRun.h"
#include "platform/ListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int kRows = 20000;
const char* kStatement = "Select ID, Name, Price, Qty, Note from Items";

// Builds the whole script in memory and runs it as one transaction, which spares a commit for each
// of the 20,000 inserts.
bool makeFile(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return false;
    QString sql = QStringLiteral(
        "BEGIN; CREATE TABLE Items (ID INTEGER PRIMARY KEY, Name TEXT, Price REAL, Qty INT, Note TEXT);");
    // The first arg() fills both places of %1. Row 98 becomes (98, 'item number 98', 24.5, 1, 'a
    // note on row 98'), as 98 % 97 is 1; in row 100, as in every tenth row, the note is NULL.
    for (int r = 1; r <= kRows; ++r)
        sql += QStringLiteral("INSERT INTO Items VALUES (%1, 'item number %1', %2, %3, %4);")
                   .arg(r)
                   .arg(r * 0.25)
                   .arg(r % 97)
                   .arg(r % 10 == 0 ? QStringLiteral("NULL") : QStringLiteral("'a note on row %1'").arg(r));
    sql += QStringLiteral("COMMIT;");
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Each run gets a new list, made and shown before the clock starts, so creating the control is not
// timed.
qint64 ours(const QString& folder, int* rows) {
    vb::ListView list;
    list.Move(0, 0, 9000, 4000);
    list.show();
    SqlTestRun::Inputs in;
    in.statement = QString::fromLatin1(kStatement);
    in.database = QStringLiteral("items.db");
    in.kind = QStringLiteral("ole");
    in.baseFolder = folder;
    QElapsedTimer t;
    t.start();
    SqlTestRun::TestInto(list, in, nullptr);
    // Painting waits in the event queue until here, so this call brings it into the measured time.
    QCoreApplication::processEvents();
    const qint64 ns = t.nsecsElapsed();
    *rows = list.Count();
    return ns;
}

// The time covers the whole process: starting isql, connecting, printing and collecting the output
// here. The lines counted include headings, so they need not equal the rows.
qint64 isql(const QString& program, const QString& path, int* lines) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    // With -b isql runs without prompts, and with -k it takes a full connection string instead of
    // a data source name.
    p.start(program, {QStringLiteral("-b"), QStringLiteral("-k"),
                      QStringLiteral("DRIVER=SQLite3;Database=%1;NoCreat=1").arg(path)});
    p.write(QByteArray(kStatement) + "\n");
    // The end of its input is what makes isql quit after the one statement; with the channel left
    // open the wait below would last its full two minutes.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    *lines = int(p.readAllStandardOutput().count('\n'));
    return t.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Looked up before the database is built, so a missing isql ends the run at once.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("isql"));
    if (program.isEmpty()) {
        std::fprintf(stderr, "unixODBC's isql is missing: apt-get install unixodbc\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/items.db");
    if (!makeFile(path)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
        return 1;
    }
    qint64 bestOurs = std::numeric_limits<qint64>::max(), bestTheirs = bestOurs;
    int ourRows = 0, theirLines = 0;
    // The two sides alternate within each pass, so a change in machine load is less likely to
    // favour one of them.
    for (int i = 0; i < 5; ++i) {
        bestOurs = std::min(bestOurs, ours(dir.path(), &ourRows));
        bestTheirs = std::min(bestTheirs, isql(program, path, &theirLines));
    }
    std::printf("Test run of %d rows x 5 fields on SQLite, best of five runs\n", kRows);
    std::printf("  into the result list: %8.1f ms (%d rows)\n", bestOurs / 1e6, ourRows);
    std::printf("  isql printing them:   %8.1f ms (%d lines)\n", bestTheirs / 1e6, theirLines);
    // The target is only printed; the exit status stays 0 whatever the ratio.
    std::printf("  ratio: %.2f (target: at most 4)\n", double(bestOurs) / double(bestTheirs));
    return 0;
}
