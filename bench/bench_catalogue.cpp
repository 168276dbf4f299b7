// Listing a large SQLite file's catalogue through the file catalogue (unixODBC and the SQLite3 driver)
// against the sqlite3 program listing the same: 2,000 tables of 6 fields and one table of 300 fields,
// every table with every field's name. Prints both times (best of ten) and their ratio; the target is
// a ratio of at most 2.
#include "platform/DaoDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

bool makeFile(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return false;
    QString sql = QStringLiteral("BEGIN;");
    for (int t = 0; t < 2000; ++t)
        sql +=
            QStringLiteral("CREATE TABLE table_%1 (id INTEGER PRIMARY KEY, name TEXT, price REAL, qty INT, "
                           "added DATE, note TEXT);")
                .arg(t);
    sql += QStringLiteral("CREATE TABLE wide (id INTEGER PRIMARY KEY");
    for (int c = 1; c < 300; ++c)
        sql += QStringLiteral(", field_%1 TEXT").arg(c);
    sql += QStringLiteral("); COMMIT;");
    bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Tables and their fields in order, as a tree of them asks the catalogue: open, list the tables,
// then each table's fields.
qint64 listThroughCatalogue(const QString& path, int* lines) {
    QElapsedTimer t;
    t.start();
    vb::dao::Database db = vb::dao::DBEngine::OpenDatabase(path);
    int n = 0;
    for (const vb::dao::TableDef& table : db.TableDefs()) {
        ++n;
        for (const vb::dao::Field& f : table.Fields())
            n += f.Name().isEmpty() ? 0 : 1;
    }
    *lines = n;
    return t.nsecsElapsed();
}

qint64 listThroughSqlite3(const QString& program, const QString& path, int* lines) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program,
            {path, QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                  "WHERE m.type = 'table' ORDER BY m.rowid, p.cid;")});
    p.waitForFinished(60000);
    QByteArray out = p.readAllStandardOutput();
    *lines = int(out.count('\n'));
    return t.nsecsElapsed();
}

// The best of ten runs of each, taken in turns, so a busy moment of the machine weighs on both alike.
void bestOfTen(const std::function<qint64()>& a, const std::function<qint64()>& b, qint64* bestA,
               qint64* bestB) {
    *bestA = *bestB = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 10; ++i) {
        *bestA = std::min(*bestA, a());
        *bestB = std::min(*bestB, b());
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::fprintf(stderr, "the sqlite3 program is missing: apt-get install sqlite3\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/catalogue.db");
    if (!makeFile(path)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(path));
        return 1;
    }
    int oursLines = 0, theirLines = 0;
    qint64 ours = 0, theirs = 0;
    bestOfTen([&] { return listThroughCatalogue(path, &oursLines); },
              [&] { return listThroughSqlite3(sqlite3, path, &theirLines); }, &ours, &theirs);
    std::printf("2,000 tables x 6 fields + 1 table x 300 fields, best of ten runs\n");
    std::printf("file catalogue:  %8.1f ms (%d tables and fields)\n", ours / 1e6, oursLines);
    std::printf("sqlite3 program: %8.1f ms (%d fields)\n", theirs / 1e6, theirLines);
    std::printf("ratio: %.2f (target: at most 2)\n", double(ours) / double(theirs));
    return 0;
}
