// The catalogue operations against a PostgreSQL server of this test (the fixture's "shop" database:
// serial, identity and composite keys, a second schema, "dt"/"sys" tables): the servers offered (a
// data source, or the registered "localhost"), the databases after a user login, a trusted login, a
// blank user that sends no login (the data source's own) and a refused login (an empty list and one
// message in the connection dialog, a report in the generators'), the tables with the "dt"/"sys" filter, the
// "Data Fields" tree with identity and key marks, the builder's table tree with its second login, the field
// lists. Skipped, saying why, only where PostgreSQL is not installed.
#include "assistants/data/frmDSNLess.h"
#include "database/CurrentConnection.h"
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"
#include "platform/App.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "support/CatalogueChecks.h"
#include "support/DataChecks.h"
#include "support/DialogChecks.h"
#include "support/OdbcConfig.h"
#include "support/PgServer.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;
using mdlCatalogue::Settings;

namespace {

const QString kDataSource = "Shop";
const QString kUnable = "Unable to Connect or no Databases in Server";

// A generator's data-source panel: its boxes, lists, tree and server objects.
struct Panel {
    QWidget form;
    vb::TextBox* txtUID = vb::MakeControl<vb::TextBox>(&form, "txtUID", 0, 0, 1000, 300);
    vb::TextBox* txtPWD = vb::MakeControl<vb::TextBox>(&form, "txtPWD", 0, 0, 1000, 300);
    vb::CheckBox* chkTrusted = vb::MakeControl<vb::CheckBox>(&form, "chkTrusted", 0, 0, 1000, 300);
    vb::ComboBox* cboServers = vb::MakeControl<vb::ComboBox>(&form, "cboServers", 0, 0, 1000, 300);
    vb::ComboBox* cboDatabases = vb::MakeControl<vb::ComboBox>(&form, "cboDatabases", 0, 0, 1000, 300);
    vb::ComboBox* cboTables = vb::MakeControl<vb::ComboBox>(&form, "cboTables", 0, 0, 1000, 300);
    vb::ComboBox* cboFieldNames = vb::MakeControl<vb::ComboBox>(&form, "cboFieldNames", 0, 0, 1000, 300);
    vb::TreeView* tree = vb::MakeControl<vb::TreeView>(&form, "tvColumns", 0, 0, 3000, 3000);
    vb::ImageList images;
    mdlCatalogue::ServerObjects objects;
    QString databaseName;
    Panel() {
        mdlCatalogue::FillImageList(images);
        tree->SetImageList(&images);
        mdlCatalogue::CreateServerObjects(objects);
    }
    mdlCatalogue::Login login() {
        return {*txtUID, *txtPWD, chkTrusted, *cboServers, *cboDatabases, databaseName};
    }
    // A user login to the fixture, through its data source.
    void logIn(const QString& user, const QString& password) {
        cboServers->SetText(kDataSource);
        txtUID->SetText(user);
        txtPWD->SetText(password);
        QVERIFY(mdlCatalogue::ConnectToServer(objects, login(), Settings()));
    }
};

} // namespace

class TestCatalogueServers : public QObject {
    Q_OBJECT

    // The data sources the cases name the fixture's server by.
    void addServerSources() {
        testenv::odbc::AddDataSource(kDataSource, "PostgreSQL Unicode",
                                     {{"Servername", testenv::pg::SocketFolder()}, {"Database", "shop"}});
    }

    // The connection dialog with "SQL Server" chosen, as the server-only callers open it.
    frmDSNLess& serverDialog() {
        frmDSNLess& d = frmDSNLess::instance();
        d.SQLServerSetup("frmAdoConnect");
        return d;
    }

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
    }
    void init() {
        testenv::ResetCase();
        testenv::odbc::RemoveAllDataSources();
        mdlConnection::Reset();
    }
    void cleanup() { frmDSNLess::UnloadDefault(); }
    void cleanupTestCase() { testenv::pg::Stop(); }

    // ---- servers

    void serversOffered() {
        // No server data source: the registered server.
        frmDSNLess& d = serverDialog();
        QCOMPARE(testenv::Entries(*d.cboServers), QStringList{"localhost"});
        QCOMPARE(d.cboServers->ListIndex(), -1);
        vb::Unload(&d);
        REQUIRE_PG_SERVER();
        addServerSources();
        testenv::odbc::AddDataSource("Notes", "SQLite3", {{"Database", "/nowhere/notes.db"}});
        frmDSNLess& again = serverDialog();
        QCOMPARE(testenv::Entries(*again.cboServers), QStringList{kDataSource});
        again.cmdServers->DoClick();
        QCOMPARE(testenv::Entries(*again.cboServers), QStringList{kDataSource});
        // The generators' list is not emptied first: a second listing appends.
        Panel p;
        mdlCatalogue::LoadSQLServers(*p.cboServers,
                                     Settings().NoClear().HourglassOn(&p.form).Report("LoadSQLServers"));
        mdlCatalogue::LoadSQLServers(*p.cboServers,
                                     Settings().NoClear().HourglassOn(&p.form).Report("LoadSQLServers"));
        QCOMPARE(testenv::Entries(*p.cboServers), (QStringList{kDataSource, kDataSource}));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(ActiveHourglassCount(), 0);
    }

    // ---- databases in the connection dialog

    void databasesAfterALogin_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("userAfter");
        QTest::addColumn<bool>("listed");
        QTest::newRow("user login") << "webuser"
                                    << "%PW%" << false << "webuser" << true;
        QTest::newRow("trusted login") << ""
                                       << "" << true << "" << true;
        // No login of our own is sent: the data source's own (here none, so the test's own user's
        // trusted login) logs in, and the box stays as it was.
        QTest::newRow("blank user: the data source's login") << "  "
                                                             << "secret" << false << "  " << true;
        QTest::newRow("wrong password") << "webuser"
                                        << "wrong" << false << "webuser" << false;
    }
    void databasesAfterALogin() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, trusted);
        QFETCH(QString, userAfter);
        QFETCH(bool, listed);
        REQUIRE_PG_SERVER();
        addServerSources();
        frmDSNLess& d = serverDialog();
        if (trusted) d.chkTrusted->SetValue(vb::vbChecked);
        d.txtUID->SetText(user);
        d.txtPWD->SetText(password == "%PW%" ? testenv::pg::Password() : password);
        d.cboServers->SetListIndex(0); // picking the server lists its databases
        QCOMPARE(d.txtUID->Text(), userAfter);
        const QStringList databases = testenv::Entries(*d.cboDatabases);
        if (listed) {
            QVERIFY2(databases.contains("shop") && databases.contains("archive"),
                     qPrintable(databases.join(',')));
            QCOMPARE(d.cboDatabases->ListIndex(), 0);
            QVERIFY(Dialogs::MessageBoxes().isEmpty());
        } else {
            QVERIFY(databases.isEmpty());
            QVERIFY(testenv::ShowedOneMessageBox(kUnable, App().Title, vbOKOnly));
        }
        QCOMPARE(ActiveHourglassCount(), 0);
    }

    // The generators' copy: the failed login goes to the error reporter, no "Unable" message.
    void generatorsReportAFailedLogin() {
        REQUIRE_PG_SERVER();
        addServerSources();
        Panel p;
        p.cboServers->SetText(kDataSource);
        p.cboDatabases->SetText("shop");
        p.txtUID->SetText(testenv::pg::PasswordUser());
        p.txtPWD->SetText("wrong");
        mdlCatalogue::LoadSQLDatabases(p.objects, p.login(),
                                       Settings().HourglassOn(&p.form).Report("LoadSQLDatabases"));
        QCOMPARE(p.txtUID->Text(), testenv::pg::PasswordUser());
        QVERIFY(testenv::Entries(*p.cboDatabases).isEmpty());
        QCOMPARE(testenv::ErrorReports(), QStringList{"LoadSQLDatabases #-2147203048"});
        QCOMPARE(p.databaseName, ""); // the emptied list's text
    }

    // ---- tables and fields

    void tablesLeaveOutDtAndSys() {
        REQUIRE_PG_SERVER();
        addServerSources();
        Panel p;
        p.logIn(testenv::pg::PasswordUser(), testenv::pg::Password());
        p.cboTables->AddItem("Earlier");
        mdlCatalogue::GetSqlServerTables(*p.cboTables, p.objects, "shop",
                                         Settings().HourglassOn(&p.form).Report("GetSqlServerTables"));
        QStringList tables = testenv::Entries(*p.cboTables);
        QCOMPARE(p.cboTables->ListIndex(), 0);
        tables.sort();
        // dtproperties and sysobjects are left out; Dt_Orders and Sysnotes are not (the filter heeds case).
        QCOMPARE(tables,
                 (QStringList{"Dt_Orders", "Sysnotes", "customers", "order_lines", "orders", "regions"}));
        QCOMPARE(p.objects.database.Name(), "shop");
        // The form assistant's copy neither empties the list nor selects.
        mdlCatalogue::GetSqlServerTables(*p.cboTables, p.objects, "archive",
                                         Settings().NoClear().NoSelection());
        QCOMPARE(p.cboTables->ListCount(), 6);
        QCOMPARE(p.objects.database.Name(), "archive");
        // A database that is not there: reported, the list as it was.
        mdlCatalogue::GetSqlServerTables(*p.cboTables, p.objects, "nothing",
                                         Settings().Report("GetSqlServerTables"));
        QCOMPARE(testenv::ErrorReports(), QStringList{"GetSqlServerTables #-2147199728"});
        QCOMPARE(p.cboTables->ListCount(), 0);
    }

    void dataFieldTree_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("markKeys");
        QTest::addColumn<QStringList>("rows");
        const QString root = "Data | Data Fields | open | closed";
        QTest::newRow("serial key") << "customers" << true
                                    << QStringList{root, "Data > PKcustomers.id | id | file | ",
                                                   "Data > customers.name | name | file | ",
                                                   "Data > customers.city | city | file | ",
                                                   "Data > customers.notes | notes | file | "};
        QTest::newRow("identity key") << "orders" << true
                                      << QStringList{root, "Data > PKorders.order_id | order_id | file | ",
                                                     "Data > orders.customer_id | customer_id | file | ",
                                                     "Data > orders.total | total | file | ",
                                                     "Data > orders.placed | placed | file | "};
        QTest::newRow("composite key")
            << "order_lines" << true
            << QStringList{root, "Data > PKorder_lines.order_id | order_id | file | ",
                           "Data > PKorder_lines.line_no | line_no | file | ",
                           "Data > order_lines.qty | qty | file | "};
        QTest::newRow("the DataList marks none")
            << "orders" << false
            << QStringList{root, "Data > orders.order_id | order_id | file | ",
                           "Data > orders.customer_id | customer_id | file | ",
                           "Data > orders.total | total | file | ",
                           "Data > orders.placed | placed | file | "};
        QTest::newRow("other schema") << "regions" << true
                                      << QStringList{root, "Data > PKregions.code | code | file | ",
                                                     "Data > regions.name | name | file | "};
        QTest::newRow("a left-out table") << "dtproperties" << true << QStringList{};
    }
    void dataFieldTree() {
        QFETCH(QString, table);
        QFETCH(bool, markKeys);
        QFETCH(QStringList, rows);
        REQUIRE_PG_SERVER();
        addServerSources();
        Panel p;
        p.logIn(testenv::pg::PasswordUser(), testenv::pg::Password());
        p.cboTables->SetText(table);
        const Settings s = markKeys ? Settings() : Settings().NoKeyMarks();
        mdlCatalogue::SQLServerTreeDb(*p.tree, *p.cboTables, p.objects, "shop", s);
        QCOMPARE(testenv::NodeRows(*p.tree), rows);
        // Built again: the same branch, no duplicate key.
        mdlCatalogue::SQLServerTreeDb(*p.tree, *p.cboTables, p.objects, "shop", s);
        QCOMPARE(testenv::NodeRows(*p.tree), rows);
        QVERIFY(testenv::ErrorReports().isEmpty());
    }

    void treeOfANotConnectedServer() {
        REQUIRE_PG_SERVER();
        addServerSources();
        Panel p;
        p.cboTables->SetText("orders");
        mdlCatalogue::SQLServerTreeDb(*p.tree, *p.cboTables, p.objects, "shop", Settings());
        QCOMPARE(testenv::ErrorReports(), QStringList{"SQLServerTreeDb #-2147201022"});
        QCOMPARE(p.tree->Nodes.Count(), 0);
    }

    void fieldLists_data() {
        QTest::addColumn<bool>("leaveOutKeys");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("the builder's lists")
            << false << QStringList{"order_id", "customer_id", "total", "placed"};
        QTest::newRow("identity and keys left out") << true << QStringList{"customer_id", "total", "placed"};
    }
    void fieldLists() {
        QFETCH(bool, leaveOutKeys);
        QFETCH(QStringList, fields);
        REQUIRE_PG_SERVER();
        addServerSources();
        Panel p;
        p.logIn(testenv::pg::PasswordUser(), testenv::pg::Password());
        mdlCatalogue::GetSqlServerTables(*p.cboTables, p.objects, "shop", Settings());
        p.cboFieldNames->AddItem("old");
        mdlCatalogue::GetSQLServerFields({{*p.cboFieldNames}, {*p.cboFieldNames}, {*p.cboFieldNames}},
                                         p.objects, "orders",
                                         leaveOutKeys ? Settings().LeaveOutKeys() : Settings());
        QCOMPARE(testenv::Entries(*p.cboFieldNames), fields);
        QCOMPARE(p.cboFieldNames->ListIndex(), 0);
    }

    // ---- the builder's members

    void builderTableTree() {
        REQUIRE_PG_SERVER();
        addServerSources();
        Panel p;
        p.logIn(testenv::pg::PasswordUser(), testenv::pg::Password());
        mdlCatalogue::SQLServerTableTree(*p.tree, *p.cboTables, p.objects, "shop", CurrentConnection(),
                                         Settings().Report("SQLServerTreeDb"));
        QVERIFY(testenv::ErrorReports().isEmpty());
        const QStringList rows = testenv::NodeRows(*p.tree);
        QVERIFY(rows.contains("public.orders | orders | closed | open"));
        QVERIFY(rows.contains("public.orders > public.orders.order_id | order_id | field | field"));
        QVERIFY(rows.contains("sales.regions > sales.regions.code | code | field | field"));
        QVERIFY(!rows.join('\n').contains("dtproperties") && !rows.join('\n').contains("sysobjects"));
        QCOMPARE(p.cboTables->ListCount(), 6);

        // A server object that is not logged in: once more with the login given, "leaf" pictures; the
        // connection variables an earlier flow left do not count.
        Panel q;
        gConnServer = "elsewhere";
        gConnUserId = "nobody";
        gConnPassword = "wrong";
        CurrentConnection login{kDataSource, "shop", "SQL Server", testenv::pg::PasswordUser(),
                                testenv::pg::Password()};
        mdlCatalogue::SQLServerTableTree(*q.tree, *q.cboTables, q.objects, "shop", login,
                                         Settings().Report("SQLServerTreeDb"));
        QVERIFY(testenv::ErrorReports().isEmpty());
        QVERIFY(testenv::NodeRows(*q.tree).contains(
            "public.orders > public.orders.order_id | order_id | leaf | leaf"));
        QCOMPARE(q.objects.database.Name(), "shop");
        // That second login failing goes to the caller.
        Panel r;
        login.strPasswordProp = "wrong";
        QCOMPARE(testenv::ErrorOf([&] {
                     mdlCatalogue::SQLServerTableTree(*r.tree, *r.cboTables, r.objects, "shop", login,
                                                      Settings().Report("x"));
                 }),
                 -2147203048);
    }

    // The set alone decides the login and the database: what an earlier flow left in the connection
    // variables (a database, a trusted login) counts for nothing.
    void connectCurrentServer_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("connTrusted");
        QTest::addColumn<QString>("connDatabase");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("database");
        QTest::newRow("user login") << "webuser" << false << "" << true << "shop";
        QTest::newRow("gConnDatabase left by another flow")
            << "webuser" << false << "archive" << true << "shop";
        QTest::newRow("trusted by its user") << "Trusted" << false << "archive" << true << "shop";
        QTest::newRow("gConnTrusted left by another flow") << "webuser" << true << "" << true << "shop";
        QTest::newRow("a refused login") << "nobody" << false << "" << false << "shop";
    }
    void connectCurrentServer() {
        QFETCH(QString, user);
        QFETCH(bool, connTrusted);
        QFETCH(QString, connDatabase);
        QFETCH(bool, connected);
        QFETCH(QString, database);
        REQUIRE_PG_SERVER();
        addServerSources();
        CurrentConnection set;
        set.strServerProp = kDataSource;
        set.strDatabaseProp = "shop";
        set.strUserIDProp = user;
        set.strPasswordProp = user == "webuser" ? testenv::pg::Password() : "";
        gConnTrusted = connTrusted;
        gConnDatabase = connDatabase;
        gConnServer = "elsewhere";
        Panel p;
        QString name;
        QCOMPARE(mdlCatalogue::ConnectCurrentServer(p.objects, set, name, Settings()), connected);
        QCOMPARE(name, database);
        QCOMPARE(p.objects.server.Connected(), connected);
        QCOMPARE(gConnServer, "elsewhere");
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }
};

QTEST_MAIN(TestCatalogueServers)
#include "test_catalogue_servers.moc"
