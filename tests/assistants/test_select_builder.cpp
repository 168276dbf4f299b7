// The SELECT builder driven as a user does, on a SQLite file it chooses: the field part (Distinct,
// plain and Table.Field fields, Select All), From with its cut, the join sequence and the boxes' colours
// after each step, Clear; Enter, Where and Order by stand-alone, in the ADO assistant and in delete
// mode; Cancel and Escape; Structure; double-clicks in the tree. The WHERE, ORDER BY and scan pieces
// are checked as tables of cases, the WHERE clause also as the statement a page would send.
#include "assistants/data/SqlClauses.h"
#include "assistants/data/frmADOConnect.h"
#include "assistants/data/frmSQL.h"
#include "base/Globals.h"
#include "database/mdlConnection.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/RichTextBox.h"
#include "platform/VbColor.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/CatalogueChecks.h"
#include "support/EditorFixture.h"
#include "support/OdbcConfig.h"
#include "support/SelectBuilder.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"
#include "support/VbsEval.h"

#include <QtTest>

using namespace vb;

namespace {

// The window's boxes' colours, in one line: select, tables, statement.
QString colours(const frmSQL& b) {
    // Whatever is neither red nor magenta reads as "white", so a "white" in an expected string
    // says that the box carries no mark, not that its colour value is exactly white.
    auto name = [](vb::OleColor c) {
        return c == vb::vbRed       ? QStringLiteral("red")
               : c == vb::vbMagenta ? QStringLiteral("magenta")
                                    : QStringLiteral("white");
    };
    return name(b.cboSelect->BackColor()) + " " + name(b.cboTables->BackColor()) + " " +
           name(b.txtSQL->BackColor());
}

// Which of the step buttons can be clicked now (inside their frames).
QString enabled(const frmSQL& b) {
    QStringList on;
    // The order of this list fixes the order of the names in the expected strings: cmdInner stands
    // before cmdEnter even where cmdEnter opened first. isEnabledTo with the parent leaves a
    // disabled frame out of account, so a button counts as on by its own flag alone.
    for (const vb::CommandButton* c :
         {b.cmdField, b.cmdFrom, b.cmdInner, b.cmdAddTable, b.cmdAddField1, b.cmdAddField2, b.cmdEnter})
        if (c->isEnabledTo(c->parentWidget())) on << c->objectName();
    return on.join(' ');
}

} // namespace

// Qt Test runs the private slots in the order they are declared: initTestCase once, then init,
// test and cleanup for each test function and each row of its table. A slot ending in _data fills
// the table for the slot of the same name without the suffix. The tests share the two database
// files and the forms' default instances, so cleanup has to unload the forms or one case would
// start with the controls of the last.
class TestSelectBuilder : public QObject {
    Q_OBJECT

    QString m_shop; // Customers, Orders, "Order Details" and two catalogue tables
    // A file with a single table, for the case where the builder picks the table itself and offers
    // no join.
    QString m_single;

    // Stand-alone on the shop file, plain format, the table chosen.
    frmSQL& onTable(const QString& table, bool tableFormat = false) {
        // The order matters. Choosing a file with several tables ticks Table.Field by itself, so
        // the format is set after it, and the table is picked last. The reference is to the
        // default instance, which cleanup unloads, so it must not outlive the test.
        frmSQL& b = testenv::OpenSqlBuilder();
        testenv::ChooseDatabaseFile(b, m_shop);
        b.chkTableName->SetValue(tableFormat ? vbChecked : vbUnchecked);
        testenv::Pick(*b.cboTables, table);
        return b;
    }
    void addField(frmSQL& b, const QString& field) {
        // The name is set as text and not picked from the list, so that a name the table doesn't
        // have can be added too, as wrongChoicesTurnRed does with "Typed".
        b.cboSelect->SetText(field);
        b.cmdField->DoClick();
    }

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
        const QString folder = testenv::MakeFolder("builder");
        // Three tables make the join step available and Table.Field the default. OrderID exists in
        // both Orders and "Order Details", which gives joinSequence its two sides, and the blanks
        // in "Order Details" and "Unit Price" show where brackets are needed.
        m_shop = testenv::MakeSqliteFile(
            folder + "/shop.db",
            "CREATE TABLE Customers (ID INTEGER PRIMARY KEY, Name TEXT, City TEXT);"
            "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, CustomerID INTEGER, Total REAL);"
            "CREATE TABLE \"Order Details\" (OrderID INTEGER, Qty INTEGER, \"Unit Price\" REAL);"
            "INSERT INTO Customers VALUES (1, 'O''Brien', 'Cork'), (2, 'Smith', 'Leeds');");
        m_single =
            testenv::MakeSqliteFile(folder + "/single.db", "CREATE TABLE People (ID INTEGER, Name TEXT);");
    }
    // This runs before each row of a table as well as before each plain test. The variable name is
    // a global, so it is put back here and a name set by one case can't reach the next.
    void init() {
        testenv::ResetCase();
        mdlConnection::Reset();
        gSqlVarName = "MySQL";
    }
    // This also runs after a failed test. The forms are unloaded before the two flags are
    // compared, because a delete mode case ends with the builder still open and gSqlDeleteMode
    // still true. The comparison thus also proves that unloading resets the flags.
    void cleanup() {
        frmSQL::UnloadDefault();
        frmADOConnect::UnloadDefault();
        testenv::CloseAllEditors();
        QCOMPARE(gSqlStandAlone, false);
        QCOMPARE(gSqlDeleteMode, false);
    }

    // ---- pieces composed without a window

    void whereClause_data() {
        // The rows below give their values in the order of these columns, and the types must be
        // the same as in the QFETCH lines, or the test aborts when it runs.
        QTest::addColumn<bool>("tableFormat");
        QTest::addColumn<bool>("alphabetic");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("clause");
        // The clause is a piece of VBScript source that will stand inside a quoted string on the
        // page. The apostrophe opens the SQL literal, the quote mark then closes the page's
        // string, Replace doubles the apostrophes in the variable when the page runs, and the
        // string is opened again for the closing apostrophe.
        const QString joined = "'\" & Replace(strName, \"'\", \"''\") & \"'";
        // The percent signs stand inside the SQL apostrophes and outside Replace, so a variable
        // holding Bri ends up as '%Bri%'.
        const QString liked = "'%\" & Replace(strName, \"'\", \"''\") & \"%'";
        // A numeric value is written as it stands with a blank after it, while a quoted one ends
        // in its apostrophe without a blank. Clauses put after a numeric Where therefore show two
        // blanks.
        QTest::newRow("plain, numeric") << false << false << "ID"
                                        << "="
                                        << "5"
                                        << " Where ID = 5 ";
        QTest::newRow("plain, alphabetic, @") << false << true << "Name"
                                              << "="
                                              << "@Name"
                                              << " Where Name = @Name ";
        QTest::newRow("plain, alphabetic") << false << true << "Name"
                                           << "<>"
                                           << "strName"
                                           << " Where Name <> " + joined;
        QTest::newRow("plain, alphabetic, Like") << false << true << "Name"
                                                 << "Like"
                                                 << "strName"
                                                 << " Where Name Like " + liked;
        QTest::newRow("Table.Field, numeric") << true << false << "Qty"
                                              << "=>"
                                              << "n"
                                              << " Where [Order Details].Qty => n ";
        // An alphabetic value starting with @ is written bare, with no apostrophes and no Replace,
        // and the table prefix goes as well even though Table.Field is on. The numeric row above
        // keeps its prefix.
        QTest::newRow("Table.Field, alphabetic, @: no table") << true << true << "Name"
                                                              << "="
                                                              << "@Name"
                                                              << " Where Name = @Name ";
        QTest::newRow("Table.Field, alphabetic") << true << true << "Name"
                                                 << "="
                                                 << "strName"
                                                 << " Where [Order Details].Name = " + joined;
        QTest::newRow("Table.Field, alphabetic, Like") << true << true << "Name"
                                                       << "Like"
                                                       << "strName"
                                                       << " Where [Order Details].Name Like " + liked;
        // The operator is compared exactly: "like" is copied into the clause as typed, but the
        // value gets the plain apostrophes without percent signs.
        QTest::newRow("like typed in small letters is another operator") << false << true << "Name"
                                                                         << "like"
                                                                         << "strName"
                                                                         << " Where Name like " + joined;
        QTest::newRow("numeric keeps an @ value too") << false << false << "ID"
                                                      << "<"
                                                      << "@n"
                                                      << " Where ID < @n ";
        // The empty field decides before format, kind or value are looked at, and the result is an
        // empty string without even the word Where, so a caller can append it unconditionally.
        QTest::newRow("no field, no clause") << true << true << ""
                                             << "="
                                             << "strName"
                                             << "";
    }
    void whereClause() {
        QFETCH(bool, tableFormat);
        QFETCH(bool, alphabetic);
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, clause);
        // The members are filled by position, and here alphabetic comes before tableFormat, the
        // reverse of the column order in the table. Both are bool, so swapping them would still
        // compile. The table is passed with its brackets already on.
        SqlClauses::Where w{field,      op,          value,
                            alphabetic, tableFormat, SqlClauses::TableSpaces("Order Details")};
        QCOMPARE(SqlClauses::WhereClause(w), clause);
    }

    void whereClauseAsThePageRunsIt_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sent");
        QTest::newRow("an apostrophe") << "="
                                       << "O'Brien"
                                       << "Select * from Customers Where Name = 'O''Brien'";
        QTest::newRow("Like") << "Like"
                              << "Bri"
                              << "Select * from Customers Where Name Like '%Bri%'";
        // The value holds four apostrophes and each is doubled, so the database reads the whole of
        // it as one literal: x' OR '1'='1 becomes 'x'' OR ''1''=''1'.
        QTest::newRow("an attempt to end the literal")
            << "="
            << "x' OR '1'='1"
            << "Select * from Customers Where Name = 'x'' OR ''1''=''1'";
    }
    void whereClauseAsThePageRunsIt() {
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, sent);
        // Plain format does not use the table, hence the empty last member.
        const QString clause = SqlClauses::WhereClause({"Name", op, "strName", true, false, {}});
        testenv::vbs::State state;
        // The clause writes strName and the key here is in small letters, since VBScript names
        // ignore case.
        state.variables.insert("strname", value);
        // The quote marks added here are the page's own string, which the clause closes and
        // reopens. With O'Brien the expression is "Select * from Customers Where Name = '" &
        // Replace(strName, "'", "''") & "'", and Replace turns the name into O''Brien.
        QCOMPARE(testenv::vbs::Evaluate("\"Select * from Customers" + clause + "\"", state), sent);
        QVERIFY2(state.error.isEmpty(), qPrintable(state.error));
    }

    void operatorsAndOrder() {
        // The order counts as well as the contents, because loadsWithThePagesVariables expects the
        // operator box to list exactly these entries and to start on "=".
        QCOMPARE(SqlClauses::Operators(), (QStringList{"=", ">", "<", "<>", "<=", "=>", "Like"}));
        QCOMPARE(SqlClauses::OrderClause("City", "Customers", false, false), " Order by City");
        QCOMPARE(SqlClauses::OrderClause("City", "Customers", false, true), " Order by City DESC");
        // The last two arguments are Table.Field and descending. OrderClause uses the table as it
        // is given, so the caller has to put on the brackets, which is what TableSpaces does for a
        // name with a blank.
        QCOMPARE(SqlClauses::OrderClause("Qty", "[Order Details]", true, false),
                 " Order by [Order Details].Qty");
        QCOMPARE(SqlClauses::OrderClause("Qty", "[Order Details]", true, true),
                 " Order by [Order Details].Qty DESC");
        // As with Where, an empty field gives an empty clause, even with a table and DESC asked
        // for.
        QCOMPARE(SqlClauses::OrderClause("", "T", true, true), "");
        QCOMPARE(SqlClauses::TableSpaces("Order Details"), "[Order Details]");
        QCOMPARE(SqlClauses::TableSpaces("Orders"), "Orders");
    }

    void requestScan_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("names");
        // A name is the text from one character after <% up to =Request. In "<% a =Request" the
        // blank after <% is the skipped character and the one after a stays, so the entry is "a ".
        // Later tests have to pick "strName " with its blank for the same reason.
        QTest::newRow("two blocks, names keep their blank")
            << "<% a =Request(\"a\") %>x<% b =Request.Form(\"b\") %>" << QStringList{"a ", "b "};
        // The page has "request" in small letters and is still found, so the search ignores case.
        QTest::newRow("no blank before =") << "<% strName=request(\"n\") %>" << QStringList{"strName"};
        QTest::newRow("the character after <% is skipped") << "<%xname=Request(1)%>" << QStringList{"name"};
        // Here the skipped character would be the = itself, which puts the start of the name
        // behind its end. An empty name is expected, so the block still gives an entry.
        QTest::newRow("=Request right after <%") << "<%=Request(\"a\")%>" << QStringList{""};
        QTest::newRow("=Request one character after <%") << "<% =Request(\"a\")%>" << QStringList{""};
        // The =Request lies after the first block's %> and before the next <%, so it belongs to no
        // block and gives no entry.
        QTest::newRow("=Request past the block's %>") << "<% a=1 %> =Request <% b=2 %>" << QStringList{};
        QTest::newRow("a block without %> ends the scan")
            << "<% a =Request(1) %><% b =Request(2)" << QStringList{"a "};
        QTest::newRow("not from Request") << "<% a = 5 %>" << QStringList{};
        QTest::newRow("repeats kept") << "<% a =Request(1) %><% a =Request(2) %>" << QStringList{"a ", "a "};
    }
    void requestScan() {
        QFETCH(QString, page);
        QFETCH(QStringList, names);
        QCOMPARE(SqlClauses::RequestNames(page), names);
    }

    void requestScanOfALongPage() {
        // Far beyond 32,767 characters, and many blocks: each block is visited once.
        QString page;
        // A block is about 45 characters long, so 4000 of them make a page of roughly 179,000
        // characters. The numbered names show at the end that the last block was reached.
        for (int i = 0; i < 4000; ++i)
            page += QStringLiteral("<p>filler text</p><% x%1 =Request(\"f\") %>\r\n").arg(i);
        const QStringList names = SqlClauses::RequestNames(page);
        // The size is compared first because a failed QCOMPARE leaves the test, so last() below is
        // not called on an empty list.
        QCOMPARE(names.size(), 4000);
        QCOMPARE(names.last(), "x3999 ");
    }

    // ---- the form: loading

    void loadsWithThePagesVariables() {
        // The caret is placed at 4 so that the two checks further down can show that loading the
        // builder and reading the page's variables leave the editor's caret where it was, with
        // nothing selected.
        frmEdit* w = testenv::OpenEditor("<% strName =Request(\"n\") %>\r\n<% strCity =Request(\"c\") %>", 4);
        // This must be saved before the builder opens. The caption "strSQL=" checked below comes
        // from this setting and not from the "MySQL" that init put into the global.
        vb::SaveSetting(mdlOptions::AppName(), "Settings", "OptionsSQLname", "strSQL");
        frmSQL& b = testenv::OpenSqlBuilder();
        QVERIFY(b.Visible());
        QCOMPARE(b.Caption(), "SQL Helper - Select Statement");
        QCOMPARE(testenv::Entries(*b.cboRequest), (QStringList{"strName ", "strCity "}));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(4));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(0));
        QCOMPARE(testenv::Entries(*b.cboOperator), SqlClauses::Operators());
        QCOMPARE(b.cboOperator->Text(), "=");
        QVERIFY(b.chkSQLvar->Visible());
        QCOMPARE(b.chkSQLvar->Caption(), "strSQL=");
        // Only the statement part shows; the tree lies beyond the right edge.
        QVERIFY(b.Width() < 9180);
        QVERIFY(b.Frame3->x() >= b.Client()->width());
        QVERIFY(!b.cmdFrom->Enabled() && !b.cmdEnter->Enabled() && !b.Command1->Enabled());
        QVERIFY(!b.cboField->Enabled() && !b.cboFieldNames->Enabled() && !b.cmdApply->Enabled());
        // cmdWhere is on from the start, unlike the buttons above. Whether the Where step is open
        // is therefore read from its frame, SSFrame2, in the later tests.
        QVERIFY(b.cmdWhere->Enabled());
        QVERIFY(!b.Frame4->Visible());
    }

    // ---- the field part and From

    void fieldsAndFrom_data() {
        // afterFields ends in a comma and a blank, which From takes off before it adds the table:
        // "[Name], [City], " becomes "[Name], [City] from Customers". Fields have brackets in each
        // row, a table after "from" has them just when its name holds a blank.
        QTest::addColumn<bool>("tableFormat");
        QTest::addColumn<bool>("distinct");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("afterFields");
        QTest::addColumn<QString>("statement");
        QTest::newRow("Distinct, plain") << false << true << "Customers" << QStringList{"Name", "City"}
                                         << "Select Distinct [Name], [City], "
                                         << "Select Distinct [Name], [City] from Customers";
        QTest::newRow("Table.Field") << true << false << "Orders" << QStringList{"OrderID", "Total"}
                                     << "Select [Orders].[OrderID], [Orders].[Total], "
                                     << "Select [Orders].[OrderID], [Orders].[Total] from Orders";
        QTest::newRow("a table with a blank")
            << true << false << "Order Details" << QStringList{"Qty"} << "Select [Order Details].[Qty], "
            << "Select [Order Details].[Qty] from [Order Details]";
    }
    void fieldsAndFrom() {
        QFETCH(bool, tableFormat);
        QFETCH(bool, distinct);
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        QFETCH(QString, afterFields);
        QFETCH(QString, statement);
        frmSQL& b = onTable(table, tableFormat);
        // Distinct has to be ticked before the fields are added, because ticking it replaces the
        // whole statement with "Select Distinct ".
        if (distinct) b.chkDistinct->SetValue(vbChecked);
        for (const QString& f : fields) {
            testenv::Pick(*b.cboSelect, f);
            b.cmdField->DoClick();
        }
        QCOMPARE(b.txtSQL->Text(), afterFields);
        // Each field added leaves the list; more than one table: the table box is next.
        for (const QString& f : fields)
            QVERIFY(!testenv::Entries(*b.cboSelect).contains(f));
        QCOMPARE(colours(b), "white magenta white");
        // The field box is checked for its prompt in Table.Field format alone.
        if (tableFormat) QCOMPARE(b.cboSelect->Text(), "Select a Field");
        QCOMPARE(enabled(b), "cmdField cmdFrom");
        b.cmdFrom->DoClick();
        QCOMPARE(b.txtSQL->Text(), statement);
        QCOMPARE(colours(b), "white magenta white");
        // From closes itself and opens the join and Enter. cmdField stays on, and the join is
        // offered because the file has several tables.
        QCOMPARE(enabled(b), "cmdField cmdInner cmdEnter");
        QCOMPARE(b.Command1->Caption(), "Structure");
    }

    void selectAllAndDistinct() {
        frmSQL& b = onTable("Customers");
        addField(b, "Name");
        // Select All throws away what was built: "Select [Name], " becomes "Select * ". With no
        // fields left to choose, the field box and its button close and From opens at once.
        b.chkAll->SetValue(vbChecked);
        QCOMPARE(b.txtSQL->Text(), "Select * ");
        QVERIFY(!b.cboSelect->Enabled() && !b.cmdField->Enabled() && b.cmdFrom->Enabled());
        QCOMPARE(b.chkTableName->Value(), int(vbUnchecked));
        b.cmdFrom->DoClick();
        QCOMPARE(b.txtSQL->Text(), "Select * from Customers");
        QCOMPARE(colours(b), "white white white");
        QVERIFY(b.cmdEnter->Enabled());
        // Clearing Select All after From empties the whole statement, the "from Customers" part
        // included, and takes the buttons back to the state before the first field.
        b.chkAll->SetValue(vbUnchecked);
        QCOMPARE(b.txtSQL->Text(), "");
        QVERIFY(b.cboSelect->Enabled() && b.cmdField->Enabled() && !b.cmdFrom->Enabled());

        // Distinct cleared takes "Select Distinct " away wherever it stands, in any case.
        b.chkDistinct->SetValue(vbChecked);
        addField(b, "Name");
        addField(b, "City");
        // The text becomes "x select distinct [name], [city], ", so the words are neither at the
        // start nor in the case they were written in. After they are cut out "x [name], [city], "
        // remains, which shows that the rest is left untouched.
        b.txtSQL->SetText("x " + b.txtSQL->Text().toLower());
        b.chkDistinct->SetValue(vbUnchecked);
        QCOMPARE(b.txtSQL->Text(), "x [name], [city], ");
        b.chkDistinct->SetValue(vbChecked);
        QCOMPARE(b.txtSQL->Text(), "Select Distinct ");
    }

    void wrongChoicesTurnRed() {
        frmSQL& b = onTable("Customers");
        // No field, or the prompt: red, nothing written.
        b.cboSelect->SetText("");
        b.cmdField->DoClick();
        QCOMPARE(colours(b), "red white white");
        b.cboSelect->SetText("Select a Field");
        b.cmdField->DoClick();
        QCOMPARE(b.txtSQL->Text(), "");
        // Choosing an entry of the list is what takes the red away again.
        b.cboSelect->SetListIndex(0);
        QCOMPARE(colours(b), "white white white");
        // A typed name that is no entry: written, and nothing leaves the list.
        const QStringList before = testenv::Entries(*b.cboSelect);
        // The typed name is put in brackets without being looked up in the list. An entry is
        // removed just when its text matches, as the unchanged list shows.
        addField(b, "Typed");
        QCOMPARE(b.txtSQL->Text(), "Select [Typed], ");
        QCOMPARE(testenv::Entries(*b.cboSelect), before);
        // From with the table prompt: red, the statement stays.
        b.cboTables->SetText("Select a Table");
        b.cmdFrom->DoClick();
        QCOMPARE(b.txtSQL->Text(), "Select [Typed], ");
        QCOMPARE(b.cboTables->BackColor(), vb::vbRed);
        // A wrong choice is shown by colour alone. Error reports are kept for run-time errors such
        // as the one in the next test.
        QVERIFY(testenv::ErrorReports().isEmpty());
    }

    void fromOnAStatementTooShort() {
        frmSQL& b = onTable("Customers");
        // From is off until a field or Select All has been chosen, so the test switches it on by
        // hand to reach the cut with a text shorter than the two characters it removes.
        b.cmdFrom->SetEnabled(true);
        b.txtSQL->SetText("x");
        b.cmdFrom->DoClick();
        QCOMPARE(b.txtSQL->Text(), "x");
        // Taking two characters off "x" asks for a negative length, which in VB is run-time error
        // 5. The handler reports it and the statement stays as it was.
        QCOMPARE(testenv::ErrorReports(), QStringList{"Form Name: frmSQL\r\nProc Name: cmdFrom_Click #5"});
        QVERIFY(Dialogs::MessageBoxes().first().prompt.contains("\"x\""));
    }

    void oneTableNeedsNoJoin() {
        frmSQL& b = testenv::OpenSqlBuilder();
        // With one table in the file the builder selects it and chooses plain format on its own,
        // so the test sets neither. The table box also stays white after a field is added, as
        // there is no other table to choose.
        testenv::ChooseDatabaseFile(b, m_single);
        QCOMPARE(b.chkTableName->Value(), int(vbUnchecked));
        QCOMPARE(b.cboTables->Text(), "People");
        addField(b, "Name");
        QCOMPARE(colours(b), "white white white");
        QCOMPARE(testenv::Entries(*b.cboSelect), QStringList{"ID"});
        b.cmdFrom->DoClick();
        QCOMPARE(b.txtSQL->Text(), "Select [Name] from People");
        QVERIFY(!b.cmdInner->Enabled());
    }

    void joinSequence() {
        frmSQL& b = onTable("Orders", true);
        testenv::Pick(*b.cboSelect, "OrderID");
        b.cmdField->DoClick();
        b.cmdFrom->DoClick();
        // The join runs From, cmdInner, cmdAddTable, cmdAddField1, cmdAddField2. Each successful
        // click closes its own button and opens the next one, while a click with the prompt still
        // in the box turns that box red and leaves the step open. cmdField and cmdEnter stay on
        // all the way.
        b.cmdInner->DoClick();
        QCOMPARE(b.txtSQL->Text(), "Select [Orders].[OrderID] from Orders INNER JOIN");
        QCOMPARE(b.cboTables->Text(), "Select a Table");
        QCOMPARE(colours(b), "white magenta white");
        QCOMPARE(enabled(b), "cmdField cmdAddTable cmdEnter");
        b.cmdAddTable->DoClick(); // still the prompt
        QCOMPARE(colours(b), "white red white");
        QCOMPARE(enabled(b), "cmdField cmdAddTable cmdEnter");
        testenv::Pick(*b.cboTables, "Order Details");
        b.cmdAddTable->DoClick();
        QCOMPARE(b.txtSQL->Text(), "Select [Orders].[OrderID] from Orders INNER JOIN [Order Details] ON");
        QCOMPARE(b.cboSelect->Text(), "Select a Field");
        QCOMPARE(colours(b), "magenta red white");
        QCOMPARE(enabled(b), "cmdField cmdAddField1 cmdEnter");
        b.cmdAddField1->DoClick(); // still the prompt
        QCOMPARE(colours(b), "red red white");
        testenv::Pick(*b.cboSelect, "OrderID");
        b.cmdAddField1->DoClick();
        QCOMPARE(colours(b), "magenta red white");
        QCOMPARE(enabled(b), "cmdField cmdAddField2 cmdEnter");
        // The table is picked before the field because a new table refills the field list. The
        // first side was taken with Order Details chosen, the second is taken with Orders, which
        // gives "[Order Details].OrderID= Orders.OrderID". Fields in the ON part have no brackets,
        // unlike those after Select.
        testenv::Pick(*b.cboTables, "Orders");
        testenv::Pick(*b.cboSelect, "OrderID");
        b.cmdAddField2->DoClick();
        QCOMPARE(b.txtSQL->Text(), "Select [Orders].[OrderID] from Orders INNER JOIN [Order Details] ON "
                                   "[Order Details].OrderID= Orders.OrderID");
        QCOMPARE(colours(b), "white white white");
        QCOMPARE(enabled(b), "cmdField cmdEnter");
        QVERIFY(testenv::ErrorReports().isEmpty());

        b.cmdClear->DoClick();
        QCOMPARE(b.txtSQL->Text(), "");
        QCOMPARE(colours(b), "white white white");
        // Clear does not go back to the state at loading: From and Enter are both on here, while
        // they are off in a freshly opened window. The chosen database is kept as well, as the
        // next line checks.
        QCOMPARE(enabled(b), "cmdField cmdFrom cmdEnter");
        QCOMPARE(gPickedAccessDb, b.txtDatabase->Text());
    }

    // ---- Enter, Where and Order by in each mode

    void standAloneLeavesTheAssistantAlone() {
        // The editor must be open before the builder, which reads the page's variables into
        // cboRequest when it loads.
        testenv::OpenEditor("<% strName =Request(\"n\") %>");
        frmSQL& b = onTable("Customers");
        frmADOConnect& ado = frmADOConnect::instance();
        QVERIFY(!ado.Visible());
        // The text is a marker: instance() gives the assistant without showing it, and the marker
        // must still be there after Enter, Where and Order by. The table name and field list of
        // the hidden assistant are filled all the same.
        ado.rtbSQL->SetText("kept");
        b.chkAll->SetValue(vbChecked);
        b.cmdFrom->DoClick();
        b.cmdEnter->DoClick();
        QCOMPARE(ado.rtbSQL->Text(), "kept");
        QCOMPARE(ado.txtTable->Text(), "Customers");
        QVERIFY(b.cboField->Enabled() && b.cboFieldNames->Enabled() && b.cmdApply->Enabled());
        QVERIFY(!b.cmdEnter->Enabled() && !b.cmdInner->Enabled());
        QCOMPARE(testenv::Entries(*b.cboField), (QStringList{"ID", "Name", "City"}));
        QCOMPARE(testenv::Entries(*b.cboFieldNames), (QStringList{"ID", "Name", "City"}));
        QCOMPARE(testenv::Entries(*ado.cboFieldNames), (QStringList{"ID", "Name", "City"}));
        testenv::Pick(*b.cboField, "Name");
        testenv::Pick(*b.cboRequest, "strName ");
        b.optAlphabetic->SetValue(true);
        b.cmdWhere->DoClick();
        const QString where = " Where Name = '\" & Replace(strName , \"'\", \"''\") & \"'";
        QCOMPARE(b.txtSQL->Text(), "Select * from Customers" + where);
        // The frames act as gates: SSFrame2 holds the Where step and SSFrame1 the Order by step.
        // Applying Where closes the first and opens the second, so a clause can't normally be
        // added twice.
        QVERIFY(!b.SSFrame2->Enabled() && b.SSFrame1->Enabled());
        testenv::Pick(*b.cboFieldNames, "City");
        b.chkDESC->SetValue(vbChecked);
        b.cmdApply->DoClick();
        QCOMPARE(b.txtSQL->Text(), "Select * from Customers" + where + " Order by City DESC");
        QVERIFY(!b.cmdApply->Enabled());
        QCOMPARE(ado.rtbSQL->Text(), "kept");
    }

    void adoAssistantTakesEachStep() {
        testenv::OpenEditor();
        frmMain::instance().DispatchCommandTool(QStringLiteral("miADOAssistant"));
        frmADOConnect& ado = frmADOConnect::instance();
        ado.CMDsql->DoClick();
        QVERIFY(frmSQL::HasInstance());
        frmSQL& b = frmSQL::instance();
        QVERIFY(b.Visible() && !b.chkSQLvar->Visible());
        testenv::ChooseDatabaseFile(b, m_shop);
        QCOMPARE(b.chkTableName->Value(), int(vbChecked));
        testenv::Pick(*b.cboTables, "Order Details");
        testenv::Pick(*b.cboSelect, "Qty");
        b.cmdField->DoClick();
        b.cmdFrom->DoClick();
        // This text stands in for an earlier statement and shows that Enter replaces what the
        // assistant holds and does not append to it.
        ado.rtbSQL->SetText("Select * from ");
        b.cmdEnter->DoClick();
        QCOMPARE(ado.rtbSQL->Text(), "Select [Order Details].[Qty] from [Order Details]");
        QCOMPARE(ado.txtTable->Text(), "Order Details");
        testenv::Pick(*b.cboField, "Qty");
        b.cboRequest->SetText("5");
        b.cboOperator->SetText(">");
        b.cmdWhere->DoClick();
        testenv::Pick(*b.cboFieldNames, "Qty");
        b.cmdApply->DoClick();
        // The two blanks before Order are expected: the numeric Where clause ends with one and the
        // Order clause starts with one.
        const QString full =
            "Select [Order Details].[Qty] from [Order Details] Where [Order Details].Qty > 5 "
            " Order by [Order Details].Qty";
        QCOMPARE(b.txtSQL->Text(), full);
        QCOMPARE(ado.rtbSQL->Text(), full);
    }

    // Finalize SQL hands the ADO assistant the statement as built, Enter pressed or not.
    void finalizeTakesTheStatementAsBuilt_data() {
        QTest::addColumn<bool>("enter");
        QTest::newRow("without Enter") << false;
        QTest::newRow("after Enter") << true;
    }
    void finalizeTakesTheStatementAsBuilt() {
        QFETCH(bool, enter);
        testenv::OpenEditor();
        frmMain::instance().DispatchCommandTool(QStringLiteral("miADOAssistant"));
        frmADOConnect& ado = frmADOConnect::instance();
        ado.CMDsql->DoClick();
        frmSQL& b = frmSQL::instance();
        testenv::ChooseDatabaseFile(b, m_shop);
        testenv::Pick(*b.cboTables, "Customers");
        b.chkAll->SetValue(vbChecked);
        b.cmdFrom->DoClick();
        if (enter) b.cmdEnter->DoClick();
        // cmdExit hands over the statement and unloads the builder, so b must not be used after
        // this click. What follows asks HasInstance and the assistant instead.
        b.cmdExit->DoClick();
        QVERIFY(!frmSQL::HasInstance());
        QCOMPARE(ado.rtbSQL->Text(), QString("Select * from Customers"));
        QVERIFY(testenv::ErrorReports().isEmpty());
    }

    void enterNeedsAStatementAndATable() {
        frmMain::instance().DispatchCommandTool(QStringLiteral("miADOAssistant"));
        frmADOConnect& ado = frmADOConnect::instance();
        ado.CMDsql->DoClick();
        frmSQL& b = frmSQL::instance();
        testenv::ChooseDatabaseFile(b, m_shop);
        ado.rtbSQL->SetText("before");
        // Enter is off before From has run, so it is switched on by hand. With an empty statement
        // the box turns red, no message appears and the button stays on.
        b.cmdEnter->SetEnabled(true);
        b.cmdEnter->DoClick();
        QCOMPARE(b.txtSQL->BackColor(), vb::vbRed);
        QCOMPARE(ado.rtbSQL->Text(), "before");
        QVERIFY(b.cmdEnter->Enabled());
        // A statement without a table: the message, and the assistant's statement stays.
        b.txtSQL->SetText("Select 1");
        b.cboTables->SetText("");
        b.cmdEnter->DoClick();
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
        QCOMPARE(Dialogs::MessageBoxes().first().prompt, "You must enter data first");
        QCOMPARE(ado.rtbSQL->Text(), "before");
        // "before" has six characters, so the whole of the assistant's text ends up selected.
        QCOMPARE(ado.rtbSQL->SelLength(), qsizetype(6));
    }

    void whereAndOrderEdges() {
        frmSQL& b = onTable("Customers");
        b.chkAll->SetValue(vbChecked);
        b.cmdFrom->DoClick();
        b.cmdEnter->DoClick();
        // No field: nothing appended, the step still closes.
        b.cboField->SetText("");
        b.cmdWhere->DoClick();
        QCOMPARE(b.txtSQL->Text(), "Select * from Customers");
        QVERIFY(!b.SSFrame2->Enabled() && b.SSFrame1->Enabled());
        // The table prompt: red, nothing appended by Where or Order by.
        b.SSFrame2->SetEnabled(true);
        b.cboTables->SetText("Select a Table");
        b.cmdWhere->DoClick();
        b.cmdApply->DoClick();
        QCOMPARE(b.txtSQL->Text(), "Select * from Customers");
        QCOMPARE(b.cboTables->BackColor(), vb::vbRed);
        QVERIFY(b.cmdApply->Enabled());
        // An empty field list: red, and from then on Apply stays enabled after each clause.
        testenv::Pick(*b.cboTables, "Customers");
        // The list is emptied after the table has been picked, because picking the table would
        // fill it again.
        b.cboFieldNames->Clear();
        b.cmdApply->DoClick();
        // Apply with an empty list sets mbNoFields, and the flag stays set when the list has
        // entries again. That is why the two clicks below both append " Order by Name", where
        // Apply otherwise closes after one clause, as in standAloneLeavesTheAssistantAlone.
        QVERIFY(b.mbNoFields && b.cmdApply->Enabled());
        QCOMPARE(b.cboTables->BackColor(), vb::vbRed);
        b.cboFieldNames->AddItems({"Name", "City"});
        b.cboFieldNames->SetListIndex(0);
        b.cmdApply->DoClick();
        b.cmdApply->DoClick();
        QCOMPARE(b.txtSQL->Text(), "Select * from Customers Order by Name Order by Name");
        QVERIFY(b.cmdApply->Enabled());
        // No field chosen: an empty clause.
        b.cboFieldNames->SetText("");
        b.cmdApply->DoClick();
        QCOMPARE(b.txtSQL->Text(), "Select * from Customers Order by Name Order by Name");
    }

    void deleteModeOnAFile() {
        frmMain::instance().DispatchCommandTool(QStringLiteral("miADOAssistant"));
        frmADOConnect& ado = frmADOConnect::instance();
        ado.cmdDelete->DoClick();
        QVERIFY(gSqlDeleteMode);
        frmSQL& b = frmSQL::instance();
        QVERIFY(b.Visible());
        QCOMPARE(b.Caption(), "SQL Helper - Delete Statement");
        QCOMPARE(b.Label1->Caption(), "Delete");
        QCOMPARE(b.txtSQL->Text(), "");
        QCOMPARE(b.chkAll->Value(), int(vbUnchecked));
        // A DELETE names no fields, so From is open from the start, whereas for a SELECT it waits
        // for a field or Select All.
        QCOMPARE(enabled(b), "cmdField cmdFrom");
        testenv::ChooseDatabaseFile(b, m_shop);
        testenv::Pick(*b.cboTables, "Orders");
        b.cmdFrom->DoClick();
        QCOMPARE(b.txtSQL->Text(), "Delete * from Orders");
        QCOMPARE(b.cboTables->Text(), "");
        QCOMPARE(colours(b), "white magenta white");
        // From has emptied the table box, yet Enter shows no message here. In SELECT mode an empty
        // table box brings up "You must enter data first", as enterNeedsAStatementAndATable
        // checks.
        b.cmdEnter->DoClick();
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(ado.rtbSQL->Text(), "Delete * from Orders");
        QVERIFY(!b.SSFrame1->Enabled() && b.SSFrame2->Enabled());
        b.cmdWhere->DoClick();
        QVERIFY(b.SSFrame1->Enabled());

        // Closed and opened for a SELECT: From writes a SELECT again.
        vb::Unload(&b);
        QVERIFY(!gSqlDeleteMode);
        ado.CMDsql->DoClick();
        frmSQL& s = frmSQL::instance();
        QCOMPARE(s.Caption(), "SQL Helper - Select Statement");
        testenv::ChooseDatabaseFile(s, m_shop);
        s.chkAll->SetValue(vbChecked);
        s.cmdFrom->DoClick();
        // The builder selected a table by itself when the file was chosen, so the expected text
        // takes the name from the box and does not depend on which table comes first.
        QCOMPARE(s.txtSQL->Text(), "Select * from " + s.cboTables->Text());
    }

    // Delete mode: From writes the table and empties the table box; Where still names that table in
    // Table.Field format (the default with several tables), so the statement stays SQL.
    void deleteModeWhereNamesTheTable_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("tableFormat");
        QTest::addColumn<QString>("statement");
        QTest::newRow("Table.Field") << "Orders" << true << "Delete * from Orders Where Orders.OrderID = 2 ";
        QTest::newRow("Table.Field, a table name with a blank")
            << "Order Details" << true << "Delete * from [Order Details] Where [Order Details].OrderID = 2 ";
        QTest::newRow("plain") << "Orders" << false << "Delete * from Orders Where OrderID = 2 ";
    }
    void deleteModeWhereNamesTheTable() {
        QFETCH(QString, table);
        QFETCH(bool, tableFormat);
        QFETCH(QString, statement);
        frmMain::instance().DispatchCommandTool(QStringLiteral("miADOAssistant"));
        frmADOConnect& ado = frmADOConnect::instance();
        ado.cmdDelete->DoClick();
        frmSQL& b = frmSQL::instance();
        testenv::ChooseDatabaseFile(b, m_shop);
        QCOMPARE(b.chkTableName->Value(), int(vbChecked));
        // The format is set before From and Where. With Order Details the prefix gives " Where
        // [Order Details].OrderID = 2 ", and in plain format it drops to " Where OrderID = 2 ".
        // The blank at the end belongs to the numeric clause.
        b.chkTableName->SetValue(tableFormat ? vbChecked : vbUnchecked);
        testenv::Pick(*b.cboTables, table);
        b.cmdFrom->DoClick();
        b.cmdEnter->DoClick();
        // The Where field list is filled by Enter, so this pick has to come after it.
        testenv::Pick(*b.cboField, "OrderID");
        b.cboOperator->SetText("=");
        b.cboRequest->SetText("2");
        b.cmdWhere->DoClick();
        QCOMPARE(b.txtSQL->Text(), statement);
        QCOMPARE(ado.rtbSQL->Text(), statement);
    }

    void cancelAndEscape() {
        frmEdit* w = testenv::OpenEditor("page");
        frmMain::instance().DispatchCommandTool(QStringLiteral("miADOAssistant"));
        frmADOConnect& ado = frmADOConnect::instance();
        ado.CMDsql->DoClick();
        ado.rtbSQL->SetText("Select Name from T");
        // Cancel puts the assistant's statement back to its starting text "Select * from ", while
        // Escape below closes the builder and leaves the assistant's text alone.
        frmSQL::instance().cmdCancel->DoClick();
        QVERIFY(!frmSQL::HasInstance());
        QCOMPARE(ado.rtbSQL->Text(), "Select * from ");

        ado.CMDsql->DoClick();
        ado.rtbSQL->SetText("Select Name from T");
        frmSQL& b = frmSQL::instance();
        // The key goes to the Qt edit inside the statement box, where the focus would be, so this
        // also shows that the box passes Escape on to its form.
        QTest::keyClick(b.txtSQL->plainEdit(), Qt::Key_Escape);
        QVERIFY(!frmSQL::HasInstance());
        QCOMPARE(ado.rtbSQL->Text(), "Select Name from T");
        QCOMPARE(w->txtEdit->Text(), "page");
    }

    void syntaxHelpIsModal() {
        QStringList shown;
        frmSQL& b = testenv::OpenSqlBuilder();
        // The script is queued before the click because a modal form keeps the click from
        // returning. It has to unload the form itself, or the test would hang there.
        vb::QueueModalScript("frmSyntax", [&](vb::Form& f) {
            shown << f.Name();
            vb::Unload(&f);
        });
        b.cmdSyntax->DoClick();
        QCOMPARE(shown, QStringList{"frmSyntax"});
        QVERIFY(vb::ModalShowsWithoutScript().isEmpty());
    }

    // ---- Structure and the tree

    void structureWidensAndNarrows() {
        frmSQL& b = testenv::OpenSqlBuilder();
        testenv::ChooseDatabaseFile(b, m_shop);
        QVERIFY(b.Command1->Enabled());
        b.Command1->DoClick();
        QCOMPARE(b.Width(), 9180);
        QCOMPARE(b.Command1->Caption(), "Close");
        QCOMPARE(b.tvwTest->LineStyle(), int(vb::tvwRootLines));
        b.Command1->DoClick();
        QCOMPARE(b.Width(), 6150);
        QCOMPARE(b.Command1->Caption(), "Structure");
        // From while the tree shows: the caption goes back, the window stays wide.
        b.Command1->DoClick();
        b.chkAll->SetValue(vbChecked);
        b.cmdFrom->DoClick();
        QCOMPARE(b.Command1->Caption(), "Structure");
        QCOMPARE(b.Width(), 9180);
        // Command1 goes by its caption and not by the width. From has set the caption back to
        // "Structure", so this click opens the tree again: the width is 9180 already and just the
        // caption changes.
        b.Command1->DoClick();
        QCOMPARE(b.Width(), 9180);
        QCOMPARE(b.Command1->Caption(), "Close");
    }

    void doubleClicksInTheTree_data() {
        QTest::addColumn<bool>("tableFormat");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // With an empty statement the double-click writes "Select " first, otherwise it inserts
        // the field and its comma at the caret. "Select [Qty], " with the caret at its end becomes
        // "Select [Qty], [Unit Price], ".
        QTest::newRow("plain, empty statement") << false << ""
                                                << "Select [Unit Price], ";
        QTest::newRow("plain, at the caret") << false << "Select [Qty], "
                                             << "Select [Qty], [Unit Price], ";
        QTest::newRow("Table.Field, empty statement") << true << ""
                                                      << "Select [Order Details].[Unit Price], ";
    }
    void doubleClicksInTheTree() {
        QFETCH(bool, tableFormat);
        QFETCH(QString, before);
        QFETCH(QString, after);
        frmSQL& b = testenv::OpenSqlBuilder();
        testenv::ChooseDatabaseFile(b, m_shop);
        b.chkTableName->SetValue(tableFormat ? vbChecked : vbUnchecked);
        b.txtSQL->SetText(before);
        b.txtSQL->SetSelStart(before.size());
        // The key of a field node is the table name, a dot and the field name, and that of a table
        // node is the table name alone. DblClick works on the selected node, so the selection has
        // to come first.
        b.tvwTest->SetSelectedItem(b.tvwTest->Nodes.Item("Order Details.Unit Price"));
        b.tvwTest->DblClick();
        QCOMPARE(b.txtSQL->Text(), after);
        QCOMPARE(b.cboTables->Text(), "Order Details");
        QCOMPARE(b.cboTables->BackColor(), vb::vbMagenta);
        QVERIFY(b.cmdFrom->Enabled());
        // "Unit Price" is still in the list although it has just been written, because a
        // double-click does not remove the entry as cmdField does.
        QCOMPARE(testenv::Entries(*b.cboSelect), (QStringList{"OrderID", "Qty", "Unit Price"}));
        // A table node selects its entry (and the field lists follow).
        b.tvwTest->SetSelectedItem(b.tvwTest->Nodes.Item("Orders"));
        b.tvwTest->DblClick();
        QCOMPARE(b.cboTables->Text(), "Orders");
        QCOMPARE(testenv::Entries(*b.cboSelect), (QStringList{"OrderID", "CustomerID", "Total"}));
        QCOMPARE(b.txtSQL->Text(), after);
    }
};

// The class with Q_OBJECT is declared in this .cpp file, so its generated moc code has to be
// included after the class. Without that line the program would not link.
QTEST_MAIN(TestSelectBuilder)
#include "test_select_builder.moc"
