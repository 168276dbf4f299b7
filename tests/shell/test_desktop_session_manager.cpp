// The built program in a desktop session with a session manager (the test's own, speaking the session
// protocol as a desktop's does), a page with unsaved edits open. A logout that lets the program ask the
// user asks as the quit does: Cancel keeps the session (the program asks the manager to cancel the
// logout, and stays with the page unsaved), Yes saves the page and the program ends. A logout that lets it
// ask nothing gets no question: the page's recovery copy holds what was typed.
#include "support/DesktopProgram.h"
#include "support/SessionManager.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

const QByteArray kOld = "<p>old</p>\r\n";
const QByteArray kTyped = "typed text";

} // namespace

class TestDesktopSessionManager : public QObject {
    Q_OBJECT
    testenv::DesktopProgram m_desktop;
    testenv::SessionManager m_manager;

    QString file() const { return m_desktop.Root() + "/pages/page.htm"; }

    // Starts the program with the page, registered with the manager, and types at the page's end.
    bool startAndType(QProcess& program) {
        testenv::WriteFile(file(), kOld);
        if (!m_desktop.Launch(program, {file()}) || !m_manager.WaitForClient() ||
            !m_desktop.WaitForTitle("page.htm"))
            return false;
        m_desktop.Key("ctrl+End");
        m_desktop.Type(QString::fromLatin1(kTyped));
        return m_desktop.WaitForStill();
    }

private slots:
    void initTestCase() {
        DESKTOP_TEST_START(m_desktop);
        QString why;
        QVERIFY2(m_manager.Start(&why), qPrintable(why));
        m_desktop.SetEnvironment("SESSION_MANAGER", m_manager.Address());
    }
    void cleanupTestCase() { m_desktop.Stop(); }

    void aLogoutAsksAsTheQuitDoes_data() {
        QTest::addColumn<QString>("answer"); // to "Do you want to save the current document?"
        QTest::newRow("Cancel keeps the session") << "Escape";
        QTest::newRow("Yes saves and ends") << "y";
        QTest::newRow("No ends without saving") << "n";
    }
    void aLogoutAsksAsTheQuitDoes() {
        QFETCH(QString, answer);
        QProcess program;
        QVERIFY(startAndType(program));
        m_manager.AskToSaveForLogout(true);
        QVERIFY2(m_desktop.WaitForActiveTitle("Editor"), "the logout asked nothing");
        QVERIFY(m_manager.InteractionAsked());
        m_desktop.Key(answer);
        QVERIFY(m_manager.WaitForAnswer());
        if (answer == "Escape") {
            QVERIFY(m_manager.CancelAsked());
            QCOMPARE(m_manager.Answered(), testenv::SessionManager::Answer::Failed);
            m_manager.ShutdownCancelled();
            QVERIFY(m_desktop.WaitForStill());
            QCOMPARE(program.state(), QProcess::Running);
            QCOMPARE(testenv::ReadFile(file()), kOld);
            // The page is still unsaved: quitting asks about it.
            QVERIFY(m_desktop.ActivateFrame());
            m_desktop.Key("alt+F4");
            QVERIFY2(m_desktop.WaitForActiveTitle("Editor"), "the page did not stay unsaved");
            m_desktop.Key("n");
        } else {
            QVERIFY(!m_manager.CancelAsked());
            QCOMPARE(m_manager.Answered(), testenv::SessionManager::Answer::Saved);
        }
        QVERIFY(m_desktop.Ends(program));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(testenv::ReadFile(file()), answer == "y" ? kOld + kTyped : kOld);
    }

    void aLogoutThatLetsNothingBeAskedKeepsTheEdits() {
        const QString copies = m_desktop.Root() + "/state/webrix/recovery";
        QDir(copies).removeRecursively();
        QProcess program;
        QVERIFY(startAndType(program));
        m_manager.AskToSaveForLogout(false);
        QVERIFY(m_manager.WaitForAnswer());
        QCOMPARE(m_manager.Answered(), testenv::SessionManager::Answer::Saved);
        QVERIFY(!m_manager.InteractionAsked());
        // Answered at once, with the typed text in the page's recovery copy and nothing on the screen.
        const QStringList kept = QDir(copies).entryList({"*.page"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        const QByteArray copy = testenv::ReadFile(copies + "/" + kept[0]);
        QCOMPARE(copy.mid(copy.indexOf('\n') + 1), kOld + kTyped);
        QVERIFY(m_desktop.WaitForStill());
        QVERIFY(!m_desktop.ActiveWindow().isEmpty());
        QVERIFY(!m_desktop.Xdotool({"getwindowname", m_desktop.ActiveWindow()}).contains("Editor"));
        ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
        QVERIFY(m_desktop.Ends(program));
        QCOMPARE(testenv::ReadFile(file()), kOld);
    }
};

QTEST_MAIN(TestDesktopSessionManager)
#include "test_desktop_session_manager.moc"
