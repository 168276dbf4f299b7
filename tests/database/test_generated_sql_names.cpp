// Table and column names that are no plain SQL names (a blank, a quote, a server block's end, a quote
// that would end the script's string and run the rest, a closing bracket), read from a real SQLite file
// through ODBC and written by every writer of generated data code: the Data Server pane's table code,
// the SELECT builder (fields, From, Where, Order by, Finalize), the INSERT builder, the ADO assistant's
// page set, the form assistant's insert procedure, the DataGrid's handlers and sort column and the
// ASP.NET data code. Each statement the generated script builds runs on the database; each server
// block keeps its strings closed and no name runs as code. Plain names stay as they always were
// written. The same on a PostgreSQL server, which quotes names its own way.
#include "assistants/data/AdoCode.h"
#include "assistants/data/DataGridHandlers.h"
#include "assistants/data/DataGridMarkup.h"
#include "assistants/data/frmADOConnect.h"
#include "assistants/data/frmDSNLess.h"
#include "assistants/data/frmInsert.h"
#include "assistants/data/frmSQL.h"
#include "assistants/forms/InsertProcedure.h"
#include "database/DotNetDataCode.h"
#include "database/SqlNames.h"
#include "database/SqlTestRun.h"
#include "database/frmDataServer.h"
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/ListView.h"
#include "platform/Menus.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/CatalogueChecks.h"
#include "support/DataServerPane.h"
#include "support/EditorFixture.h"
#include "support/OdbcConfig.h"
#include "support/PgServer.h"
#include "support/SelectBuilder.h"
#include "support/SqliteFile.h"
#include "support/StringExpression.h"
#include "support/TestEnv.h"
#include "support/VbsEval.h"

#include <QRegularExpression>
#include <QtTest>

using namespace vb;

namespace {

// The names of the database, and each as its SQL writes it where a name is not plain.
struct HostileName {
    const char* row;
    QString name;
    QString inBrackets; // an Access-role file's SQL
    QString inQuotes;   // PostgreSQL's
};
// The order and the number of entries matter to the tests. insertBuilderStatement pairs these five
// names with the literals v1 to v5, so "Order Details", the first, receives v1. dataGridHandlers
// reads first() and last() to find a column that is not the key. An entry added or moved here
// needs those places looked at too. The closing bracket row expects double quotes even in the
// bracket style, since "]" would end a bracketed name early.
const QList<HostileName> kNames = {
    {"a blank", "Order Details", "[Order Details]", "\"Order Details\""},
    {"a quote", "a\"b", "[a\"b]", "\"a\"\"b\""},
    {"a server block's end", "x%>y", "[x%>y]", "\"x%>y\""},
    {"a quote that would run the rest", "q\" : Response.Write(\"pwned", "[q\" : Response.Write(\"pwned]",
     "\"q\"\" : Response.Write(\"\"pwned\""},
    {"a closing bracket", "a]b", "\"a]b\"", "\"a]b\""},
};

// Quotes in plain SQL with no help from SqlNames, so the schema and the checking queries do not
// depend on the code under test. The name is quoted whether it needs it or not, and a quote inside
// it is doubled: a"b becomes "a""b".
QString sqliteName(const QString& name) {
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

// Every hostile name is a table whose columns are an integer key and every hostile name again, one row.
QString hostileSchema() {
    // Customers is the one plain name in the file; dataServerTableCode uses it to show that such a
    // name is written bare.
    QString sql = "CREATE TABLE Customers (id INTEGER PRIMARY KEY, name TEXT);"
                  "INSERT INTO Customers VALUES (1, 'Ann');";
    // Since each table has a column of each name, its own included, a test can use one name as
    // table and column at once. The single row has id 1 and 'v' in its text columns; the "Where
    // id=1" statements of pageSet and the row counts rely on that.
    for (const HostileName& t : kNames) {
        QString columns = "id INTEGER PRIMARY KEY";
        QString values = "1";
        for (const HostileName& c : kNames) {
            columns += ", " + sqliteName(c.name) + " TEXT";
            values += ", 'v'";
        }
        sql += "CREATE TABLE " + sqliteName(t.name) + " (" + columns + ");";
        sql += "INSERT INTO " + sqliteName(t.name) + " VALUES (" + values + ");";
    }
    return sql;
}

// The code of a server block or a server script, line by line: a string still open at a line's end (a
// "%>" in a string ends the block there), and a call of Response.Write outside the strings (a name run as
// code: the writers themselves write "Response.write" with a blank).
void codeFaults(const QString& code, QStringList& faults) {
    // A script string cannot run over a line's end, so each line is scanned on its own with the
    // state reset. That keeps one open string from turning the meaning of the lines after it
    // around.
    for (const QString& line : code.split(QRegularExpression("\r\n|\n"))) {
        // A doubled quote needs no case of its own: its first mark closes the string and its
        // second opens it again with nothing collected between. So "q"" : Response.Write(""pwned"
        // leaves outside empty, while "q" : Response.Write("pwned" puts the call outside the
        // strings and is reported.
        bool inString = false;
        QString outside;
        for (QChar c : line) {
            if (inString) {
                if (c == '"') inString = false;
            } else if (c == '"') {
                // The quote marks are not collected; only what stands between strings goes into
                // outside.
                inString = true;
            } else if (c == '\'') {
                // An apostrophe outside a string starts a comment, and the rest of the line is not
                // code. Without this stop a quote mark in a comment would be taken for an open
                // string. Inside a string the apostrophe never gets here, because inString is
                // tested first.
                break;
            } else {
                outside += c;
            }
        }
        if (inString) faults << "a string left open: " + line;
        // The bracket must follow "Write" directly, which is how the name in kNames spells the
        // call. A blank accepted before the bracket would report the writers' own calls as well.
        if (outside.contains("Response.Write(", Qt::CaseInsensitive)) faults << "a name run as code: " + line;
    }
}

// The faults of every server block ("<%" to the first "%>", as the server reads it) and every server
// script block of the page; none when its code is whole.
QStringList serverCodeFaults(const QString& page) {
    QStringList faults;
    qsizetype at = 0;
    while ((at = page.indexOf("<%", at)) >= 0) {
        // The search takes no notice of strings on purpose. With the name x%>y written unsplit,
        // the block would end after x, its last line would hold an opened string, and codeFaults
        // would report it. Written as "x%" & ">y", the two characters never meet and the block
        // goes on to its real end.
        const qsizetype end = page.indexOf("%>", at + 2);
        if (end < 0) {
            faults << "a block without its end";
            break;
        }
        // Two characters are cut at either side, so codeFaults gets only what stands between the
        // marks.
        codeFaults(page.mid(at + 2, end - at - 2), faults);
        at = end + 2;
    }
    // The lazy group stops at the nearest closing tag, so two script blocks on a page are checked
    // separately. Ignoring case lets it accept Runat as well as runat, and the dot has to match
    // line ends because the code runs over many lines.
    static const QRegularExpression script("<script[^>]*runat=\"server\"[^>]*>(.*?)</script>",
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    for (auto it = script.globalMatch(page); it.hasNext();)
        codeFaults(it.next().captured(1), faults);
    return faults;
}

// The page's server code is whole; else the faults, each on a line.
#define EXPECT_WHOLE(page)                                                                                   \
    do {                                                                                                     \
        const QStringList faults = serverCodeFaults(page);                                                   \
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));                                           \
    } while (false)

// The table node under the connection node that reads name.
Node tableNode(const Node& connection, const QString& name) {
    // Looks at the direct children only and compares the text exactly, case included. A name that
    // is not there gives a null Node, which the callers test with IsNull before they open a menu
    // on it.
    for (Node t = connection.Child(); !t.IsNull(); t = t.Next())
        if (t.Text() == name) return t;
    return Node();
}

// Shared by the tests that need one row per name. The quoted column is the bracket form, since
// those tests work on the SQLite file; a function with a row of its own to add must call this
// first, because it declares the columns.
void addNames() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quoted");
    for (const HostileName& n : kNames)
        QTest::newRow(n.row) << n.name << n.inBrackets;
}

} // namespace

// Each data row starts from a new database and reset globals, so a test may update or empty its
// table without a later row noticing. Most tests follow one path: produce the code, check that its
// strings are closed, evaluate the script to get the SQL it would send, then run that SQL on the
// file and look at the data.
class TestGeneratedSqlNames : public QObject {
    Q_OBJECT
    QString m_folder;
    // Path of the SQLite file, built again by init before each data row.
    QString m_db;

    // An editor on a page saved beside the database, the caret in its body.
    frmEdit* page() {
        // Offset 16 is the start of the empty line inside the body: "<html>" and "<body>" have 6
        // characters each, and each is followed by a two-character line end, so 8 + 8.
        // selectBuilderStatement uses the same number to find what was inserted, so the text and
        // the offset must change together.
        frmEdit* w = testenv::OpenEditor("<html>\r\n<body>\r\n\r\n</body>\r\n</html>", 16);
        w->txtEdit->FileName = m_folder + "/page.asp";
        return w;
    }

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
    }
    // Qt Test calls this before every data row, not once per test function.
    void init() {
        testenv::ResetCase();
        testenv::CloseAllEditors();
        PopupScript::Clear();
        mdlConnection::Reset();
        // Done before the database is made anew, so that the catalogue does not go on with a file
        // opened by an earlier case.
        mdlCatalogue::ForgetOpenFile();
        // The tests look these names up in the generated code: "MySQL" is the variable whose value
        // is taken as the statement. Set again each time because they are globals that another
        // case or a form could have changed.
        gConnVarName = "MyConn";
        gRsVarName = "MyRs";
        gSqlVarName = "MySQL";
        m_folder = testenv::MakeFolder("names");
        m_db = m_folder + "/shop.db";
        QString error;
        testenv::MakeSqliteFile(m_db, hostileSchema(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Runs after each data row, also when a check in it failed and the test function returned
    // early. Modal scripts that were queued but not used, and the shared instances of the three
    // forms, would otherwise reach the next row with their old contents.
    void cleanup() {
        ClearModalScripts();
        frmSQL::UnloadDefault();
        frmInsert::UnloadDefault();
        frmADOConnect::UnloadDefault();
        testenv::CloseAllEditors();
        mdlCatalogue::ForgetOpenFile();
    }

    // ---- the quoting itself

    void quoting_data() {
        // asName is the name as written where quotes are added only if needed; bracketed is the
        // form that gets marks in any case, so a plain Customers becomes [Customers]. inQuotes is
        // the same name in double quotes.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("asName");
        QTest::addColumn<QString>("bracketed");
        QTest::addColumn<QString>("inQuotes");
        QTest::newRow("plain") << "Customers"
                               << "Customers"
                               << "[Customers]"
                               << "\"Customers\"";
        QTest::newRow("plain with digits and _") << "order_2"
                                                 << "order_2"
                                                 << "[order_2]"
                                                 << "\"order_2\"";
        // A digit is accepted within a bare name, as in order_2, but not at its start.
        QTest::newRow("a digit first") << "2020"
                                       << "[2020]"
                                       << "[2020]"
                                       << "\"2020\"";
        QTest::newRow("a hyphen") << "x-y"
                                  << "[x-y]"
                                  << "[x-y]"
                                  << "\"x-y\"";
        QTest::newRow("a letter beyond ASCII") << "Café"
                                               << "[Café]"
                                               << "[Café]"
                                               << "\"Café\"";
        QTest::newRow("a reserved word") << "Order"
                                         << "[Order]"
                                         << "[Order]"
                                         << "\"Order\"";
        // An empty name must not become a pair of quote marks in Name, while Bracketed still gives
        // "[]".
        QTest::newRow("empty: as it is, bracketed as the builders always wrote it") << ""
                                                                                    << ""
                                                                                    << "[]"
                                                                                    << "";
        for (const HostileName& n : kNames)
            QTest::newRow(n.row) << n.name << n.inBrackets << n.inBrackets << n.inQuotes;
    }
    void quoting() {
        QFETCH(QString, name);
        QFETCH(QString, asName);
        QFETCH(QString, bracketed);
        QFETCH(QString, inQuotes);
        QCOMPARE(SqlNames::Name(name, SqlNames::Quoting::Brackets), asName);
        QCOMPARE(SqlNames::Bracketed(name, SqlNames::Quoting::Brackets), bracketed);
        // The double-quote form is compared only for names that need marks. For Customers, order_2
        // and the empty name the inQuotes cell is there to fill the row and is not checked, as
        // Name leaves a plain name bare.
        if (!name.isEmpty() && asName != name)
            QCOMPARE(SqlNames::Name(name, SqlNames::Quoting::DoubleQuotes), inQuotes);
    }

    // A server named by a data source not yet logged in to quotes as its registered driver's engine
    // does; a host is the PostgreSQL driver's.
    void serverQuoting() {
        using Marks = SqlNames::Quoting::Marks;
        // Three data sources that differ in their driver, none of them connected to here: the
        // marks have to come from the registration alone.
        testenv::odbc::AddDataSource("PgShop", "PostgreSQL Unicode", {{"Servername", "/tmp"}});
        testenv::odbc::AddDataSource("TdsShop", "FreeTDS", {{"Server", "h"}});
        testenv::odbc::AddDataSource("MyShop", "MariaDB Unicode", {{"Server", "127.0.0.1"}});
        QCOMPARE(SqlNames::OfServer("PgShop").GetMarks(), Marks::DoubleQuotes);
        QVERIFY(SqlNames::OfServer("PgShop").FoldsToLower());
        // The same data source in another case; its name is looked up without regard to case.
        QCOMPARE(SqlNames::OfServer("pgshop").GetMarks(), Marks::DoubleQuotes);
        QCOMPARE(SqlNames::OfServer("TdsShop").GetMarks(), Marks::Brackets);
        QCOMPARE(SqlNames::OfServer("MyShop").GetMarks(), Marks::Backticks);
        // No data source has this name, so it counts as a host.
        QCOMPARE(SqlNames::OfServer("db.example.org").GetMarks(), Marks::DoubleQuotes);
        // The kind is decided before the server: "ole" stands for a file and gives brackets even
        // when the server name belongs to a PostgreSQL source. The next line asks for the same
        // server with "sql" and gets double quotes.
        QCOMPARE(SqlNames::Of("ole", "PgShop"), SqlNames::Quoting::Brackets);
        QCOMPARE(SqlNames::Of("sql", "PgShop").GetMarks(), Marks::DoubleQuotes);
    }

    // What the driver says decides: brackets only where the engine reads them; a reserved word, or a
    // capital where the engine folds bare names to lower case, is quoted; the engine's own keywords too.
    void quotingFromTheDriver_data() {
        // The quote column is the mark the driver reports. The last two columns differ only where
        // the engine reads brackets and the name is plain: SQL Server gives name and [name], while
        // MariaDB gives name for both.
        QTest::addColumn<QString>("dbms");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("asName");
        QTest::addColumn<QString>("bracketed");
        QTest::newRow("MariaDB: plain") << "MariaDB"
                                        << "`"
                                        << "name"
                                        << "name"
                                        << "name";
        QTest::newRow("MariaDB: a blank") << "MariaDB"
                                          << "`"
                                          << "Order Details"
                                          << "`Order Details`"
                                          << "`Order Details`";
        // The mark in use is the one to double. A backtick within backticks becomes two, but in
        // the next row the bracket and the double quote stay as they are, having no meaning
        // between backticks.
        QTest::newRow("MariaDB: a backtick") << "MariaDB"
                                             << "`"
                                             << "a`b"
                                             << "`a``b`"
                                             << "`a``b`";
        QTest::newRow("MariaDB: a bracket and a quote") << "MariaDB"
                                                        << "`"
                                                        << "a]\"b"
                                                        << "`a]\"b`"
                                                        << "`a]\"b`";
        QTest::newRow("MariaDB: reserved") << "MariaDB"
                                           << "`"
                                           << "Order"
                                           << "`Order`"
                                           << "`Order`";
        // Quoted only because RLIKE is in the keyword list that the test passes to FromDriver. The
        // list is in capitals and the name is not, so the comparison must ignore case.
        QTest::newRow("MariaDB: its own keyword") << "MariaDB"
                                                  << "`"
                                                  << "rlike"
                                                  << "`rlike`"
                                                  << "`rlike`";
        QTest::newRow("PostgreSQL: plain") << "PostgreSQL"
                                           << "\""
                                           << "city"
                                           << "city"
                                           << "city";
        QTest::newRow("PostgreSQL: a capital") << "PostgreSQL"
                                               << "\""
                                               << "Customers"
                                               << "\"Customers\""
                                               << "\"Customers\"";
        // All in lower case, so folding is no reason to quote it; the marks come from the word
        // being reserved.
        QTest::newRow("PostgreSQL: reserved") << "PostgreSQL"
                                              << "\""
                                              << "user"
                                              << "\"user\""
                                              << "\"user\"";
        QTest::newRow("SQLite: a capital stays") << "SQLite"
                                                 << "\""
                                                 << "Customers"
                                                 << "Customers"
                                                 << "Customers";
        // The driver reports a double quote here as well, yet brackets are expected: for this
        // engine its name outweighs the reported mark.
        QTest::newRow("SQL Server: brackets") << "Microsoft SQL Server"
                                              << "\""
                                              << "name"
                                              << "name"
                                              << "[name]";
        QTest::newRow("SQL Server: reserved") << "Microsoft SQL Server"
                                              << "\""
                                              << "Group"
                                              << "[Group]"
                                              << "[Group]";
    }
    void quotingFromTheDriver() {
        QFETCH(QString, dbms);
        QFETCH(QString, quote);
        QFETCH(QString, name);
        QFETCH(QString, asName);
        QFETCH(QString, bracketed);
        // Every row gets the same two extra keywords, whatever its engine. A new row named rlike
        // or show would therefore expect marks for any of them.
        const SqlNames::Quoting q = SqlNames::Quoting::FromDriver(dbms, quote, {"RLIKE", "SHOW"});
        QCOMPARE(SqlNames::Name(name, q), asName);
        QCOMPARE(SqlNames::Bracketed(name, q), bracketed);
    }

    // ---- the Data Server pane: "SQL - Select" on a file's table

    void dataServerTableCode_data() {
        addNames();
        QTest::newRow("a plain name stays as it was") << "Customers"
                                                      << "Customers";
    }
    void dataServerTableCode() {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        frmDataServer& p = testenv::FreshDataServerPane();
        // The answer is queued before the menu click, because the click itself asks for the file
        // and takes the answer while it runs.
        Dialogs::QueueAnswer(Dialogs::Answer::Files({m_db}));
        p.mnuDB_Click(1);
        // The editor has to be open before the table's menu is used, as the code is written into
        // it and read back from there.
        frmEdit* w = page();
        const Node connection = p.tvwTest->Nodes.Item("OleDb").Child();
        const Node table = tableNode(connection, name);
        QVERIFY2(!table.IsNull(), qPrintable(name));
        testenv::PopupOnNode(p, table, "mnuASPSelect");
        QCOMPARE(testenv::ErrorReports(), QStringList());
        const QString text = w->txtEdit->Text();
        EXPECT_WHOLE(text);
        testenv::vbs::State s;
        // Evaluates the page's script and returns the value MySQL ends up with. Pieces such as
        // "[x%" & ">y]" are joined again here, so the comparison below sees the SQL as the
        // database would, for instance Select * from [Order Details].
        const QString sql = testenv::vbs::Run(text, "MySQL", s);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QCOMPARE(sql, "Select * from " + quoted);
        // RunSqlite returns the error text, so an empty string means that SQLite accepted the
        // statement. The same comparison is used throughout this class.
        QCOMPARE(testenv::RunSqlite(m_db, sql), QString());
    }

    // ---- the SELECT builder, stand-alone, finalized into the page as the SQL variable

    void selectBuilderStatement_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tableFormat");
        // Two rows for each name: the same statement with bare field names and with the table put
        // before each field in Where and Order by.
        for (const HostileName& n : kNames) {
            QTest::newRow(n.row) << n.name << false;
            QTest::newRow(qPrintable(QString(n.row) + ", Table.Field format")) << n.name << true;
        }
    }
    void selectBuilderStatement() {
        QFETCH(QString, name);
        QFETCH(bool, tableFormat);
        frmEdit* w = page();
        frmSQL& b = testenv::OpenSqlBuilder();
        testenv::ChooseDatabaseFile(b, m_db);
        testenv::Pick(*b.cboTables, name);
        b.chkTableName->SetValue(tableFormat ? vbChecked : vbUnchecked);
        // Every field of the table, then From, Enter, a Where on a value the page holds, Order by.
        for (const HostileName& c : kNames) {
            testenv::Pick(*b.cboSelect, c.name);
            b.cmdField->DoClick();
        }
        // The order follows the builder: fields first, then From and Enter, and only after that
        // the Where and Order by parts, which are added to the end of the statement.
        b.cmdFrom->DoClick();
        b.cmdEnter->DoClick();
        testenv::Pick(*b.cboField, name);
        // strValue is a variable of the page, not a literal. With the alphabetic option the
        // builder must put SQL quotes around it and double any apostrophe in its value, which the
        // value "it's v" below puts to the test.
        b.cboRequest->SetText("strValue");
        b.optAlphabetic->SetValue(true);
        b.cmdWhere->DoClick();
        testenv::Pick(*b.cboFieldNames, name);
        b.chkDESC->SetValue(vbChecked);
        b.cmdApply->DoClick();
        // Makes the way out write an assignment to the SQL variable in place of the bare
        // statement; without it there would be no MySQL to evaluate.
        b.chkSQLvar->SetValue(vbChecked);
        // The caret is put back in the body, so that the inserted line is known to start at 16,
        // where the check below cuts it out.
        w->txtEdit->SetSelStart(16);
        b.cmdExit->DoClick();
        QCOMPARE(testenv::ErrorReports(), QStringList());
        const QString text = w->txtEdit->Text();
        QVERIFY2(text.contains("MySQL = \""), qPrintable(text));
        // The line is written into the page without block marks of its own, so it is cut from 16
        // to its line end and wrapped here. Otherwise serverCodeFaults would find no block and
        // report nothing, whatever the line held.
        EXPECT_WHOLE("<%" + text.mid(16, text.indexOf("\r\n", 16) - 16) + "%>");
        testenv::vbs::State s;
        // Variables are given by their lower-case names; the page itself writes strValue.
        s.variables = {{"strvalue", "it's v"}};
        const QString sql = testenv::vbs::Run(text, "MySQL", s);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        // The name serves as table and as column, so one quoted form covers both. In the
        // Table.Field format the Where of a"b reads [a"b].[a"b] = 'it''s v'. SqlNames may be used
        // for the expected text because quoting() checks it on its own.
        const QString table = SqlNames::Name(name, SqlNames::Quoting::Brackets);
        const QString prefix = tableFormat ? table + "." : QString();
        QVERIFY2(sql.endsWith(" from " + table + " Where " + prefix + table + " = 'it''s v' Order by " +
                              prefix + table + " DESC"),
                 qPrintable(sql));
        QCOMPARE(testenv::RunSqlite(m_db, sql), QString());
        // The row holds 'v' so far and the Where would find nothing. After this update the same
        // statement has to return exactly that row, which shows that the name reached the column
        // and was not read as something else.
        QCOMPARE(testenv::RunSqlite(m_db, "UPDATE " + sqliteName(name) + " SET " + sqliteName(name) +
                                              " = 'it''s v'"),
                 QString());
        QCOMPARE(testenv::QuerySqlite(m_db, "SELECT count(*) FROM (" + sql + ")"), QString("1"));
    }

    // The join's tables and fields, picked in the builder: quoted as the names need, plain ones bare.
    void selectBuilderJoin() {
        page();
        frmSQL& b = testenv::OpenSqlBuilder();
        testenv::ChooseDatabaseFile(b, m_db);
        testenv::Pick(*b.cboTables, "Order Details");
        b.chkTableName->SetValue(vbChecked);
        testenv::Pick(*b.cboSelect, "a\"b");
        b.cmdField->DoClick();
        b.cmdFrom->DoClick();
        // From here the builder collects a join: the second table, then one field for each side.
        // The table is picked again before the second field, because the field is written with the
        // table that is selected at that moment.
        b.cmdInner->DoClick();
        testenv::Pick(*b.cboTables, "x%>y");
        b.cmdAddTable->DoClick();
        testenv::Pick(*b.cboSelect, "id");
        b.cmdAddField1->DoClick();
        testenv::Pick(*b.cboTables, "Order Details");
        testenv::Pick(*b.cboSelect, "id");
        b.cmdAddField2->DoClick();
        // txtSQL holds the statement as it will stand inside a script string, not as plain SQL:
        // the quote in a"b is doubled and "%>" is split into two strings. The id columns are plain
        // and get no marks.
        QCOMPARE(b.txtSQL->Text(),
                 "Select [Order Details].[a\"\"b] from [Order Details] INNER JOIN [x%\" & \">y] "
                 "ON [x%\" & \">y].id= [Order Details].id");
        testenv::vbs::State s;
        // Adding the outer quotes makes the text a complete script expression. Evaluated, the
        // split name becomes [x%>y] again and the doubled quote a single one, and this SQL can be
        // run.
        const QString sql = testenv::vbs::Evaluate('"' + b.txtSQL->Text() + '"', s);
        QCOMPARE(testenv::RunSqlite(m_db, sql), QString());
    }

    // The builder's Test runs the statement as the page would send it.
    void selectBuilderTestRun_data() { addNames(); }
    void selectBuilderTestRun() {
        QFETCH(QString, name);
        page();
        frmSQL& b = testenv::OpenSqlBuilder();
        testenv::ChooseDatabaseFile(b, m_db);
        testenv::Pick(*b.cboTables, name);
        b.chkAll->SetValue(vbChecked);
        b.cmdFrom->DoClick();
        b.cmdTest->DoClick();
        // An error in the test run would show a message box, so none may have appeared. The one
        // list entry below is the single row of the table.
        QCOMPARE(Dialogs::MessageBoxes().size(), 0);
        QCOMPARE(b.ListView1->Count(), 1);
    }

    // ---- the INSERT builder's statement, written by the ADO assistant

    void insertBuilderStatement_data() { addNames(); }
    void insertBuilderStatement() {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        QStringList fields;
        for (const HostileName& c : kNames)
            fields << c.name;
        // The values are names of script variables, one for each field in the same order; what
        // they hold is supplied to the evaluator further down.
        const QString statement = frmInsert::Statement(frmInsert::Head(name, SqlNames::Quoting::Brackets),
                                                       fields, {"v1", "v2", "v3", "v4", "v5"});
        // The connection is passed as a script expression with its own quotes. Nothing connects to
        // it here, as only the value of MySQL is evaluated.
        const QString block =
            AdoCode::ConnectionBlock({"MyConn", "MyRs", "MySQL"}, "\"DSN=shop\"", statement);
        EXPECT_WHOLE(block);
        testenv::vbs::State s;
        // An apostrophe in the first value: it must arrive doubled in the SQL, or the statement
        // would break off after O.
        s.variables = {{"v1", "O'Hara"}, {"v2", "b"}, {"v3", "c"}, {"v4", "d"}, {"v5", "e"}};
        const QString sql = testenv::vbs::Run(block, "MySQL", s);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QVERIFY2(sql.startsWith("Insert into " + quoted + " ("), qPrintable(sql));
        QCOMPARE(testenv::RunSqlite(m_db, sql), QString());
        // The id is not among the inserted fields, so SQLite assigns one and the new row does not
        // clash with row 1. The first row has 'v' in this column, so a count of 1 means exactly
        // the inserted row.
        QCOMPARE(testenv::QuerySqlite(m_db, "SELECT count(*) FROM " + sqliteName(name) + " WHERE " +
                                                sqliteName(kNames.first().name) + " = 'O''Hara'"),
                 QString("1"));
    }

    // The builder driven: Enter writes the table into the assistant's statement as its SQL names it.
    void insertBuilderEnter() {
        page();
        frmADOConnect& ado = frmADOConnect::instance();
        // The database and its type are set before the insert form is created, so that it can
        // offer the tables of this file.
        gPickedAccessDb = m_db;
        ado.ConnectionProps.strDatabaseTypeProp = "Access";
        frmInsert& f = frmInsert::instance();
        testenv::Pick(*f.cboTables, "q\" : Response.Write(\"pwned");
        f.cmdEnter->DoClick();
        // The quotes are doubled since the text goes into a script string, and the bracket stays
        // open for the field list that follows.
        QCOMPARE(ado.rtbSQL->Text(), "Insert into [q\"\" : Response.Write(\"\"pwned] (");
    }

    // ---- the ADO assistant's page set on a table and key with such names

    void pageSet_data() { addNames(); }
    void pageSet() {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        // The key is the plain id column and also the first field, while the table and the other
        // fields carry the names under test.
        AdoCode::PageSet p;
        p.names = {"MyConn", "MyRs", "MySQL"};
        p.open = "\"DSN=shop\"";
        p.table = name;
        p.key = "id";
        p.keyCount = 1;
        p.fields = {"id"};
        for (const HostileName& c : kNames)
            p.fields << c.name;
        const QString del = AdoCode::DeletePage(p).text;
        const QString edit1 = AdoCode::EditPage1(p).text;
        const QString edit2 = AdoCode::EditPage2(p, p.fields).text;
        for (const QString& code : {del, edit1, edit2})
            EXPECT_WHOLE(code);
        testenv::vbs::State s;
        // The form's answers, one for each field, with lower-case keys as in the variables above.
        // The new value contains apostrophes, so the update only runs if the generated code
        // doubles them.
        s.request = {{"which", "1"}, {"id", "1"}};
        for (const HostileName& c : kNames)
            s.request.insert(c.name.toLower(), "new 'v'");
        // The three statements run in this order on the same row: the select needs it present, the
        // update changes it, and the delete empties the table at the end. The key is a number and
        // is written without quotes.
        const QString select = testenv::vbs::Run(edit1, "MySQL", s);
        QCOMPARE(select, "Select * from " + quoted + " Where id=1");
        QCOMPARE(testenv::QuerySqlite(m_db, "SELECT count(*) FROM (" + select + ")"), QString("1"));
        const QString update = testenv::vbs::Run(edit2, "MySQL", s);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QVERIFY2(update.startsWith("UPDATE " + quoted + " SET "), qPrintable(update));
        QCOMPARE(testenv::RunSqlite(m_db, update), QString());
        // The table has one row, so this reads the very value that the update wrote, with its
        // apostrophes single again.
        QCOMPARE(testenv::QuerySqlite(m_db, "SELECT " + sqliteName(name) + " FROM " + sqliteName(name)),
                 QString("new 'v'"));
        const QString remove = testenv::vbs::Run(del, "MySQL", s);
        QCOMPARE(remove, "delete * from " + quoted + " Where id=1");
        // SQLite has no "*" after delete; the rest of the statement is its own.
        QCOMPARE(testenv::RunSqlite(m_db, QString(remove).replace("delete * from", "delete from")),
                 QString());
        QCOMPARE(testenv::QuerySqlite(m_db, "SELECT count(*) FROM " + sqliteName(name)), QString("0"));
    }

    // ---- the form assistant's insert procedure

    void insertProcedure_data() { addNames(); }
    void insertProcedure() {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        InsertProcedure::Source src;
        src.accessDb = "shop.db";
        src.connName = "MyConn";
        src.table = name;
        for (const HostileName& c : kNames)
            src.fields << c.name;
        const QString procedure = InsertProcedure::Procedure(src);
        EXPECT_WHOLE("<script language=\"VB\" Runat=\"server\">\r\n" + procedure + "</script>");
        // Every parameter and text box by an identifier.
        static const QRegularExpression parameter("Parameter\\(\"@(\\w*)\", frm(\\w*)\\.text\\)\\)");
        // The pattern accepts only word characters in the parameter and in the text box. A name
        // that got through with its blank or quote would not match, and the count would fall below
        // the number of fields.
        QCOMPARE(procedure.count(parameter), kNames.size());
        // Takes the text that the procedure's Dim of MySQL assigns, with the string pieces
        // evaluated.
        const QString sql = testenv::DimValue(procedure, "MySQL");
        QVERIFY2(sql.startsWith("Insert into " + quoted + " ("), qPrintable(sql));
        // Parameters not given are Null to SQLite: the statement itself is what runs here.
        QCOMPARE(testenv::RunSqlite(m_db, sql), QString());
    }

    // ---- the DataGrid's update and delete handlers and its sort column

    void dataGridHandlers_data() { addNames(); }
    void dataGridHandlers() {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        DataGridHandlers::Source src;
        src.id = "Grid1";
        src.database = "shop.db";
        // Table and key share the name, so it appears in the handlers as the table, as the key
        // column and, later, as the sort column.
        src.table = name;
        src.keyField = name;
        // The position counts from 1, the grid's cells from 0: the key is read from
        // e.Item.Cells(0), the name given to the evaluator below.
        src.keyColumnPos = 1;
        src.oleDb = true;
        src.connVarName = "MyConn";
        // The key is not edited, so four of the five names remain as fields.
        for (const HostileName& c : kNames)
            if (c.name != name) src.fields << c.name;
        // Gives the row the key value that the evaluator will supply for the first cell. With the
        // 'v' from the schema the update's Where would find no row.
        QCOMPARE(testenv::RunSqlite(m_db, "UPDATE " + sqliteName(name) + " SET " + sqliteName(name) + " = 1"),
                 QString());
        const QString edit = DataGridHandlers::EditBlock(src, false);
        EXPECT_WHOLE(edit);
        // Each edit box declared by a name of its own, and typed into.
        QHash<QString, QString> names = {{"e.Item.Cells(0).Text", "1"}};
        static const QRegularExpression box("Dim (txt\\w*) As textbox");
        // Each declared box gets a typed text with an apostrophe in it, under the name by which
        // the handler reads it.
        for (auto it = box.globalMatch(edit); it.hasNext();)
            names.insert(it.next().captured(1) + ".Text", "n'v");
        // Four boxes and the key cell. Two fields reduced to the same identifier would share one
        // entry in the hash, and the count would come out too small.
        QCOMPARE(names.size(), src.fields.size() + 1);
        // The statement is everything from the assignment up to the line that creates the
        // connection, which holds the variable name given in src.
        static const QRegularExpression update("strUpdateStmt =(.*?)\r\n\tMyConn = New",
                                               QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = update.match(edit);
        QVERIFY2(m.hasMatch(), qPrintable(edit));
        // The expression is spread over lines with " _" at their ends; joined into one line, it
        // can be evaluated.
        const QString expression = m.captured(1).trimmed().replace(QRegularExpression(" _\r\n\t"), " ");
        QString error;
        const std::optional<QString> sql = testenv::EvaluateStringExpression(expression, names, &error);
        QVERIFY2(sql, qPrintable(error + ": " + expression));
        QVERIFY2(sql->startsWith(" UPDATE " + quoted + " SET"), qPrintable(*sql));
        QCOMPARE(testenv::RunSqlite(m_db, *sql), QString());
        // Reads back a column other than the key: the last one, or the first when the last is the
        // key of this row.
        QCOMPARE(testenv::QuerySqlite(m_db, "SELECT " +
                                                sqliteName(kNames.last().name == name ? kNames.first().name
                                                                                      : kNames.last().name) +
                                                " FROM " + sqliteName(name)),
                 QString("n'v"));
        const QString del = DataGridHandlers::DeleteBlock(src);
        EXPECT_WHOLE("<script runat=\"server\">" + del + "</script>");
        // The key is a parameter here and not joined into the text, so @Id is still in the
        // statement. Running it below tests the names and the syntax, not whether a row goes.
        const QString deleteSql = testenv::DimValue(del, "DeleteCmd");
        QCOMPARE(deleteSql, "DELETE * from " + quoted + " Where " + quoted + " = @Id");
        QCOMPARE(testenv::RunSqlite(m_db, QString(deleteSql).replace("DELETE * from", "DELETE from")),
                 QString());
        // The sort column: its expression is joined into the statement's ORDER BY.
        DataGridMarkup::Result result;
        const QString columns = DataGridMarkup::ColumnTags({{name, false}}, "id", result);
        static const QRegularExpression sort("SortExpression=\"([^\"]*)\"");
        // The expression sits in an attribute, where a quote is written as &quot;. That is also
        // why the pattern can stop at the first quote; the text is turned back before it is
        // compared and run.
        const QString expressionText = sort.match(columns).captured(1).replace("&quot;", "\"");
        QCOMPARE(expressionText, quoted);
        QCOMPARE(
            testenv::RunSqlite(m_db, "SELECT * FROM " + sqliteName(name) + " ORDER BY " + expressionText),
            QString());
    }

    // ---- the ASP.NET data code: the data set's table named in string literals

    void dotNetDataCode_data() { addNames(); }
    void dotNetDataCode() {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        DotNetDataCode::Input in;
        in.oleDb = true;
        in.style = "dataset";
        in.accessPath = "shop.db";
        in.statement = "Select 1";
        // The table is handed over already quoted for SQL. What is tested is the second step,
        // putting that text into a string literal of the page's code.
        in.table = quoted;
        in.connVar = "MyConn";
        in.dataSetVar = "ds";
        const QString code = DotNetDataCode::Head(in) +
                             DotNetDataCode::ClassesCode(in, DotNetDataCode::Provider::OleDb) +
                             DotNetDataCode::BindingCode(in, "Grid1");
        EXPECT_WHOLE("<script runat=\"server\">" + code + "</script>");
        // Both changes apply to the literal: "a]b" with its quotes appears as ""a]b"", and [x%>y]
        // as [x%" & ">y].
        QVERIFY2(code.contains("Cmd.Fill(ds,\"" +
                               QString(quoted).replace("\"", "\"\"").replace("%>", "%\" & \">") + "\")"),
                 qPrintable(code));
    }

    // ---- a PostgreSQL server: names in its own quotes

    void dataServerTableCodeOnPostgres() {
        REQUIRE_PG_SERVER();
        QString output;
        QVERIFY2(
            testenv::pg::Psql("CREATE TABLE IF NOT EXISTS \"Order Details\" (id integer, \"a\"\"b\" text);"
                              "GRANT ALL ON \"Order Details\" TO PUBLIC;"
                              "INSERT INTO \"Order Details\" VALUES (1, 'one');",
                              "shop", &output),
            qPrintable(output));
        testenv::odbc::AddDataSource("Shop", "PostgreSQL Unicode",
                                     {{"Servername", testenv::pg::SocketFolder()}, {"Database", "shop"}});
        frmDataServer& p = testenv::FreshDataServerPane();
        // Queued before the menu opens the dialog. The dialog is modal, so the lines after the
        // menu call are not reached until this script has pressed Apply.
        QueueModalScript("frmDSNLess", [](Form& f) {
            auto& d = static_cast<frmDSNLess&>(f);
            d.optOLEDb->SetValue(true);
            d.txtUID->SetText(testenv::pg::PasswordUser());
            d.txtPWD->SetText(testenv::pg::Password());
            // The name of the data source, not a host, so the engine has to be found through its
            // driver.
            d.cboServers->SetText("Shop");
            d.cboDatabases->SetText("shop");
            d.cmdApply->DoClick();
        });
        testenv::PopupOnNode(p, p.tvwTest->Nodes.Item("SQLServer"), "mnuDB(0)");
        QCOMPARE(testenv::ErrorReports(), QStringList());
        frmEdit* w = page();
        const Node table = tableNode(p.tvwTest->Nodes.Item("SQLServer").Child(), "Order Details");
        QVERIFY(!table.IsNull());
        testenv::PopupOnNode(p, table, "mnuASPSelect");
        QCOMPARE(testenv::ErrorReports(), QStringList());
        const QString text = w->txtEdit->Text();
        EXPECT_WHOLE(text);
        testenv::vbs::State s;
        const QString sql = testenv::vbs::Run(text, "MySQL", s);
        // The same menu as on the SQLite file, but with double quotes around the name, since
        // PostgreSQL does not read brackets.
        QCOMPARE(sql, QString("Select * from \"Order Details\""));
        QVERIFY2(testenv::pg::Psql(sql, "shop", &output), qPrintable(output));
        // The page set's SQL on that server's quoting: the column with a quote in its name is set.
        AdoCode::PageSet set;
        set.names = {"MyConn", "MyRs", "MySQL"};
        set.table = "Order Details";
        set.key = "id";
        set.keyCount = 1;
        // Taken from the data source's driver, as in serverQuoting; the quoting is part of the
        // page set and not a global setting.
        set.quoting = SqlNames::OfServer("Shop");
        testenv::vbs::State r;
        r.request = {{"id", "1"}, {"a\"b", "x"}};
        const QString update = testenv::vbs::Run(AdoCode::EditPage2(set, {"id", "a\"b"}).text, "MySQL", r);
        // The key is left out of the SET list and used in the Where alone. The quote in the
        // column's name is doubled for SQL, while the form's answer is found under the name as it
        // is, a"b.
        QCOMPARE(update, QString("UPDATE \"Order Details\" SET \"a\"\"b\" = 'x' Where id=1"));
        QVERIFY2(testenv::pg::Psql(update, "shop", &output), qPrintable(output));
        // The builder's statement on that server, tested as the page would send it.
        ListView list;
        SqlTestRun::Inputs in;
        in.kind = "sql";
        in.server = testenv::pg::SocketFolder();
        in.database = testenv::pg::Database();
        in.trusted = true;
        // The text is given as it stands in a script string, with each SQL quote doubled once
        // more. The column's ""a""""b"" becomes "a""b" when the string is read, which is the SQL
        // for the name a"b.
        in.statement = "Select id, \"\"a\"\"\"\"b\"\" from \"\"Order Details\"\"";
        QCOMPARE(SqlTestRun::TestInto(list, in, nullptr), 2);
        QCOMPARE(Dialogs::MessageBoxes().size(), 0);
    }
};

QTEST_MAIN(TestGeneratedSqlNames)
#include "test_generated_sql_names.moc"
