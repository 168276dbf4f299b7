// A request to end the built program (SIGTERM: a session ending, kill) that arrives while a message box
// waits on the user, on a desktop of the test's own. The box is shown by the load of a page's window (its
// program folder has no usable HTML schema) and the window's load goes on once it is answered: the end
// waits for the answer, then runs as the close box would, asking about unsaved pages as it always does. A
// logout that would let the program ask leaves the box and the windows under it as they are.
#include "support/DesktopProgram.h"
#include "support/SessionManager.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

const QByteArray kPage = "<p>kept</p>\r\n";

} // namespace

class TestDesktopEndRequest : public QObject {
    Q_OBJECT
    testenv::DesktopProgram m_desktop;
    testenv::SessionManager m_manager;
    QString m_frame; // taken before any message box shows (they bear its name too)

    QString schema() const { return testenv::ProgramFolder() + "/common/html.xml"; }

    // The message box of the program's that has the focus (a window of its own titled title, other than
    // the frame), or empty while none does. The schema's box bears the program's name, as the frame does.
    QString boxActive(const QString& title = "Webrix") {
        const QString id = m_desktop.ActiveWindow().trimmed();
        if (id.isEmpty() || id == m_frame || m_desktop.Xdotool({"getwindowname", id}).trimmed() != title)
            return QString();
        return id;
    }
    QString waitForBox(const QString& title = "Webrix") {
        QString id;
        (void)QTest::qWaitFor([&] { return !(id = boxActive(title)).isEmpty(); }, testenv::kDesktopWaitMs);
        return id;
    }
    // Starts the program, then takes its HTML schema away (missing, or damaged: bytes not null).
    void start(QProcess& program, const QByteArray& schemaBytes = QByteArray()) {
        QVERIFY(m_desktop.Launch(program));
        m_frame = m_desktop.FrameWindow();
        QVERIFY(QFile::remove(schema()));
        if (!schemaBytes.isNull()) testenv::WriteFile(schema(), schemaBytes);
    }

    // A second start hands page over; the window it opens in says the schema couldn't be loaded: that
    // box, or empty when none showed.
    QString handOver(const QString& page) {
        if (m_desktop.LaunchAgain({page}) != 0) return QString();
        return waitForBox();
    }

    // The request to end comes while box shows, and is taken (the program is still) with the box left.
    void endWhileShown(QProcess& program, const QString& box) {
        QVERIFY2(!box.isEmpty(), "no message box said the schema couldn't be loaded");
        program.terminate();
        QVERIFY(m_desktop.WaitForStill());
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY2(boxActive() == box, "the message box went before it was answered");
    }

private slots:
    void initTestCase() {
        DESKTOP_TEST_START(m_desktop);
        m_desktop.SetEnvironment("WEBRIX_HOME", testenv::ProgramFolder());
    }
    // Each case takes the schema away; it comes back for the next.
    void init() { QVERIFY(QFile::copy(schema(), schema() + ".kept")); }
    void cleanup() {
        QFile::remove(schema());
        QFile::rename(schema() + ".kept", schema());
    }
    void cleanupTestCase() { m_desktop.Stop(); }

    // Answered, the box lets the window's load finish, and the program ends as a request to end ends it.
    void anEndRequestedWhileABoxShowsWaitsForItsAnswer_data() {
        QTest::addColumn<QByteArray>("schemaBytes"); // null: no schema file
        QTest::newRow("schema missing") << QByteArray();
        QTest::newRow("schema damaged") << QByteArray("<elements><element name='a'></elements>");
    }
    void anEndRequestedWhileABoxShowsWaitsForItsAnswer() {
        QFETCH(QByteArray, schemaBytes);
        QProcess program;
        start(program, schemaBytes);
        if (QTest::currentTestFailed()) return;
        const QString page = testenv::WriteFile(testenv::MakeFolder("pages") + "/page.htm", kPage);
        endWhileShown(program, handOver(page));
        if (QTest::currentTestFailed()) return;
        m_desktop.Key("Return");
        QVERIFY2(m_desktop.Ends(program), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(testenv::ReadFile(page), kPage);
    }

    // A page with unsaved edits is asked about once the box is answered: Yes saves it and the program
    // ends; Cancel keeps the program, the page and its edits.
    void anUnsavedPageIsAskedAboutOnceTheBoxIsAnswered_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Yes") << "y" << true;
        QTest::newRow("Cancel") << "Escape" << false;
    }
    void anUnsavedPageIsAskedAboutOnceTheBoxIsAnswered() {
        QFETCH(QString, answer);
        QFETCH(bool, ends);
        const QString folder = testenv::MakeFolder("pages");
        const QString edited = testenv::WriteFile(folder + "/edited.htm", kPage);
        const QString other = testenv::WriteFile(folder + "/other.htm", kPage);
        const QByteArray typed = "typed" + kPage;
        QProcess program;
        start(program);
        if (QTest::currentTestFailed()) return;
        // The first page's window says so too; answered, the page opens and takes the typing.
        const QString first = handOver(edited);
        QVERIFY2(!first.isEmpty(), "no message box said the schema couldn't be loaded");
        m_desktop.Key("Return");
        QVERIFY(m_desktop.WaitUntilGone(first));
        QVERIFY(m_desktop.WaitForTitle("edited.htm"));
        QVERIFY(m_desktop.ActivateFrame());
        m_desktop.Key("ctrl+Home");
        m_desktop.Type("typed");
        QVERIFY(m_desktop.WaitForStill());
        const QString box = handOver(other);
        endWhileShown(program, box);
        if (QTest::currentTestFailed()) return;
        m_desktop.Key("Return");
        const QString question = waitForBox("Editor");
        QVERIFY2(!question.isEmpty(), "the unsaved page was not asked about");
        QCOMPARE(program.state(), QProcess::Running);
        m_desktop.Key(answer);
        if (ends) {
            QVERIFY2(m_desktop.Ends(program), "the program did not end");
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(testenv::ReadFile(edited), typed);
            return;
        }
        QVERIFY(m_desktop.WaitUntilGone(question));
        QVERIFY(m_desktop.WaitForStill());
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(testenv::ReadFile(edited), kPage);
        // The edits are still in the page: closing the frame asks again, and Yes writes them.
        QVERIFY(m_desktop.ActivateFrame());
        QVERIFY(m_desktop.CloseAnswering(program, "Editor", "y"));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(testenv::ReadFile(edited), typed);
    }

    // The session manager asks for the logout's save, with leave to ask the user, while the box shows:
    // nothing is asked and nothing unloaded under it; answered, it lets the page open, and the program
    // goes on when the logout is called off.
    void aLogoutWhileABoxShowsLeavesItsWindows() {
        QString why;
        QVERIFY2(m_manager.Start(&why), qPrintable(why));
        m_desktop.SetEnvironment("SESSION_MANAGER", m_manager.Address());
        QProcess program;
        start(program);
        if (QTest::currentTestFailed()) return;
        m_desktop.SetEnvironment("SESSION_MANAGER", QString());
        QVERIFY(m_manager.WaitForClient());
        const QString page = testenv::WriteFile(testenv::MakeFolder("pages") + "/page.htm", kPage);
        const QString box = handOver(page);
        QVERIFY2(!box.isEmpty(), "no message box said the schema couldn't be loaded");
        m_manager.AskToSaveForLogout(true);
        QVERIFY(m_manager.WaitForAnswer());
        QCOMPARE(m_manager.Answered(), testenv::SessionManager::Answer::Saved);
        QVERIFY(!m_manager.InteractionAsked());
        QVERIFY(m_desktop.WaitForStill());
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY2(boxActive() == box, "the message box went before it was answered");
        m_desktop.Key("Return");
        QVERIFY(m_desktop.WaitUntilGone(box));
        QVERIFY(m_desktop.WaitForTitle("page.htm"));
        m_manager.ShutdownCancelled();
        QVERIFY(m_desktop.WaitForStill());
        QCOMPARE(program.state(), QProcess::Running);
        program.terminate();
        QVERIFY2(m_desktop.Ends(program), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestDesktopEndRequest)
#include "test_desktop_end_request.moc"
