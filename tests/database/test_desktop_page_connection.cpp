// The connection of the pages the ADO assistant writes, in the built program on a real X server with a
// window manager, driven by real clicks and keys (xdotool) as a user drives it: "DSN-Less Connection?"
// ticked, the connection dialog answered with a MariaDB or PostgreSQL server of the test's own reached
// as a data source (brand "SQL Server", a login and the database typed), the table chosen in the SELECT
// builder and the delete and edit page set written. Each page's ".Open" expression is evaluated as the
// page evaluates it and opened through the driver manager. Left without a connection, the assistant
// refuses to write pages that cannot connect. The program places its controls in twips, 15 to a pixel.
#include "support/DesktopProgram.h"
#include "support/MariaDbServer.h"
#include "support/OdbcConfig.h"
#include "support/PgServer.h"
#include "support/SqliteFile.h"
#include "support/StringExpression.h"
#include "support/TestEnv.h"

#include "platform/OdbcLink.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QtTest>

namespace {

constexpr int kWait = 30000;

QPoint at(int left, int top, int width, int height) {
    return {(left + width / 2) / 15, (top + height / 2) / 15};
}

// The ADO assistant's "DSN-Less Connection?" (in its frame at 120, 60) and "Add Delete/Edit" (in its
// frame at 120, 3900).
const QPoint kAdoDsnLess = at(120 + 120, 60 + 2040, 1800, 255);
const QPoint kAdoDeleteEdit = at(120 + 120, 3900 + 300, 2000, 255);
// The connection dialog's boxes (in its frame at 60, 0) and its Apply.
const QPoint kConnectBrand = at(60 + 1620, 900, 2055, 315);
const QPoint kConnectUser = at(60 + 900, 1560, 1035, 285);
const QPoint kConnectPassword = at(60 + 2760, 1560, 915, 285);
const QPoint kConnectServer = at(60 + 1620, 1980, 2055, 315);
const QPoint kConnectDatabase = at(60 + 1620, 2400, 2055, 315);
const QPoint kConnectApply = at(2460, 3000, 1335, 375);
// The SELECT builder (its frame "Part Two - Basic Select" at 120, 750).
const QPoint kBuilderChoose = at(3960, 375, 915, 315);
const QPoint kBuilderSelectAll = at(120 + 600, 750 + 260, 1215, 255);
const QPoint kBuilderFrom = at(120 + 4380, 750 + 940, 1335, 315);
const QPoint kBuilderEnter = at(4920, 2860, 1035, 315);
const QPoint kBuilderFinalize = at(5040, 5280, 915, 315);

const QString kDatabase = "bistro";
const QString kMaria = "BistroMaria";
const QString kPg = "BistroPg";

const char* kShop = R"SQL(
CREATE TABLE Customers (CustomerID INTEGER PRIMARY KEY, Name TEXT NOT NULL, City TEXT);
INSERT INTO Customers VALUES (1, 'Ann Berg', 'Oslo');
)SQL";

QString fileText(const QString& path) {
    return QString::fromUtf8(testenv::ReadFile(path));
}

// The driver's name of the engine a page's ".Open" expression reaches, or what went wrong.
QString engineOpened(const QString& page) {
    static const QRegularExpression open(R"(MyConn\.Open (.*)\r\n)");
    const QRegularExpressionMatch m = open.match(page);
    if (!m.hasMatch()) return "(no MyConn.Open line)";
    QString error;
    const std::optional<QString> text = testenv::EvaluateStringExpression(m.captured(1), {}, &error);
    if (!text) return "(" + error + ": " + m.captured(1) + ")";
    QList<vb::odbc::Diagnostic> failure;
    const std::shared_ptr<vb::odbc::Link> link = vb::odbc::Link::Connect(*text, 10, failure);
    if (!link)
        return "(" + *text + " did not connect: " + (failure.isEmpty() ? "" : failure.first().text) + ")";
    return link->DbmsName();
}

} // namespace

class TestDesktopPageConnection : public QObject {
    Q_OBJECT
    testenv::DesktopProgram m_desktop;
    QString m_site;
    QString m_shop;
    QString m_frame;

    QString title(const QString& window) const { return m_desktop.Xdotool({"getwindowname", window}); }

    QString inFront(const QString& name) {
        QString id;
        const bool came = QTest::qWaitFor(
            [&] {
                id = m_desktop.ActiveWindow();
                return !id.isEmpty() && title(id) == name;
            },
            kWait);
        m_desktop.WaitForStill();
        if (!came) qWarning() << "waited for" << name << "but in front:" << title(m_desktop.ActiveWindow());
        return came ? id : QString();
    }

    bool shows(const QString& name) const {
        return !m_desktop.Xdotool({"search", "--onlyvisible", "--name", "^" + name + "$"}).isEmpty();
    }

    void click(const QString& window, const QPoint& p) {
        m_desktop.Xdotool(
            {"mousemove", "--window", window, QString::number(p.x()), QString::number(p.y()), "click", "1"});
        m_desktop.WaitForStill();
    }

    void keys(const QString& keys) {
        for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
            m_desktop.Key(key);
            m_desktop.WaitForStill();
        }
    }

    bool answerFileDialog(const QString& name, const QString& path) {
        const QString dialog = inFront(name);
        return !dialog.isEmpty() && m_desktop.AnswerFileDialog(dialog, path, kWait);
    }

    // The Save As in front answered with the name it proposes, in the folder given (where no file of that
    // name stands, so nothing asks to replace one); the name proposed, empty when the dialog did not come.
    QString saveUnderProposedName(const QString& folder, const QString& before) {
        const QString dialog = inFront("Save As");
        if (dialog.isEmpty()) return {};
        QString proposed;
        m_desktop.Key("ctrl+a");
        m_desktop.Key("ctrl+c");
        (void)QTest::qWaitFor(
            [&] {
                proposed = QFileInfo(m_desktop.ClipboardText()).fileName();
                return proposed.endsWith(".asp") && proposed != before;
            },
            kWait);
        (void)m_desktop.AnswerFileDialog(dialog, folder + "/" + proposed, kWait);
        return proposed;
    }

    // The program started on page, the caret at its end, and F2's ADO assistant in front.
    QString assistantOn(QProcess& program, const QString& page) {
        if (!m_desktop.Launch(program, {page})) return {};
        m_frame = m_desktop.FrameWindow();
        if (m_frame.isEmpty()) return {};
        const QImage shown = m_desktop.GrabSettled(m_frame);
        click(m_frame, {shown.width() / 2, shown.height() / 2});
        keys("ctrl+End F2");
        return inFront("ADO Connection Assistant");
    }

    void quit(QProcess& program) {
        m_desktop.Xdotool({"windowactivate", "--sync", m_frame});
        QVERIFY(m_desktop.CloseAnswering(program, "Webrix", "n"));
    }

    QString temp() const { return m_desktop.Root() + "/temp"; }

private slots:
    void initTestCase() {
        DESKTOP_TEST_START(m_desktop);
        testenv::odbc::Init();
        m_site = testenv::MakeFolder("site");
        QString error;
        m_shop = testenv::MakeSqliteFile(m_site + "/shop.db", kShop, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase() {
        m_desktop.Stop();
        testenv::maria::Stop();
        testenv::pg::Stop();
    }
    void init() {
        // The page set of each case is its own.
        QDir(temp()).removeRecursively();
        QDir().mkpath(temp());
    }

    // F2, "DSN-Less Connection?", the dialog answered with the brand "SQL Server", the login, the data
    // source and its database, Apply; Select: the builder lists the database's table, every field of it,
    // Finalize; "Add Delete/Edit", Apply, each page saved under the name proposed: every page opens the
    // data source (not SQL Server's provider with the data source's name for a host), and the edit form
    // posts to the update page by the very name it was saved under.
    void pageSetConnectsToTheDataSource_data() {
        QTest::addColumn<QString>("engine");
        QTest::newRow("MariaDB") << "MariaDB";
        QTest::newRow("PostgreSQL") << "PostgreSQL";
    }
    void pageSetConnectsToTheDataSource() {
        QFETCH(QString, engine);
        const bool maria = engine == "MariaDB";
        QString user, password, source;
        if (maria) {
            REQUIRE_MARIADB_SERVER();
            if (testenv::odbc::DriverLibrary(testenv::maria::DriverName()).isEmpty())
                QSKIP("No MariaDB ODBC driver here.");
            QString out;
            QVERIFY2(testenv::maria::Sql("CREATE DATABASE IF NOT EXISTS bistro; GRANT ALL ON bistro.* TO "
                                         "'webuser'@'%'; CREATE TABLE IF NOT EXISTS bistro.dishes (dish_id "
                                         "INTEGER PRIMARY KEY, dish_name VARCHAR(40), price DECIMAL(6,2));",
                                         "shop", &out),
                     qPrintable(out));
            testenv::odbc::AddDataSource(
                kMaria, testenv::maria::DriverName(),
                {{"Server", testenv::maria::Host()}, {"Port", QString::number(testenv::maria::Port())}});
            user = testenv::maria::PasswordUser();
            password = testenv::maria::Password();
            source = kMaria;
        } else {
            REQUIRE_PG_SERVER();
            QString out;
            testenv::pg::Psql("CREATE DATABASE bistro OWNER webuser", "postgres", &out);
            QVERIFY2(testenv::pg::Psql("SET ROLE webuser; CREATE TABLE IF NOT EXISTS dishes (dish_id integer "
                                       "PRIMARY KEY, dish_name varchar(40), price numeric(6,2));",
                                       kDatabase, &out),
                     qPrintable(out));
            // Its own database, which the dialog logs in to when it lists the server's databases.
            testenv::odbc::AddDataSource(
                kPg, "PostgreSQL Unicode",
                {{"Servername", testenv::pg::SocketFolder()}, {"Database", kDatabase}});
            user = testenv::pg::PasswordUser();
            password = testenv::pg::Password();
            source = kPg;
        }
        const QString page =
            testenv::WriteFile(m_site + "/dishes.asp", "<html>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n");
        QProcess program;
        const QString assistant = assistantOn(program, page);
        QVERIFY(!assistant.isEmpty());
        click(assistant, kAdoDsnLess);
        const QString dialog = inFront("Connect to Database");
        QVERIFY(!dialog.isEmpty());
        // "SQL Server", the brand after "Access": the wheel over the list box, which opens no list (a key
        // pressed before the list shows would reach the dialog's default button instead).
        m_desktop.Xdotool({"mousemove", "--window", dialog, QString::number(kConnectBrand.x()),
                           QString::number(kConnectBrand.y()), "click", "5"});
        m_desktop.WaitForStill();
        for (const auto& [box, text] :
             {std::pair{kConnectUser, user}, std::pair{kConnectPassword, password},
              std::pair{kConnectServer, source}, std::pair{kConnectDatabase, kDatabase}}) {
            click(dialog, box);
            m_desktop.Key("ctrl+a");
            m_desktop.Type(text);
        }
        click(dialog, kConnectApply);
        QCOMPARE(inFront("ADO Connection Assistant"), assistant);
        keys("alt+s");
        const QString builder = inFront("SQL Helper - Select Statement");
        QVERIFY(!builder.isEmpty());
        for (const QPoint& p : {kBuilderSelectAll, kBuilderFrom, kBuilderEnter, kBuilderFinalize})
            click(builder, p);
        QCOMPARE(inFront("ADO Connection Assistant"), assistant);
        click(assistant, kAdoDeleteEdit);
        keys("alt+a");
        // Each page saved into a folder of its own under the name the Save As proposes.
        const QString folder = testenv::MakeFolder("pages-" + engine);
        QStringList proposed;
        for (int i = 0; i < 4; ++i)
            proposed << saveUnderProposedName(folder, proposed.isEmpty() ? QString() : proposed.last());
        QCOMPARE(proposed, QStringList({"search1.asp", "DelRespond.asp", "Edit1.asp", "Edit2.asp"}));
        QVERIFY(m_desktop.WaitForTitle("Edit2.asp", kWait));
        for (const QString& name : proposed) {
            const QString text = fileText(folder + "/" + name);
            QCOMPARE(engineOpened(text), maria ? QString("MariaDB") : QString("PostgreSQL"));
            QVERIFY2(!text.contains("SQLOLEDB"), qPrintable(text));
        }
        // The edit form posts to the update page by the very name it was saved under.
        QVERIFY2(fileText(folder + "/Edit1.asp").contains("<FORM ACTION=\"Edit2.asp\" METHOD=POST>"),
                 qPrintable(fileText(folder + "/Edit1.asp")));
        quit(program);
    }

    // "DSN-Less Connection?" ticked and the connection dialog left by Cancel: the table chosen in the
    // builder and "Add Delete/Edit" ticked, Apply says what is missing and writes no page; the
    // assistant stays open.
    void noConnectionNoPages() {
        const QString page =
            testenv::WriteFile(m_site + "/none.asp", "<html>\r\n<body>\r\n\r\n</body>\r\n</html>\r\n");
        QProcess program;
        const QString assistant = assistantOn(program, page);
        QVERIFY(!assistant.isEmpty());
        click(assistant, kAdoDsnLess);
        QVERIFY(!inFront("Connect to Database").isEmpty());
        keys("Escape");
        QCOMPARE(inFront("ADO Connection Assistant"), assistant);
        keys("alt+s");
        const QString builder = inFront("SQL Helper - Select Statement");
        QVERIFY(!builder.isEmpty());
        click(builder, kBuilderChoose);
        QVERIFY(answerFileDialog("Open", m_shop));
        QVERIFY(QTest::qWaitFor([&] { return m_desktop.ActiveWindow() == builder; }, kWait));
        for (const QPoint& p : {kBuilderSelectAll, kBuilderFrom, kBuilderEnter, kBuilderFinalize})
            click(builder, p);
        QCOMPARE(inFront("ADO Connection Assistant"), assistant);
        click(assistant, kAdoDeleteEdit);
        keys("alt+a");
        const QString message = inFront("Webrix");
        QVERIFY2(!message.isEmpty(), "no message about the missing connection");
        keys("Return");
        QCOMPARE(inFront("ADO Connection Assistant"), assistant);
        QVERIFY(!shows("Save As"));
        for (const char* name : {"search1.asp", "DelRespond.asp", "Edit1.asp", "Edit2.asp"})
            QVERIFY2(!QFile::exists(temp() + "/" + name), name);
        QVERIFY2(!fileText(page).contains("MyConn"), qPrintable(fileText(page)));
        keys("Escape");
        QVERIFY(QTest::qWaitFor([&] { return m_desktop.ActiveWindow() == m_frame; }, kWait));
        quit(program);
    }
};

QTEST_MAIN(TestDesktopPageConnection)
#include "test_desktop_page_connection.moc"
