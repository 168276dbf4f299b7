// The desktop's primary selection (what a middle click pastes in any program) with the built program on
// a real X server: opening a page offers nothing there, nor does a selection the program makes.
#include "support/DesktopProgram.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

namespace {

// Where a selection shows: the pixels that turned to the selection's grey (the toolbars change too).
QRect selectionArea(const QImage& before, const QImage& after) {
    QRect area;
    if (before.size() != after.size()) return area;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QRgb p = after.pixel(x, y);
            if (p != before.pixel(x, y) && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) >= 0xa0 &&
                qRed(p) <= 0xd0)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

} // namespace

class TestDesktopPrimarySelection : public QObject {
    Q_OBJECT
    testenv::DesktopProgram m_desktop;

private slots:
    void initTestCase() {
        testenv::Init();
        const auto started = m_desktop.StartForTest(testenv::MakeFolder("desktop"));
        if (started.skip) QSKIP(qPrintable(started.why));
        QVERIFY2(started.why.isEmpty(), qPrintable(started.why));
    }

    void cleanupTestCase() { m_desktop.Stop(); }

    // Each kind of page opens as the program colours it (or not) and gives it the editor's font; none
    // of that is a selection of the user's.
    void openingOffersNothing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("page");
        QTest::newRow("HTML page") << "a.htm"
                                   << "<p>first line of the page</p>\n<ul><li>x</ul>\n";
        QTest::newRow("server page") << "a.asp"
                                     << "<% Response.Write \"first line\" %>\n<p>more</p>\n";
        QTest::newRow("text file") << "a.txt"
                                   << "first line of the page\nsecond line\n";
    }
    void openingOffersNothing() {
        QFETCH(QString, file);
        QFETCH(QString, page);
        const QString path =
            testenv::WriteFile(testenv::MakeFolder("pages") + QLatin1Char('/') + file, page.toUtf8());
        QProcess program;
        QVERIFY(m_desktop.Launch(program, {path}));
        QVERIFY(m_desktop.WaitForTitle(file));
        QTest::qWait(500);
        const quint32 owner = m_desktop.PrimaryOwner();
        const QString offered = owner ? m_desktop.PrimaryText() : QString();
        m_desktop.Key("alt+F4");
        QVERIFY(m_desktop.Ends(program));
        QVERIFY2(owner == 0, qPrintable("opening offered \"" + offered + "\" as the primary selection"));
    }

    // A selection the program makes (Edit > Select All here) shows, and is not offered either.
    void theProgramsSelectionIsNotOffered() {
        const QString path = testenv::WriteFile(testenv::MakeFolder("pages") + QStringLiteral("/b.txt"),
                                                QByteArray("first line of the page\nsecond line\n"));
        QProcess program;
        QVERIFY(m_desktop.Launch(program, {path}));
        QVERIFY(m_desktop.WaitForTitle("b.txt"));
        const QString frame = m_desktop.FrameWindow();
        const QImage plain = m_desktop.GrabSettled(frame);
        m_desktop.Key("alt+e");
        QTest::qWait(300);
        m_desktop.Key("a");
        const QImage selected = m_desktop.GrabSettled(frame);
        const quint32 owner = m_desktop.PrimaryOwner();
        const QString offered = owner ? m_desktop.PrimaryText() : QString();
        m_desktop.Key("alt+F4");
        QVERIFY(m_desktop.Ends(program));
        QVERIFY2(!selectionArea(plain, selected).isEmpty(), "Select All showed no selection");
        QVERIFY2(owner == 0, qPrintable("Select All offered \"" + offered + "\" as the primary selection"));
    }
};

QTEST_MAIN(TestDesktopPrimarySelection)
#include "test_desktop_primary_selection.moc"
