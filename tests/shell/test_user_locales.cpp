// The program's main paths in the locale of a user whose language is not English (CTest runs this program
// under tr_TR.UTF-8 and de_DE.UTF-8): the start of the built program, the code library and a SQLite file
// in the Data Server pane through the ODBC driver, a save and its failure, a folder search and replace.
// The C library's case and number rules are the same in every locale (Turkish parts "i" from "I"), while
// the system's messages and the program's own text rules follow the user's locale.
#include "base/mdlUtil.h"
#include "database/frmDataServer.h"
#include "database/mdlConnection.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/OdbcLink.h"
#include "platform/RichTextBox.h"
#include "search/SearchRun.h"
#include "shell/frmMain.h"
#include "support/CatalogueChecks.h"
#include "support/DataServerPane.h"
#include "support/DesktopProgram.h"
#include "support/EditorFixture.h"
#include "support/OdbcConfig.h"
#include "support/PgServer.h"
#include "support/SqliteFile.h"
#include "support/TestEnv.h"
#include "toolbox/CodeLibrary.h"
#include "toolbox/frmCode.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <strings.h>

using namespace vb;

namespace {

// The locale this run was started in ($LC_ALL, as CTest sets it), empty when none was named.
QByteArray namedLocale() {
    return qgetenv("LC_ALL");
}

QStringList prompts() {
    QStringList out;
    for (const Dialogs::Shown& box : Dialogs::MessageBoxes())
        out << box.prompt;
    return out;
}

} // namespace

class TestUserLocales : public QObject {
    Q_OBJECT
    testenv::DesktopProgram m_desktop;

private slots:
    void initTestCase() {
        testenv::Init();
        testenv::odbc::Init();
        const QByteArray named = namedLocale();
        // The user's locale was taken: a locale that is not installed leaves the C library's "C".
        if (!named.isEmpty())
            QVERIFY2(named == std::setlocale(LC_MESSAGES, nullptr),
                     qPrintable("the locale " + named + " is not installed (scripts/install-deps makes it)"));
    }
    void init() {
        testenv::ResetCase();
        testenv::CloseAllEditors();
    }
    void cleanup() { testenv::CloseAllEditors(); }
    void cleanupTestCase() { m_desktop.Stop(); }

    // Keywords match whatever their case, numbers read and write with a point; the system's messages and
    // the program's own rules for numbers shown to the user stay in the user's language.
    void cLibraryRulesAreTheSameEverywhere() {
        QCOMPARE(::strcasecmp("DRIVER", "Driver"), 0);
        QCOMPARE(::strcasecmp("DSN", "dsn"), 0);
        QCOMPARE(std::strtod("1.5", nullptr), 1.5);
        char printed[16] = {};
        std::snprintf(printed, sizeof printed, "%.2f", 2.25);
        QCOMPARE(QByteArray(printed), QByteArray("2.25"));
        const QByteArray named = namedLocale();
        if (named.startsWith("de_") || named.startsWith("tr_")) {
            QCOMPARE(QLocale::system().decimalPoint(), QString(","));
            // The system's messages stay the user's: not what it says with no locale at all.
            const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t(0));
            const QString untranslated = QString::fromLocal8Bit(strerror_l(ENOENT, plain));
            freelocale(plain);
            QVERIFY2(testenv::SystemMessage(ENOENT) != untranslated,
                     qPrintable(testenv::SystemMessage(ENOENT)));
        }
    }

    // The code library, a SQLite file read through the ODBC driver: made when missing, its items listed.
    void theCodeLibraryReads() {
        frmMain::instance();
        frmCode& pane = frmCode::instance();
        QFile::remove(CodeLibrary::Path());
        pane.LoadTree();
        QCOMPARE(prompts(), QStringList());
        // The library the program made, filled by another program.
        const QString error = testenv::RunSqlite(
            CodeLibrary::Path(), "INSERT INTO Categories (CatID, catName) VALUES (1, 'İşlevler');"
                                 "INSERT INTO Items (ID, ItemName, ItemText, CatID) VALUES "
                                 "(1, 'Içindekiler', '<%= i %>', 1), (2, 'Liste', 'x', NULL);");
        QVERIFY2(error.isEmpty(), qPrintable(error));
        pane.LoadTree();
        QStringList names;
        for (int i = 1; i <= pane.tvwCode->Nodes.Count(); ++i)
            names << pane.tvwCode->Nodes.Item(i).Text();
        QCOMPARE(names, QStringList({"İşlevler", "Içindekiler",
                                     "(Open Code Librarian (F6) to Create Code Categories)", "Liste"}));
        QCOMPARE(prompts(), QStringList());
        QFile::remove(CodeLibrary::Path());
    }

    // A SQLite file added in the Data Server pane lists its tables and their fields.
    void aSqliteFileInTheDataServerPane() {
        mdlConnection::Reset();
        frmDataServer& p = testenv::FreshDataServerPane();
        const QString path =
            testenv::MakeSqliteFile(testenv::MakeFolder("pane") + "/İndir.db",
                                    "CREATE TABLE Fiyatlar (id INTEGER PRIMARY KEY, fiyat REAL, ad TEXT);"
                                    "INSERT INTO Fiyatlar VALUES (1, 1.5, 'ılık');");
        testenv::AddFileConnection(p, path);
        const QString key = "Ole." + path + ".İndir.db";
        const QStringList rows = testenv::NodeRows(*p.tvwTest);
        QVERIFY2(rows.contains("OleDb > " + key + " | (" + path + ").İndir.db | dbcylinder | "),
                 qPrintable(rows.join('\n')));
        for (const QString& row : {key + " > tbl.Fiyatlar | Fiyatlar | table | ",
                                   QString("tbl.Fiyatlar > fld.Fiyatlar.id | id | page | "),
                                   QString("tbl.Fiyatlar > fld.Fiyatlar.fiyat | fiyat | page | "),
                                   QString("tbl.Fiyatlar > fld.Fiyatlar.ad | ad | page | ")})
            QVERIFY2(rows.contains(row), qPrintable(row + " missing from\n" + rows.join('\n')));
        QCOMPARE(testenv::ErrorReports(), QStringList());
        QCOMPARE(prompts(), QStringList());
    }

    // Numbers go to the driver and come back with their fractions, whichever way they travel.
    void numbersThroughTheDriver() {
        const QString path = testenv::MakeSqliteFile(testenv::MakeFolder("numbers") + "/n.db",
                                                     "CREATE TABLE t (x REAL, y NUMERIC(8,2));");
        QList<odbc::Diagnostic> failure;
        auto link = odbc::Link::Connect("Driver=SQLite3;Database=" + path + ";", 5, failure);
        QVERIFY2(link, qPrintable(failure.isEmpty() ? QString() : failure.first().text));
        odbc::Statement insert(link);
        QVERIFY(insert.ExecuteWith("INSERT INTO t VALUES (?, ?)",
                                   {{QVariant(1.5)}, {QVariant(QString("2.25"))}}));
        QCOMPARE(testenv::QuerySqlite(path, "SELECT typeof(x) || ' ' || x || ' ' || y FROM t"),
                 QString("real 1.5 2.25"));
        odbc::Statement select(link);
        QVERIFY(select.ExecDirect("SELECT x, y, x * 2 FROM t"));
        QVERIFY(select.Fetch());
        QCOMPARE(select.Value(1, SQL_DOUBLE), QVariant(1.5));
        QCOMPARE(select.Value(2, SQL_NUMERIC), QVariant(2.25));
        QCOMPARE(select.Text(3), QString("3.0"));
    }

    // The PostgreSQL driver sets the process's locale from the user's as it connects: the rules stay
    // fixed, and the next SQLite file opens, whichever thread connected.
    void aPostgresConnectionLeavesTheRulesFixed_data() {
        QTest::addColumn<bool>("worker");
        QTest::newRow("window thread") << false;
        QTest::newRow("worker thread") << true;
    }
    void aPostgresConnectionLeavesTheRulesFixed() {
        QFETCH(bool, worker);
        REQUIRE_PG_SERVER();
        const QString pg = "Driver={PostgreSQL Unicode};Servername=" + testenv::pg::SocketFolder() +
                           ";Database=" + testenv::pg::Database() + ";UID=" + testenv::pg::PasswordUser() +
                           ";" + odbc::OdbcAttribute("PWD", testenv::pg::Password());
        const QString file =
            testenv::MakeSqliteFile(testenv::MakeFolder("after pg") + "/a.db", "CREATE TABLE t (x INTEGER);");
        QString pgError, sqliteError;
        int caseRule = -1;
        const auto connectBoth = [&] {
            QList<odbc::Diagnostic> failure;
            if (!odbc::Link::Connect(pg, 10, failure))
                pgError = failure.isEmpty() ? QString("failed") : failure.first().text;
            caseRule = ::strcasecmp("DRIVER", "Driver");
            if (!odbc::Link::Connect("Driver=SQLite3;Database=" + file + ";", 10, failure))
                sqliteError = failure.isEmpty() ? QString("failed") : failure.first().text;
        };
        if (worker) {
            QThread* thread = QThread::create(connectBoth);
            thread->start();
            QVERIFY(thread->wait(60000));
            delete thread;
        } else {
            connectBoth();
        }
        QCOMPARE(pgError, QString());
        QCOMPARE(caseRule, 0);
        QCOMPARE(sqliteError, QString());
        QCOMPARE(::strcasecmp("DRIVER", "Driver"), 0);
        QCOMPARE(std::strtod("1.5", nullptr), 1.5);
    }

    // A page saved under a new name, then a save the system refuses: the message names the file and says
    // why in the system's words of the user's language; the old file stays whole.
    void aSaveAndASaveTheSystemRefuses() {
        const QString dir = testenv::MakeFolder("save");
        frmEdit* w = testenv::OpenEditor("<p>İyi günler</p>\r\n");
        w->objDocument().Changed = true;
        const QString file = dir + "/sayfa.asp";
        Dialogs::QueueAnswer(Dialogs::Answer::Files({file}));
        QVERIFY(frmMain::instance().Save());
        QCOMPARE(testenv::ReadFile(file), QByteArray("<p>İyi günler</p>\r\n"));
        w->txtEdit->SetSelText(QString(8192, u'ı'));
        bool saved = true;
        {
            testenv::FileSizeLimit limit(64);
            saved = frmMain::instance().Save();
        }
        QVERIFY(!saved);
        QCOMPARE(testenv::ReadFile(file), QByteArray("<p>İyi günler</p>\r\n"));
        const QStringList shown = prompts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(file + ": " + testenv::SystemMessage(EFBIG)), qPrintable(shown[0]));
        QVERIFY(w->objDocument().Changed);
    }

    // A folder search that ignores case finds "DIV" in "<div>" and "<Div>" (the dotted and dotless i of
    // Turkish aside) and replaces it; the run's log is written.
    void aFolderSearchAndReplace() {
        const QString root = testenv::MakeFolder("site");
        testenv::WriteFile(root + "/a.asp", "<div>x</div>\r\n");
        testenv::WriteFile(root + "/sub/b.asp", "<Div>y</Div>\r\n");
        testenv::WriteFile(root + "/c.asp", "<p>ılık</p>\r\n");
        SearchRun run;
        run.ui.EnableForm = [](const QString&) {};
        run.ui.SetSearchPath = [](const QString&) {};
        run.ui.FileErrorPrompt = [](const QString&, const QString&) { return QStringLiteral("c00"); };
        run.ui.EndApplication = [] {};
        run.ui.Beep = [] {};
        SearchRun::Settings s;
        s.find = "DIV";
        s.replace = "section";
        s.extension = ".asp";
        s.folder = root + "/";
        s.includeSubfolders = true;
        s.ignoreCase = true;
        s.log = true;
        Dialogs::QueueMsgBoxAnswer(vbYes); // the confirmation
        Dialogs::QueueMsgBoxAnswer(vbNo);  // "Open log in Notepad?"
        QVERIFY(run.Start(s));
        run.Wait();
        QCOMPARE(testenv::ReadFile(root + "/a.asp"), QByteArray("<section>x</section>\r\n"));
        QCOMPARE(testenv::ReadFile(root + "/sub/b.asp"), QByteArray("<section>y</section>\r\n"));
        QCOMPARE(testenv::ReadFile(root + "/c.asp"), QByteArray("<p>ılık</p>\r\n"));
        QVERIFY(QFile::exists(run.LogFile()));
        QVERIFY2(QString::fromUtf8(testenv::ReadFile(run.LogFile())).contains(root + "/sub/b.asp"),
                 testenv::ReadFile(run.LogFile()).constData());
    }

    // The built program starts on a desktop with no message over its frame, and its code library, made at
    // the start through the ODBC driver, holds its tables.
    void theProgramStartsWithItsCodeLibrary() {
        const QStringList missing = testenv::DesktopProgram::MissingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing.join(", ") + " not installed (scripts/install-deps installs them)"));
        const testenv::DesktopProgram::Started started =
            m_desktop.StartForTest(testenv::MakeFolder("desktop"));
        QVERIFY2(started.why.isEmpty(), qPrintable(started.why));
        QProcess program;
        QVERIFY2(m_desktop.Launch(program), "the frame did not come up in front");
        const QStringList windows = m_desktop.Xdotool({"search", "--onlyvisible", "--name", "^Webrix"})
                                        .split('\n', Qt::SkipEmptyParts);
        QCOMPARE(windows.size(), 1);
        m_desktop.Key("alt+F4");
        QVERIFY2(m_desktop.Ends(program), "quitting left the process running");
        QCOMPARE(program.exitCode(), 0);
        const QString library = m_desktop.Root() + "/data/webrix/Procedures.mdb";
        QCOMPARE(testenv::QuerySqlite(library, "SELECT group_concat(name, ' ') FROM (SELECT name FROM "
                                               "sqlite_master WHERE type = 'table' AND name IN ('Items', "
                                               "'Categories') ORDER BY name)"),
                 QString("Categories Items"));
    }
};

QTEST_MAIN(TestUserLocales)
#include "test_user_locales.moc"
