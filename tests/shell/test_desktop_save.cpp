// Saving a page in the built program, on a real X server with a window manager, with real key presses
// (xdotool): while a question of the save is on the screen another program adds a line to the file; the
// save then asks whether to overwrite that change, and the file's bytes show each answer.
// WEBRIX_TEST_BINARY runs the same scenes on another build of the program.
#include "support/DesktopProgram.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QByteArray kTheirs = "<p>theirs</p>\r\n";

// Another program adds a line to the end of file; a read-only file is made writable for it a moment.
bool appendLine(const QString& file, const QByteArray& line) {
    const QByteArray name = QFile::encodeName(file);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || ::chmod(name.constData(), st.st_mode | S_IWUSR) != 0)
        return false;
    QFile f(file);
    const bool written = f.open(QIODevice::Append) && f.write(line) == line.size();
    f.close();
    return ::chmod(name.constData(), st.st_mode & 07777) == 0 && written;
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

class TestDesktopSave : public QObject {
    Q_OBJECT
    testenv::DesktopProgram m_desktop;
    QString m_frame; // the frame's window, taken before any message box shows (they bear its name too)

    // Whether the window that has the focus is a message box of the program's (a window of its own
    // titled "Webrix") other than `other`; id receives it.
    bool questionActive(QString& id, const QString& other = QString()) {
        id = m_desktop.ActiveWindow().trimmed();
        return !id.isEmpty() && id != m_frame && id != other &&
               m_desktop.Xdotool({"getwindowname", id}).trimmed() == "Webrix";
    }

    // Waits until window is no longer shown.
    bool gone(const QString& window) {
        return QTest::qWaitFor(
            [&] {
                return !m_desktop.Xdotool({"search", "--onlyvisible", "--name", "^Webrix"})
                            .split('\n', Qt::SkipEmptyParts)
                            .contains(window);
            },
            20000);
    }

    // Alt+F4 to the frame once the question is gone.
    void quitAfter(const QString& question) {
        QVERIFY(gone(question));
        m_desktop.Xdotool({"windowactivate", "--sync", m_frame});
        m_desktop.Key("alt+F4");
    }

private slots:
    void initTestCase() { DESKTOP_TEST_START(m_desktop); }

    void cleanupTestCase() { m_desktop.Stop(); }

    // A page that needs a question before it is saved (its encoding cannot hold the character typed, or
    // its file is read-only). While the question shows, another program adds a line to the file; the
    // user answers OK and is asked whether to overwrite the changed file: OK writes the page over it,
    // Cancel leaves it as the other program wrote it and the page unsaved.
    void aChangeMadeWhileASaveQuestionShowsIsAskedAbout_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArray>("written"); // the file after the answer to the second question
        const QByteArray windows1252 = "<p>caf\xE9</p>\r\n";
        const QByteArray utf8 = QString::fromUtf8("<p>café</p>\r\n漢").toUtf8();
        QTest::newRow("encoding question, OK")
            << windows1252 << false << QString::fromUtf8("漢") << true << utf8;
        QTest::newRow("encoding question, Cancel")
            << windows1252 << false << QString::fromUtf8("漢") << false << windows1252 + kTheirs;
        QTest::newRow("read-only question, OK") << windows1252 << true << "x" << true << windows1252 + "x";
        QTest::newRow("read-only question, Cancel")
            << windows1252 << true << "x" << false << windows1252 + kTheirs;
    }
    void aChangeMadeWhileASaveQuestionShowsIsAskedAbout() {
        QFETCH(QByteArray, page);
        QFETCH(bool, readOnly);
        QFETCH(QString, typed);
        QFETCH(bool, overwrite);
        QFETCH(QByteArray, written);
        const QString name = "page.asp";
        // xdotool types a character the keyboard map lacks by mapping it onto a spare key for a moment;
        // on a loaded machine the program can see that key without its character. Then no question
        // comes and the file is saved at once: that is the driver's race, and a fresh try is allowed.
        for (int attempt = 0;; ++attempt) {
            QVERIFY2(attempt < 3, "the typed character never reached the page");
            const QString file = testenv::WriteFile(testenv::MakeFolder("pages") + '/' + name, page);
            if (readOnly) QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0444), 0);
            QProcess program;
            QVERIFY(m_desktop.Launch(program, {file}));
            QVERIFY(m_desktop.WaitForTitle(name));
            m_frame = m_desktop.FrameWindow();
            m_desktop.Key("ctrl+End");
            m_desktop.Type(typed, 80);
            m_desktop.Key("ctrl+s");
            QString first;
            QVERIFY2(QTest::qWaitFor([&] { return questionActive(first) || testenv::ReadFile(file) != page; },
                                     20000),
                     "Ctrl+S neither asked nor saved");
            if (testenv::ReadFile(file) != page) {
                m_desktop.Key("alt+F4");
                QVERIFY(m_desktop.Ends(program));
                continue;
            }
            QVERIFY(appendLine(file, kTheirs));
            m_desktop.Key("Return"); // OK
            QString second;
            QVERIFY2(QTest::qWaitFor([&] { return questionActive(second, first); }, 20000),
                     "no question about the file changed meanwhile");
            QCOMPARE(testenv::ReadFile(file), page + kTheirs);
            if (overwrite) {
                m_desktop.Key("Return");
                QVERIFY2(QTest::qWaitFor([&] { return testenv::ReadFile(file) == written; }, 20000),
                         testenv::ReadFile(file).toPercentEncoding().constData());
                // Saved: quitting asks nothing.
                quitAfter(second);
            } else {
                m_desktop.Key("Escape"); // Cancel
                // The page is still unsaved: quitting asks about it; not saving leaves the file alone.
                quitAfter(second);
                QVERIFY2(m_desktop.WaitForActiveTitle("Editor", 20000), "the page did not stay unsaved");
                m_desktop.Key("n");
            }
            QVERIFY(m_desktop.Ends(program));
            QCOMPARE(testenv::ReadFile(file), written);
            if (readOnly) QCOMPARE(modeOf(file), mode_t(0444));
            break;
        }
    }
};

QTEST_MAIN(TestDesktopSave)
#include "test_desktop_save.moc"
