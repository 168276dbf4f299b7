// The DataGrid assistant's data code on every kind of page, driven as a user does: the Data box, the
// data-source panel on a real SQLite file through the ODBC driver, Get Tables and Apply, the SELECT builder
// that comes up (the file, Select All, From, Finalize SQL, the binding dialog), then the grid's Apply;
// the page then declares everything its code uses, connects, fills a data set and binds the grid.
#include "assistants/data/frmADOConnect.h"
#include "assistants/data/frmBindTo.h"
#include "assistants/data/frmDataGrid.h"
#include "assistants/data/frmSQL.h"
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/AspNetCodeChecks.h"
#include "support/CatalogueChecks.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/OdbcConfig.h"
#include "support/SelectBuilder.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

class TestDataGridCode : public QObject {
    Q_OBJECT
    QString m_db;

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
        m_db = testenv::MakeFolder("grid") + "/shop.db";
        testenv::MakeSqliteFile(m_db, "CREATE TABLE Items (ItemID INTEGER PRIMARY KEY, Name TEXT);"
                                      "INSERT INTO Items VALUES (1, 'pen');");
    }
    void init() {
        testenv::ResetCase();
        mdlConnection::Reset();
        mdlCatalogue::ForgetOpenFile();
        // The names the program reads from its options at start-up.
        gConnVarName = "MyConn";
        gDataSetVarName = "ds";
        gDataReaderVarName = "objDR";
    }
    void cleanup() {
        ClearModalScripts();
        frmBindTo::UnloadDefault();
        frmSQL::UnloadDefault();
        frmDataGrid::UnloadDefault();
        frmADOConnect::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void onEveryPage_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("dataStyleBefore");
        QTest::newRow("empty page") << "|"
                                    << "";
        QTest::newRow("page with a server block")
            << "<html>\r\n<head>\r\n<script runat=\"server\">\r\nSub Page_Load(s As Object, e As "
               "EventArgs)\r\nEnd Sub\r\n</script>\r\n</head>\r\n<body>\r\n|</body>\r\n</html>"
            << "";
        QTest::newRow("page with a head")
            << "<html>\r\n<head>\r\n<title>T</title>\r\n</head>\r\n<body>\r\n|</body>\r\n</html>"
            << "";
        QTest::newRow("page without a head") << "<body>\r\n|</body>"
                                             << "";
        QTest::newRow("after a data reader command") << "<body>\r\n|</body>"
                                                     << "dataReader";
    }
    void onEveryPage() {
        QFETCH(QString, page);
        QFETCH(QString, dataStyleBefore);
        gDotNetDataStyle = dataStyleBefore;
        frmEdit* w = testenv::OpenMarked(page);
        frmMain::instance().OpenAssistant(QStringLiteral("frmDataGrid"));
        QVERIFY(frmDataGrid::HasInstance());
        frmDataGrid& g = frmDataGrid::instance();
        g.chkData->SetValue(vbChecked);
        g.panel->cboDatabases->SetText(m_db);
        g.panel->cmdChooseTable->DoClick();
        QCOMPARE(g.panel->cboTables->Text(), QStringLiteral("Items"));
        g.panel->cmdApplyDSNLess->DoClick();
        QVERIFY(frmSQL::HasInstance());
        frmSQL& b = frmSQL::instance();
        if (b.cboTables->ListCount() == 0) testenv::ChooseDatabaseFile(b, m_db);
        testenv::Pick(*b.cboTables, "Items");
        b.chkAll->SetValue(vbChecked);
        b.cmdFrom->DoClick();
        QueueModalScript("frmBindTo", [](Form& f) {
            auto& d = static_cast<frmBindTo&>(f);
            d.txtBindTo->SetText("MyDataGrid");
            d.Command1->DoClick();
        });
        b.cmdExit->DoClick();
        QVERIFY(!frmSQL::HasInstance());
        QVERIFY(ModalShowsWithoutScript().isEmpty());
        g.cmdApply->DoClick();
        QVERIFY(!frmDataGrid::HasInstance());

        const QString text = w->txtEdit->Text();
        QStringList faults = testenv::DataCodeFaults(
            text, {"strConn", "MySQL", "MyConn", "Cmd", "ds"},
            {"Dim MySQL as string = \"Select * from Items\"", "Dim MyConn as New OleDBConnection(strConn)",
             "Dim ds as DataSet=New DataSet()", "Dim Cmd as New OleDBDataAdapter(MySQL,MyConn)",
             "MyDataGrid.DataBind()"});
        if (!text.contains("MyDataGrid.Datasource=ds.Tables(")) faults << "missing: the grid's DataSource";
        if (!text.contains("id=\"MyDataGrid\"", Qt::CaseInsensitive)) faults << "missing: the grid";
        if (!text.startsWith("<%@ Import Namespace=\"System.Data\" %>\r\n"
                             "<%@ Import Namespace=\"System.Data.OleDB\" %>\r\n"))
            faults << "missing: the import directives at the top";
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n') + "\n----\n" + text));
        QVERIFY(testenv::ErrorReports().isEmpty());
    }
};

QTEST_MAIN(TestDataGridCode)
#include "test_data_grid_code.moc"
