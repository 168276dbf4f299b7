// The data assistants in the built program on a real X server with a window manager, driven by real
// clicks and keys (xdotool) as a user drives them, on a shop database in a SQLite file reached as a data
// source name (and, for the connection dialog, a PostgreSQL server reached as one): the ADO assistant's
// delete and edit pages, the ASP.NET binding flow of the Data Server pane followed by a classic page, the
// DataGrid's Columns tab with its edit and delete handlers, and the SELECT builder's basic select after
// it has connected to a server. Each step waits for what shows it (the active window, the desktop being
// still); the results are read from the files the program writes. The program places its controls in
// twips, 15 to a pixel, so a control's place in its window is known from its form.
// WEBRIX_TEST_BINARY runs the same scenes on another build of the program.
#include "support/DesktopProgram.h"
#include "support/OdbcConfig.h"
#include "support/PgServer.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"
#include "support/XDesktop.h"

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QtTest>

namespace {

constexpr int kWait = testenv::kDesktopWaitMs;

// The centre of a control placed at left, top with width and height (twips) in its window.
QPoint at(int left, int top, int width, int height) {
    return {(left + width / 2) / 15, (top + height / 2) / 15};
}

// The SELECT builder's controls (its frame "Part Two - Basic Select" stands at 120, 750).
const QPoint kBuilderServer = at(3600, 60, 1335, 255);
const QPoint kBuilderChoose = at(3960, 375, 915, 315);
const QPoint kBuilderSelectAll = at(120 + 600, 750 + 260, 1215, 255);
const QPoint kBuilderFrom = at(120 + 4380, 750 + 940, 1335, 315);
const QPoint kBuilderTables = at(120 + 1380, 750 + 940, 2000, 315); // the text of the table box
const QPoint kBuilderEnter = at(4920, 2860, 1035, 315);
const QPoint kBuilderFinalize = at(5040, 5280, 915, 315);
// The connection dialog's boxes (in its frame at 60, 0) and its Apply.
const QPoint kConnectUser = at(60 + 900, 1560, 1035, 285);
const QPoint kConnectPassword = at(60 + 2760, 1560, 915, 285);
const QPoint kConnectServer = at(60 + 1620, 1980, 2055, 315);
const QPoint kConnectDatabase = at(60 + 1620, 2400, 2055, 315);
const QPoint kConnectApply = at(2460, 3000, 1335, 375);
// The INSERT builder's "SQL Server" box, its Choose and its Enter (in its frame at 120, 900).
const QPoint kInsertServer = at(2280, 120, 1335, 255);
const QPoint kInsertChoose = at(3960, 480, 1035, 315);
const QPoint kInsertEnter = at(120 + 3840, 900 + 300, 975, 315);
// The ADO assistant's "Add Delete/Edit" (in its frame at 120, 3900).
const QPoint kAdoDeleteEdit = at(120 + 120, 3900 + 300, 2000, 255);
// The DataGrid assistant: its check box "Data/Columns" and its Apply below the tabs; the pages' controls
// stand below the tab bar, kPage from the window's corner in the desktop's font.
const QPoint kGridData = at(60, 3560, 1500, 255);
const QPoint kGridApply = at(5000, 3520, 1000, 345);
const QPoint kPage(6, 26);
const QPoint kGridBrowse = kPage + at(120, 1620, 1000, 315);
const QPoint kGridId = kPage + at(1300, 120, 2000, 315);
const QPoint kGridDataApply = kPage + at(4200, 2010, 1200, 315);
const QPoint kGridFirstColumn = kPage + QPoint(at(120, 300, 2500, 2200).x(), 300 / 15 + 9);
const QPoint kGridSelect = kPage + at(2700, 400, 500, 315);
// The tab labels of the DataGrid assistant (Main, Columns, Data) in the desktop's font.
const QPoint kGridMainTab(27, 15), kGridColumnsTab(241, 15), kGridDataTab(296, 15);

const char* kShop = R"SQL(
CREATE TABLE Customers (CustomerID INTEGER PRIMARY KEY, Name TEXT NOT NULL, City TEXT,
                        "Gift ""Wrap"" Note" TEXT);
INSERT INTO Customers VALUES (1, 'Ann Berg', 'Oslo', 'ribbon'), (2, 'Bob Kay', 'Rome', NULL);
CREATE TABLE Products (ProductID INTEGER PRIMARY KEY, Title TEXT, Price NUMERIC);
INSERT INTO Products VALUES (1, 'Tea', 3.5), (2, 'Cup', 7);
)SQL";

// Expected page text written readably: ^ is a double quote, | a line break (CR LF).
QString X(QString text) {
    return text.replace('^', '"').replace('|', "\r\n");
}

QString fileText(const QString& path) {
    return QString::fromUtf8(testenv::ReadFile(path));
}

// What a page holds between its "<body>" line and its "</body>" line.
QString body(const QString& page) {
    const qsizetype from = page.indexOf("<body>\r\n"), to = page.lastIndexOf("</body>");
    return from < 0 || to < from ? "(no body in: " + page + ")" : page.mid(from + 8, to - from - 8);
}

// The middle of the selected row of a tree between top and bottom: the rows a column through it crosses
// drawn other than white, in one colour or a gradual shade of it, a row's height at least (the selection
// fills its row to the tree's right edge, where no text stands); -1 when there is none.
int selectedRow(const QImage& picture, int x, int top, int bottom) {
    constexpr int kRow = 14, kStep = 24;
    const auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= kStep && qAbs(qGreen(a) - qGreen(b)) <= kStep &&
               qAbs(qBlue(a) - qBlue(b)) <= kStep;
    };
    const QRgb white = qRgb(255, 255, 255);
    for (int y = top; y + kRow <= bottom; ++y) {
        if (picture.pixel(x, y) == white) continue;
        int end = y + 1;
        while (end < bottom && picture.pixel(x, end) != white &&
               near(picture.pixel(x, end), picture.pixel(x, end - 1)))
            ++end;
        if (end - y >= kRow) return (y + end) / 2;
        y = end - 1;
    }
    return -1;
}

} // namespace

class TestDesktopDataAssistants : public QObject {
    Q_OBJECT
    testenv::DesktopProgram m_desktop;
    QString m_site;
    QString m_shop;
    QString m_frame;

    QString title(const QString& window) const { return m_desktop.Xdotool({"getwindowname", window}); }

    // The window in front once it is the one titled so and the program is still; empty when none came.
    QString inFront(const QString& name) {
        QString id;
        const bool came = QTest::qWaitFor(
            [&] {
                id = m_desktop.ActiveWindow();
                return !id.isEmpty() && title(id) == name;
            },
            kWait);
        m_desktop.WaitForStill();
        if (!came) tellWhatShows(name);
        return came ? id : QString();
    }

    // For a failed wait: the window in front and every window that shows.
    void tellWhatShows(const QString& name) const {
        const QString front = m_desktop.ActiveWindow();
        qWarning() << "waited for" << name << "but in front:" << front << title(front);
        const QString shown = m_desktop.Xdotool({"search", "--onlyvisible", "--name", "."});
        for (const QString& window : shown.split('\n', Qt::SkipEmptyParts))
            qWarning() << "  showing:" << window << title(window);
    }

    bool frameInFront() {
        return QTest::qWaitFor([&] { return m_desktop.ActiveWindow() == m_frame; }, kWait) &&
               m_desktop.WaitForStill();
    }

    // Whether a window of the program titled name shows.
    bool shows(const QString& name) const {
        return !m_desktop.Xdotool({"search", "--onlyvisible", "--name", "^" + name + "$"}).isEmpty();
    }

    void click(const QString& window, const QPoint& p, int button = 1) {
        m_desktop.Xdotool({"mousemove", "--window", window, QString::number(p.x()), QString::number(p.y()),
                           "click", QString::number(button)});
        m_desktop.WaitForStill();
    }

    void keys(const QString& keys) {
        for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
            m_desktop.Key(key);
            m_desktop.WaitForStill();
        }
    }

    // The file dialog in front answered with path; true once it has gone.
    bool answerFileDialog(const QString& name, const QString& path) {
        const QString dialog = inFront(name);
        return !dialog.isEmpty() && m_desktop.AnswerFileDialog(dialog, path, kWait);
    }

    // The program started on page, its frame in front.
    bool launch(QProcess& program, const QString& page) {
        if (!m_desktop.Launch(program, {page})) return false;
        m_frame = m_desktop.FrameWindow();
        return !m_frame.isEmpty();
    }

    // The program started on page, the caret at its end.
    bool launchAtEnd(QProcess& program, const QString& page) {
        if (!launch(program, page)) return false;
        const QImage shown = m_desktop.GrabSettled(m_frame);
        click(m_frame, {shown.width() / 2, shown.height() / 2}); // the page fills the middle
        keys("ctrl+End");
        return true;
    }

    // F2 (the ADO assistant), then its Select (the SELECT builder): both windows, each empty when it did
    // not come.
    QPair<QString, QString> assistantAndBuilder() {
        keys("F2");
        const QString assistant = inFront("ADO Connection Assistant");
        if (assistant.isEmpty()) return {};
        keys("alt+s");
        return {assistant, inFront("SQL Helper - Select Statement")};
    }

    // Ends the program, answering No to any question about unsaved pages.
    void quit(QProcess& program) {
        m_desktop.Xdotool({"windowactivate", "--sync", m_frame});
        QVERIFY(m_desktop.CloseAnswering(program, "Webrix", "n"));
    }

    // The SELECT builder in front: the shop file chosen, every field of its first table (Customers) from
    // it, Enter, Finalize SQL.
    void selectAllFromTheShop(const QString& builder) {
        click(builder, kBuilderChoose);
        QVERIFY(answerFileDialog("Open", m_shop));
        QVERIFY(QTest::qWaitFor([&] { return m_desktop.ActiveWindow() == builder; }, kWait));
        selectAllAndFinalize(builder);
    }

    // The connection dialog in front filled as a user fills it: user, password, the server's data source
    // name and the database typed.
    void fillConnectDialog(const QString& dialog, const QString& server) {
        for (const auto& [box, text] :
             {std::pair{kConnectUser, testenv::pg::PasswordUser()},
              std::pair{kConnectPassword, testenv::pg::Password()}, std::pair{kConnectServer, server},
              std::pair{kConnectDatabase, testenv::pg::Database()}}) {
            click(dialog, box);
            m_desktop.Key("ctrl+a");
            m_desktop.Type(text);
        }
    }

    // The window that owns window (WM_TRANSIENT_FOR) as a decimal id; empty when none does.
    QString owner(const QString& window) const {
        const testenv::XConnection x(m_desktop.Environment().value("DISPLAY"));
        const QList<quint32> owners = x.values(window.toUInt(), "WM_TRANSIENT_FOR");
        return owners.isEmpty() ? QString() : QString::number(owners.first());
    }

    void selectAllAndFinalize(const QString& builder) {
        for (const QPoint& p : {kBuilderSelectAll, kBuilderFrom, kBuilderEnter, kBuilderFinalize})
            click(builder, p);
    }

private slots:
    void initTestCase() {
        DESKTOP_TEST_START(m_desktop);
        testenv::odbc::Init();
        m_site = testenv::MakeFolder("site");
        QString error;
        m_shop = testenv::MakeSqliteFile(m_site + "/shop.db", kShop, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        testenv::odbc::AddDataSource("Shop", "SQLite3", {{"Database", m_shop}});
    }
    void cleanupTestCase() { m_desktop.Stop(); }

    // F2, Select, the shop file, every field of Customers, "Add Delete/Edit", Apply, each Save As into
    // the site: the edit form names its input by the column's name escaped for its attribute, and the
    // update page reads that very name from the form and updates the column of that name.
    void editPagesOnAColumnWithQuotes() {
        const QString page =
            testenv::WriteFile(m_site + "/customers.asp", "<html>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n");
        QProcess program;
        QVERIFY(launchAtEnd(program, page));
        const auto [assistant, builder] = assistantAndBuilder();
        QVERIFY(!builder.isEmpty());
        selectAllFromTheShop(builder);
        QCOMPARE(inFront("ADO Connection Assistant"), assistant);
        click(assistant, kAdoDeleteEdit);
        keys("alt+a");
        for (const char* name : {"search1.asp", "DelRespond.asp", "Edit1.asp", "Edit2.asp"})
            QVERIFY2(answerFileDialog("Save As", m_site + "/" + name), name);

        const QString open = "<% Set MyConn=Server.CreateObject(^ADODB.Connection^)|MyConn.Open ^DSN=Shop^|";
        const QString row = "|\t<tr>|\t\t<td align=^right^>%1</td>|\t\t<td> <input name=^%2^ type=^text^ "
                            "value=^<%=Server.HTMLEncode(MyRs(^%3^) & ^^) %>^></td>|\t</tr>";
        QCOMPARE(body(fileText(m_site + "/Edit1.asp")),
                 X("<% which=request.querystring(^which^)|Response.write ^Which=^ & "
                   "Server.HTMLEncode(which) %>|" +
                   open +
                   "MySQL=^Select * from Customers Where CustomerID=^ & CLng(which)|"
                   "Set MyRs=MyConn.Execute(MySQL)|%>||<FORM ACTION=^Edit2.asp^ METHOD=POST>|<table>||||" +
                   row.arg("CustomerID", "CustomerID", "CustomerID") + row.arg("Name", "Name", "Name") +
                   row.arg("City", "City", "City") +
                   row.arg("Gift ^Wrap^ Note", "Gift &quot;Wrap&quot; Note", "Gift ^^Wrap^^ Note") +
                   "|\t<tr>|\t\t<td align=^right^><INPUT NAME=^Submit^ TYPE=Submit Value=^Update^></td>|"
                   "\t\t<td><INPUT NAME=^Reset^ TYPE=Reset Value=^Reset^></td>|\t</tr>|</table>|</FORM>|"
                   "<%|MyRs.close|Set MyRs= Nothing|MyConn.Close|set MyConn=nothing|%>" +
                   QString("|").repeated(8)));
        const QString reads = "<% str%1=Request.form(^%2^)%>|<% str%1=Replace(str%1, ^'^, ^''^) %>|";
        QCOMPARE(body(fileText(m_site + "/Edit2.asp")),
                 X(reads.arg("CustomerID", "CustomerID") + reads.arg("Name", "Name") +
                   reads.arg("City", "City") + reads.arg("GiftWrapNote", "Gift ^^Wrap^^ Note") +
                   "<% which = strCustomerID %>||" + open +
                   "|MySQL=^UPDATE Customers SET ^|MySQL = MySQL & ^[Name] = '^& strName &^', ^|"
                   "MySQL = MySQL & ^[City] = '^& strCity &^', ^|"
                   "MySQL = MySQL & ^[Gift ^^Wrap^^ Note] = '^& strGiftWrapNote &^'^|"
                   "MySQL = MySQL & ^ Where CustomerID=^ & CLng(which)|Set MyRs=MyConn.Execute(MySQL)|%>||"
                   "|<% If Err.Number = 0 Then %>|<P>Update Successful!</p>|<% End If %>|||<%|"
                   "MyConn.Close|set MyConn=nothing|%>" +
                   QString("|").repeated(8)));
        quit(program);
    }

    // The Data Server pane's ASP.NET binding of a table (Create Functions > Select/SQL > Binding Code
    // Only, finished in the builder and the binding dialog) writes the page's data code; a classic page
    // made next (Ctrl+N, saved as leak.asp) then gets from F2 > Select > Finalize the statement alone:
    // no binding dialog, no ASP.NET code, and Apply writes the ADO block where the caret stands, with
    // the statement its box shows (the builder's table, not the one the pane bound).
    void bindingFlowEndsWithIt() {
        const QString page = testenv::WriteFile(
            m_site + "/shop.aspx",
            "<%@ Page Language=\"VB\" %>\r\n<html>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n");
        QProcess program;
        QVERIFY(launch(program, page));
        // The Data Server pane's tree: the first white area a column through the pane (docked at the
        // frame's right) crosses.
        const QImage shown = m_desktop.GrabSettled(m_frame);
        const int column = shown.width() - 60;
        const auto areas = testenv::WhiteRuns(shown, column, 40);
        QVERIFY(!areas.isEmpty());
        const int treeTop = areas[0].first;
        // The root "Data": Add New Connection > MS Access, the shop file.
        click(m_frame, {column, treeTop + 9}, 3);
        keys("Down Right Down Return");
        QVERIFY(answerFileDialog("Open", m_shop));
        // "ASP.Net": the pane stands 45 twips left of its tree (whose frame is a pixel wide), the tree
        // 495 twips below the pane's top, the options' frame (2355 twips wide) centred across the pane.
        const int empty = areas[0].second - 3;
        int left = column, right = column;
        while (left > 0 && shown.pixel(left - 1, empty) == qRgb(255, 255, 255))
            --left;
        while (right + 1 < shown.width() && shown.pixel(right + 1, empty) == qRgb(255, 255, 255))
            ++right;
        const int paneLeft = left - 4, paneWidth = right + 2 - paneLeft;
        click(m_frame, {paneLeft + ((paneWidth * 15 - 2355) / 2 + 1320 + 1005 / 2) / 15, treeTop - 16});
        // The table Products: the root, SQL Server, OleDb, the file, its first table, its second.
        click(m_frame, {column, treeTop + 9});
        keys("Down Down Down Down Down");
        const int selected =
            selectedRow(m_desktop.GrabSettled(m_frame), column, treeTop + 20, areas[0].second);
        QVERIFY(selected > 0);
        click(m_frame, {column, selected}, 3);
        keys("Down Right Right Return"); // Create Functions > Select/SQL > Binding Code Only
        const QString builder = inFront("SQL Helper - Select Statement");
        QVERIFY(!builder.isEmpty());
        selectAllAndFinalize(builder);
        const QString binding = inFront("ASP Control - Binding");
        QVERIFY(!binding.isEmpty());
        m_desktop.Type("dgProducts");
        keys("alt+a");
        QVERIFY(frameInFront());
        keys("ctrl+s");
        QVERIFY2(fileText(page).contains("dgProducts.Datasource=ds.Tables(\"Products\").DefaultView\r\n"
                                         "dgProducts.DataBind()\r\n"),
                 qPrintable(fileText(page)));

        // A classic page next.
        keys("ctrl+n");
        keys("ctrl+shift+s");
        const QString leak = m_site + "/leak.asp";
        QVERIFY(answerFileDialog("Save As", leak));
        QVERIFY(m_desktop.WaitForTitle("leak.asp", kWait));
        const QString fresh = fileText(leak);
        const auto [assistant, classic] = assistantAndBuilder();
        QVERIFY(!classic.isEmpty());
        selectAllFromTheShop(classic);
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QString shown = title(m_desktop.ActiveWindow());
                return shown == "ADO Connection Assistant" || shown == "ASP Control - Binding";
            },
            kWait));
        QVERIFY2(!shows("ASP Control - Binding"), "the binding dialog of the ASP.NET flow showed again");
        QCOMPARE(inFront("ADO Connection Assistant"), assistant);
        keys("alt+a");
        QVERIFY(frameInFront());
        keys("ctrl+s");
        // The new page's caret stands on the first empty line of its body.
        const QString written = fileText(leak);
        const qsizetype caret = fresh.indexOf("<body>\r\n") + 8;
        QVERIFY2(caret > 8, qPrintable(fresh));
        const QString block =
            X("<% Set MyConn=Server.CreateObject(^ADODB.Connection^)|MyConn.Open ^DSN=Shop^|"
              "MySQL=^Select * from Customers^|Set MyRs=MyConn.Execute(MySQL)|%>|<table");
        QVERIFY2(written.mid(caret).startsWith(block), qPrintable(written));
        QCOMPARE(written.left(caret), fresh.left(caret));
        QVERIFY2(!written.contains("<%@") && !written.contains("runat", Qt::CaseInsensitive),
                 qPrintable(written));
        quit(program);
    }

    // The DataGrid assistant on the shop file, opened in the page's server form: the Columns tab opens
    // the SELECT builder while no statement is chosen; once it is, the tab is the user's (leaving it and
    // coming back opens no builder), and its Edit and Delete buttons with the key and two fields make
    // the grid's handlers. The builder's binding dialog offers the grid's own ID, and the table the
    // builder chose (Products, not the Data tab's Customers) is the one of the columns, the handlers and
    // the data code.
    void dataGridColumnsTabMakesHandlers() {
        const QString page = testenv::WriteFile(
            m_site + "/grid.aspx", "<%@ Page Language=\"VB\" %>\r\n<html>\r\n<body>\r\n"
                                   "<form runat=\"server\">\r\n\r\n</form>\r\n</body>\r\n</html>\r\n");
        QProcess program;
        QVERIFY(launch(program, page));
        const QImage shown = m_desktop.GrabSettled(m_frame);
        click(m_frame, {shown.width() / 2, shown.height() / 2}); // the page fills the middle
        keys("ctrl+Home Down Down Down Down ctrl+alt+g");        // into the server form
        const QString grid = inFront("DataGrid Assistant");
        QVERIFY(!grid.isEmpty());
        click(grid, kGridId); // the grid's own ID
        m_desktop.Key("ctrl+a");
        m_desktop.Type("dgShop");
        click(grid, kGridData); // the Data tab comes to the front
        click(grid, kGridBrowse);
        QVERIFY(answerFileDialog("Open", m_shop));
        QCOMPARE(inFront("DataGrid Assistant"), grid);
        click(grid, kGridDataTab);
        click(grid, kGridDataApply); // the Columns tab, which asks for the builder
        const QString builder = inFront("SQL Helper - Select Statement");
        QVERIFY(!builder.isEmpty());
        click(builder, kBuilderChoose);
        QVERIFY(answerFileDialog("Open", m_shop));
        QCOMPARE(inFront("SQL Helper - Select Statement"), builder);
        click(builder, kBuilderTables);
        keys("Down"); // Products
        selectAllAndFinalize(builder);
        QVERIFY(!inFront("ASP Control - Binding").isEmpty());
        keys("alt+a"); // the ID offered
        QCOMPARE(inFront("DataGrid Assistant"), grid);
        // Main and back to Columns: no builder now.
        click(grid, kGridMainTab);
        click(grid, kGridColumnsTab);
        QCOMPARE(m_desktop.ActiveWindow(), grid);
        QVERIFY(!shows("SQL Helper - Select Statement"));
        // Button Column > Edit, Update, Cancel; Delete; Data Fields > CustomerID, Name, City.
        const QStringList picks = {"Right Down", "Down Down", "Down Down Down Down Right Down",
                                   "Down Down Down Down Down Down", "Down Down Down Down Down Down Down"};
        for (const QString& moves : picks) {
            click(grid, kGridFirstColumn);
            keys(moves);
            click(grid, kGridSelect);
        }
        click(grid, kGridApply);
        QVERIFY(frameInFront());
        keys("ctrl+s");
        const QString written = fileText(page);
        for (const QString& line :
             {X("\tId=^dgShop^|"), X("dgShop.DataBind()"), X("\tDataKeyField=^ProductID^|"),
              X("\t\t<asp:EditCommandColumn ButtonType=^LinkButton^ UpdateText=^Update^ CancelText=^Cancel^ "
                "EditText=^Edit^ HeaderText=^Edit^></asp:EditCommandColumn>|"
                "\t\t<asp:ButtonColumn Text=^Delete^ HeaderText=^Delete^ CommandName=^Delete^>"
                "</asp:ButtonColumn>|"
                "\t\t<asp:BoundColumn DataField=^ProductID^ SortExpression=^ProductID^ "
                "HeaderText=^ProductID^ ReadOnly=^True^></asp:BoundColumn>|"
                "\t\t<asp:BoundColumn DataField=^Title^ SortExpression=^Title^ HeaderText=^Title^>"
                "</asp:BoundColumn>|"
                "\t\t<asp:BoundColumn DataField=^Price^ SortExpression=^Price^ HeaderText=^Price^>"
                "</asp:BoundColumn>|"),
              X("Sub dgShop_DeleteCommand(s As Object, e As DataGridCommandEventArgs )|"),
              X("\tDim DeleteCmd As String = ^DELETE * from Products Where ProductID = @Id^|"),
              X("Sub dgShop_UpdateCommand(s As Object, e As DataGridCommandEventArgs )|"),
              X("\tDim txtTitle As textbox = E.Item.cells(3).Controls(0)|"
                "\tDim txtPrice As textbox = E.Item.cells(4).Controls(0)|"),
              X("\tstrUpdateStmt =^ UPDATE Products SET^ & _|"
                "\t^ [Title] = '^ & Replace(txtTitle.Text, ^'^, ^''^)  & ^', ^ & _|"
                "\t^ [Price] = '^ & Replace(txtPrice.Text, ^'^, ^''^)  & ^'^ & _|"
                "\t^ WHERE ProductID = ^ & CLng(e.Item.Cells(2).Text)")})
            QVERIFY2(written.contains(line), qPrintable(line + "\n---- not in:\n" + written));
        quit(program);
    }

    // ASP.Net > Data > DataSet > OleDb Connection/Adapter on an .aspx (the builder on the shop file,
    // Finalize, the binding dialog) and then, on a classic page, F2 > Insert > "SQL Server" > Choose: the
    // connection dialog stands over the builder that opened it (which owns it), and its Apply connects
    // the builder to the server's database instead of writing the ASP.NET flow's VB.NET connection line
    // into the classic page; the builder's statement reaches the page through the ADO assistant.
    void insertBuilderAfterTheDataSetFlow() {
        REQUIRE_PG_SERVER();
        testenv::odbc::AddDataSource("ShopServer", "PostgreSQL Unicode",
                                     {{"Servername", testenv::pg::SocketFolder()}, {"Database", "shop"}});
        const QString page = testenv::WriteFile(
            m_site + "/dataset.aspx",
            "<%@ Page Language=\"VB\" %>\r\n<html>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n");
        QProcess program;
        QVERIFY(launchAtEnd(program, page));
        QVERIFY(m_desktop.Menu("alt+n d d o")); // ASP.Net > Data > DataSet > OleDb Connection/Adapter
        const QString builder = inFront("SQL Helper - Select Statement");
        QVERIFY(!builder.isEmpty());
        selectAllFromTheShop(builder);
        QVERIFY(!inFront("ASP Control - Binding").isEmpty());
        m_desktop.Type("dgShop");
        keys("alt+a");
        QVERIFY(frameInFront());
        keys("ctrl+s");
        QVERIFY2(fileText(page).contains("dgShop.DataBind()"), qPrintable(fileText(page)));

        keys("ctrl+n");
        keys("ctrl+shift+s");
        const QString classic = m_site + "/insert.asp";
        QVERIFY(answerFileDialog("Save As", classic));
        QVERIFY(m_desktop.WaitForTitle("insert.asp", kWait));
        keys("F2");
        const QString assistant = inFront("ADO Connection Assistant");
        QVERIFY(!assistant.isEmpty());
        keys("alt+i");
        const QString insert = inFront("SQL Helper - Insert Statement");
        QVERIFY(!insert.isEmpty());
        click(insert, kInsertServer);
        click(insert, kInsertChoose);
        const QString dialog = inFront("Connect to Database");
        QVERIFY(!dialog.isEmpty());
        QCOMPARE(owner(dialog), insert);
        fillConnectDialog(dialog, "ShopServer");
        click(dialog, kConnectApply);
        QCOMPARE(inFront("SQL Helper - Insert Statement"), insert);
        // The first table is listed and chosen: Enter writes the statement's head, Apply the rest.
        click(insert, kInsertEnter);
        keys("alt+a");
        QCOMPARE(inFront("ADO Connection Assistant"), assistant);
        keys("alt+a");
        QVERIFY(frameInFront());
        keys("ctrl+s");
        const QString written = fileText(classic);
        QVERIFY2(!written.contains("strConn") && !written.contains("Jet.OLEDB"), qPrintable(written));
        QVERIFY2(written.contains(X("MySQL=^Insert into ")), qPrintable(written));
        quit(program);
    }

    // The builder's Choose on a server, as a user connects in the dialog (user, password, the server's
    // data source name and the database typed): the basic select is open once the tables are listed,
    // also when listing them took long enough for the waiting window to show.
    void basicSelectOpenAfterConnecting() {
        REQUIRE_PG_SERVER();
        // A database of many tables keeps the builder waiting for its list; the first it lists (upper
        // case comes first) is a wide one, whose fields take a moment to read.
        QStringList columns = {"id integer PRIMARY KEY"};
        for (int i = 1; i < 150; ++i)
            columns << QString("entry_%1 text").arg(i);
        QString many = "SET ROLE webuser;\nCREATE TABLE \"Audit\" (" + columns.join(", ") + ");\n";
        for (int i = 0; i < 2000; ++i)
            many += QString("CREATE TABLE zz_stock_%1 (id integer PRIMARY KEY, item text, qty integer);\n")
                        .arg(i);
        QString output;
        QVERIFY2(testenv::pg::Psql(many, testenv::pg::Database(), &output), qPrintable(output));
        testenv::odbc::AddDataSource("ShopServer", "PostgreSQL Unicode",
                                     {{"Servername", testenv::pg::SocketFolder()}, {"Database", "shop"}});
        const QString page =
            testenv::WriteFile(m_site + "/server.asp", "<html>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n");
        QProcess program;
        QVERIFY(launchAtEnd(program, page));
        const auto [assistant, builder] = assistantAndBuilder();
        QVERIFY(!builder.isEmpty());
        click(builder, kBuilderServer);
        const QImage unconnected = m_desktop.GrabSettled(builder);
        click(builder, kBuilderChoose);
        const QString dialog = inFront("Connect to Database");
        QVERIFY(!dialog.isEmpty());
        fillConnectDialog(dialog, "ShopServer");
        click(dialog, kConnectApply);
        // Connected and listed once the builder, in front with no waiting window showing, names the
        // database and shows the first table's first field: the field is chosen last of all, after the
        // listing and the reading of that table's fields (each of which may show a waiting window). Listing
        // 2,000 tables on a busy machine (the whole suite at once) can take longer than the usual wait.
        const QRect database(1980 / 15, 390 / 15, 1935 / 15, 285 / 15);
        const QRect firstField((120 + 1380) / 15, (3220 + 260) / 15, 1935 / 15, 315 / 15);
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (shows("Webrix") || m_desktop.ActiveWindow() != builder) return false;
                const QImage now = m_desktop.Grab(builder);
                return testenv::DifferingShare(now, unconnected, database) > 0 &&
                       testenv::DifferingShare(now, unconnected, firstField) > 0;
            },
            4 * kWait));
        QCOMPARE(inFront("SQL Helper - Select Statement"), builder);
        m_desktop.GrabSettled(builder);
        selectAllAndFinalize(builder);
        QCOMPARE(inFront("ADO Connection Assistant"), assistant);
        keys("alt+a");
        QVERIFY(frameInFront());
        keys("ctrl+s");
        const QString written = fileText(page);
        QVERIFY2(written.contains(X("MySQL=^Select * from ^^Audit^^^|")), qPrintable(written));
        quit(program);
    }
};

QTEST_MAIN(TestDesktopDataAssistants)
#include "test_desktop_data_assistants.moc"
