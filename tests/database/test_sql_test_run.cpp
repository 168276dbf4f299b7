// The SELECT builder's test run on real databases (SQLite files through the ODBC driver, the PostgreSQL
// fixture as the server): the connection strings by kind, the header widths before and after the rows,
// Null cells (the first field's too), a single field, no rows, a bad statement reported, trusted and
// password logins, and a test that never changes the database (a Delete shown as the Select of its
// rows, anything else rolled back).
#include "database/SqlTestRun.h"
#include "platform/Dialogs.h"
#include "platform/ListView.h"
#include "support/CatalogueChecks.h"
#include "support/OdbcConfig.h"
#include "support/PgServer.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

QStringList row(ListView& list, int index) {
    QStringList cells{list.Item(index).Text()};
    for (int c = 1; c < list.ColumnCount(); ++c)
        cells << list.Item(index).SubItem(c);
    return cells;
}

QList<int> widths(const ListView& list) {
    QList<int> out;
    for (int c = 0; c < list.ColumnCount(); ++c)
        out << list.ColumnWidth(c);
    return out;
}

QStringList headers(const ListView& list) {
    QStringList out;
    for (int c = 0; c < list.ColumnCount(); ++c)
        out << list.ColumnText(c);
    return out;
}

} // namespace

class TestSqlTestRun : public QObject {
    Q_OBJECT
    QString m_folder;
    QString m_file;
    ListView* m_list = nullptr;

    SqlTestRun::Inputs fileRun(const QString& statement, const QString& kind = "ole") {
        SqlTestRun::Inputs in;
        in.statement = statement;
        in.database = "shop.db";
        in.kind = kind;
        in.baseFolder = m_folder;
        return in;
    }

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
    }
    void init() {
        testenv::ResetCase();
        m_folder = testenv::MakeFolder("case");
        m_file = testenv::MakeSqliteFile(
            m_folder + "/shop.db",
            "CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Customer TEXT, Note TEXT, Total REAL);"
            "INSERT INTO Orders VALUES (1, 'Ann', NULL, 10.5), (2, NULL, 'rush', 7), (3, 'Cy', 'x', NULL);"
            "CREATE TABLE Empty (A TEXT, B TEXT);");
        m_list = new ListView;
        m_list->Move(0, 0, 9000, 3000);
    }
    void cleanup() {
        delete m_list;
        m_list = nullptr;
    }

    void connectionStrings_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("odbc")
            << "odbc" << false << ""
            << "PROVIDER=MSDASQL;DRIVER={Microsoft Access Driver (*.mdb)}; DBQ=db/shop.mdb;";
        QTest::newRow("ole") << "ole" << false << ""
                             << "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=db/shop.mdb;";
        QTest::newRow("sql trusted")
            << "sql" << true << "pw"
            << "PROVIDER=SQLOLEDB;DATA SOURCE=srv;DATABASE=db/shop.mdb;Trusted_Connection=yes;";
        QTest::newRow("sql login")
            << "sql" << false << "pw"
            << "PROVIDER=SQLOLEDB;DATA SOURCE=srv;DATABASE=db/shop.mdb;USER ID=sa;Password=pw;";
        QTest::newRow("a password with a semicolon is enclosed")
            << "sql" << false << "a;b"
            << "PROVIDER=SQLOLEDB;DATA SOURCE=srv;DATABASE=db/shop.mdb;USER ID=sa;Password=\"a;b\";";
        QTest::newRow("unknown kind") << "dsn" << false << ""
                                      << "";
    }
    void connectionStrings() {
        QFETCH(QString, kind);
        QFETCH(bool, trusted);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        SqlTestRun::Inputs in;
        in.kind = kind;
        in.database = "db/shop.mdb";
        in.server = "srv";
        in.user = "sa";
        in.password = password;
        in.trusted = trusted;
        QCOMPARE(SqlTestRun::ConnectionString(in), expected);
    }

    void statementsAsSent_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("selectOfDelete");
        QTest::newRow("Access delete") << "Delete * from [Order Details] where Qty > 1"
                                       << "Select * from [Order Details] where Qty > 1";
        QTest::newRow("server delete, two blanks") << "Delete  from T"
                                                   << "Select * from T";
        QTest::newRow("lower case, leading blank") << " delete from T"
                                                   << " Select * from T";
        QTest::newRow("a select stays") << "Select [A] from T where B = '[x]' and C = \"[y]\""
                                        << "Select [A] from T where B = '[x]' and C = \"[y]\"";
        QTest::newRow("a quote doubled inside quoted text")
            << "Select [A] from T where B = 'it''s [x]' or [C]=1"
            << "Select [A] from T where B = 'it''s [x]' or [C]=1";
        QTest::newRow("a name holding a double quote") << "Select [a\"b] from T"
                                                       << "Select [a\"b] from T";
        QTest::newRow("a name starting with delete is no delete") << "Deleted from T"
                                                                  << "Deleted from T";
    }
    void statementsAsSent() {
        QFETCH(QString, statement);
        QFETCH(QString, selectOfDelete);
        QCOMPARE(SqlTestRun::SelectOfDelete(statement), selectOfDelete);
    }

    // Rows and cells on an SQLite file, by both file kinds: a Null shows as one blank in any field
    // (the first one's included) and each row keeps its own cells; columns end at equal shares.
    void rowsAndNullCells_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("ole") << "ole";
        QTest::newRow("odbc") << "odbc";
    }
    void rowsAndNullCells() {
        QFETCH(QString, kind);
        const int columns = SqlTestRun::TestInto(
            *m_list, fileRun("Select Customer, ID, Note from Orders order by ID", kind), nullptr);
        QCOMPARE(columns, 3);
        QCOMPARE(headers(*m_list), (QStringList{"Customer", "ID", "Note"}));
        QCOMPARE(m_list->Count(), 3);
        QCOMPARE(row(*m_list, 1), (QStringList{"Ann", "1", " "}));
        QCOMPARE(row(*m_list, 2), (QStringList{" ", "2", "rush"}));
        QCOMPARE(row(*m_list, 3), (QStringList{"Cy", "3", "x"}));
        QCOMPARE(widths(*m_list), (QList<int>{3000, 3000, 3000}));
        QVERIFY(Dialogs::Log().isEmpty());
    }

    // No rows: the headers stay at their first widths (a tenth, 4 and 82 hundredths) and the user is
    // told. A single field: one header of a tenth, then the whole width. A run clears the last one.
    void headerWidthsNoRowsAndSingleField() {
        SqlTestRun::TestInto(*m_list, fileRun("Select ID, Customer, Note from Orders where ID > 9"), nullptr);
        QCOMPARE(widths(*m_list), (QList<int>{900, 360, 7380}));
        QCOMPARE(m_list->Count(), 0);
        QCOMPARE(Dialogs::Log().size(), 1);
        QCOMPARE(Dialogs::Log().first().prompt, QString("Sorry - no records in database"));
        QCOMPARE(Dialogs::Log().first().buttons, int(vbOKOnly));
        Dialogs::Log().clear();

        SqlTestRun::TestInto(*m_list, fileRun("Select A, B from Empty"), nullptr);
        QCOMPARE(widths(*m_list), (QList<int>{900, 7380}));

        QCOMPARE(SqlTestRun::TestInto(*m_list, fileRun("Select Total from Orders order by ID"), nullptr), 1);
        QCOMPARE(headers(*m_list), QStringList{"Total"});
        QCOMPARE(m_list->Count(), 3);
        QCOMPARE(row(*m_list, 1), QStringList{"10.5"});
        QCOMPARE(row(*m_list, 3), QStringList{" "});
        QCOMPARE(widths(*m_list), QList<int>{9000});
    }

    // A bad statement is reported for TestSQL and the list keeps nothing of the last run.
    void badStatementIsReported() {
        SqlTestRun::TestInto(*m_list, fileRun("Select ID from Orders"), nullptr);
        QCOMPARE(SqlTestRun::TestInto(*m_list, fileRun("Select Nope from Orders"), nullptr), 0);
        QCOMPARE(Dialogs::Log().size(), 1);
        const Dialogs::Shown& report = Dialogs::Log().first();
        QCOMPARE(report.title, QString("Application Error"));
        QVERIFY(report.prompt.contains("Form Name: frmSQL\r\nProc Name: TestSQL"));
        QVERIFY(report.prompt.contains("Nope"));
        QCOMPARE(m_list->ColumnCount(), 0);
        QCOMPARE(m_list->Count(), 0);
        Dialogs::Log().clear();
        SqlTestRun::TestInto(*m_list, fileRun("Select ID from Orders", "dsn"), nullptr);
        QCOMPARE(Dialogs::Log().size(), 1);
        QVERIFY(Dialogs::Log().first().prompt.contains("Proc Name: TestSQL"));
    }

    // A test never changes the file: a Delete shows the rows it would remove and removes none; an
    // Update is rolled back.
    void testLeavesTheFileAsItWas() {
        SqlTestRun::TestInto(*m_list, fileRun("Delete * from Orders where ID > 1"), nullptr);
        QCOMPARE(m_list->Count(), 2);
        QCOMPARE(row(*m_list, 1).first(), QString("2"));
        QCOMPARE(testenv::QuerySqlite(m_file, "select count(*) from Orders"), QString("3"));
        SqlTestRun::TestInto(*m_list, fileRun("Update Orders set Customer = 'Zed'"), nullptr);
        QCOMPARE(testenv::QuerySqlite(m_file, "select count(*) from Orders where Customer = 'Zed'"),
                 QString("0"));
    }

    // The statement the page sends: the values its script joins in, asked for by name.
    void pageStatement_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("sent");
        QTest::newRow("nothing joined")
            << "Select * from T where a = 'x'" << QStringList() << "Select * from T where a = 'x'";
        QTest::newRow("the builder's alphabetic Where")
            << "Select * from T Where city = '\" & Replace(strCity, \"'\", \"''\") & \"'"
            << QStringList{"strCity"} << "Select * from T Where city = 'it''s'";
        QTest::newRow("a Like, and the value twice")
            << "Select * from T Where a Like '%\" & Replace(v, \"'\", \"''\") & \"%' or b = '\" & Replace(v, "
               "\"'\", \"''\") & \"'"
            << QStringList{"v"} << "Select * from T Where a Like '%it''s%' or b = 'it''s'";
        QTest::newRow("a bare expression")
            << "Select * from T Where id = \" & Request(\"id\") & \" order by id"
            << QStringList{"Request(\"id\")"} << "Select * from T Where id = it's order by id";
        QTest::newRow("doubled quotes, a line break and a split block end")
            << "Select [a\"\"b] from T\" & vbCrLf & \"where c = '%\" & \">'" << QStringList()
            << "Select [a\"b] from T\r\nwhere c = '%>'";
    }
    void pageStatement() {
        QFETCH(QString, statement);
        QFETCH(QStringList, asked);
        QFETCH(QString, sent);
        QCOMPARE(SqlTestRun::JoinedValues(statement), asked);
        QHash<QString, QString> values;
        for (const QString& name : asked)
            values.insert(name, "it's");
        QCOMPARE(SqlTestRun::PageStatement(statement, values), sent);
    }

    // Test asks for a value of each variable the page joins in and runs the statement with it; Cancel
    // runs nothing.
    void askedValuesAreRun() {
        const QString statement =
            "Select ID from Orders Where Customer = '\" & Replace(strWho, \"'\", \"''\") & \"'";
        Dialogs::QueueAnswer(Dialogs::Answer::Text("Cy"));
        QCOMPARE(SqlTestRun::TestInto(*m_list, fileRun(statement), nullptr), 1);
        QCOMPARE(Dialogs::Log().size(), 1);
        QCOMPARE(Dialogs::Log().first().kind, QString("InputBox"));
        QCOMPARE(Dialogs::Log().first().prompt,
                 QString("The page joins strWho into the statement. Test it with this value of strWho:"));
        QCOMPARE(m_list->Count(), 1);
        Dialogs::Log().clear();
        m_list->Clear();
        Dialogs::QueueAnswer(Dialogs::Answer::Cancel());
        QCOMPARE(SqlTestRun::TestInto(*m_list, fileRun(statement), nullptr), 0);
        QCOMPARE(Dialogs::Log().size(), 1);
        QCOMPARE(m_list->Count(), 0);
    }

    // The server: trusted and password logins, names as the page writes them for this engine, a
    // bracketed name failing as it fails on the page, and a Delete that leaves every row.
    void serverRuns_data() {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("trusted") << true;
        QTest::newRow("password") << false;
    }
    void serverRuns() {
        QFETCH(bool, trusted);
        REQUIRE_PG_SERVER();
        SqlTestRun::Inputs in;
        in.kind = "sql";
        in.server = testenv::pg::SocketFolder();
        in.database = testenv::pg::Database();
        in.trusted = trusted;
        in.user = trusted ? QString() : testenv::pg::PasswordUser();
        in.password = trusted ? QString() : testenv::pg::Password();
        in.statement = "Select [name] from customers";
        QCOMPARE(SqlTestRun::TestInto(*m_list, in, nullptr), 0);
        QCOMPARE(testenv::ErrorReports().size(), 1);
        QCOMPARE(m_list->Count(), 0);
        Dialogs::Log().clear();
        in.statement = "Select name, city from customers where notes <> '[x]' or notes is null order by id";
        QCOMPARE(SqlTestRun::TestInto(*m_list, in, nullptr), 2);
        QVERIFY2(Dialogs::Log().isEmpty(),
                 Dialogs::Log().isEmpty() ? "" : qPrintable(Dialogs::Log().first().prompt));
        QCOMPARE(row(*m_list, 1), (QStringList{"Ann", " "}));
        QCOMPARE(row(*m_list, 2), (QStringList{"Bob", "Lyon"}));

        in.statement = "Delete  from order_lines where qty > 4";
        SqlTestRun::TestInto(*m_list, in, nullptr);
        QCOMPARE(m_list->Count(), 1);
        QCOMPARE(row(*m_list, 1), (QStringList{"1", "2", "5"}));
        QString count;
        QVERIFY(testenv::pg::Psql("select 'rows=' || count(*) from order_lines", "shop", &count));
        QVERIFY2(count.contains("rows=2"), qPrintable(count));
    }
};

QTEST_MAIN(TestSqlTestRun)
#include "test_sql_test_run.moc"
