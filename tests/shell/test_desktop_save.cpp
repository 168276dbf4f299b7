// Saving a page in the built program, on a real X server with a window manager, with real key presses
// (xdotool): while a question of the save is on the screen another program adds a line to the file, and
// the save then asks whether to overwrite that change; a page saved in UTF-8 declares UTF-8. The file's
// bytes show each answer.
// WEBRIX_TEST_BINARY runs the same scenes on another build of the program.
#include "support/DesktopProgram.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QByteArray kPage = "<p>caf\xE9</p>\r\n"; // read as Windows-1252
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

    // Alt+F4 to the frame once the question is gone.
    void quitAfter(const QString& question) {
        QVERIFY(m_desktop.WaitUntilGone(question));
        m_desktop.Xdotool({"windowactivate", "--sync", m_frame});
        m_desktop.Key("alt+F4");
    }

    // Starts the program with file holding page (read-only when asked), types typed at the end and
    // presses Ctrl+S: the question that then shows, or empty when none came.
    QString askedOnSave(QProcess& program, const QString& file, const QByteArray& page, bool readOnly,
                        const QString& typed) {
        // xdotool types a character the keyboard map lacks by mapping it onto a spare key for a moment;
        // on a loaded machine the program can see that key without its character. Then no question
        // comes and the file is saved at once: that is the driver's race, and a fresh try is allowed.
        for (int attempt = 0; attempt < 3; ++attempt) {
            testenv::WriteFile(file, page);
            if (readOnly) ::chmod(QFile::encodeName(file).constData(), 0444);
            if (!m_desktop.Launch(program, {file}) || !m_desktop.WaitForTitle(QFileInfo(file).fileName()))
                return QString();
            m_frame = m_desktop.FrameWindow();
            m_desktop.Key("ctrl+End");
            m_desktop.Type(typed, 80);
            m_desktop.Key("ctrl+s");
            QString asked;
            if (!QTest::qWaitFor([&] { return questionActive(asked) || testenv::ReadFile(file) != page; },
                                 testenv::kDesktopWaitMs))
                return QString();
            if (testenv::ReadFile(file) == page) return asked;
            m_desktop.Key("alt+F4");
            if (!m_desktop.Ends(program)) return QString();
            ::chmod(QFile::encodeName(file).constData(), 0644);
        }
        return QString();
    }

private slots:
    void initTestCase() { DESKTOP_TEST_START(m_desktop); }

    void cleanupTestCase() { m_desktop.Stop(); }

    // A page that needs a question before it is saved (its encoding cannot hold the character typed, or
    // its file is read-only). While the question shows, another program adds a line to the file; the
    // user answers OK and is asked whether to overwrite the changed file: OK writes the page over it,
    // Cancel leaves it as the other program wrote it and the page unsaved.
    void aChangeMadeWhileASaveQuestionShowsIsAskedAbout_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArray>("written"); // the file after the answer to the second question
        const QByteArray utf8 = QString::fromUtf8("<p>café</p>\r\n漢").toUtf8();
        QTest::newRow("encoding question, OK") << false << QString::fromUtf8("漢") << true << utf8;
        QTest::newRow("encoding question, Cancel")
            << false << QString::fromUtf8("漢") << false << kPage + kTheirs;
        QTest::newRow("read-only question, OK") << true << "x" << true << kPage + "x";
        QTest::newRow("read-only question, Cancel") << true << "x" << false << kPage + kTheirs;
    }
    void aChangeMadeWhileASaveQuestionShowsIsAskedAbout() {
        QFETCH(bool, readOnly);
        QFETCH(QString, typed);
        QFETCH(bool, overwrite);
        QFETCH(QByteArray, written);
        const QString file = testenv::MakeFolder("pages") + "/page.asp";
        QProcess program;
        const QString first = askedOnSave(program, file, kPage, readOnly, typed);
        QVERIFY2(!first.isEmpty(), "Ctrl+S asked nothing");
        QVERIFY(appendLine(file, kTheirs));
        m_desktop.Key("Return"); // OK
        QString second;
        QVERIFY2(QTest::qWaitFor([&] { return questionActive(second, first); }, testenv::kDesktopWaitMs),
                 "no question about the file changed meanwhile");
        QCOMPARE(testenv::ReadFile(file), kPage + kTheirs);
        if (overwrite) {
            m_desktop.Key("Return");
            QVERIFY2(
                QTest::qWaitFor([&] { return testenv::ReadFile(file) == written; }, testenv::kDesktopWaitMs),
                testenv::ReadFile(file).toPercentEncoding().constData());
            // Saved: quitting asks nothing.
            quitAfter(second);
        } else {
            m_desktop.Key("Escape"); // Cancel
            // The page is still unsaved: quitting asks about it; not saving leaves the file alone.
            quitAfter(second);
            QVERIFY2(m_desktop.WaitForActiveTitle("Editor", testenv::kDesktopWaitMs),
                     "the page did not stay unsaved");
            m_desktop.Key("n");
        }
        QVERIFY(m_desktop.Ends(program));
        QCOMPARE(testenv::ReadFile(file), written);
        if (readOnly) QCOMPARE(modeOf(file), mode_t(0444));
    }

    // A Windows-1252 page that declares its code page is saved in UTF-8 declaring UTF-8's; Ctrl+Z takes
    // the declaration back in the page, and the next save writes it as the page then shows it.
    void aPageSavedInUtf8DeclaresIt() {
        const QString file = testenv::MakeFolder("pages") + "/declared.asp";
        const QByteArray page = "<%@ Language=\"VBScript\" CodePage=1252 %>\r\n" + kPage;
        QProcess program;
        const QString asked = askedOnSave(program, file, page, false, QString::fromUtf8("漢"));
        QVERIFY2(!asked.isEmpty(), "Ctrl+S asked nothing");
        m_desktop.Key("Return"); // Save it in UTF-8
        const QByteArray declared =
            QString::fromUtf8("<%@ Language=\"VBScript\" CodePage=65001 %>\r\n<p>café</p>\r\n漢").toUtf8();
        QVERIFY2(
            QTest::qWaitFor([&] { return testenv::ReadFile(file) == declared; }, testenv::kDesktopWaitMs),
            testenv::ReadFile(file).toPercentEncoding().constData());
        QVERIFY(m_desktop.WaitUntilGone(asked));
        m_desktop.Xdotool({"windowactivate", "--sync", m_frame});
        m_desktop.Key("ctrl+z");
        m_desktop.Key("ctrl+s");
        const QByteArray undone =
            QString::fromUtf8("<%@ Language=\"VBScript\" CodePage=1252 %>\r\n<p>café</p>\r\n漢").toUtf8();
        QVERIFY2(QTest::qWaitFor([&] { return testenv::ReadFile(file) == undone; }, testenv::kDesktopWaitMs),
                 testenv::ReadFile(file).toPercentEncoding().constData());
        m_desktop.Key("alt+F4");
        QVERIFY(m_desktop.Ends(program));
    }
};

QTEST_MAIN(TestDesktopSave)
#include "test_desktop_save.moc"
