// The SELECT builder's catalogue: Choose on a SQLite file (filters, node keys and pictures, the
// Table.Field default, Cancel, a path relative to the page, the file opened by its full path and never
// created), OutsideLoad for the data-server browser, and on the PostgreSQL fixture the current
// connection taken over at load (filters, owner-qualified keys, two same-named tables in two schemas),
// Choose through the connection dialog, delete mode, the reconnection after the server dropped the
// connection, and a refused login reported with the driver's words.
#include "assistants/data/frmADOConnect.h"
#include "assistants/data/frmDSNLess.h"
#include "assistants/data/frmSQL.h"
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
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
#include <QtTest>

#include <cerrno>

using namespace vb;

namespace {

const QString kDataSource = "Shop";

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
    }
    void init() {
        testenv::ResetCase();
        testenv::odbc::RemoveAllDataSources();
        mdlConnection::Reset();
    }
    void cleanup() {
        frmSQL::UnloadDefault();
        frmDSNLess::UnloadDefault();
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

    void accessConnectionTakenOverAtLoad() {
        testenv::OpenEditor();
        frmMain::instance().DispatchCommandTool(QStringLiteral("miADOAssistant"));
        frmADOConnect& ado = frmADOConnect::instance();
        ado.chkDSNLess->SetValue(vbChecked);
        frmDSNLess::UnloadDefault();
        ado.ConnectionProps.strDatabaseTypeProp = "Access";
        gPickedAccessDb = m_folder + "/wrong/shop.db"; // not there: the full path is tried next
        gPickedAccessDbFullPath = m_shop;
        ado.CMDsql->DoClick();
        frmSQL& b = frmSQL::instance();
        QCOMPARE(testenv::Entries(*b.cboTables), (QStringList{"Customers", "msysNotes", "Order Details"}));
        QCOMPARE(b.cboTables->Text(), "Customers");
        QCOMPARE(b.cboFieldNames->Text(), "ID");
        QCOMPARE(b.chkTableName->Value(), int(vbChecked));
        QCOMPARE(b.txtDatabase->Text(), gPickedAccessDb);
        QVERIFY(b.Command1->Enabled());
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
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("no user, no password") << ""
                                              << "" << false << true;
        QTest::newRow("a user") << "someone"
                                << "" << false << false;
        QTest::newRow("a password") << ""
                                    << "secret" << false << false;
        QTest::newRow("trusted") << ""
                                 << "" << true << false;
    }
    void aRefusedLoginWithoutALoginOffersTheDialog() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, trusted);
        QFETCH(bool, dialog);
        testenv::OpenEditor();
        const QString server = testenv::MakeFolder("noserver");
        frmADOConnect::instance().ConnectionProps = {server, "shop", "SQL Server", user, password};
        // As a caller leaves them: the builder goes on to take over the assistant's connection.
        gConnUserId = "caller";
        gConnTrusted = trusted;
        ModalShowsWithoutScript().clear();
        frmSQL& b = frmSQL::instance();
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
