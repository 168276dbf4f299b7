// The SELECT builder's catalogue: Choose on a SQLite file (filters, node keys and pictures, the
// Table.Field default, Cancel, a path relative to the page, the file opened by its full path and never
// created), OutsideLoad for the data-server browser; the database each caller holds as it opens the
// builder (the ADO assistant's connection, the DataGrid's Data tab, none from the command bar or the
// tag tree), the statement built on it written back and onto the page, and nothing of an earlier flow
// shown, the builder closed or left open; and on the PostgreSQL fixture the current
// connection taken over at load (filters, owner-qualified keys, two same-named tables in two schemas),
// Choose through the connection dialog, delete mode, the reconnection after the server dropped the
// connection, and a refused login reported with the driver's words.
#include "assistants/data/DataSourcePanel.h"
#include "assistants/data/frmADOConnect.h"
#include "assistants/data/frmBindTo.h"
#include "assistants/data/frmDSNLess.h"
#include "assistants/data/frmDataGrid.h"
#include "assistants/data/frmSQL.h"
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/CatalogueChecks.h"
#include "support/DataChecks.h"
#include "support/EditorFixture.h"
#include "support/OdbcConfig.h"
#include "support/PgServer.h"
#include "support/SelectBuilder.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include <cerrno>

using namespace vb;

namespace {

const QString kDataSource = "Shop";
// The ADO assistant's closing code after its "None" output.
const QString kNoneClose = "|||<%MyRs.close|Set MyRs= Nothing|MyConn.Close|set MyConn=nothing%>";

// Expected code written readably: ^ is a double quote, | a line break (CR LF).
QString X(QString text) {
    return text.replace('^', '"').replace("|", "\r\n");
}

// The fixture's password as the data source's ODBC string holds it.
QString odbcPassword() {
    return "{" + QString(testenv::pg::Password()).replace("}", "}}") + "}";
}

// The lines of text that hold needle, for a failure's message.
QString linesWith(const QString& text, const QString& needle) {
    QStringList found;
    for (const QString& line : text.split("\r\n"))
        if (line.contains(needle)) found << line;
    return found.join('\n');
}

} // namespace

class TestSelectBuilderCatalogue : public QObject {
    Q_OBJECT

    QString m_folder;
    QString m_shop;

    // The data sources the cases name the fixture's server by.
    void addServerSources() {
        testenv::odbc::AddDataSource(kDataSource, "PostgreSQL Unicode",
                                     {{"Servername", testenv::pg::SocketFolder()}, {"Database", "shop"}});
    }
    // The ADO assistant holding a server connection chosen in the connection dialog; the builder opened
    // from its Select button takes it over.
    frmSQL& onServer(const QString& password) {
        testenv::OpenEditor();
        return testenv::OpenSqlBuilderOnServer(
            {kDataSource, "shop", "SQL Server", testenv::pg::PasswordUser(), password},
            testenv::pg::PasswordUser(), testenv::pg::Password());
    }

    // The page the callers write into, saved beside the fixture's files.
    frmEdit* openPage() {
        frmEdit* w = testenv::OpenEditor();
        w->txtEdit->FileName = m_folder + "/page.asp";
        return w;
    }
    // The ADO assistant holding database as the user leaves it: "none" a data source of the DSN list;
    // "server" the connection dialog's server data source with its database and login; else the
    // connection dialog's Access-role file of that name in the data folder.
    frmADOConnect& adoHolding(const QString& database) {
        frmMain::instance().DispatchCommandTool(QStringLiteral("miADOAssistant"));
        frmADOConnect& ado = frmADOConnect::instance();
        if (database == "none") {
            ado.chkDSNLess->SetValue(vbUnchecked);
            return ado;
        }
        ado.chkDSNLess->SetValue(vbChecked);
        frmDSNLess& d = frmDSNLess::instance();
        if (database == "server") {
            d.cboDB->SetListIndex(1);
            d.cboServers->SetText(kDataSource);
            d.cboDatabases->SetText("shop");
            d.txtUID->SetText(testenv::pg::PasswordUser());
            d.txtPWD->SetText(testenv::pg::Password());
        } else {
            d.cboDatabases->SetText("./data/" + database);
        }
        d.cmdApply->DoClick();
        [&] { QVERIFY(!frmDSNLess::HasInstance()); }();
        return ado;
    }
    // The DataGrid's Data tab holding database ("none", "server" or a file of the data folder) and
    // table, as the user fills it; its Apply (or, holding nothing, the Columns tab) opens the builder.
    frmDataGrid& gridHolding(const QString& database, const QString& table) {
        frmMain::instance().OpenAssistant(QStringLiteral("frmDataGrid"));
        frmDataGrid& g = frmDataGrid::instance();
        g.chkData->SetValue(vbChecked);
        DataSourcePanel& p = *g.panel;
        if (database == "none") {
            g.SSTab1->SetTab(5);
            return g;
        }
        if (database == "server") {
            p.cboDB->SetListIndex(1);
            p.txtUID->SetText(testenv::pg::PasswordUser());
            p.txtPWD->SetText(testenv::pg::Password());
            testenv::Pick(*p.cboServers, kDataSource);
            testenv::Pick(*p.cboDatabases, "shop");
        } else {
            p.cboDatabases->SetText(m_folder + "/data/" + database);
        }
        p.cmdChooseTable->DoClick();
        testenv::Pick(*p.cboTables, table);
        p.cmdApplyDSNLess->DoClick();
        return g;
    }
    // The builder as caller opens it while holding database (see adoHolding and gridHolding; the command
    // bar holds none); null when none opened.
    frmSQL* openFrom(const QString& caller, const QString& database, const QString& table) {
        if (caller == "ADO assistant")
            adoHolding(database).CMDsql->DoClick();
        else if (caller == "DataGrid")
            gridHolding(database, table);
        else
            testenv::OpenSqlBuilder();
        return frmSQL::existing();
    }
    // The builder shows no database: nothing listed, nothing in the tree, the server box clear.
    static void expectEmpty(frmSQL& b) {
        QCOMPARE(b.txtDatabase->Text(), "");
        QCOMPARE(b.cboTables->ListCount(), 0);
        QCOMPARE(b.tvwTest->Nodes.Count(), 0);
        QCOMPARE(b.chkSQL->Value(), int(vbUnchecked));
        QVERIFY(!b.moAccessDb.IsOpen());
        QVERIFY(!b.moServerObjects.server.Connected());
    }

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
        m_folder = testenv::MakeFolder("catalogue");
        m_shop =
            testenv::MakeSqliteFile(m_folder + "/data/shop.db",
                                    "CREATE TABLE Customers (ID INTEGER PRIMARY KEY, Name TEXT);"
                                    "CREATE TABLE MSysObjects (x INTEGER);"
                                    "CREATE TABLE msysNotes (x INTEGER);"
                                    "CREATE TABLE \"Order Details\" (OrderID INTEGER, \"Unit Price\" REAL);"
                                    "CREATE INDEX by_price ON \"Order Details\" (\"Unit Price\");");
        testenv::MakeSqliteFile(m_folder + "/data/other.db",
                                "CREATE TABLE Items (ItemID INTEGER PRIMARY KEY, Label TEXT);"
                                "CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY, Total REAL);");
        // The names the program reads from its options at start-up.
        gConnVarName = "MyConn";
        gRsVarName = "MyRs";
        gDataSetVarName = "ds";
    }
    void init() {
        testenv::ResetCase();
        testenv::odbc::RemoveAllDataSources();
        mdlConnection::Reset();
        gSqlVarName = "MySQL";
    }
    void cleanup() {
        ClearModalScripts();
        frmBindTo::UnloadDefault();
        frmSQL::UnloadDefault();
        frmDSNLess::UnloadDefault();
        frmDataGrid::UnloadDefault();
        frmADOConnect::UnloadDefault();
        testenv::CloseAllEditors();
    }
    void cleanupTestCase() { testenv::pg::Stop(); }

    // ---- an Access-role file

    void chooseAFile() {
        frmSQL& b = testenv::OpenSqlBuilder();
        testenv::ChooseDatabaseFile(b, m_shop);
        QCOMPARE(gConnKind, "ole");
        QCOMPARE(Dialogs::Log().first().kind, "Open");
        QCOMPARE(Dialogs::Log().first().prompt,
                 "Database Files(*.mdb;*.db;*.sqlite;*.sqlite3)|*.mdb;*.db;*.sqlite;*.sqlite3");
        QCOMPARE(testenv::Entries(*b.cboTables), (QStringList{"Customers", "msysNotes", "Order Details"}));
        QCOMPARE(b.cboTables->Text(), "Customers");
        QCOMPARE(b.cboField->Text(), "ID");
        QCOMPARE(testenv::Entries(*b.cboSelect), (QStringList{"ID", "Name"}));
        QCOMPARE(b.chkTableName->Value(), int(vbChecked));
        QVERIFY(b.Frame1->isEnabled() && b.Command1->Enabled());
        QCOMPARE(b.txtSQL->Text(), "");
        const QStringList rows = testenv::NodeRows(*b.tvwTest);
        QVERIFY(rows.contains("Customers | Customers | closed | open"));
        QVERIFY(rows.contains("Order Details | Order Details | closed | open"));
        QVERIFY(rows.contains("Order Details > Order Details.Unit Price | Unit Price | leaf | leaf"));
        QVERIFY(!rows.join('\n').contains("MSysObjects") && !rows.join('\n').contains("sqlite_"));
        QVERIFY(testenv::ErrorReports().isEmpty());
        // The file is kept open for Finalize: the recordset of the chosen table and its key.
        QVERIFY(b.moAccessDb.IsOpen());
        QVERIFY(b.IsPrimaryKey(b.moAccessDb.TableDefs("Customers").Fields("ID")));
        QVERIFY(!b.IsPrimaryKey(b.moAccessDb.TableDefs("Customers").Fields("Name")));
        QVERIFY(!b.IsPrimaryKey(b.moAccessDb.TableDefs("Order Details").Fields("OrderID")));
        QVERIFY(testenv::ErrorReports().isEmpty());
    }

    void cancelledOrMissingChangesNothing() {
        frmSQL& b = testenv::OpenSqlBuilder();
        testenv::ChooseDatabaseFile(b, m_shop);
        b.txtSQL->SetText("Select [Name], ");
        const QStringList tables = testenv::Entries(*b.cboTables);
        const int nodes = b.tvwTest->Nodes.Count();
        gConnKind = "sql";
        Dialogs::QueueAnswer(Dialogs::Answer::Cancel());
        b.cmdDatabase->DoClick();
        QCOMPARE(gConnKind, "ole");
        QCOMPARE(testenv::Entries(*b.cboTables), tables);
        QCOMPARE(b.tvwTest->Nodes.Count(), nodes);
        QCOMPARE(b.txtSQL->Text(), "Select [Name], ");
        // A file that is not there: nothing listed, nothing reported, no file made.
        const QString missing = m_folder + "/gone.db";
        testenv::ChooseDatabaseFile(b, missing);
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(testenv::Entries(*b.cboTables), tables);
        QCOMPARE(b.txtSQL->Text(), "Select [Name], ");
        QVERIFY(testenv::ErrorReports().isEmpty());
    }

    void aPathRelativeToThePage() {
        frmEdit* w = testenv::OpenEditor("<p>");
        w->txtEdit->FileName = m_folder + "/page.asp";
        frmSQL& b = testenv::OpenSqlBuilder();
        // Wherever the program stands, the file chosen is the one opened.
        const QString before = QDir::currentPath();
        QDir::setCurrent(testenv::MakeFolder("elsewhere"));
        testenv::ChooseDatabaseFile(b, m_shop);
        QDir::setCurrent(before);
        QCOMPARE(b.txtDatabase->Text(), "./data/shop.db");
        QCOMPARE(b.cboTables->ListCount(), 3);
        QVERIFY(testenv::ErrorReports().isEmpty());
        // Clear takes that relative path as the file of the generated code.
        b.cmdClear->DoClick();
        QCOMPARE(gPickedAccessDb, "./data/shop.db");
    }

    void outsideLoad() {
        frmEdit* w = testenv::OpenEditor("<p>");
        w->txtEdit->FileName = m_folder + "/page.asp";
        frmSQL& b = frmSQL::instance();
        b.chkSQL->SetValue(vbUnchecked);
        b.txtDatabase->SetText("./data/shop.db");
        b.OutsideLoad();
        QCOMPARE(b.cboTables->Text(), "Customers");
        QCOMPARE(testenv::Entries(*b.cboFieldNames), (QStringList{"ID", "Name"}));
        QVERIFY(b.tvwTest->Nodes.Exists("Order Details.OrderID"));
        QVERIFY(b.Frame1->isEnabled() && b.Command1->Enabled());
        b.cboTables->SetText("Order Details");
        QCOMPARE(b.cboTables->Text(), "Order Details");

        // Errors reach the caller: a file that is not there (no file made), a database without tables.
        b.txtDatabase->SetText("./data/none.db");
        QCOMPARE(testenv::ErrorOf([&] { b.OutsideLoad(); }), 3044);
        QVERIFY(!QFile::exists(m_folder + "/data/none.db"));
        testenv::MakeSqliteFile(m_folder + "/empty.db", "CREATE VIEW v AS SELECT 1 AS one;");
        b.txtDatabase->SetText("./empty.db");
        QString text;
        QCOMPARE(testenv::ErrorOf([&] { b.OutsideLoad(); }, &text), 380);
        QVERIFY2(text.contains("./empty.db"), qPrintable(text));

        // In server mode it does nothing.
        b.cboTables->Clear();
        b.chkSQL->SetValue(vbChecked);
        b.txtDatabase->SetText("./data/shop.db");
        b.OutsideLoad();
        QCOMPARE(b.cboTables->ListCount(), 0);
    }

    // The file of the set the ADO assistant holds, as the connection dialog leaves it: the file
    // variables of an earlier flow do not count.
    void accessConnectionTakenOverAtLoad() {
        frmEdit* w = testenv::OpenEditor();
        w->txtEdit->FileName = m_folder + "/page.asp";
        frmMain::instance().DispatchCommandTool(QStringLiteral("miADOAssistant"));
        frmADOConnect& ado = frmADOConnect::instance();
        ado.chkDSNLess->SetValue(vbChecked);
        frmDSNLess::UnloadDefault();
        ado.ConnectionProps.strDatabaseTypeProp = "Access";
        ado.ConnectionProps.strDatabaseProp = "./data/shop.db";
        gPickedAccessDb = m_folder + "/wrong/shop.db";
        gPickedAccessDbFullPath = m_folder + "/wrong/shop.db";
        ado.CMDsql->DoClick();
        frmSQL& b = frmSQL::instance();
        QCOMPARE(testenv::Entries(*b.cboTables), (QStringList{"Customers", "msysNotes", "Order Details"}));
        QCOMPARE(b.cboTables->Text(), "Customers");
        QCOMPARE(b.cboFieldNames->Text(), "ID");
        QCOMPARE(b.chkTableName->Value(), int(vbChecked));
        QCOMPARE(b.txtDatabase->Text(), "./data/shop.db");
        QVERIFY(b.Command1->Enabled() && b.Frame1->isEnabled());
        QVERIFY(testenv::ErrorReports().isEmpty());
    }

    // ---- the database its caller holds

    // Each caller opens the builder on the database it holds at that moment, so its tables are listed
    // at once: the statement is built on it and reaches the page; a caller holding none opens it empty.
    void startsOnTheCallersDatabase_data() {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("shown");      // the builder's database box
        QTest::addColumn<QStringList>("tables"); // listed (a server's: among those listed)
        QTest::addColumn<QString>("statement");  // built with Select All and From on the table
        QTest::addColumn<QStringList>("page");   // lines the page holds afterwards, exactly
        QTest::newRow("ADO assistant, a file of the connection dialog")
            << "ADO assistant"
            << "shop.db"
            << "Order Details"
            << "./data/shop.db" << QStringList{"Customers", "msysNotes", "Order Details"}
            << "Select * from [Order Details]"
            << QStringList{X("<% Set MyConn=Server.CreateObject(^ADODB.Connection^)|MyConn.Open "
                             "^PROVIDER=Microsoft.Jet.OLEDB.4.0;^ & _|^DATA SOURCE=^ & "
                             "server.mappath(^./data/shop.db^)|MySQL=^Select * from [Order Details]^|"
                             "Set MyRs=MyConn.Execute(MySQL)|%>" +
                             kNoneClose)};
        QTest::newRow("ADO assistant, a data source of the DSN list")
            << "ADO assistant"
            << "none"
            << ""
            << "" << QStringList() << "" << QStringList();
        QTest::newRow("DataGrid, the Data tab's file and table")
            << "DataGrid"
            << "other.db"
            << "Orders" << m_folder + "/data/other.db" << QStringList{"Items", "Orders"}
            << "Select * from Orders"
            << QStringList{"Dim MySQL as string = \"Select * from Orders\"",
                           "Dim strConn as string = \"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\" & "
                           "server.mappath(\"" +
                               m_folder + "/data/other.db\") & \";\""};
        QTest::newRow("DataGrid, nothing on the Data tab") << "DataGrid"
                                                           << "none"
                                                           << ""
                                                           << "" << QStringList() << "" << QStringList();
        QTest::newRow("command bar") << "command bar"
                                     << "none"
                                     << ""
                                     << "" << QStringList() << "" << QStringList();
        QTest::newRow("ADO assistant, a server data source with its database")
            << "ADO assistant"
            << "server"
            << "orders"
            << "shop" << QStringList{"orders", "customers", "order_lines"} << "Select * from orders"
            << QStringList{
                   X("<% Set MyConn=Server.CreateObject(^ADODB.Connection^)|MyConn.Open ^DSN=Shop;"
                     "Database=shop;UID=webuser;PWD=") +
                   odbcPassword() +
                   X(";^|MySQL=^Select * from orders^|Set MyRs=MyConn.Execute(MySQL)|%>" + kNoneClose)};
        QTest::newRow("DataGrid, the Data tab's server data source, database and table")
            << "DataGrid"
            << "server"
            << "customers"
            << "shop" << QStringList{"orders", "customers", "order_lines"} << "Select * from customers"
            << QStringList{"Dim MySQL as string = \"Select * from customers\"",
                           "Dim strConn as string = \"DSN=Shop;Database=shop;UID=webuser;PWD=" +
                               odbcPassword() + ";\""};
    }
    void startsOnTheCallersDatabase() {
        QFETCH(QString, caller);
        QFETCH(QString, database);
        QFETCH(QString, table);
        QFETCH(QString, shown);
        QFETCH(QStringList, tables);
        QFETCH(QString, statement);
        QFETCH(QStringList, page);
        if (database == "server") {
            REQUIRE_PG_SERVER();
            addServerSources();
        }
        frmEdit* w = openPage();
        frmSQL* opened = openFrom(caller, database, table);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(opened && opened->Visible());
        frmSQL& b = *opened;
        QVERIFY2(testenv::ErrorReports().isEmpty(), qPrintable(testenv::ErrorReports().join('\n')));
        if (database == "none") {
            expectEmpty(b);
            return;
        }
        QCOMPARE(b.txtDatabase->Text(), shown);
        QCOMPARE(b.chkSQL->Value(), int(database == "server" ? vbChecked : vbUnchecked));
        const QStringList listed = testenv::Entries(*b.cboTables);
        if (database == "server") {
            for (const QString& t : tables)
                QVERIFY2(listed.contains(t), qPrintable(listed.join(',')));
            QVERIFY(!listed.contains("Customers") && !listed.contains("Items"));
        } else {
            QCOMPARE(listed, tables);
        }
        QVERIFY(b.Frame1->isEnabled() && b.Command1->Enabled());
        QVERIFY(b.tvwTest->Nodes.Count() > tables.size());
        // The DataGrid's table is chosen already; the ADO assistant's is the user's to pick.
        if (caller == "DataGrid")
            QCOMPARE(b.cboTables->Text(), table);
        else
            testenv::Pick(*b.cboTables, table);
        b.chkAll->SetValue(vbChecked);
        b.cmdFrom->DoClick();
        QCOMPARE(b.txtSQL->Text(), statement);
        if (caller == "ADO assistant") {
            b.cmdEnter->DoClick();
            frmADOConnect& ado = frmADOConnect::instance();
            QCOMPARE(ado.rtbSQL->Text(), statement);
            b.cmdExit->DoClick();
            QVERIFY(!frmSQL::HasInstance());
            QCOMPARE(ado.rtbSQL->Text(), statement);
            ado.chkNone->SetValue(true);
            ado.cmdApply->DoClick();
            QCOMPARE(w->txtEdit->Text(), page.join(""));
        } else {
            vb::QueueModalScript("frmBindTo", [](vb::Form& f) {
                auto& d = static_cast<frmBindTo&>(f);
                d.Command1->DoClick();
            });
            b.cmdExit->DoClick();
            QVERIFY(!frmSQL::HasInstance());
            frmDataGrid& g = frmDataGrid::instance();
            QCOMPARE(g.panel->cboTables->Text(), table);
            g.cmdApply->DoClick();
            QVERIFY(!frmDataGrid::HasInstance());
            const QString text = w->txtEdit->Text();
            for (const QString& line : page)
                QVERIFY2(text.split("\r\n").contains(line),
                         qPrintable(line + "\n---- the page's lines with its start:\n" +
                                    linesWith(text, line.left(15))));
        }
        QVERIFY(testenv::ErrorReports().isEmpty());
    }

    // A builder used on the file A in one flow, closed or left open, is opened from another caller: it
    // shows what that caller holds now (the file B, or nothing), never A.
    void nothingOfAnEarlierFlow_data() {
        QTest::addColumn<bool>("leftOpen");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("tables");
        for (const bool open : {false, true}) {
            const char* how = open ? "left open" : "closed";
            QTest::addRow("%s, DataGrid on B", how) << open << "DataGrid"
                                                    << "other.db" << QStringList{"Items", "Orders"};
            QTest::addRow("%s, DataGrid holding nothing", how) << open << "DataGrid"
                                                               << "none" << QStringList();
            QTest::addRow("%s, command bar", how) << open << "command bar"
                                                  << "none" << QStringList();
            QTest::addRow("%s, ADO assistant on B", how) << open << "ADO assistant"
                                                         << "other.db" << QStringList{"Items", "Orders"};
            QTest::addRow("%s, ADO assistant on a DSN", how) << open << "ADO assistant"
                                                             << "none" << QStringList();
        }
    }
    void nothingOfAnEarlierFlow() {
        QFETCH(bool, leftOpen);
        QFETCH(QString, caller);
        QFETCH(QString, database);
        QFETCH(QStringList, tables);
        openPage();
        frmSQL* first = openFrom("ADO assistant", "shop.db", QString());
        QVERIFY(first);
        QCOMPARE(testenv::Entries(*first->cboTables),
                 (QStringList{"Customers", "msysNotes", "Order Details"}));
        first->chkAll->SetValue(vbChecked);
        first->cmdFrom->DoClick();
        QCOMPARE(first->txtSQL->Text(), "Select * from Customers");
        if (!leftOpen) {
            first->cmdCancel->DoClick();
            QVERIFY(!frmSQL::HasInstance());
        }
        frmSQL* b = openFrom(caller, database, "Orders");
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(b && b->Visible());
        QVERIFY2(testenv::ErrorReports().isEmpty(), qPrintable(testenv::ErrorReports().join('\n')));
        QCOMPARE(b->txtSQL->Text(), "");
        QCOMPARE(b->chkSQLvar->isVisibleTo(b), caller == "command bar");
        if (database == "none") {
            expectEmpty(*b);
            return;
        }
        QCOMPARE(b->txtDatabase->Text(),
                 caller == "DataGrid" ? m_folder + "/data/other.db" : "./data/other.db");
        QCOMPARE(testenv::Entries(*b->cboTables), tables);
        QVERIFY(!b->tvwTest->Nodes.Exists("Customers"));
        QVERIFY(b->tvwTest->Nodes.Exists("Orders.Total"));
    }

    // The tag tree's data nodes hold no database: the builder they open modal is empty whatever an
    // earlier flow left open.
    void connectorAfterAnEarlierFlow() {
        openPage();
        frmSQL* first = openFrom("ADO assistant", "shop.db", QString());
        QVERIFY(first && first->cboTables->ListCount() == 3);
        bool shown = false;
        vb::QueueModalScript("frmSQL", [&shown](vb::Form& f) {
            shown = true;
            expectEmpty(static_cast<frmSQL&>(f));
            vb::Unload(&f);
        });
        gDotNetOleDb = true;
        frmMain::instance().OpenAssistant("frmSQL.Connector");
        QVERIFY(shown);
        QVERIFY(testenv::ErrorReports().isEmpty());
    }

    // ---- a server database

    void serverConnectionTakenOverAtLoad() {
        REQUIRE_PG_SERVER();
        addServerSources();
        QVERIFY(testenv::pg::Psql("CREATE SCHEMA IF NOT EXISTS dbo AUTHORIZATION webuser;"
                                  "CREATE TABLE IF NOT EXISTS dbo.customers (code integer, label text);"
                                  "ALTER TABLE dbo.customers OWNER TO webuser;"));
        frmSQL& b = onServer(testenv::pg::Password());
        QVERIFY(testenv::ErrorReports().isEmpty());
        QCOMPARE(b.chkSQL->Value(), int(vbChecked));
        QVERIFY(b.mbSqlServer);
        QCOMPARE(gConnKind, "sql");
        QCOMPARE(b.txtDatabase->Text(), "shop");
        QVERIFY(!b.txtDatabase->Enabled());
        QCOMPARE(b.msServerDatabase, "shop");
        const QStringList tables = testenv::Entries(*b.cboTables);
        QVERIFY(tables.contains("orders") && tables.contains("Dt_Orders") && tables.contains("Sysnotes"));
        QVERIFY(!tables.contains("dtproperties") && !tables.contains("sysobjects"));
        QCOMPARE(tables.count("customers"), 2);
        const QStringList rows = testenv::NodeRows(*b.tvwTest);
        QVERIFY(rows.contains("public.orders | orders | closed | open"));
        QVERIFY(rows.contains("public.orders > public.orders.order_id | order_id | field | field"));
        QVERIFY(rows.contains("public.customers | customers | closed | open"));
        QVERIFY(rows.contains("dbo.customers | customers | closed | open"));
        QVERIFY(rows.contains("dbo.customers > dbo.customers.label | label | field | field"));
        QVERIFY(rows.contains("public.customers > public.customers.city | city | field | field"));
        QCOMPARE(b.chkTableName->Value(), int(vbChecked));
        // A table chosen: its columns in the three lists and the assistant's.
        testenv::Pick(*b.cboTables, "orders");
        QCOMPARE(testenv::Entries(*b.cboSelect), (QStringList{"order_id", "customer_id", "total", "placed"}));
        QCOMPARE(testenv::Entries(*frmADOConnect::instance().cboFieldNames),
                 (QStringList{"order_id", "customer_id", "total", "placed"}));
        QCOMPARE(b.moTable.Name(), "orders");
        // Double-click on a server table node selects its entry.
        b.tvwTest->SetSelectedItem(b.tvwTest->Nodes.Item("sales.regions"));
        b.tvwTest->DblClick();
        QCOMPARE(b.cboTables->Text(), "regions");
        QCOMPARE(testenv::Entries(*b.cboField), (QStringList{"code", "name"}));
    }

    void deleteModeOnAServer() {
        REQUIRE_PG_SERVER();
        addServerSources();
        frmSQL& b = onServer(testenv::pg::Password());
        vb::Unload(&b);
        frmADOConnect::instance().cmdDelete->DoClick();
        frmSQL& d = frmSQL::instance();
        QVERIFY(d.mbSqlServer);
        testenv::Pick(*d.cboTables, "orders");
        d.cmdFrom->DoClick();
        QCOMPARE(d.txtSQL->Text(), "Delete  from orders");
        d.cmdEnter->DoClick();
        QCOMPARE(frmADOConnect::instance().rtbSQL->Text(), "Delete  from orders");
    }

    void chooseThroughTheConnectionDialog() {
        REQUIRE_PG_SERVER();
        addServerSources();
        testenv::OpenEditor();
        frmSQL& b = testenv::OpenSqlBuilder();
        b.chkSQL->SetValue(vbChecked);
        vb::QueueModalScript("frmDSNLess", [](Form& f) {
            auto& dialog = static_cast<frmDSNLess&>(f);
            dialog.txtUID->SetText(testenv::pg::PasswordUser());
            dialog.txtPWD->SetText(testenv::pg::Password());
            dialog.cboServers->SetText(kDataSource);
            dialog.cboDatabases->SetText("shop");
            dialog.cmdApply->DoClick();
        });
        b.cmdDatabase->DoClick();
        QVERIFY(!frmDSNLess::HasInstance());
        QVERIFY(testenv::ErrorReports().isEmpty());
        QCOMPARE(b.txtDatabase->Text(), "shop");
        QVERIFY(b.cboTables->ListCount() > 3);
        QCOMPARE(b.cboTables->ListIndex(), 0);
        QVERIFY(b.tvwTest->Nodes.Exists("public.orders.order_id"));
        QCOMPARE(b.chkTableName->Value(), int(vbChecked));
        QVERIFY(b.Frame1->isEnabled() && b.Command1->Enabled());
    }

    void reconnectsAfterTheServerDroppedTheConnection() {
        REQUIRE_PG_SERVER();
        addServerSources();
        frmSQL& b = onServer(testenv::pg::Password());
        QVERIFY(b.moServerObjects.server.Connected());
        // The server ends every session of the builder's user.
        QVERIFY(testenv::pg::Psql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                  "WHERE usename = 'webuser'"));
        b.SQLServerTreeDb();
        QVERIFY2(testenv::ErrorReports().isEmpty(), qPrintable(Dialogs::MessageBoxes().value(0).prompt));
        const QStringList rows = testenv::NodeRows(*b.tvwTest);
        QVERIFY(rows.contains("public.orders > public.orders.order_id | order_id | leaf | leaf"));
        QVERIFY(!rows.join('\n').contains("| field |"));
        testenv::Pick(*b.cboTables, "orders");
        QCOMPARE(testenv::Entries(*b.cboField), (QStringList{"order_id", "customer_id", "total", "placed"}));
    }

    // A refused login (here a socket folder no server listens in) is reported with the driver's
    // words; only when the connection held no user, no password and no trusted login does the
    // connection dialog then show, modeless and owned by the builder, closing with it.
    void aRefusedLoginWithoutALoginOffersTheDialog_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("no user, no password") << ""
                                              << "" << true;
        QTest::newRow("a user") << "someone"
                                << "" << false;
        QTest::newRow("a password") << ""
                                    << "secret" << false;
        QTest::newRow("trusted") << "Trusted"
                                 << "" << false;
    }
    void aRefusedLoginWithoutALoginOffersTheDialog() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, dialog);
        testenv::OpenEditor();
        const QString server = testenv::MakeFolder("noserver");
        // What another flow left in the connection variables changes nothing.
        gConnUserId = "caller";
        gConnTrusted = true;
        ModalShowsWithoutScript().clear();
        frmSQL* opened = frmSQL::OpenFor("frmSQL", {server, "shop", "SQL Server", user, password});
        QVERIFY(opened);
        frmSQL& b = *opened;
        const QStringList reports = testenv::ErrorReports();
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports[0].startsWith("Form Name: frmSQL\r\nProc Name: ConnectCurrentServer #"),
                 qPrintable(reports[0]));
        QVERIFY2(Dialogs::MessageBoxes().first().prompt.contains(
                     "Error Message: Cannot connect to the server \"" + server + "\": ") &&
                     Dialogs::MessageBoxes().first().prompt.contains(testenv::SystemMessage(ENOENT)),
                 qPrintable(Dialogs::MessageBoxes().first().prompt));
        QCOMPARE(b.cboTables->ListCount(), 0);
        QCOMPARE(frmDSNLess::HasInstance() && frmDSNLess::instance().Visible(), dialog);
        QCOMPARE(ModalShowsWithoutScript(), QStringList());
        if (!dialog) return;
        QCOMPARE(frmDSNLess::instance().parentWidget(), &b);
        Unload(&b);
        QVERIFY(!frmDSNLess::HasInstance());
    }

    void aRefusedLoginIsReported() {
        REQUIRE_PG_SERVER();
        addServerSources();
        frmSQL& b = onServer("wrong");
        const QList<Dialogs::Shown> boxes = Dialogs::MessageBoxes();
        QCOMPARE(testenv::ErrorReports(),
                 QStringList{"Form Name: frmSQL\r\nProc Name: ConnectCurrentServer #-2147203048"});
        QVERIFY2(boxes.first().prompt.contains("password authentication failed"),
                 qPrintable(boxes.first().prompt));
        QCOMPARE(b.cboTables->ListCount(), 0);
        QCOMPARE(b.tvwTest->Nodes.Count(), 0);
    }
};

QTEST_MAIN(TestSelectBuilderCatalogue)
#include "test_select_builder_catalogue.moc"
