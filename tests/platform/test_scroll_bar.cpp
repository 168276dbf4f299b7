// The horizontal scroll bar as a colour slider uses it: arrows, track, keys and a dragged thumb, with
// Change and Scroll fired as the runtime fires them.
#include "Helpers.h"
#include "platform/HScrollBar.h"
#include "support/TestEnv.h"

#include <QStyleOptionSlider>
#include <QtTest>

using namespace vb;

namespace {

// The scroll bar with the places of its parts, as the style draws them.
class ProbedScrollBar : public HScrollBar {
public:
    using HScrollBar::HScrollBar;
    // The option is filled from the bar's present state, so the thumb's rectangle is right only
    // until the value changes; ask again after each move.
    QRect part(QStyle::SubControl which) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, which, this);
    }
};

} // namespace

// Each case gets a new, shown bar with the range 0 to 255 and the value 1, and drives it with real
// mouse and key events. The two handlers append to one list, so a comparison checks the kind, the
// order and the value of the events together.
class TestScrollBar : public QObject {
    Q_OBJECT
    ProbedScrollBar* bar = nullptr;
    QStringList events;

private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        bar = new ProbedScrollBar;
        bar->SetMin(0);
        bar->SetMax(255);
        bar->SetLargeChange(15);
        bar->SetSmallChange(1);
        bar->SetValue(1);
        bar->resize(400, 20);
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        // The list outlives a case, so events of the case before are dropped here. The handlers
        // are attached last, which keeps the values set above out of the list.
        events.clear();
        bar->Change = [this] { events << QString("change %1").arg(bar->Value()); };
        bar->Scroll = [this] { events << QString("scroll %1").arg(bar->Value()); };
    }
    void cleanup() { delete bar; }

    void codeArrowsTrackAndKeys() {
        bar->SetValue(100);
        bar->SetValue(100); // no change, no event
        QCOMPARE(events, QStringList({"change 100"}));
        // One above the maximum and one below the minimum: both raise error 380 and leave the
        // value at 100 instead of moving it to the nearest limit.
        QCOMPARE(ErrorNumberOf([&] { bar->SetValue(256); }), 380);
        QCOMPARE(ErrorNumberOf([&] { bar->SetValue(-1); }), 380);
        QCOMPARE(bar->Value(), 100);

        events.clear();
        // Starting at 100: the arrows give 101 and 100, the track adds 15 for 115, Left gives 114,
        // Page Down 129 and Home the minimum 0. Each step fires one Change and no Scroll.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->part(QStyle::SC_ScrollBarAddLine).center());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->part(QStyle::SC_ScrollBarSubLine).center());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->part(QStyle::SC_ScrollBarAddPage).center());
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Left);
        QTest::keyClick(bar, Qt::Key_PageDown);
        QTest::keyClick(bar, Qt::Key_Home);
        QCOMPARE(events, QStringList({"change 101", "change 100", "change 115", "change 114", "change 129",
                                      "change 0"}));

        bar->SetValue(200);
        bar->SetMax(50); // the value moves into the new range
        QCOMPARE(events.last(), QString("change 50"));
    }

    void draggingScrollsThenChangesOnce() {
        const QPoint thumb = bar->part(QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(bar, thumb + QPoint(60, 0));
        QTest::mouseMove(bar, thumb + QPoint(120, 0));
        // Read before the button is let go, so the checks below show that the release reports the
        // value the last move set.
        const int dragged = bar->Value();
        QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + QPoint(120, 0));
        QVERIFY(dragged > 1);
        // One Scroll for each of the two moves and one Change at the release; the press adds none.
        QCOMPARE(events.size(), 3);
        QVERIFY(events[0].startsWith("scroll "));
        QCOMPARE(events[1], QString("scroll %1").arg(dragged));
        QCOMPARE(events[2], QString("change %1").arg(dragged));

        events.clear(); // a thumb let go where it was taken changes nothing
        // The drag has moved the thumb, so its place is asked for again.
        const QPoint again = bar->part(QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, again);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, again);
        QCOMPARE(events, QStringList());
    }
};

QTEST_MAIN(TestScrollBar)
#include "test_scroll_bar.moc"
