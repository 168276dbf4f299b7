// The built program on a real X server with a small window manager, driven by keys as a user would:
// File > Exit ends the process, a second start then starts normally, the window manager's close (Alt+F4)
// ends it too, and the frame's place and size hold from one run to the next.
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

QString webrixBinary() {
    return QStringLiteral(WEBRIX_BINARY_DIR "/webrix");
}

// Values stored under "Settings" in a settings store file (texts, as the program writes them).
QString storedSetting(const QString& storeFile, const QString& name) {
    QFile f(storeFile);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    std::function<QString(const QJsonObject&)> walk = [&](const QJsonObject& key) -> QString {
        for (const QJsonValue& v : key.value("values").toArray()) {
            const QJsonObject o = v.toObject();
            if (o.value("name").toString().compare(name, Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(QByteArray::fromHex(o.value("data").toString().toLatin1()))
                    .remove(QChar(0));
        }
        for (const QJsonValue& k : key.value("keys").toArray()) {
            const QString found = walk(k.toObject());
            if (!found.isNull()) return found;
        }
        return QString();
    };
    const QJsonObject roots = doc.object().value("roots").toObject();
    for (const QString& root : roots.keys()) {
        const QString found = walk(roots.value(root).toObject());
        if (!found.isNull()) return found;
    }
    return {};
}

} // namespace

class TestDesktopSession : public QObject {
    Q_OBJECT
    QProcess m_xserver;
    QProcess m_windowManager;
    QString m_display;
    QString m_root;

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        env.insert("XDG_CONFIG_HOME", m_root + "/config");
        env.insert("XDG_DATA_HOME", m_root + "/data");
        env.insert("XDG_RUNTIME_DIR", m_root + "/runtime");
        env.insert("TEMP", m_root + "/temp");
        env.remove("WEBRIX_HOME");
        return env;
    }

    QString xdotool(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        p.setProcessEnvironment(env);
        p.start("xdotool", args);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    // The frame's window once it is up: its hand-off channel listens, and its window is mapped (its title
    // is the product's name, with a document's after it).
    QString frameWindow() {
        QString id;
        // What the waits found is checked by the caller (an empty id).
        (void)QTest::qWaitFor(
            [&] {
                const QStringList names =
                    QDir(m_root + "/runtime/webrix").entryList(QDir::System | QDir::Files);
                return std::any_of(names.begin(), names.end(),
                                   [](const QString& n) { return !n.endsWith(".lock"); });
            },
            30000);
        (void)QTest::qWaitFor(
            [&] {
                const QStringList ids = xdotool({"search", "--onlyvisible", "--name", "^Webrix"}).split('\n');
                id = ids.isEmpty() ? QString() : ids.last();
                return !id.isEmpty();
            },
            30000);
        return id;
    }

    // Starts the program and waits until its frame shows; then keys go to it.
    bool start(QProcess& program, const QStringList& args = {}) {
        program.setProcessEnvironment(environment());
        program.start(webrixBinary(), args);
        if (!program.waitForStarted(10000)) return false;
        const QString id = frameWindow();
        if (id.isEmpty()) return false;
        QTest::qWait(1500); // the frame finishes its start-up and the window manager frames it
        xdotool({"windowactivate", "--sync", id});
        return true;
    }

    bool ends(QProcess& program) {
        return QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 30000);
    }

    void exitThroughTheMenu() {
        xdotool({"key", "alt+f"});
        QTest::qWait(500);
        xdotool({"key", "x"});
    }

private slots:
    void initTestCase() {
        testenv::Init();
        for (const char* tool : {"Xvfb", "openbox", "xdotool"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(
                    QStringLiteral("%1 is not installed (scripts/install-deps installs it)").arg(tool)));
        m_root = testenv::MakeFolder("desktop");
        for (const char* sub : {"/config", "/data", "/temp", "/runtime"})
            QDir().mkpath(m_root + sub);
        QFile::setPermissions(m_root + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A display number of its own: the server picks a free one and writes it on its output.
        m_xserver.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        QVERIFY(m_xserver.waitForStarted(10000));
        QByteArray number;
        QVERIFY(QTest::qWaitFor(
            [&] {
                number += m_xserver.readAllStandardOutput();
                return number.contains('\n');
            },
            20000));
        m_display = ":" + QString::fromLatin1(number).trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        m_windowManager.setProcessEnvironment(env);
        m_windowManager.start("openbox", {});
        QVERIFY(m_windowManager.waitForStarted(10000));
        QTest::qWait(1000);
    }

    void cleanupTestCase() {
        for (QProcess* p : {&m_windowManager, &m_xserver}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    }

    void exitEndsTheProcessAndTheNextStartWorks() {
        QProcess first;
        QVERIFY(start(first));
        exitThroughTheMenu();
        QVERIFY2(ends(first), "File > Exit left the process running");
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        // Nothing is left in the private folders; a second start is the first copy again.
        QVERIFY(QDir(m_root + "/runtime/webrix")
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                    .isEmpty());
        QVERIFY(QDir(m_root + "/temp").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        QProcess second;
        QVERIFY(start(second));
        xdotool({"key", "alt+F4"}); // the window manager's close
        QVERIFY2(ends(second), "closing the frame left the process running");
        QCOMPARE(second.exitCode(), 0);
    }

    void placeAndSizeHoldBetweenRuns() {
        const QString store = m_root + "/config/webrix/registry.json";
        QProcess run;
        QVERIFY(start(run));
        exitThroughTheMenu();
        QVERIFY(ends(run));
        const QStringList keys = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};
        QStringList before;
        for (const QString& k : keys)
            before << storedSetting(store, k);
        QVERIFY(!before.contains(QString()));
        for (int i = 0; i < 2; ++i) {
            QProcess again;
            QVERIFY(start(again));
            exitThroughTheMenu();
            QVERIFY(ends(again));
            QStringList after;
            for (const QString& k : keys)
                after << storedSetting(store, k);
            QCOMPARE(after, before);
        }
        // The first start took three quarters of the screen, centred: 960 x 768 pixels at 160, 128.
        QCOMPARE(before, QStringList({"2400", "1920", "14400", "11520"}));
    }
};

QTEST_MAIN(TestDesktopSession)
#include "test_desktop_session.moc"
