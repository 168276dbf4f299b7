// The catalogue on a large SQLite file (2,000 tables of 6 fields and one table of 300 fields) against
// the sqlite3 program listing the same, best of ten runs taken in turns (so a busy moment of the machine
// weighs on both alike); the target is a ratio of at most 2:
//   file catalogue: every table with every field's name through the file catalogue (unixODBC and the
//            SQLite3 driver), as a tree of all of them asks it;
//   panel:   the dialogs' Get Tables (every table into the tables list) plus the "Data Fields" tree of
//            the 300-field table, against the table names and that table's fields;
//   builder: the SELECT builder's tree of every table with its fields (and the tables list).
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"
#include "platform/DaoDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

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

struct Panel {
    QWidget form;
    vb::ComboBox* cboTables =
        vb::MakeControl<vb::ComboBox>(&form, QStringLiteral("cboTables"), 0, 0, 3000, 300);
    vb::TreeView* tree =
        vb::MakeControl<vb::TreeView>(&form, QStringLiteral("tvColumns"), 0, 400, 3000, 6000);
    vb::ImageList images;
    Panel() {
        mdlCatalogue::FillImageList(images);
        tree->SetImageList(&images);
        form.resize(400, 700);
        form.show();
    }
};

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

qint64 panel(const QString& path, int* lines) {
    mdlCatalogue::ForgetOpenFile(); // each run opens the file anew
    Panel p;
    QElapsedTimer t;
    t.start();
    gPickedAccessDb = path;
    mdlCatalogue::GetAccessTables(*p.cboTables, mdlCatalogue::Settings());
    p.cboTables->SetText(QStringLiteral("wide"));
    mdlCatalogue::DoAccessTree(*p.tree, *p.cboTables, mdlCatalogue::Settings());
    QCoreApplication::processEvents();
    const qint64 ns = t.nsecsElapsed();
    *lines = p.cboTables->ListCount() + p.tree->Nodes.Count() - 1;
    return ns;
}

qint64 builder(const QString& path, int* lines) {
    mdlCatalogue::ForgetOpenFile();
    Panel p;
    QElapsedTimer t;
    t.start();
    const auto db = mdlCatalogue::OpenAccess(path);
    mdlCatalogue::TreeDb(*p.tree, *p.cboTables, *db, mdlCatalogue::Settings());
    QCoreApplication::processEvents();
    const qint64 ns = t.nsecsElapsed();
    *lines = p.tree->Nodes.Count();
    return ns;
}

qint64 sqlite3Program(const QString& program, const QString& path, const QString& sql, int* lines) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program, {path, sql});
    p.waitForFinished(60000);
    *lines = int(p.readAllStandardOutput().count('\n'));
    return t.nsecsElapsed();
}

void bestOfTen(const std::function<qint64()>& a, const std::function<qint64()>& b, qint64* bestA,
               qint64* bestB) {
    *bestA = *bestB = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 10; ++i) {
        *bestA = std::min(*bestA, a());
        *bestB = std::min(*bestB, b());
    }
}

void report(const char* what, qint64 ours, int ourLines, qint64 theirs, int theirLines) {
    std::printf("%s\n", what);
    std::printf("  catalogue operations: %8.1f ms (%d entries and nodes)\n", ours / 1e6, ourLines);
    std::printf("  sqlite3 program:      %8.1f ms (%d lines)\n", theirs / 1e6, theirLines);
    std::printf("  ratio: %.2f (target: at most 2)\n", double(ours) / double(theirs));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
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
    std::printf("2,000 tables x 6 fields + 1 table x 300 fields, best of ten runs\n");
    int ourLines = 0, theirLines = 0;
    qint64 ours = 0, theirs = 0;
    const QString everyField =
        QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                       "WHERE m.type = 'table' ORDER BY m.rowid, p.cid;");
    bestOfTen([&] { return listThroughCatalogue(path, &ourLines); },
              [&] { return sqlite3Program(sqlite3, path, everyField, &theirLines); }, &ours, &theirs);
    report("The file catalogue, every table with every field:", ours, ourLines, theirs, theirLines);
    bestOfTen([&] { return panel(path, &ourLines); },
              [&] {
                  return sqlite3Program(
                      sqlite3, path,
                      QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                     "ORDER BY rowid; SELECT name FROM pragma_table_info('wide');"),
                      &theirLines);
              },
              &ours, &theirs);
    report("Get Tables plus the \"Data Fields\" tree of the 300-field table:", ours, ourLines, theirs,
           theirLines);
    bestOfTen([&] { return builder(path, &ourLines); },
              [&] { return sqlite3Program(sqlite3, path, everyField, &theirLines); }, &ours, &theirs);
    report("The builder's tree of every table and field:", ours, ourLines, theirs, theirLines);
    return 0;
}
