// The SELECT builder's last steps, driven on the builder: Finalize SQL (the key lists handed to the ADO
// assistant for a file table and for server tables, the stand-alone write with and without the
// variable box and the setting, nothing written for the ADO assistant, the variables cleared, the
// builder closed, the ASP.NET data code through the connector opener) and the test-run buttons (Test,
// Show Table, Test Again, a bad statement keeping the results frame).
#include "assistants/data/frmADOConnect.h"
#include "assistants/data/frmBindTo.h"
#include "assistants/data/frmDSNLess.h"
#include "assistants/data/frmSQL.h"
#include "database/mdlCatalogue.h"
#include "database/mdlConnection.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Registry.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/OdbcConfig.h"
#include "support/PgServer.h"
#include "support/SelectBuilder.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

QStringList items(const ComboBox& c) {
    QStringList out;
    for (int i = 0; i < c.ListCount(); ++i)
        out << c.List(i);
    return out;
}

} // namespace

class TestSqlFinalize : public QObject {
    Q_OBJECT
    QString m_folder;

    // An editor on a page saved beside shop.db, holding text (marked), and the builder on that file.
    frmEdit* pageWith(const QString& marked) {
        frmEdit* w = testenv::OpenMarked(marked);
        w->txtEdit->FileName = m_folder + "/page.aspx";
        return w;
    }
    frmSQL& builderOnFile(const QString& table) {
        frmSQL& f = frmSQL::instance();
        f.txtDatabase->SetText("shop.db");
        f.OutsideLoad();
        testenv::Pick(*f.cboTables, table);
        return f;
    }

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
    }
    void init() {
        testenv::ResetCase();
        mdlConnection::Reset();
        mdlCatalogue::ForgetOpenFile();
        ModalShowsWithoutScript().clear();
        gSqlVarName = "strSQL";
        m_folder = testenv::MakeFolder("case");
        testenv::MakeSqliteFile(m_folder + "/shop.db",
                                "CREATE TABLE Orders (ID INTEGER, OrderID INTEGER PRIMARY KEY, Total REAL);"
                                "INSERT INTO Orders VALUES (7, 1, 10.5), (8, 2, NULL), (9, 3, 4);"
                                "CREATE TABLE Lines (OrderID INTEGER, LineNo INTEGER, Qty INTEGER, "
                                "PRIMARY KEY (OrderID, LineNo));");
    }
    void cleanup() {
        ClearModalScripts();
        frmBindTo::UnloadDefault();
        frmSQL::UnloadDefault();
        frmADOConnect::UnloadDefault();
        testenv::CloseAllEditors();
        mdlCatalogue::ForgetOpenFile();
    }

    // Opened for the ADO assistant: the key list holds the key's exact field names (OrderID, not the
    // field ID whose name is part of it), the first selected; the page is untouched; the connection
    // state is cleared and the builder closed.
    void fileKeyLists_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("one key field") << "Orders" << QStringList{"OrderID"};
        QTest::newRow("a key of two fields, in the table's order")
            << "Lines" << QStringList{"OrderID", "LineNo"};
    }
    void fileKeyLists() {
        QFETCH(QString, table);
        QFETCH(QStringList, keys);
        frmEdit* w = pageWith("a|b");
        frmSQL& f = builderOnFile(table);
        f.txtSQL->SetText("Select * from " + table);
        gConnDatabase = "x";
        gConnServer = "s";
        gConnUserId = "u";
        gConnPassword = "p";
        gConnTrusted = true;
        gGridSortAndPage = true;
        f.cmdExit->DoClick();
        QVERIFY2(Dialogs::Log().isEmpty(),
                 Dialogs::Log().isEmpty() ? "" : qPrintable(Dialogs::Log().first().prompt));
        QVERIFY(!frmSQL::HasInstance());
        const ComboBox& cboID = *frmADOConnect::instance().cboID;
        QCOMPARE(items(cboID), keys);
        QCOMPARE(cboID.ListIndex(), 0);
        testenv::ExpectMarked(*w, "a|b");
        for (const QString* v : {&gConnDatabase, &gConnServer, &gConnUserId, &gConnPassword})
            QVERIFY(v->isEmpty());
        QVERIFY(!gConnTrusted && !gGridSorting && !gGridSortAndPage && !gSqlStandAlone);
    }

    // Server tables: the primary key's columns; an identity column alone when there is no key, and
    // first when it comes before the key column.
    void serverKeyLists_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("server key") << "customers" << QStringList{"id"};
        QTest::newRow("identity only") << "t_ident" << QStringList{"rid"};
        QTest::newRow("identity before the key") << "t_both" << QStringList{"rid", "code"};
    }
    void serverKeyLists() {
        QFETCH(QString, table);
        QFETCH(QStringList, keys);
        REQUIRE_PG_SERVER();
        QString output;
        QVERIFY2(testenv::pg::Psql(
                     "SET ROLE webuser;"
                     "CREATE TABLE IF NOT EXISTS t_ident (name text, rid integer GENERATED ALWAYS AS "
                     "IDENTITY);"
                     "CREATE TABLE IF NOT EXISTS t_both (rid integer GENERATED ALWAYS AS IDENTITY, "
                     "code text PRIMARY KEY);",
                     "shop", &output),
                 qPrintable(output));
        pageWith("x|");
        // Opened as the ADO assistant opens it, on the server connection it holds.
        frmSQL* opened = frmSQL::OpenFor("frmSQL", {testenv::pg::SocketFolder(), "shop", "SQL Server",
                                                    testenv::pg::PasswordUser(), testenv::pg::Password()});
        QVERIFY(opened);
        frmSQL& f = *opened;
        QVERIFY(f.mbSqlServer);
        testenv::Pick(*f.cboTables, table);
        f.cmdExit->DoClick();
        QVERIFY2(Dialogs::Log().isEmpty(),
                 Dialogs::Log().isEmpty() ? "" : qPrintable(Dialogs::Log().first().prompt));
        QVERIFY(!frmSQL::HasInstance());
        QCOMPARE(items(*frmADOConnect::instance().cboID), keys);
    }

    // Stand-alone: the statement at the caret over the selection, as "name = "statement"" with the
    // variable box ticked (the name from the setting, MySQL without it; a line break joined), or as it
    // stands without the box.
    void standAloneWrites_data() {
        QTest::addColumn<QString>("setting"); // "" for none
        QTest::addColumn<bool>("variable");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("variable box, no setting") << "" << true << "Select * from Orders"
                                                  << "aMySQL = \"Select * from Orders\"|b";
        QTest::newRow("variable box, named by the setting") << "strQ" << true << "Select * from Orders"
                                                            << "astrQ = \"Select * from Orders\"|b";
        QTest::newRow("a line break joined in the literal")
            << "" << true << "Select *\r\nfrom Orders"
            << "aMySQL = \"Select *\" & vbCrLf & \"from Orders\"|b";
        QTest::newRow("no variable box: the statement itself") << "strQ" << false << "Select *\r\nfrom Orders"
                                                               << "aSelect *\r\nfrom Orders|b";
    }
    void standAloneWrites() {
        QFETCH(QString, setting);
        QFETCH(bool, variable);
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        if (!setting.isEmpty()) SaveSetting(mdlOptions::AppName(), "Settings", "OptionsSQLname", setting);
        frmEdit* w = pageWith("a[sel]b");
        gSqlStandAlone = true;
        frmSQL& f = builderOnFile("Orders");
        QVERIFY(f.chkSQLvar->isVisibleTo(&f));
        f.chkSQLvar->SetValue(variable ? vbChecked : vbUnchecked);
        f.txtSQL->SetText(statement);
        // The builder's variable scan leaves a bare caret; the user selects again before finalizing.
        w->txtEdit->SetSelStart(1);
        w->txtEdit->SetSelLength(3);
        f.cmdExit->DoClick();
        QVERIFY(Dialogs::Log().isEmpty());
        testenv::ExpectMarked(*w, expected);
        QVERIFY(!frmSQL::HasInstance());
        QVERIFY(!gSqlStandAlone);
    }

    // Stand-alone with no editor window: reported, and the builder stays open with its statement.
    void standAloneWithoutAnEditorIsReported() {
        gSqlStandAlone = true;
        frmSQL& f = frmSQL::instance();
        f.txtSQL->SetText("Select 1");
        pageWith("x");
        builderOnFile("Orders");
        testenv::CloseAllEditors();
        f.cmdExit->DoClick();
        QCOMPARE(Dialogs::Log().size(), 1);
        QVERIFY(Dialogs::Log().first().prompt.contains("Form Name: frmSQL\r\nProc Name: cmdExit_click"));
        QVERIFY(frmSQL::HasInstance());
        QCOMPARE(f.txtSQL->Text(), QString("Select 1"));
    }

    // The connector opener shows the builder modal in its mode: SqlClient ticks the server box; OleDb
    // clears and locks it and empties the database and table boxes. Finalize then writes the data code
    // (the SQL string named afresh from the settings: MySQL without a setting).
    void connectorOpener_data() {
        QTest::addColumn<bool>("oleDb");
        QTest::newRow("SQLConnector") << false;
        QTest::newRow("OleDBConnector") << true;
    }
    void connectorOpener() {
        QFETCH(bool, oleDb);
        gDotNetOleDb = oleDb;
        gDotNetSqlClient = !oleDb;
        gDotNetDataStyle = "dataReader";
        gPickedAccessDb = "old.mdb";
        gConnVarName = "objConn";
        gDataReaderVarName = "objDR";
        bool shown = false;
        QueueModalScript("frmSQL", [&](Form& form) {
            shown = true;
            auto& f = static_cast<frmSQL&>(form);
            QCOMPARE(f.chkSQL->Value() == vbChecked, !oleDb);
            QCOMPARE(f.chkSQL->Enabled(), !oleDb);
            if (!oleDb) {
                f.cmdCancel->DoClick();
                return;
            }
            QCOMPARE(f.txtDatabase->Text(), QString());
            QCOMPARE(f.cboTables->ListCount(), 0);
            QVERIFY(gPickedAccessDb.isEmpty());
            f.txtDatabase->SetText("shop.db");
            f.OutsideLoad();
            testenv::Pick(*f.cboTables, "Orders");
            f.DoTableSpaces();
            f.txtSQL->SetText("Select * from Orders");
            QueueModalScript("frmBindTo", [](Form& b) {
                auto& d = static_cast<frmBindTo&>(b);
                d.chkBindTo->SetValue(vbUnchecked);
                d.Command1->DoClick();
            });
            f.cmdExit->DoClick();
        });
        frmEdit* w = pageWith(
            "<%@ Import Namespace=\"System.Data\" %>\r\n<%@ Import Namespace=\"System.Data.OleDB\" %>\r\n|");
        frmMain::instance().OpenAssistant("frmSQL.Connector");
        QVERIFY(shown);
        QVERIFY(!frmSQL::HasInstance());
        QVERIFY(Dialogs::Log().isEmpty());
        const QString text = w->txtEdit->Text();
        if (!oleDb) {
            QVERIFY(!text.contains("Dim"));
            return;
        }
        QVERIFY2(text.contains("Dim strConn as string = \"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\" & "
                               "server.mappath(\"shop.db\") & \";\"\r\nDim MySQL as string = \"Select * from "
                               "Orders\"\r\nDim objConn as New OleDBConnection(strConn)\r\n"),
                 qPrintable(text));
        // The caret stood in page text: the code went into a server script block of its own.
        QVERIFY(text.endsWith("End While\r\n\r\nobjConn.Close()\r\nEnd Sub\r\n</script>\r\n"));
    }

    // The connector opener in the SqlClient mode carried on as a user does: Choose, the server and
    // login typed into the connection dialog, the table picked, two fields, From, Enter, Finalize SQL
    // with the repeater's ID typed. The DataReader code goes into a new server script block (the caret
    // stands in page text) with the dialog's server and login, the directives on top.
    void connectorOpenerOnAServerWritesTheDataCode() {
        REQUIRE_PG_SERVER();
        gDotNetOleDb = false;
        gDotNetSqlClient = true;
        gDotNetDataStyle = "dataReader";
        gConnVarName = "MyConn";
        gDataReaderVarName = "objDR";
        QueueModalScript("frmSQL", [&](Form& form) {
            auto& f = static_cast<frmSQL&>(form);
            QueueModalScript("frmDSNLess", [](Form& dialog) {
                auto& d = static_cast<frmDSNLess&>(dialog);
                d.txtUID->SetText(testenv::pg::PasswordUser());
                d.txtPWD->SetText(testenv::pg::Password());
                d.cboServers->SetText(testenv::pg::SocketFolder());
                d.cboDatabases->SetText("shop");
                d.cmdApply->DoClick();
            });
            f.cmdDatabase->DoClick();
            QCOMPARE(f.txtDatabase->Text(), QString("shop"));
            testenv::Pick(*f.cboTables, "orders");
            testenv::FinalizeFields(f, {"customer_id", "total"}, "rptOrders");
        });
        frmEdit* w = pageWith("<p>|</p>");
        frmMain::instance().OpenAssistant("frmSQL.Connector");
        QVERIFY2(Dialogs::Log().isEmpty(),
                 Dialogs::Log().isEmpty() ? "" : qPrintable(Dialogs::Log().first().prompt));
        QVERIFY(!frmSQL::HasInstance());
        QCOMPARE(w->txtEdit->Text(),
                 "<%@ Import Namespace=\"System.Data\" %>\r\n"
                 "<%@ Import Namespace=\"System.Data.Odbc\" %>\r\n"
                 "<p></p>\r\n<script language=\"VB\" Runat=\"server\">\r\n"
                 "Sub Page_Load(Source As Object, E As EventArgs)\r\n"
                 // The server the program logged in to is PostgreSQL: its driver and host, as the program
                 // reaches it, and the Odbc classes.
                 "Dim strConn as string = \"Driver=PostgreSQL Unicode;Servername=" +
                     testenv::pg::SocketFolder() + ";Database=shop;UID=" + testenv::pg::PasswordUser() +
                     ";PWD={" + QString(testenv::pg::Password()).replace("}", "}}") +
                     "};" + // braced: it holds a ";"
                     "\"\r\n"
                     "Dim MySQL as string = \"Select customer_id, total from orders\"\r\n"
                     "Dim MyConn as New OdbcConnection(strConn)\r\n"
                     "Dim objDR as OdbcDataReader\r\n"
                     "Dim Cmd as New OdbcCommand(MySQL, MyConn)\r\n"
                     "MyConn.Open()\r\n"
                     "objDR=Cmd.ExecuteReader(system.data.CommandBehavior.CloseConnection)\r\n"
                     "rptOrders.DataSource = objDR\r\n"
                     "rptOrders.DataBind()\r\n"
                     "MyConn.Close()\r\n"
                     "End Sub\r\n</script>\r\n");
    }

    // The ASP.NET tools open their dialog modal over the page, the data tools the builder in their
    // data mode (the server box ticked for SqlClient, cleared and locked for OleDb).
    void launchers_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("mode"); // the builder's: provider, style and server box
        QTest::newRow("SqlClient DataSet") << "miSQL"
                                           << "frmSQL"
                                           << "sql dataset ticked";
        QTest::newRow("OleDb DataSet") << "miOleDb"
                                       << "frmSQL"
                                       << "ole dataset locked";
        QTest::newRow("SqlClient DataReader") << "miSQLReader"
                                              << "frmSQL"
                                              << "sql dataReader ticked";
        QTest::newRow("OleDb DataReader") << "miOleDbReader"
                                          << "frmSQL"
                                          << "ole dataReader locked";
        QTest::newRow("text control") << "miTextControl"
                                      << "frmTextBox"
                                      << "";
        QTest::newRow("repeater") << "miRepeater"
                                  << "frmRepeater"
                                  << "";
    }
    void launchers() {
        QFETCH(QString, tool);
        QFETCH(QString, form);
        QFETCH(QString, mode);
        frmEdit* w = pageWith("x|");
        QString seen;
        QueueModalScript(form, [&](Form& shown) {
            if (auto* f = qobject_cast<frmSQL*>(&shown)) {
                seen = QString("%1 %2 %3")
                           .arg(gDotNetOleDb       ? "ole"
                                : gDotNetSqlClient ? "sql"
                                                   : "none",
                                gDotNetDataStyle,
                                f->chkSQL->Value() == vbChecked ? "ticked"
                                : f->chkSQL->Enabled()          ? "clear"
                                                                : "locked");
                f->cmdCancel->DoClick();
                return;
            }
            seen = "";
            QTest::keyClick(&shown, Qt::Key_Escape);
        });
        frmMain::instance().DispatchCommandTool(tool);
        QVERIFY2(ModalShowsWithoutScript().isEmpty(), qPrintable(ModalShowsWithoutScript().join(',')));
        QCOMPARE(seen, mode);
        QVERIFY(!FindForm(form));
        QCOMPARE(w->txtEdit->Text(), QString("x"));
    }

    // Test swaps the tree for the results and runs the statement; Test Again runs it anew in place;
    // Show Table goes back without touching the database; a bad statement keeps the results frame.
    void testButtons() {
        pageWith("x");
        gConnKind = "ole";
        frmSQL& f = builderOnFile("Orders");
        f.txtSQL->SetText("Select OrderID, Total from Orders order by OrderID");
        f.cmdTest->DoClick();
        QVERIFY(!f.Frame3->isVisibleTo(&f));
        QVERIFY(f.Frame4->isVisibleTo(&f));
        QCOMPARE(f.cmdTest->Caption(), QString("Show Table"));
        QVERIFY(f.cmdAgain->isVisibleTo(&f));
        QCOMPARE(f.Width(), 10410);
        QCOMPARE(f.miResultColumns, 2);
        QCOMPARE(f.ListView1->Count(), 3);
        QCOMPARE(f.ListView1->Item(2).SubItem(1), QString(" "));

        testenv::RunSqlite(m_folder + "/shop.db", "DELETE FROM Orders WHERE OrderID = 3");
        f.cmdAgain->DoClick();
        QCOMPARE(f.ListView1->Count(), 2);
        QVERIFY(f.Frame4->isVisibleTo(&f));

        f.txtSQL->SetText("Select Nothing from Orders");
        f.cmdAgain->DoClick();
        QCOMPARE(Dialogs::Log().size(), 1);
        QVERIFY(Dialogs::Log().first().prompt.contains("Proc Name: TestSQL"));
        QVERIFY(f.Frame4->isVisibleTo(&f));
        QCOMPARE(f.cmdTest->Caption(), QString("Show Table"));

        QFile::remove(m_folder + "/shop.db");
        f.cmdTest->DoClick();
        QCOMPARE(Dialogs::Log().size(), 1);
        QVERIFY(f.Frame3->isVisibleTo(&f));
        QVERIFY(!f.Frame4->isVisibleTo(&f));
        QCOMPARE(f.cmdTest->Caption(), QString("&Test"));
        QVERIFY(!f.cmdAgain->isVisibleTo(&f));
        QCOMPARE(f.Width(), 9180);
    }
};

QTEST_MAIN(TestSqlFinalize)
#include "test_sql_finalize.moc"
