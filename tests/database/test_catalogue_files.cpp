// The catalogue operations on Access-role files (SQLite files through unixODBC and the SQLite3 driver,
// and the one .mdb file a Debian system carries): table lists with the "MSys" filter, the "Data Fields"
// tree with its key marking and field order, built twice, the builder's tree, field lists with the
// counters left out, the primary-key test, paths relative to the page, a wrong path and a file that is
// no database; and the catalogue's worker: a long job can be stopped, jobs follow each other, errors
// come back to the caller.
#include "database/CatalogueWork.h"
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"
#include "editor/frmEdit.h"
#include "platform/ConnectionString.h"
#include "platform/DataErrors.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "support/CatalogueChecks.h"
#include "support/DataChecks.h"
#include "support/EditorFixture.h"
#include "support/OdbcConfig.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QtTest>

using namespace vb;
using mdlCatalogue::Settings;

namespace {

const char* kShop = R"(
CREATE TABLE Customers (ID INTEGER PRIMARY KEY, Name TEXT, City TEXT);
CREATE TABLE "Order Details" (OrderID INTEGER, LineNo INTEGER, "Unit Price" REAL, PRIMARY KEY (OrderID, LineNo));
CREATE TABLE MSysObjects (Id INTEGER);
CREATE TABLE msysNotes (Note TEXT);
CREATE TABLE Orders (OrderID INTEGER PRIMARY KEY AUTOINCREMENT, ID TEXT, Placed DATE);
CREATE TABLE Notes (Body TEXT, Author TEXT);
)";

// The dialog-like holder of the lists and the tree the operations fill.
struct Panel {
    QWidget form;
    vb::ComboBox* cboTables = vb::MakeControl<vb::ComboBox>(&form, "cboTables", 0, 0, 2000, 300);
    vb::ComboBox* cboField = vb::MakeControl<vb::ComboBox>(&form, "cboField", 0, 400, 2000, 300);
    vb::ListBox* lstFields = vb::MakeControl<vb::ListBox>(&form, "lstFields", 0, 800, 2000, 900);
    vb::TreeView* tvColumns = vb::MakeControl<vb::TreeView>(&form, "tvColumns", 2100, 0, 3000, 3000);
    vb::ImageList images;
    int clicks = 0;
    Panel() {
        mdlCatalogue::FillImageList(images);
        tvColumns->SetImageList(&images);
        cboTables->Click = [this] { ++clicks; };
    }
};

Settings settings(bool clear, bool selectFirst) {
    Settings s;
    if (!clear) s.NoClear();
    if (!selectFirst) s.NoSelection();
    return s;
}

} // namespace

class TestCatalogueFiles : public QObject {
    Q_OBJECT
    QString m_folder;
    QString m_shop;

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
        m_folder = testenv::MakeFolder("site");
        QString error;
        m_shop = testenv::MakeSqliteFile(m_folder + "/data/shop.db", kShop, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QDir::setCurrent(m_folder);
    }
    void init() {
        testenv::ResetCase();
        mdlConnection::Reset();
        gPickedAccessDb = m_shop;
    }
    void cleanup() { testenv::CloseAllEditors(); }

    // ---- table lists

    void accessTableList_data() {
        QTest::addColumn<bool>("clear");
        QTest::addColumn<bool>("selectFirst");
        QTest::newRow("the generators' list") << true << true;
        QTest::newRow("the DataList's list (nothing selected)") << true << false;
        QTest::newRow("a list that keeps its entries") << false << false;
    }
    void accessTableList() {
        QFETCH(bool, clear);
        QFETCH(bool, selectFirst);
        Panel p;
        p.cboTables->AddItem("Earlier");
        dao::Database kept;
        mdlCatalogue::GetAccessTables(*p.cboTables, settings(clear, selectFirst), &kept);
        // In table-definition order; "MSys" is left out, "msys" is not (the filter heeds case), and
        // nothing of SQLite's own.
        QStringList expected = {"Customers", "Order Details", "msysNotes", "Orders", "Notes"};
        if (!clear) expected.prepend("Earlier");
        QCOMPARE(testenv::Entries(*p.cboTables), expected);
        QCOMPARE(p.cboTables->ListIndex(), selectFirst ? 0 : -1);
        QCOMPARE(p.clicks, selectFirst ? 1 : 0);
        QVERIFY(kept.IsOpen());
        QCOMPARE(kept.Name(), m_shop);
        QVERIFY(testenv::ErrorReports().isEmpty());
        QCOMPARE(ActiveHourglassCount(), 0);
    }

    // ---- the "Data Fields" tree

    void dataFieldTree_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("markKeys");
        QTest::addColumn<QStringList>("rows");
        const QString root = "Data | Data Fields | open | closed";
        QTest::newRow("a row id is a key") << "Customers" << true
                                           << QStringList{root, "Data > PKCustomers.ID | ID | file | ",
                                                          "Data > Customers.Name | Name | file | ",
                                                          "Data > Customers.City | City | file | "};
        QTest::newRow("key marking off") << "Customers" << false
                                         << QStringList{root, "Data > Customers.ID | ID | file | ",
                                                        "Data > Customers.Name | Name | file | ",
                                                        "Data > Customers.City | City | file | "};
        QTest::newRow("a counting key is a key")
            << "Orders" << true
            << QStringList{root, "Data > PKOrders.OrderID | OrderID | file | ",
                           "Data > Orders.ID | ID | file | ", "Data > Orders.Placed | Placed | file | "};
        // A composite key is no row id: nothing marked; names with blanks kept whole.
        QTest::newRow("composite key, blanks in names")
            << "Order Details" << true
            << QStringList{root, "Data > Order Details.OrderID | OrderID | file | ",
                           "Data > Order Details.LineNo | LineNo | file | ",
                           "Data > Order Details.Unit Price | Unit Price | file | "};
        QTest::newRow("a table that is not there") << "Nothing" << true << QStringList{};
        QTest::newRow("a left-out table") << "MSysObjects" << true << QStringList{};
        QTest::newRow("the name heeds case") << "customers" << true << QStringList{};
    }
    void dataFieldTree() {
        QFETCH(QString, table);
        QFETCH(bool, markKeys);
        QFETCH(QStringList, rows);
        Panel p;
        gPickedAccessDb = m_shop;
        p.cboTables->SetText(table);
        mdlCatalogue::DoAccessTree(*p.tvColumns, *p.cboTables,
                                   markKeys ? Settings() : Settings().NoKeyMarks());
        QCOMPARE(testenv::NodeRows(*p.tvColumns), rows);
        QCOMPARE(gAccessDbPath, m_shop); // taken from the picked file when empty
        QVERIFY(testenv::ErrorReports().isEmpty());
    }

    // A second build replaces the "Data" branch and leaves the rest of the tree alone.
    void treeBuiltTwice() {
        Panel p;
        p.tvColumns->Nodes.Add({}, tvwLast, "Other", "Other", "closed");
        p.cboTables->SetText("Customers");
        mdlCatalogue::DoAccessTree(*p.tvColumns, *p.cboTables, {});
        p.cboTables->SetText("Notes");
        mdlCatalogue::DoAccessTree(*p.tvColumns, *p.cboTables, {});
        QCOMPARE(
            testenv::NodeRows(*p.tvColumns),
            (QStringList{"Other | Other | closed | ", "Data | Data Fields | open | closed",
                         "Data > Notes.Body | Body | file | ", "Data > Notes.Author | Author | file | "}));
        QVERIFY(testenv::ErrorReports().isEmpty());
        gAccessDbPath = "kept.db";
        mdlCatalogue::DoAccessTree(*p.tvColumns, *p.cboTables, {});
        QCOMPARE(gAccessDbPath, "kept.db"); // set only when empty
    }

    // ---- paths: relative to the page, wrong, not a database

    void relativePathsFollowThePage() {
        frmEdit* w = testenv::OpenEditor("<html></html>");
        w->txtEdit->FileName = m_folder + "/pages/list.asp";
        gPickedAccessDb = "../data/shop.db";
        Panel p;
        QDir::setCurrent(QDir::rootPath());
        mdlCatalogue::GetAccessTables(*p.cboTables, Settings().Report("GetTables"));
        QDir::setCurrent(m_folder);
        QVERIFY(testenv::ErrorReports().isEmpty());
        QVERIFY(testenv::Entries(*p.cboTables).contains("Customers"));
        // Without a page: the current folder.
        testenv::CloseAllEditors();
        gPickedAccessDb = "./data/shop.db";
        mdlCatalogue::GetAccessTables(*p.cboTables, Settings().Report("GetTables"));
        QVERIFY(testenv::ErrorReports().isEmpty());
        QCOMPARE(p.cboTables->ListCount(), 5);
    }

    void unusableFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("number");
        QTest::newRow("wrong path") << "data/missing.db" << int(data::daoErrNotValidPath);
        QTest::newRow("not a database") << "data/notes.db" << int(data::daoErrUnrecognizedFormat);
    }
    void unusableFiles() {
        QFETCH(QString, file);
        QFETCH(int, number);
        testenv::WriteFile(m_folder + "/data/notes.db", "These are notes, not a database.\n");
        gPickedAccessDb = file;
        Panel p;
        p.cboTables->AddItem("Earlier");
        p.cboTables->SetText("Customers");
        p.tvColumns->Nodes.Add({}, tvwLast, "Other", "Other", "closed");
        const QStringList tree = testenv::NodeRows(*p.tvColumns);
        // The tree builders report with their name (or the dialog's text) and change nothing.
        mdlCatalogue::DoAccessTree(*p.tvColumns, *p.cboTables, {});
        mdlCatalogue::DoAccessTree(*p.tvColumns, *p.cboTables,
                                   Settings().Report("Form Name: frmX\r\nProc Name: Tree"));
        QCOMPARE(testenv::ErrorReports(),
                 (QStringList{"DoAccessTree #" + QString::number(number),
                              "Form Name: frmX\r\nProc Name: Tree #" + QString::number(number)}));
        QCOMPARE(testenv::NodeRows(*p.tvColumns), tree);
        // A list without a report text leaves the failure to its caller, the list as it was.
        QString text;
        QCOMPARE(testenv::ErrorOf([&] { mdlCatalogue::GetAccessTables(*p.cboTables, {}); }, &text), number);
        QVERIFY2(text.contains(QFileInfo(file).fileName()), qPrintable(text));
        QCOMPARE(testenv::Entries(*p.cboTables), QStringList{"Earlier"});
        QCOMPARE(ActiveHourglassCount(), 0);
    }

    // ---- the SELECT builder's members

    void builderTree() {
        Panel p;
        p.cboTables->AddItem("Earlier");
        p.tvColumns->Nodes.Add({}, tvwLast, "Old", "Old", "closed");
        const auto db = mdlCatalogue::OpenAccess("data/shop.db");
        QVERIFY(db.has_value());
        mdlCatalogue::TreeDb(*p.tvColumns, *p.cboTables, *db, Settings().Report("TreeDB"));
        QVERIFY(testenv::ErrorReports().isEmpty());
        const QStringList rows = testenv::NodeRows(*p.tvColumns);
        // Emptied first; roots keyed by table, fields by table and field; the list keeps its entries.
        QVERIFY(!rows.contains("Old | Old | closed | "));
        QVERIFY(rows.contains("Customers | Customers | closed | open"));
        QVERIFY(rows.contains("Order Details > Order Details.Unit Price | Unit Price | leaf | leaf"));
        const qsizetype customers = rows.indexOf("Customers | Customers | closed | open");
        QCOMPARE(rows.mid(customers + 1, 3),
                 (QStringList{"Customers > Customers.ID | ID | leaf | leaf",
                              "Customers > Customers.Name | Name | leaf | leaf",
                              "Customers > Customers.City | City | leaf | leaf"}));
        QCOMPARE(rows.size(), 5 + 3 + 3 + 1 + 3 + 2);
        QVERIFY(!rows.join('\n').contains("MSysObjects"));
        QCOMPARE(testenv::Entries(*p.cboTables).first(), "Earlier");
        QCOMPARE(p.cboTables->ListCount(), 6);
    }

    void fieldLists_data() {
        QTest::addColumn<bool>("leaveOutKeys");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("every field") << false << QStringList{"OrderID", "ID", "Placed"};
        QTest::newRow("counters left out") << true << QStringList{"ID", "Placed"};
    }
    void fieldLists() {
        QFETCH(bool, leaveOutKeys);
        QFETCH(QStringList, fields);
        Panel p;
        p.cboField->AddItem("old");
        p.lstFields->AddItem("old");
        const auto db = mdlCatalogue::OpenAccess(m_shop);
        QVERIFY(db.has_value());
        dao::Recordset rs;
        mdlCatalogue::GetFields({.clear = {*p.cboField, *p.lstFields},
                                 .fill = {*p.cboField, *p.lstFields},
                                 .selectFirst = {*p.cboField}},
                                *db, "Orders", leaveOutKeys ? Settings().LeaveOutKeys() : Settings(), &rs);
        QCOMPARE(testenv::Entries(*p.cboField), fields);
        QCOMPARE(testenv::Entries(*p.lstFields), fields);
        QCOMPARE(p.cboField->ListIndex(), 0);
        QCOMPARE(p.lstFields->ListIndex(), -1);
        QCOMPARE(rs.FieldNames(), (QStringList{"OrderID", "ID", "Placed"}));
        // No table chosen: nothing happens.
        mdlCatalogue::GetFields({{*p.cboField}, {}, {}}, *db, "", {});
        QCOMPARE(testenv::Entries(*p.cboField), fields);
    }

    void primaryKeyTest() {
        const auto db = mdlCatalogue::OpenAccess(m_shop);
        QVERIFY(db.has_value());
        auto field = [&](const QString& table, const QString& name) {
            return db->TableDefs(table).Fields(name);
        };
        const Settings s = Settings().Report("IsPrimaryKey");
        QVERIFY(mdlCatalogue::IsPrimaryKey(*db, field("Customers", "ID"), s));
        QVERIFY(!mdlCatalogue::IsPrimaryKey(*db, field("Customers", "Name"), s));
        QVERIFY(mdlCatalogue::IsPrimaryKey(*db, field("Order Details", "LineNo"), s));
        // Exact names: "ID" is not a key column of Orders just because the key "OrderID" contains it.
        QVERIFY(!mdlCatalogue::IsPrimaryKey(*db, field("Orders", "ID"), s));
        QVERIFY(mdlCatalogue::IsPrimaryKey(*db, field("Orders", "OrderID"), s));
        // A table without a primary key has no key field, and that is no failure.
        QVERIFY(!mdlCatalogue::IsPrimaryKey(*db, field("Notes", "Body"), s));
        QVERIFY(!mdlCatalogue::IsPrimaryKey(*db, field("Notes", "Author"), s));
        QVERIFY(testenv::ErrorReports().isEmpty());
    }

    // A tree read part by part: every table once, in order, each with its fields.
    void aLargeTreeInParts() {
        QString sql = "BEGIN;";
        for (int t = 0; t < 1234; ++t)
            sql += QString("CREATE TABLE t%1 (id INTEGER PRIMARY KEY, name TEXT);").arg(t, 4, 10, QChar('0'));
        QString error;
        const QString path = testenv::MakeSqliteFile(m_folder + "/data/large.db", sql + "COMMIT;", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        Panel p;
        const auto db = mdlCatalogue::OpenAccess(path);
        mdlCatalogue::TreeDb(*p.tvColumns, *p.cboTables, *db, Settings().Report("TreeDB"));
        QVERIFY(testenv::ErrorReports().isEmpty());
        QCOMPARE(p.cboTables->ListCount(), 1234);
        QCOMPARE(p.tvColumns->Nodes.Count(), 1234 * 3);
        const QStringList rows = testenv::NodeRows(*p.tvColumns);
        QCOMPARE(rows.mid(1500, 3),
                 (QStringList{"t0500 | t0500 | closed | open", "t0500 > t0500.id | id | leaf | leaf",
                              "t0500 > t0500.name | name | leaf | leaf"}));
        QCOMPARE(p.cboTables->List(1233), "t1233");
    }

    // The file opened last is kept open, and opened again once it has changed.
    void aChangedFileIsOpenedAgain() {
        const QString path =
            testenv::MakeSqliteFile(m_folder + "/data/changing.db", "CREATE TABLE One (a TEXT);");
        gPickedAccessDb = path;
        Panel p;
        dao::Database first, second;
        mdlCatalogue::GetAccessTables(*p.cboTables, Settings(), &first);
        mdlCatalogue::GetAccessTables(*p.cboTables, Settings(), &second);
        QCOMPARE(first.Name(), second.Name());
        QCOMPARE(testenv::Entries(*p.cboTables), QStringList{"One"});
        QCOMPARE(testenv::RunSqlite(path, "CREATE TABLE Two (b TEXT);"), "");
        mdlCatalogue::GetAccessTables(*p.cboTables, Settings(), &second);
        QCOMPARE(testenv::Entries(*p.cboTables), (QStringList{"One", "Two"}));
        QVERIFY(first.IsOpen());
        mdlCatalogue::ForgetOpenFile();
    }

    // The file's password reaches the driver as typed, whatever it holds.
    void passwordReachesTheDriverWhole_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "secret";
        QTest::newRow("semicolon") << "se;cret";
        QTest::newRow("quotes and semicolon") << "\"a;b'c\"";
        QTest::newRow("leading blank") << " pass";
        QTest::newRow("brace first") << "{x}";
    }
    void passwordReachesTheDriverWhole() {
        QFETCH(QString, password);
        gDatabasePassword = password;
        const auto db = mdlCatalogue::OpenAccess(m_shop);
        QVERIFY(db);
        QCOMPARE(data::ConnectionValue(data::ParseConnectionString(db->Connect()), "pwd"), password);
        mdlCatalogue::ForgetOpenFile();
    }

    void openFallsBackOnAWrongPath() {
        QCOMPARE(mdlCatalogue::OpenAccess("shop.db", m_shop)->Name(), m_shop);
        QCOMPARE(testenv::ErrorOf([&] { mdlCatalogue::OpenAccess("shop.db"); }),
                 int(data::daoErrNotValidPath));
        QCOMPARE(
            testenv::ErrorOf([&] { mdlCatalogue::OpenAccess("data/missing.db", "data/also-missing.db"); }),
            int(data::daoErrNotValidPath));
    }

    // ---- an .mdb file, read-only through the mdbtools driver

    void mdbFile() {
        const QString packed = "/usr/share/doc/fp-units-db/3.2.2/examples/odbc/testodbc.mdb.gz";
        if (!QFileInfo::exists(packed))
            QSKIP("The sample Access file is missing: install the package fp-units-db-3.2.2 "
                  "(scripts/install-deps).");
        if (testenv::odbc::DriverLibrary("MDBTools").isEmpty())
            QSKIP("The mdbtools ODBC driver is missing: install odbc-mdbtools (scripts/install-deps).");
        const QString path = testenv::MakeFolder("mdb") + "/testodbc.mdb";
        QProcess gzip;
        gzip.setStandardOutputFile(path);
        gzip.start("gzip", {"-dc", packed});
        QVERIFY(gzip.waitForFinished(30000));
        gPickedAccessDb = path;
        Panel p;
        mdlCatalogue::GetAccessTables(*p.cboTables, Settings().Report("GetTables"));
        QVERIFY(testenv::ErrorReports().isEmpty());
        QVERIFY(testenv::Entries(*p.cboTables).contains("FPdev"));
        QVERIFY(!testenv::Entries(*p.cboTables).join(',').contains("MSys"));
        p.cboTables->SetText("FPdev");
        mdlCatalogue::DoAccessTree(*p.tvColumns, *p.cboTables, {});
        // The driver tells no keys: nothing is marked.
        QCOMPARE(testenv::NodeRows(*p.tvColumns),
                 (QStringList{"Data | Data Fields | open | closed", "Data > FPdev.id | id | file | ",
                              "Data > FPdev.UserName | UserName | file | ",
                              "Data > FPdev.InstEmail | InstEmail | file | "}));
    }

    // ---- the worker

    void quickJobsShowNoWindow() {
        QElapsedTimer t;
        t.start();
        bool ran = false;
        QVERIFY(CatalogueWork::Run("quick", [&ran] { ran = true; }));
        QVERIFY(ran);
        QVERIFY(!CatalogueWork::Waiting());
        QCOMPARE(*CatalogueWork::Fetch<int>("answer", [] { return 42; }), 42);
        QCOMPARE(ActiveHourglassCount(), 0);
    }

    // Forgetting the open file when none is open and no job runs is done at once: no wait for the
    // worker, no events handled meanwhile (a click or a repaint the caller does not expect).
    void forgettingNoFileWaitsForNothing() {
        mdlCatalogue::ForgetOpenFile();
        bool handled = false;
        QMetaObject::invokeMethod(
            qApp, [&handled] { handled = true; }, Qt::QueuedConnection);
        mdlCatalogue::ForgetOpenFile();
        QVERIFY(!handled);
        QCOMPARE(ActiveHourglassCount(), 0);
        // With a file open, it is closed on the worker, after the jobs before it, and waited for.
        QVERIFY(mdlCatalogue::OpenAccess(m_shop));
        handled = false;
        QMetaObject::invokeMethod(
            qApp, [&handled] { handled = true; }, Qt::QueuedConnection);
        mdlCatalogue::ForgetOpenFile();
        QVERIFY(handled);
    }

    void errorsComeBackToTheCaller() {
        QString text;
        QCOMPARE(testenv::ErrorOf(
                     [] { CatalogueWork::Run("failing", [] { vb::Raise(3044, "no such file"); }); }, &text),
                 3044);
        QCOMPARE(text, "no such file");
        QCOMPARE(ActiveHourglassCount(), 0);
    }

    // Parts run on the user-interface thread, in order, all before Run returns.
    void partsOfAJob() {
        QStringList seen;
        const bool done = CatalogueWork::RunInParts("parts", [&seen](const CatalogueWork::Post& post) {
            for (int i = 1; i <= 3; ++i)
                post([&seen, i] {
                    seen << QString("%1 %2").arg(i).arg(QThread::currentThread() == qApp->thread());
                });
        });
        QVERIFY(done);
        QCOMPARE(seen, (QStringList{"1 1", "2 1", "3 1"}));
        // A part that fails ends the wait with its error; the later ones do not run.
        seen.clear();
        QCOMPARE(testenv::ErrorOf([&seen] {
                     CatalogueWork::RunInParts("failing parts", [&seen](const CatalogueWork::Post& post) {
                         post([&seen] { seen << "1"; });
                         post([] { vb::Raise(35602); });
                         post([&seen] { seen << "3"; });
                     });
                 }),
                 35602);
        QCOMPARE(seen, QStringList{"1"});
        QCOMPARE(ActiveHourglassCount(), 0);
    }

    // A long job: the waiting window shows, Stop ends the wait at once, the job ends on its own, and the
    // next job waits for it (one worker).
    void aLongJobCanBeStopped() {
        auto finished = std::make_shared<std::atomic<bool>>(false);
        bool windowShown = false;
        QTimer::singleShot(CatalogueWork::kQuietMilliseconds + 300, [&] {
            windowShown = CatalogueWork::Waiting();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "CatalogueWait" && w->isVisible())
                    if (auto* stop = w->findChild<vb::CommandButton*>("cmdStop")) stop->DoClick();
        });
        QElapsedTimer t;
        t.start();
        const bool done = CatalogueWork::Run("Counting to three...", [finished] {
            QThread::msleep(3000);
            *finished = true;
        });
        QVERIFY(!done);
        QVERIFY(windowShown);
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!*finished);
        QVERIFY(!CatalogueWork::Waiting());
        QCOMPARE(ActiveHourglassCount(), 0);
        // The stopped job's later parts are dropped; the next job runs after it.
        bool late = false;
        auto done2 = std::make_shared<std::atomic<bool>>(false);
        QTimer::singleShot(CatalogueWork::kQuietMilliseconds + 200, [] { CatalogueWork::StopWaiting(); });
        QVERIFY(
            !CatalogueWork::RunInParts("a part comes late", [&late, done2](const CatalogueWork::Post& post) {
                QThread::msleep(CatalogueWork::kQuietMilliseconds + 800);
                post([&late] { late = true; });
                *done2 = true;
            }));
        bool afterIt = false;
        QVERIFY(CatalogueWork::Run("next", [finished, done2, &afterIt] { afterIt = *finished && *done2; }));
        QVERIFY(afterIt);
        QCoreApplication::processEvents();
        QVERIFY(!late);
    }
};

QTEST_MAIN(TestCatalogueFiles)
#include "test_catalogue_files.moc"
