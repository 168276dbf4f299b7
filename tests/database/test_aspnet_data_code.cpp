// The SELECT builder's ASP.NET data code written into the page: SqlClient and OleDb classes with a
// DataSet or a DataReader, trusted and password logins, the binding dialog answered, switched off or
// cancelled, the import directives missing, present or in lower case, the DataGrid's sort declaration
// below the script tag (with and without paging, and a page without a script tag), a table name with a
// blank, an empty SQL variable name and a statement with a line break and a script-variable piece.
#include "assistants/data/frmBindTo.h"
#include "database/DotNetDataCode.h"
#include "database/DotNetDataWriter.h"
#include "database/mdlConnection.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "support/AspNetCodeChecks.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"
#include "support/VbsEval.h"

#include <QtTest>

using namespace vb;

namespace {

// The expected texts are put together from these pieces and compared character by character, so
// capitals, spacing and the closing line break are part of what is tested. The values srv, sa, pw
// and Shop are the ones runWriter sets; change them in both places.
const QString kSqlConnPw = "Dim strConn as string = \"server=srv;uid=sa;pwd=pw;database=Shop\"\r\n";
const QString kSqlConnTrusted =
    "Dim strConn as string = \"server=srv;Trusted_Connection=yes;database=Shop\"\r\n";
// The path is the accessPath that runWriter fills in. Server and login have no part in this line,
// though runWriter sets them for this provider too.
const QString kOleConn = "Dim strConn as string = \"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\" & "
                         "server.mappath(\"data/shop.mdb\") & \";\"\r\n";
const QString kSqlString = "Dim strSQL as string = \"Select * from Orders\"\r\n";
// The directives carry no line break of their own, unlike the code pieces, because some cases put
// a colour mark between the directive and its line end.
const QString kSystemData = "<%@ Import Namespace=\"System.Data\" %>";
const QString kSqlClient = "<%@ Import Namespace=\"System.Data.SQLClient\" %>";
const QString kOleDb = "<%@ Import Namespace=\"System.Data.OleDB\" %>";
// objConn and objDS are the names runWriter puts into the program's variables; strConn and Cmd are
// not set there and come from the generator itself.
const QString kSqlDataSet = "Dim objConn as New SQLConnection(strConn)\r\n"
                            "Dim objDS as DataSet=New DataSet()\r\n"
                            "Dim Cmd as New SQLDataAdapter(strSQL,objConn)\r\n"
                            "Cmd.Fill(objDS,\"Orders\")\r\n";
const QString kBoundSet = "Grid1.Datasource=objDS.Tables(\"Orders\").DefaultView\r\nGrid1.DataBind()\r\n";
// A server script block the caret stands in, and the one the writer makes.
const QString kServer = "<script runat=\"server\">\r\n";
const QString kServerEnd = "</script>";
// This tag differs from kServer in its language attribute and its capital Runat, so an expected
// text shows whether the code landed in a block of the page or in a new one.
const QString kNewBlock = "<script language=\"VB\" Runat=\"server\">\r\n";
const QString kPageLoad = "Sub Page_Load(Source As Object, E As EventArgs)\r\n";
// The piece stops after ExecuteReader, since what follows depends on the binding: two bind lines
// or a While loop, and then objConn.Close() in either case.
const QString kSqlReader = "Dim objConn as New SQLConnection(strConn)\r\n"
                           "Dim objDR as SQLDataReader\r\n"
                           "Dim Cmd as New SQLCommand(strSQL, objConn)\r\n"
                           "objConn.Open()\r\n"
                           "objDR=Cmd.ExecuteReader(system.data.CommandBehavior.CloseConnection)\r\n";

// The program's variables for a case: mode "sql" or "ole" with style; the builder's part is given to
// the writer directly, as the builder gives it.
struct Case {
    // A provider other than "sql" or "ole" leaves both provider flags false in runWriter; the
    // no-provider cases pass an empty string for this.
    QString provider, style;
    bool trusted = false;
    int sorting = 0; // 1 sorting, 2 sorting and paging
    // The defaults let a case name just what differs: Case{"sql", "dataset"} is a password login
    // without sorting, on Orders. The statement has to fit the table by hand, as nothing here
    // derives one from the other.
    QString table = "Orders", sqlVar = "strSQL", statement = "Select * from Orders";
};

// bind: "id:X" types X and applies, "off" unticks and applies, "cancel" cancels.
void runWriter(const Case& c, const QString& bind) {
    // Each of these variables is set on every call, also to false, so a case does not inherit the
    // provider, login or sorting of the one before. The page is not opened here: the caller must
    // have opened its editor first.
    gDotNetSqlClient = c.provider == "sql";
    gDotNetOleDb = c.provider == "ole";
    gDotNetDataStyle = c.style;
    gGridSorting = c.sorting > 0;
    gGridSortAndPage = c.sorting > 1;
    gDotNetServer = "srv";
    gDotNetUserId = "sa";
    gDotNetPassword = "pw";
    gConnTrusted = c.trusted;
    gSqlVarName = c.sqlVar;
    gConnVarName = "objConn";
    gDataSetVarName = "objDS";
    gDataReaderVarName = "objDR";
    DotNetDataCode::Input in = DotNetDataWriter::FromSettings();
    in.database = "Shop";
    in.accessPath = "data/shop.mdb";
    in.statement = c.statement;
    in.table = c.table;
    // The dialog opens inside Write, so its answer has to be queued beforehand. With an empty bind
    // nothing is queued, and the check after Write then proves that no dialog came up. The script
    // holds copies of bind and c and so does not depend on the caller's variables.
    if (!bind.isEmpty())
        QueueModalScript("frmBindTo", [bind, c](Form& f) {
            auto& d = static_cast<frmBindTo&>(f);
            // A data set is bound: the box is ticked and locked.
            const bool dataSet = c.style == "dataset";
            // A QCOMPARE that fails here returns from this lambda only, before a button is
            // pressed; runWriter itself goes on.
            QCOMPARE(d.chkBindTo->Value(), int(vbChecked));
            QCOMPARE(d.chkBindTo->Enabled(), !dataSet);
            if (bind == "cancel") {
                d.cmdCancel->DoClick();
                return;
            }
            // Unticking makes sense for a data reader only, as the box is locked for a data set.
            // For "id:Grid1", mid(3) drops the "id:" and types Grid1. Both branches then apply
            // through Command1.
            if (bind == "off")
                d.chkBindTo->SetValue(vbUnchecked);
            else
                d.txtBindTo->SetText(bind.mid(3));
            d.Command1->DoClick();
        });
    DotNetDataWriter::Write(in);
    // These checks return from runWriter alone when they fail; the calling test still runs its own
    // comparisons, so one fault can be reported along with others. The dialog must be gone after
    // applying and after cancelling alike.
    QVERIFY(ModalShowsWithoutScript().isEmpty());
    QVERIFY(!frmBindTo::HasInstance());
}

} // namespace

// The macro specialises a Qt template and so has to stand outside the unnamed namespace, and ahead
// of the first addColumn or QFETCH that uses Case.
Q_DECLARE_METATYPE(Case)

class TestAspNetDataCode : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    // Qt Test calls this before every data row, not just once per test function, so program
    // variables and editors start anew for each row.
    void init() {
        testenv::ResetCase();
        mdlConnection::Reset();
        ModalShowsWithoutScript().clear();
    }
    // This runs after a failed row as well. A script still queued because its dialog did not open
    // would otherwise answer the dialog of a later row.
    void cleanup() {
        ClearModalScripts();
        frmBindTo::UnloadDefault();
        testenv::CloseAllEditors();
    }

    // In start and expected, "|" marks the caret, and the marks in angle quotes give the colour of
    // the text behind them. The expected caret is part of each result: it shows where the writer
    // leaves the user.
    void writes_data() {
        QTest::addColumn<Case>("setup");
        QTest::addColumn<QString>("bind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("expected");
        Case sqlSet{"sql", "dataset"};
        // Both directives are missing, so they go to the top of the page, and the caret ends right
        // behind them instead of behind the code in the script block.
        QTest::newRow("SqlClient DataSet, password login, both directives written in blue")
            << sqlSet << "id:Grid1"
            << "«0»" + kServer + "|" + kServerEnd
            << "«FF3838»" + kSystemData + "\r\n" + kSqlClient + "«0»\r\n|" + kServer + kSqlConnPw +
                   kSqlString + kSqlDataSet + kBoundSet + kServerEnd;
        Case sqlReader{"sql", "dataReader", true};
        // The directives are recognised whatever their capitals, so nothing is added at the top
        // and the caret ends behind the code. The trusted login leaves uid and pwd out, although
        // runWriter sets both.
        QTest::newRow("SqlClient DataReader bound, trusted, directives present in lower case")
            << sqlReader << "id:GridA"
            << "<%@ import namespace=\"system.data\" %>\r\n<%@ IMPORT Namespace=\"System.Data.SqlClient\" "
               "%>\r\n" +
                   kServer + "|" + kServerEnd
            << "<%@ import namespace=\"system.data\" %>\r\n<%@ IMPORT Namespace=\"System.Data.SqlClient\" "
               "%>\r\n" +
                   kServer + kSqlConnTrusted + kSqlString + kSqlReader +
                   "GridA.DataSource = objDR\r\nGridA.DataBind()\r\nobjConn.Close()\r\n|" + kServerEnd;
        // Only the missing directive is added, above the one already there, so the two stand in
        // the opposite order to a page where both were missing. The connection is closed after the
        // loop, just as it is after binding.
        QTest::newRow("SqlClient DataReader, binding off: a While loop; provider directive at the top")
            << sqlReader << "off"
            << "«0»" + kSystemData + "\r\n" + kServer + "|" + kServerEnd
            << "«FF3838»" + kSqlClient + "«0»\r\n|" + kSystemData + "\r\n" + kServer + kSqlConnTrusted +
                   kSqlString + kSqlReader +
                   "While objDR.Read()\r\n   'Put DataReader Code in here\r\nEnd "
                   "While\r\n\r\nobjConn.Close()\r\n" +
                   kServerEnd;
        Case oleSet{"ole", "dataset"};
        QTest::newRow("OleDb DataSet: the file through server.mappath")
            << oleSet << "id:Grid1" << kServer + "|" + kServerEnd
            << kSystemData + "\r\n" + kOleDb + "\r\n|" + kServer + kOleConn + kSqlString +
                   "Dim objConn as New OleDBConnection(strConn)\r\n"
                   "Dim objDS as DataSet=New DataSet()\r\n"
                   "Dim Cmd as New OleDBDataAdapter(strSQL,objConn)\r\n"
                   "Cmd.Fill(objDS,\"Orders\")\r\n" +
                   kBoundSet + kServerEnd;
        Case oleReader{"ole", "dataReader"};
        // Cancelling the dialog does not cancel the code: the block is written and bound to Old1,
        // the control id that writes() sets beforehand. The class names mix OleDB and OLEDB, and
        // the comparison holds them to that spelling.
        QTest::newRow("OleDb DataReader, binding cancelled: the earlier target")
            << oleReader << "cancel" << kSystemData + "\r\n" + kOleDb + "\r\n" + kServer + "|" + kServerEnd
            << kSystemData + "\r\n" + kOleDb + "\r\n" + kServer + kOleConn + kSqlString +
                   "Dim objConn as New OleDBConnection(strConn)\r\n"
                   "Dim objDR as OleDBDataReader\r\n"
                   "Dim Cmd as New OLEDBCommand(strSQL, objConn)\r\n"
                   "objConn.Open()\r\n"
                   "objDR=Cmd.ExecuteReader(system.data.CommandBehavior.CloseConnection)\r\n"
                   "Old1.DataSource = objDR\r\nOld1.DataBind()\r\nobjConn.Close()\r\n|" +
                   kServerEnd;
        // With sorting, the statement moves from a Dim inside the code to a Protected declaration
        // above it, which is why kSqlString is absent from these expected texts. Protected is not
        // allowed on a local variable in VB, so the line must stand outside every procedure.
        Case sorted = sqlSet;
        sorted.sorting = 1;
        const QString directives = kSystemData + "\r\n" + kSqlClient + "\r\n";
        // The caret ends between the declaration and the code, at the place right behind the last
        // text put in above.
        QTest::newRow("sorting: the declaration at the start of the line after the script tag")
            << sorted << "id:Grid1" << directives + "<script runat=\"server\">\r\n|\r\n</script>"
            << directives +
                   "<script runat=\"server\">\r\nProtected strSQL as string = \"Select * from Orders\"\r\n|" +
                   kSqlConnPw + kSqlDataSet + kBoundSet + "\r\n</script>";
        // Paging changes the adapter's line alone, from strSQL to SqlHolder.text, so kSqlDataSet
        // cannot be used and its lines are spelled out. The start page ends with the tag itself: a
        // line break is added after it, and no closing tag is made up.
        Case paged = sqlSet;
        paged.sorting = 2;
        QTest::newRow(
            "sorting and paging: the adapter reads SqlHolder; into a new Page_Load of a last-line tag")
            << paged << "id:Grid1" << directives + "|<script runat=\"server\">"
            << directives +
                   "<script runat=\"server\">\r\nProtected strSQL as string = \"Select * from "
                   "Orders\"\r\n|" +
                   kPageLoad + kSqlConnPw +
                   "Dim objConn as New SQLConnection(strConn)\r\n"
                   "Dim objDS as DataSet=New DataSet()\r\n"
                   "Dim Cmd as New SQLDataAdapter(SqlHolder.text,objConn)\r\n"
                   "Cmd.Fill(objDS,\"Orders\")\r\n" +
                   kBoundSet + "End Sub\r\n";
        // Only a server block holds the declaration, and code on its tag's line stays whole, after it.
        const QString client = "<script language=\"javascript\">\r\nvar a;\r\n</script>\r\n";
        // The caret is outside the server block, so the code gets a Page_Load of its own at the
        // block's end, while the declaration goes to its top. The tag is found with runat=server
        // unquoted, and "Sub Init()" moves whole to the next line.
        QTest::newRow("sorting: past a client-side block, into a server tag's line of code")
            << sorted << "id:Grid1"
            << directives + client + "|<script runat=server>Sub Init()\r\nEnd Sub\r\n</script>"
            << directives + client +
                   "<script runat=server>\r\nProtected strSQL as string = \"Select * from Orders\"\r\n|Sub "
                   "Init()\r\nEnd Sub\r\n" +
                   kPageLoad + kSqlConnPw + kSqlDataSet + kBoundSet + "End Sub\r\n</script>";
    }
    void writes() {
        QFETCH(Case, setup);
        QFETCH(QString, bind);
        QFETCH(QString, start);
        QFETCH(QString, expected);
        // Only the cancelled row falls back on this id; the other bound rows type their own.
        gDataControlId = "Old1";
        frmEdit* w = testenv::OpenMarked(start);
        runWriter(setup, bind);
        testenv::ExpectMarked(*w, expected);
        // A name that was given stays as it is. Only an empty one is replaced, which
        // tableWithABlankAndNoVariableName covers.
        QCOMPARE(gSqlVarName, setup.sqlVar);
        QVERIFY(Dialogs::Log().isEmpty());
    }

    // A table name with a blank is written in brackets, as the statement names it; an empty variable
    // name becomes MySQL in the code and in the program's variable.
    void tableWithABlankAndNoVariableName() {
        Case c{"sql", "dataset"};
        // The brackets are part of the name passed in. Fill and Tables have to use the same
        // string, since a DataSet finds its table by the name Fill gave it.
        c.table = "[Order Details]";
        c.sqlVar = "";
        c.statement = "Select * from [Order Details]";
        const QString directives = kSystemData + "\r\n" + kSqlClient + "\r\n";
        frmEdit* w = testenv::OpenMarked(directives + kServer + "|" + kServerEnd);
        runWriter(c, "id:Grid1");
        QCOMPARE(w->txtEdit->Text(), directives + kServer + kSqlConnPw +
                                         "Dim MySQL as string = \"Select * from [Order Details]\"\r\n"
                                         "Dim objConn as New SQLConnection(strConn)\r\n"
                                         "Dim objDS as DataSet=New DataSet()\r\n"
                                         "Dim Cmd as New SQLDataAdapter(MySQL,objConn)\r\n"
                                         "Cmd.Fill(objDS,\"[Order Details]\")\r\n"
                                         "Grid1.Datasource=objDS.Tables(\"[Order Details]\").DefaultView\r\n"
                                         "Grid1.DataBind()\r\n" +
                                         kServerEnd);
        // The writer stores the name it chose, so code made later refers to the variable that the
        // page really declares.
        QCOMPARE(gSqlVarName, QString("MySQL"));
    }

    // Sorting on a page without a script tag: the code gets a block of its own, which holds the
    // declaration too.
    void sortingWithoutAScriptTag() {
        Case sorted{"sql", "dataset"};
        sorted.sorting = 1;
        frmEdit* w = testenv::OpenEditor(kSystemData + "\r\n" + kSqlClient + "\r\n");
        runWriter(sorted, "id:Grid1");
        // Inside the new block the declaration comes before Page_Load, not in it, and both
        // directives were present, so the top of the page is unchanged.
        QCOMPARE(w->txtEdit->Text(), kSystemData + "\r\n" + kSqlClient + "\r\n" + kNewBlock +
                                         "Protected strSQL as string = \"Select * from Orders\"\r\n" +
                                         kPageLoad + kSqlConnPw + kSqlDataSet + kBoundSet +
                                         "End Sub\r\n</script>\r\n");
        QVERIFY(Dialogs::Log().isEmpty());
    }

    // Each generator's code (a data set or a data reader, of either provider, the grid's sorting) on
    // every kind of page: every name it uses is declared first, the statements that connect, read and
    // bind are all there, and all of it stands in server script.
    void everyStyleOnEveryPage_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("sorting");
        QTest::addColumn<QString>("page");
        // The entries pair up by position with shapes below, so a page added here needs its label
        // at the same index.
        const QStringList pages = {
            "|",
            "<html>\r\n<head>\r\n<script runat=\"server\">\r\nSub Page_Load(s As Object, e As "
            "EventArgs)\r\nEnd Sub\r\n</script>\r\n</head>\r\n<body>|</body>\r\n</html>",
            "<html>\r\n<head>\r\n<title>T</title>\r\n</head>\r\n<body>|</body>\r\n</html>", "<p>|</p>"};
        const QStringList shapes = {"empty page", "server block", "head", "no head"};
        // Two providers, two styles and four pages give 16 rows, and the sorting row below makes
        // 17. The loop variables are plain C strings because addRow formats them with %s; Qt Test
        // turns them into QString when they are streamed into the columns.
        for (const char* provider : {"sql", "ole"})
            for (const char* style : {"dataset", "dataReader"})
                for (int i = 0; i < pages.size(); ++i)
                    QTest::addRow("%s %s, %s", provider, style, qPrintable(shapes[i]))
                        << provider << style << 0 << pages[i];
        // The grid's sorting declares the statement at the top of a server block the page has.
        QTest::addRow("ole dataset sorting, server block") << "ole"
                                                           << "dataset" << 1 << pages[1];
    }
    void everyStyleOnEveryPage() {
        QFETCH(QString, provider);
        QFETCH(QString, style);
        QFETCH(int, sorting);
        QFETCH(QString, page);
        frmEdit* w = testenv::OpenMarked(page);
        Case c{provider, style};
        c.sorting = sorting;
        runWriter(c, "id:Grid1");
        const QString text = w->txtEdit->Text();
        const bool sql = provider == "sql";
        // The pieces are trimmed because they are looked for as single lines, without their line
        // breaks.
        QStringList lines = {
            sql ? kSqlConnPw.trimmed() : kOleConn.trimmed(),
            QString("Dim objConn as New %1(strConn)").arg(sql ? "SQLConnection" : "OleDBConnection")};
        // With sorting the statement is declared by a Protected line instead, so the Dim line must
        // not be asked for.
        if (!sorting) lines << kSqlString.trimmed();
        if (style == "dataset")
            lines << "Cmd.Fill(objDS,\"Orders\")"
                  << "Grid1.Datasource=objDS.Tables(\"Orders\").DefaultView"
                  << "Grid1.DataBind()";
        else
            lines << "objConn.Open()"
                  << "Grid1.DataSource = objDR";
        // One list of names serves both styles, though a data set block has no objDR and a reader
        // block no objDS.
        const QStringList faults =
            testenv::DataCodeFaults(text, {"strConn", "strSQL", "objConn", "Cmd", "objDS", "objDR"}, lines);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n') + "\n" + text));
        // None of the pages has a directive, so both must come first in the text, even ahead of
        // the html tag.
        QVERIFY(text.startsWith(kSystemData + "\r\n" + (sql ? kSqlClient : kOleDb) + "\r\n"));
    }

    // Code written where the caret stands outside server code would be page text: it goes into the
    // page's server code instead, and no word of the user's code is split.
    void codeGoesIntoServerCode_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("expected");
        // Every start page already has both directives, so nothing is added at the top and the
        // expected caret follows the code itself.
        const QString d = kSystemData + "\r\n" + kSqlClient + "\r\n";
        // This is the output for the setup fixed in codeGoesIntoServerCode: SqlClient, a data
        // reader, a trusted login and the target G. Change the two together.
        const QString code = kSqlConnTrusted + kSqlString + kSqlReader +
                             "G.DataSource = objDR\r\nG.DataBind()\r\nobjConn.Close()\r\n";
        const QString block = kNewBlock + kPageLoad + code + "End Sub\r\n</script>\r\n";
        // Code in a <% %> block runs where it stands, so it goes in at the caret without a
        // Page_Load around it.
        QTest::newRow("a <% %> block holds it at the caret")
            << d + "<p>\r\n<%\r\n|%>" << d + "<p>\r\n<%\r\n" + code + "|%>";
        QTest::newRow("no server code: a new block in front of </head>")
            << d + "<html>\r\n<head>\r\n<title>T</title>\r\n</head>\r\n<body>|</body>\r\n</html>"
            << d + "<html>\r\n<head>\r\n<title>T</title>\r\n" + block +
                   "|</head>\r\n<body></body>\r\n</html>";
        // The closing tag shares its line with the title, so a line break is added first and the
        // new block starts on a line of its own.
        QTest::newRow("</head> after text on its line")
            << d + "<head><title>T</title></head><body>|</body>"
            << d + "<head><title>T</title>\r\n" + block + "|</head><body></body>";
        // The caret stands before the x, but the paragraph stays whole: the block goes behind it,
        // after a line break that the page lacked.
        QTest::newRow("no head: a new block at the end")
            << d + "<p>|x</p>" << d + "<p>x</p>\r\n" + block + "|";
        // The End Sub shares its line with x = 1. The code goes between them on lines of its own,
        // and the blank after the 1 stays where it was.
        QTest::newRow("a directive is no code: into the block's Page_Load, before its End Sub")
            << d + "<%@ Page Language=\"VB\" |%>\r\n<script runat=server>\r\nSub Page_Load(s As Object, e As "
                   "EventArgs)\r\n  x = 1 End Sub</script>"
            << d +
                   "<%@ Page Language=\"VB\" %>\r\n<script runat=server>\r\nSub Page_Load(s As Object, e As "
                   "EventArgs)\r\n  x = 1 \r\n" +
                   code + "|End Sub</script>";
        QTest::newRow("a block without Page_Load: a new one at its end")
            << d + "|<script runat=\"server\">\r\nSub Init()\r\nEnd Sub</script>"
            << d + "<script runat=\"server\">\r\nSub Init()\r\nEnd Sub\r\n" + kPageLoad + code +
                   "End Sub\r\n|</script>";
    }
    void codeGoesIntoServerCode() {
        QFETCH(QString, start);
        QFETCH(QString, expected);
        frmEdit* w = testenv::OpenMarked(start);
        runWriter(Case{"sql", "dataReader", true}, "id:G");
        testenv::ExpectMarked(*w, expected);
        QVERIFY(Dialogs::Log().isEmpty());
    }

    // The statement goes into its literal as built: an alphabetic WHERE piece closes and
    // reopens the literal, a line break is joined with vbCrLf; the page computes the statement meant.
    void statementLiteralAsBuilt() {
        Case c{"sql", "dataReader", true};
        // The statement arrives with its quotes already closed and reopened around strName, so
        // those must not be doubled; only the line break needs turning into an expression.
        c.statement = "Select * from Orders\r\n Where Name = '\"  & strName & \"'";
        frmEdit* w =
            testenv::OpenMarked(kSystemData + "\r\n" + kSqlClient + "\r\n" + kServer + "|" + kServerEnd);
        runWriter(c, "id:G");
        const QString text = w->txtEdit->Text();
        const QString line = text.section("\r\n", 4, 4);
        QCOMPARE(line,
                 QString("Dim strSQL as string = \"Select * from Orders\" & vbCrLf & \" Where Name = '\"  & "
                         "strName & \"'\""));
        testenv::vbs::State state;
        // The variable is entered in lower case although the code writes strName, as VB names do
        // not depend on capitals.
        state.variables.insert("strname", "Ann");
        QCOMPARE(testenv::vbs::Evaluate(line.mid(QString("Dim strSQL as string = ").size()), state),
                 QString("Select * from Orders\r\n Where Name = 'Ann'"));
        QVERIFY(state.error.isEmpty());
    }

    // Login values with a ";" or a quote stay whole, in the connection string and in its VB literal.
    void loginValuesStayWhole() {
        // The generator is called directly here, without page, dialog or program variables, so
        // only the fields set below take part.
        DotNetDataCode::Input in;
        in.sqlClient = true;
        in.style = "dataset";
        in.server = "db;1";
        in.user = "sa";
        in.password = "p\"w;x";
        in.database = "Shop";
        in.statement = "Select * from Orders";
        // The first line of Head is the connection string. Evaluating its literal undoes the VB
        // quoting and leaves the quoting of the connection string: db;1 goes into double quotes,
        // while p"w;x holds a double quote itself and goes into single ones; sa and Shop need
        // none.
        const QString line = DotNetDataCode::Head(in).section("\r\n", 0, 0);
        testenv::vbs::State state;
        QCOMPARE(testenv::vbs::Evaluate(line.mid(QString("Dim strConn as string = ").size()), state),
                 QString("server=\"db;1\";uid=sa;pwd='p\"w;x';database=Shop"));
        QVERIFY(state.error.isEmpty());
    }

    // No provider: nothing is written and no dialog shows, with the DataGrid's sorting on or off.
    void noProviderWritesNothing_data() {
        QTest::addColumn<int>("sorting");
        QTest::newRow("no sorting") << 0;
        QTest::newRow("sorting") << 1;
    }
    void noProviderWritesNothing() {
        QFETCH(int, sorting);
        Case c{"", "dataset"};
        c.sorting = sorting;
        frmEdit* w = testenv::OpenEditor("<script runat=\"server\">\r\nx");
        // The empty bind queues no answer, so a dialog that opened would be caught by runWriter's
        // check.
        runWriter(c, QString());
        QCOMPARE(w->txtEdit->Text(), QString("<script runat=\"server\">\r\nx"));
        QVERIFY(Dialogs::Log().isEmpty());
    }

    // A block written where the page already declares some of its names: a name declared before by the
    // very line the block would write is taken up; any other declared name (in the procedure that holds
    // the block, or outside every procedure) gets the first free number; another procedure's locals do
    // not count. The page declares each name once, and the block's lines use its own names.
    void aBlockTakesItsOwnNames_data() {
        QTest::addColumn<Case>("setup");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("written");
        // All three directives are present for either provider. The test looks for the block at
        // the caret's old offset, which a directive added at the top would shift.
        const QString d = kSystemData + "\r\n" + kSqlClient + "\r\n" + kOleDb + "\r\n";
        const QString load = kServer + kPageLoad;
        const QString firstSet = kSqlConnPw + kSqlString + kSqlDataSet + kBoundSet;
        Case items{"sql", "dataset"};
        items.table = "Items";
        items.statement = "Select * from Items";
        // strConn and objConn would be declared by the same lines and are shared; the statement
        // differs and becomes strSQL2. The data set gets a number although its Dim line would be
        // the same, so the second block fills a set of its own.
        QTest::newRow("after a data set of the same connection: the connection taken up")
            << items << d + load + firstSet + "|End Sub\r\n" + kServerEnd
            << "Dim strSQL2 as string = \"Select * from Items\"\r\n"
               "Dim objDS2 as DataSet=New DataSet()\r\n"
               "Dim Cmd2 as New SQLDataAdapter(strSQL2,objConn)\r\n"
               "Cmd2.Fill(objDS2,\"Items\")\r\n"
               "Grid1.Datasource=objDS2.Tables(\"Items\").DefaultView\r\nGrid1.DataBind()\r\n|End Sub";
        QTest::newRow("the same statement again: only the data set and adapter are new")
            << Case{"sql", "dataset"} << d + load + firstSet + "|End Sub\r\n" + kServerEnd
            << "Dim objDS2 as DataSet=New DataSet()\r\n"
               "Dim Cmd2 as New SQLDataAdapter(strSQL,objConn)\r\n"
               "Cmd2.Fill(objDS2,\"Orders\")\r\n"
               "Grid1.Datasource=objDS2.Tables(\"Orders\").DefaultView\r\nGrid1.DataBind()\r\n|End Sub";
        // Splitting at the first " = " puts the new name into the declaration and leaves the
        // literal untouched. strSQL is shared because its line is the same for both providers, and
        // objDR is still free, so it keeps its plain name.
        QTest::newRow("another provider: its own connection string and connection")
            << Case{"ole", "dataReader"} << d + load + firstSet + "|End Sub\r\n" + kServerEnd
            << kOleConn.section(" = ", 0, 0).replace("strConn", "strConn2") + " = " +
                   kOleConn.section(" = ", 1) +
                   "Dim objConn2 as New OleDBConnection(strConn2)\r\n"
                   "Dim objDR as OleDBDataReader\r\n"
                   "Dim Cmd2 as New OLEDBCommand(strSQL, objConn2)\r\n"
                   "objConn2.Open()\r\n"
                   "objDR=Cmd2.ExecuteReader(system.data.CommandBehavior.CloseConnection)\r\n"
                   "Grid1.DataSource = objDR\r\nGrid1.DataBind()\r\nobjConn2.Close()\r\n|End Sub";
        // Cmd is taken, and cmd2 takes the next number because capitals do not count, so the
        // adapter becomes Cmd3. objDS is found as the second name of a Dim list and as an array,
        // which leads to objDS2.
        QTest::newRow("the user's own variables: numbered past them")
            << Case{"sql", "dataset"}
            << d + load +
                   "Dim Cmd As Integer, objDS(3) As String\r\nDim cmd2 = 1 ' taken too\r\n|End Sub\r\n" +
                   kServerEnd
            << kSqlConnPw + kSqlString +
                   "Dim objConn as New SQLConnection(strConn)\r\n"
                   "Dim objDS2 as DataSet=New DataSet()\r\n"
                   "Dim Cmd3 as New SQLDataAdapter(strSQL,objConn)\r\n"
                   "Cmd3.Fill(objDS2,\"Orders\")\r\n"
                   "Grid1.Datasource=objDS2.Tables(\"Orders\").DefaultView\r\nGrid1.DataBind()\r\n|End Sub";
        // Only strSQL gets a number, because of the Protected line. Other() declares strConn,
        // objConn, objDS and Cmd as well, but as its locals, so they stay free in Page_Load.
        QTest::newRow("a page-level declaration counts, another procedure's locals do not")
            << Case{"sql", "dataset"}
            << d + kServer + "Protected strSQL as string = \"Select 1\"\r\nSub Other()\r\n" + firstSet +
                   "End Sub\r\n" + kPageLoad + "|End Sub\r\n" + kServerEnd
            << kSqlConnPw + "Dim strSQL2 as string = \"Select * from Orders\"\r\n" +
                   "Dim objConn as New SQLConnection(strConn)\r\n"
                   "Dim objDS as DataSet=New DataSet()\r\n"
                   "Dim Cmd as New SQLDataAdapter(strSQL2,objConn)\r\n"
                   "Cmd.Fill(objDS,\"Orders\")\r\n" +
                   kBoundSet + "|End Sub";
        // VB does not let a local variable be used above its declaration, so the strConn further
        // down cannot serve this block, yet its name is taken: hence strConn2. The first line of
        // kSqlDataSet is cut off because it names strConn.
        QTest::newRow("the same line after the place cannot be taken up")
            << Case{"sql", "dataset"} << d + load + "|\r\n" + kSqlConnPw + "End Sub\r\n" + kServerEnd
            << "Dim strConn2 as string = " + kSqlConnPw.section(" = ", 1) + kSqlString +
                   "Dim objConn as New SQLConnection(strConn2)\r\n" + kSqlDataSet.section("\r\n", 1) +
                   kBoundSet + "|\r\n";
    }
    void aBlockTakesItsOwnNames() {
        QFETCH(Case, setup);
        QFETCH(QString, start);
        QFETCH(QString, written);
        frmEdit* w = testenv::OpenMarked(start);
        // The index of the mark in start is also the caret's offset in the opened page, as these
        // start texts have no colour marks before it.
        const qsizetype at = start.indexOf('|');
        runWriter(setup, "id:Grid1");
        const QString text = w->txtEdit->Text();
        // The caret is put back as "|" so that its final place is compared too. Only the text from
        // the old caret onward is matched, and only as far as written goes; the duplicate check
        // below covers the whole page.
        const QString marked = text.left(w->txtEdit->SelStart()) + "|" + text.mid(w->txtEdit->SelStart());
        QVERIFY2(marked.mid(at).startsWith(written), qPrintable(marked));
        QVERIFY2(testenv::DeclaredTwice(text).isEmpty(), qPrintable(testenv::DeclaredTwice(text).join('\n')));
    }
};

QTEST_MAIN(TestAspNetDataCode)
#include "test_aspnet_data_code.moc"
