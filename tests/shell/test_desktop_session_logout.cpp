// The built program in a desktop session run by a real session manager (xsm, the X session manager that
// Debian ships), a page with unsaved edits open. The manager's Checkpoint and Shutdown dialogs are used
// as a user uses them, with the interact style "None": no program may ask the user anything. A checkpoint
// leaves the program as it was; a shutdown ends it without a question, so the logout goes through, and the
// next start offers the typed text from the page's recovery copy.
#include "support/DesktopProgram.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>

namespace {

const QByteArray kOld = "<p>old</p>\r\n";
const QByteArray kTyped = "typed text";

// A window of xsm's and where it stands in its parent.
struct Widget {
    xcb_window_t id = 0;
    QRect area;
};

} // namespace

class TestDesktopSessionLogout : public QObject {
    Q_OBJECT
    testenv::DesktopProgram m_desktop;
    QProcess m_xsm;
    QByteArray m_log; // what xsm has told (it runs verbose)

    QString file() const { return m_desktop.Root() + "/pages/page.htm"; }
    QString display() const { return m_desktop.Environment().value("DISPLAY"); }

    QString log() {
        m_log += m_xsm.readAll();
        return QString::fromLocal8Bit(m_log);
    }

    // xsm started in a home of its own with a session that starts nothing; the programs of the session
    // get its address (and the keys it lets them in with) from their environment.
    bool startXsm(const QString& name) {
        const QString home = testenv::MakeFolder(name);
        const QString address = home + "/address";
        // Each line of the start-up file is a command of the session, run by the shell.
        testenv::WriteFile(home + "/.xsmstartup",
                           "printf %s \"$SESSION_MANAGER\" > '" + address.toUtf8() + "'\n");
        QProcessEnvironment env = m_desktop.Environment();
        env.insert("HOME", home);
        env.insert("ICEAUTHORITY", home + "/iceauthority");
        m_xsm.setProcessEnvironment(env);
        m_xsm.setProcessChannelMode(QProcess::MergedChannels);
        m_log.clear();
        // Its report goes to a pipe: line by line, so that the test reads each step as it happens.
        m_xsm.start("stdbuf", {"-oL", "xsm", "-verbose"});
        if (!m_xsm.waitForStarted(10000) ||
            !QTest::qWaitFor([&] { return !testenv::ReadFile(address).isEmpty(); },
                             testenv::kDesktopWaitMs) ||
            mainWindowButtons().size() != 4)
            return false;
        m_desktop.SetEnvironment("SESSION_MANAGER", QString::fromLocal8Bit(testenv::ReadFile(address)));
        m_desktop.SetEnvironment("ICEAUTHORITY", home + "/iceauthority");
        return true;
    }

    void stopXsm() {
        if (m_xsm.state() != QProcess::NotRunning) {
            m_xsm.kill();
            m_xsm.waitForFinished(10000);
        }
    }

    // The windows inside a top-level window of xsm's (its form's children), by rows from the top, each
    // row from the left.
    QList<QList<Widget>> rowsOf(const QString& title) {
        const QStringList ids = m_desktop.Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"})
                                    .split('\n', Qt::SkipEmptyParts);
        if (ids.isEmpty()) return {};
        testenv::XConnection x(display());
        const QList<Widget> forms = childrenOf(x, ids.last().toUInt());
        if (forms.size() != 1) return {};
        QList<Widget> widgets = childrenOf(x, forms[0].id);
        std::sort(widgets.begin(), widgets.end(), [](const Widget& a, const Widget& b) {
            return std::pair(a.area.top(), a.area.left()) < std::pair(b.area.top(), b.area.left());
        });
        QList<QList<Widget>> rows;
        for (const Widget& w : widgets) {
            if (rows.isEmpty() || qAbs(rows.last()[0].area.top() - w.area.top()) > 3)
                rows.append(QList<Widget>());
            rows.last().append(w);
        }
        return rows;
    }

    static QList<Widget> childrenOf(const testenv::XConnection& x, xcb_window_t window) {
        QList<Widget> out;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, window), nullptr);
        if (!tree) return out;
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, kids[i]), nullptr);
            xcb_get_geometry_reply_t* g =
                xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, kids[i]), nullptr);
            if (a && g && a->map_state == XCB_MAP_STATE_VIEWABLE)
                out.append({kids[i], QRect(g->x, g->y, g->width, g->height)});
            free(a);
            free(g);
        }
        free(tree);
        return out;
    }

    // The main window's buttons: Client List, Session Log (top row), Checkpoint, Shutdown (bottom row).
    QList<Widget> mainWindowButtons() {
        QList<Widget> buttons;
        (void)QTest::qWaitFor(
            [&] {
                buttons.clear();
                for (const QList<Widget>& row : rowsOf("xsm: .*"))
                    buttons += row;
                return buttons.size() == 4;
            },
            testenv::kDesktopWaitMs);
        return buttons;
    }

    void click(const Widget& w) {
        m_desktop.Xdotool({"mousemove", "--window", QString::number(w.id), "5", "5"});
        m_desktop.Xdotool({"click", "1"});
    }

    // The menu xsm pops up: a window of its own on the root, shown over the others.
    xcb_window_t poppedUpMenu(const QList<Widget>& before) {
        testenv::XConnection x(display());
        for (const Widget& w : childrenOf(x, x.root())) {
            const bool known =
                std::any_of(before.begin(), before.end(), [&](const Widget& b) { return b.id == w.id; });
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, w.id), nullptr);
            const bool overrides = a && a->override_redirect;
            free(a);
            if (!known && overrides) return w.id;
        }
        return 0;
    }

    // Checkpoint, or Shutdown with its entry "With Checkpoint", then in the dialog a name for the session
    // (it saves none without), the interact style None and the dialog's own button; false when a window
    // did not show.
    bool saveWithoutInteraction(const QString& how) {
        const QList<Widget> buttons = mainWindowButtons();
        if (buttons.size() != 4) return false;
        // Its window in front, over the program's.
        const QStringList xsm = m_desktop.Xdotool({"search", "--onlyvisible", "--name", "^xsm: "})
                                    .split('\n', Qt::SkipEmptyParts);
        if (xsm.isEmpty()) return false;
        m_desktop.Xdotool({"windowactivate", "--sync", xsm.last()});
        if (!m_desktop.WaitForActiveWindow(xsm.last())) return false;
        if (how == "Checkpoint") {
            click(buttons[2]);
        } else {
            testenv::XConnection x(display());
            const QList<Widget> before = childrenOf(x, x.root());
            m_desktop.Xdotool({"mousemove", "--window", QString::number(buttons[3].id), "5", "5"});
            m_desktop.Xdotool({"mousedown", "1"});
            xcb_window_t menu = 0;
            if (!QTest::qWaitFor([&] { return (menu = poppedUpMenu(before)) != 0; }, 10000)) return false;
            // The first of its two entries: "With Checkpoint".
            m_desktop.Xdotool({"mousemove", "--window", QString::number(menu), "20", "10"});
            m_desktop.Xdotool({"mouseup", "1"});
        }
        // The dialog: its name, the save type, the interact style, then its buttons (the first does it).
        QList<QList<Widget>> rows;
        if (!QTest::qWaitFor([&] { return (rows = rowsOf(how)).size() == 4; }, 10000)) return false;
        if (rows[0].size() != 2 || rows[2].size() != 4 || rows[3].isEmpty()) return false;
        click(rows[0][1]);
        m_desktop.Type("logout");
        click(rows[2][1]); // "None"
        m_desktop.WaitForStill();
        click(rows[3][0]);
        return true;
    }

    // Starts the program with the page and types at the page's end; it registers with the manager.
    bool startAndType(QProcess& program) {
        testenv::WriteFile(file(), kOld);
        if (!m_desktop.Launch(program, {file()}) || !m_desktop.WaitForTitle("page.htm") ||
            !QTest::qWaitFor([&] { return log().contains("sent REGISTER CLIENT REPLY"); },
                             testenv::kDesktopWaitMs))
            return false;
        m_desktop.Key("ctrl+End");
        m_desktop.Type(QString::fromLatin1(kTyped));
        return m_desktop.WaitForStill();
    }

    bool askedAboutThePage() {
        const QString active = m_desktop.ActiveWindow();
        return !active.isEmpty() && m_desktop.Xdotool({"getwindowname", active}).contains("Editor");
    }

private slots:
    void initTestCase() {
        DESKTOP_TEST_START(m_desktop);
        for (const char* tool : {"xsm", "iceauth", "stdbuf"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(QString(tool) + " not installed (scripts/install-deps installs it)"));
    }
    void cleanup() {
        stopXsm();
        m_desktop.SetEnvironment("SESSION_MANAGER", QString());
    }
    void cleanupTestCase() { m_desktop.Stop(); }

    void aSaveThatLetsNothingBeAskedAsksNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("checkpoint") << "Checkpoint";
        QTest::newRow("shutdown") << "Shutdown";
    }
    void aSaveThatLetsNothingBeAskedAsksNothing() {
        QFETCH(QString, how);
        QDir(m_desktop.Root() + "/state/webrix/recovery").removeRecursively();
        QVERIFY2(startXsm("xsm-" + how.toLower()), qPrintable(log()));
        QProcess program;
        QVERIFY2(startAndType(program), qPrintable(log()));
        // The manager asks each program to save as it registers: the save asked here is the one after.
        const qsizetype asked = log().size();
        QVERIFY2(saveWithoutInteraction(how), qPrintable(log()));
        QVERIFY2(
            QTest::qWaitFor(
                [&] { return log().mid(asked).contains("received SAVE YOURSELF DONE [Success = True]"); },
                testenv::kDesktopWaitMs),
            qPrintable(log()));
        QVERIFY2(log().mid(asked).contains("Interact Style = None"), qPrintable(log()));

        if (how == "Checkpoint") {
            // Nothing asked, nothing changed: the program goes on with the page unsaved.
            QVERIFY(m_desktop.WaitForStill());
            QVERIFY(!askedAboutThePage());
            QCOMPARE(program.state(), QProcess::Running);
            QVERIFY(m_desktop.WaitForTitle("page.htm"));
            QVERIFY(m_desktop.ActivateFrame());
            QVERIFY(m_desktop.CloseAnswering(program, "Editor", "n"));
            QCOMPARE(testenv::ReadFile(file()), kOld);
            return;
        }

        // The manager ends the session: the program ends at once, asking nothing, and so does the logout.
        QVERIFY(
            QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning || askedAboutThePage(); },
                            testenv::kDesktopWaitMs));
        QVERIFY2(!askedAboutThePage(), "the logout asked about the page");
        QVERIFY(m_desktop.Ends(program));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The manager may have ended already (a wait on an ended process says false).
        QVERIFY2(m_xsm.state() == QProcess::NotRunning || m_xsm.waitForFinished(testenv::kDesktopWaitMs),
                 qPrintable(log()));
        QCOMPARE(m_xsm.exitStatus(), QProcess::NormalExit);
        QCOMPARE(testenv::ReadFile(file()), kOld);

        // The next start offers the edits; Yes opens them, and they are saved as typed.
        m_desktop.SetEnvironment("SESSION_MANAGER", QString());
        QProcess again;
        QVERIFY(m_desktop.LaunchShown(again));
        const QString frame = m_desktop.FrameWindow();
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const QString active = m_desktop.ActiveWindow();
                         return active != frame && m_desktop.Xdotool({"getwindowname", active}) == "Webrix";
                     },
                     testenv::kDesktopWaitMs),
                 "no offer of the edits");
        m_desktop.Key("y");
        QVERIFY(m_desktop.WaitForTitle("page.htm"));
        QVERIFY(m_desktop.ActivateFrame());
        m_desktop.Key("ctrl+s");
        QVERIFY(QTest::qWaitFor([&] { return testenv::ReadFile(file()) == kOld + kTyped; },
                                testenv::kDesktopWaitMs));
        QVERIFY(m_desktop.CloseAnswering(again, "Editor", "n"));
    }
};

QTEST_MAIN(TestDesktopSessionLogout)
#include "test_desktop_session_logout.moc"
