// A SQLite table's columns read from the statement the file keeps, against the engine's own table_info
// on the same file: quoting of every kind, comments, constraints with nested parentheses and commas,
// generated columns, names that only look like keywords, tables changed by ALTER TABLE, made from a
// query, WITHOUT ROWID and STRICT; statements the reading leaves to the engine (virtual tables, texts
// it cannot follow), whose fields the file catalogue still lists as the engine does.
#include "platform/DaoDatabase.h"
#include "platform/SqliteTableText.h"
#include "support/OdbcConfig.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace vb;

namespace {

// The columns the engine lists for the table, through its own library.
QStringList engineColumns(const QString& path, const QString& table) {
    const QString json = testenv::QuerySqlite(
        path, QStringLiteral("SELECT json_group_array(name) FROM pragma_table_info('%1')")
                  .arg(QString(table).replace(QLatin1Char('\''), QLatin1String("''"))));
    QStringList names;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array())
        names.append(v.toString());
    return names;
}

} // namespace

class TestSqliteTableText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
    }
    void init() { testenv::ResetCase(); }

    // Each file holds the table "t" (and what it is made from); readHere: whether its statement is read
    // without asking the engine.
    void columnsAsTheEngineListsThem_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("readHere");
        QTest::newRow("plain") << "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT, c)" << true;
        QTest::newRow("every quoting")
            << "CREATE TABLE t (\"a b\" INT, [c d] TEXT, `e``f` REAL, 'g''h' BLOB, "
               "\"i\"\"j\", \"a]b\" INT, [a\"b] INT, `a'b`)"
            << true;
        QTest::newRow("comments")
            << "CREATE TABLE t ( -- the first, (\n a INT, /* b INT, ( */ c TEXT -- last\n"
               ", /**/d/* */)"
            << true;
        QTest::newRow("constraints")
            << "CREATE TABLE t (a INT CHECK (a IN (1, 2, 3)), b TEXT DEFAULT 'x, y)', "
               "c DECIMAL(10, 2) NOT NULL, d VARYING CHARACTER (5) COLLATE NOCASE, "
               "CONSTRAINT pk PRIMARY KEY (a, b), UNIQUE (c), CHECK (a > 0), "
               "FOREIGN KEY (b) REFERENCES u (x))"
            << true;
        QTest::newRow("generated") << "CREATE TABLE t (a INT, b INT GENERATED ALWAYS AS (a * 2) VIRTUAL, "
                                      "c AS (a + 1) STORED, d, \"as\" TEXT)"
                                   << true;
        // A type may be several words; one that only looks like AS (a long s folds to s) is one of them.
        QTest::newRow("keywords and look-alikes")
            << QString::fromUtf8("CREATE TABLE t (key TEXT, replace INT, "
                                 "\"order\" INT, [select] TEXT, temp INT, "
                                 "b INT a\u017F, Constraint_x INT, c)")
            << true;
        QTest::newRow("dots, accents, far characters")
            << QString::fromUtf8("CREATE TABLE t (\"c.d\" TEXT, \u00e9t\u00e9 INT, \u4e2d\u6587 TEXT, "
                                 "\"\U0001F600\" INT, x$y INT, _z)")
            << true;
        QTest::newRow("odd blanks") << "CREATE TABLE t(\ta\fINT,\r\nb\n)" << true;
        QTest::newRow("named in its schema") << "CREATE TABLE main.t (a, b)" << true;
        QTest::newRow("if not exists") << "CREATE TABLE IF NOT EXISTS t (a, b)" << true;
        QTest::newRow("altered") << "CREATE TABLE t (a INT, gone TEXT, b INT);"
                                    "ALTER TABLE t ADD COLUMN c TEXT DEFAULT 'q, r';"
                                    "ALTER TABLE t RENAME COLUMN a TO \"new a\";"
                                    "ALTER TABLE t DROP COLUMN gone"
                                 << true;
        QTest::newRow("without rowid") << "CREATE TABLE t (a TEXT PRIMARY KEY, b INT) WITHOUT ROWID" << true;
        QTest::newRow("strict") << "CREATE TABLE t (a INT, b TEXT) STRICT" << true;
        QTest::newRow("made from a query") << "CREATE TABLE src (x, y);"
                                              "CREATE TABLE t AS SELECT x, y + 1, 'q' AS \"r\"\"s\" FROM src"
                                           << true;
        QTest::newRow("virtual") << "CREATE VIRTUAL TABLE t USING fts5(title, body)" << false;
    }
    void columnsAsTheEngineListsThem() {
        QFETCH(QString, sql);
        QFETCH(bool, readHere);
        QString error;
        const QString path =
            testenv::MakeSqliteFile(testenv::MakeFolder(QStringLiteral("text")) + "/t.db", sql, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QStringList expected = engineColumns(path, QStringLiteral("t"));
        QVERIFY(!expected.isEmpty());
        const QString statement =
            testenv::QuerySqlite(path, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 't'"));
        QStringList names;
        QCOMPARE(sqlite::DeclaredColumns(statement, names), readHere);
        if (readHere) QCOMPARE(names, expected);
        // The file catalogue lists what the engine lists, read here or asked of the engine.
        const dao::Database db = dao::DBEngine::OpenDatabase(path);
        QCOMPARE(db.AllFieldNames().value(QStringLiteral("t")), expected);
        QCOMPARE(db.FieldNames({QStringLiteral("t")}).value(QStringLiteral("t")), expected);
    }

    // Texts the reading does not follow are left to the engine, never half read.
    void leavesToTheEngineWhatItDoesNotFollow_data() {
        QTest::addColumn<QString>("statement");
        QTest::newRow("empty") << QString();
        QTest::newRow("a view") << "CREATE VIEW v AS SELECT 1 AS a";
        QTest::newRow("a virtual table") << "CREATE VIRTUAL TABLE t USING rtree(id, x0, x1)";
        QTest::newRow("from a query") << "CREATE TABLE t AS SELECT 1 AS a";
        QTest::newRow("quote left open") << "CREATE TABLE t (\"a INT, b)";
        QTest::newRow("bracket left open") << "CREATE TABLE t ([a INT, b)";
        QTest::newRow("parenthesis left open") << "CREATE TABLE t (a INT, b CHECK (b > 0)";
        QTest::newRow("no column") << "CREATE TABLE t (PRIMARY KEY (a))";
        QTest::newRow("a number for a name") << "CREATE TABLE t (1a INT)";
        QTest::newRow("a variable for a name") << "CREATE TABLE t ($a INT)";
    }
    void leavesToTheEngineWhatItDoesNotFollow() {
        QFETCH(QString, statement);
        QStringList names{QStringLiteral("kept")};
        QVERIFY(!sqlite::DeclaredColumns(statement, names));
        QCOMPARE(names, QStringList{QStringLiteral("kept")});
    }
};

QTEST_MAIN(TestSqliteTableText)
#include "test_sqlite_table_text.moc"
