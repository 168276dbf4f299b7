// The desktop's primary selection (what a middle click pastes in any program) with the built program on
// a real X server: opening a page offers nothing there, nor does a selection the program makes; the user's
// own selection with the mouse is offered.
#include "support/DesktopProgram.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

namespace {

// Where a selection shows: the pixels of the page's white that turned to the selection's grey (the
// toolbars' tools change too, on their own background).
QRect selectionArea(const QImage& before, const QImage& after) {
    QRect area;
    if (before.size() != after.size()) return area;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QRgb p = after.pixel(x, y);
            if (before.pixel(x, y) == qRgb(255, 255, 255) && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) &&
                qRed(p) >= 0xa0 && qRed(p) <= 0xd0)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

} // namespace

class TestDesktopPrimarySelection : public QObject {
    Q_OBJECT
    testenv::DesktopProgram m_desktop;

    // A two-line text file opened in a fresh program and selected whole through Edit > Select All: the
    // frame's window and its drawing before and after (false when the program did not come up).
    struct SelectedAll {
        QString frame;
        QImage plain, selected;
    };
    bool openAndSelectAll(QProcess& program, const QString& file, SelectedAll& shown) {
        const QString path = testenv::WriteFile(testenv::MakeFolder("pages") + QLatin1Char('/') + file,
                                                QByteArray("first line of the page\nsecond line\n"));
        if (!m_desktop.Launch(program, {path}) || !m_desktop.WaitForTitle(file)) return false;
        shown.frame = m_desktop.FrameWindow();
        shown.plain = m_desktop.GrabSettled(shown.frame);
        if (!m_desktop.Menu("alt+e a")) return false;
        shown.selected = m_desktop.GrabSettled(shown.frame);
        return true;
    }

private slots:
    void initTestCase() { DESKTOP_TEST_START(m_desktop); }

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
        QVERIFY(m_desktop.WaitForStill()); // the page opened, coloured and drawn
        const quint32 owner = m_desktop.PrimaryOwner();
        const QString offered = owner ? m_desktop.PrimaryText() : QString();
        m_desktop.Key("alt+F4");
        QVERIFY(m_desktop.Ends(program));
        QVERIFY2(owner == 0, qPrintable("opening offered \"" + offered + "\" as the primary selection"));
    }

    // A selection the program makes (Edit > Select All here) shows, and is not offered either.
    void theProgramsSelectionIsNotOffered() {
        QProcess program;
        SelectedAll shown;
        QVERIFY(openAndSelectAll(program, "b.txt", shown));
        const quint32 owner = m_desktop.PrimaryOwner();
        const QString offered = owner ? m_desktop.PrimaryText() : QString();
        m_desktop.Key("alt+F4");
        QVERIFY(m_desktop.Ends(program));
        QVERIFY2(!selectionArea(shown.plain, shown.selected).isEmpty(), "Select All showed no selection");
        QVERIFY2(owner == 0, qPrintable("Select All offered \"" + offered + "\" as the primary selection"));
    }

    // The user's own selection, made with the mouse, is offered: exactly the text it covers. Where the
    // text stands is found from a selection of the whole of it (its grey covers both lines).
    void aUsersMouseSelectionIsOffered_data() {
        QTest::addColumn<bool>("drag");
        QTest::addColumn<QString>("selected");
        QTest::newRow("dragged from the first line's start to the second's")
            << true << "first line of the page\n";
        QTest::newRow("double-click on the first word") << false << "first";
    }
    void aUsersMouseSelectionIsOffered() {
        QFETCH(bool, drag);
        QFETCH(QString, selected);
        QProcess program;
        SelectedAll all;
        QVERIFY(openAndSelectAll(program, "c.txt", all));
        const QString& frame = all.frame;
        const QRect text = selectionArea(all.plain, all.selected);
        m_desktop.Key("ctrl+Home");
        const QImage unselected = m_desktop.GrabSettled(frame);
        const QPoint firstLine = text.topLeft() + QPoint(1, text.height() / 4);
        if (drag)
            m_desktop.Drag(frame, firstLine, firstLine + QPoint(0, text.height() / 2));
        else
            m_desktop.Xdotool({"mousemove", "--window", frame, QString::number(firstLine.x() + 4),
                               QString::number(firstLine.y()), "click", "--repeat", "2", "1"});
        const QImage shown = m_desktop.GrabSettled(frame);
        const quint32 owner = m_desktop.PrimaryOwner();
        const QString offered = owner ? m_desktop.PrimaryText() : QString();
        m_desktop.Key("alt+F4");
        QVERIFY(m_desktop.Ends(program));
        QVERIFY2(text.height() > 10, "Select All showed no selection to find the text by");
        QVERIFY2(!selectionArea(unselected, shown).isEmpty(), "the mouse made no selection that shows");
        QVERIFY2(owner != 0, "the user's selection was not offered as the primary selection");
        QCOMPARE(offered, selected);
    }
};

QTEST_MAIN(TestDesktopPrimarySelection)
#include "test_desktop_primary_selection.moc"
