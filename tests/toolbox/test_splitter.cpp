// The file panes' splitter: the split clamped to its limits, the limits and thicknesses as written, the
// indicator and strip where the split puts them, only the LO and HI controls placed (and only when the
// split changed), the drag within its limits and the NewSplit it reports.
#include "support/TestEnv.h"
#include "toolbox/TP_WinSplit.h"

#include <QtTest>

namespace {

// A splitter of w × h twips holding a LO control, a HI control and an untagged one.
struct Fixture {
    QWidget host;
    TP_WinSplit* split;
    QWidget* lo = new QWidget;
    QWidget* hi = new QWidget;
    QWidget* other = new QWidget;
    QStringList reported;
    QList<int> splits;

    Fixture(int orientation, int wTwips, int hTwips, bool withControls = true) {
        split = new TP_WinSplit(&host);
        split->PropertyChanged = [this](const QString& name) { reported << name; };
        split->NewSplit = [this](int p) { splits << p; };
        if (withControls) {
            split->Host(lo, QStringLiteral("Lo"));
            split->Host(hi, QStringLiteral("HI"));
            split->Host(other, QString());
            other->setGeometry(1, 2, 3, 4);
        }
        split->SetSPL_Orientation(orientation);
        split->resize(vb::TwipsToPixels(wTwips), vb::TwipsToPixels(hTwips));
        host.show();
        reported.clear();
    }
};

QRect twips(const QWidget* w) {
    const QRect g = w->geometry();
    return {vb::PixelsToTwips(g.x()), vb::PixelsToTwips(g.y()), vb::PixelsToTwips(g.width()),
            vb::PixelsToTwips(g.height())};
}

} // namespace

class TestSplitter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void theSplitStaysWithinItsLimits_data() {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("stored");
        QTest::newRow("above the upper limit") << 95 << 90;
        QTest::newRow("below the lower limit") << 5 << 10;
        QTest::newRow("inside") << 60 << 60;
    }
    void theSplitStaysWithinItsLimits() {
        QFETCH(int, written);
        QFETCH(int, stored);
        Fixture f(1, 3000, 6045);
        f.split->SetSPL_PerCent(written);
        QCOMPARE(f.split->SPL_PerCent(), stored);
        QCOMPARE(f.reported, QStringList{"SplitPerCent"});
        // The same value again does nothing and reports nothing.
        f.reported.clear();
        f.split->SetSPL_PerCent(stored);
        QVERIFY(f.reported.isEmpty());
    }

    void limitsAndThicknessesAsWritten() {
        Fixture f(0, 3000, 3000);
        f.split->SetSPL_Limit_LO(3);
        QCOMPARE(f.split->SPL_Limit_LO(), 10);
        f.split->SetSPL_Limit_HI(99);
        QCOMPARE(f.split->SPL_Limit_HI(), 90);
        f.split->SetSPL_Limit_LO(80);
        f.split->SetSPL_Limit_HI(20);
        QCOMPARE(f.split->SPL_Limit_LO(), 80);
        QCOMPARE(f.split->SPL_Limit_HI(), 20);

        Fixture g(0, 3000, 3000);
        g.split->SetSPL_SenseWidth(3);
        QCOMPARE(g.split->SPL_Ind_Width(), 1);
        g.split->SetSPL_SenseWidth(2);
        QCOMPARE(g.split->SPL_Ind_Width(), 1);
        g.split->SetSPL_SenseWidth(8);
        g.split->SetSPL_Ind_Width(10);
        QCOMPARE(g.split->SPL_Ind_Width(), 6);
    }

    // 60 % of a splitter 6045 twips high, one above the other: the indicator at 2418, HI above the strip
    // and LO below it; the untagged control stays where it was.
    void theIndicatorAndControlsFollowTheSplit() {
        Fixture f(1, 3000, 6045);
        f.split->SetSPL_PerCent(60);
        QCOMPARE(f.split->IndicatorRect().top(), 2418.0);
        const QRectF strip = f.split->SenseRect();
        QCOMPARE(twips(f.hi).top(), 0);
        QVERIFY(qAbs(twips(f.hi).bottom() + 1 - strip.top()) <= vb::TwipsPerPixel);
        QVERIFY(qAbs(twips(f.lo).top() - strip.bottom()) <= vb::TwipsPerPixel);
        QCOMPARE(twips(f.lo).bottom() + 1, 6045);
        QCOMPARE(f.other->geometry(), QRect(1, 2, 3, 4));
    }

    void sideBySidePlacesLoLeftAndHiRight() {
        Fixture f(0, 6000, 3000);
        f.split->SetSPL_PerCent(25);
        QCOMPARE(f.split->IndicatorRect().left(), 1500.0);
        QCOMPARE(twips(f.lo).left(), 0);
        QVERIFY(twips(f.hi).left() > twips(f.lo).right());
        QCOMPARE(twips(f.hi).right() + 1, 6000);
    }

    void swappingExchangesTheTags() {
        Fixture f(1, 3000, 3000);
        f.split->SetSPL_SwappedCtls(true);
        QCOMPARE(f.split->TagOf(f.lo), QStringLiteral("HI"));
        QCOMPARE(f.split->TagOf(f.hi), QStringLiteral("LO"));
        f.split->SetSPL_SwappedCtls(true);
        QCOMPARE(f.split->TagOf(f.lo), QStringLiteral("LO"));
        QCOMPARE(f.split->TagOf(f.hi), QStringLiteral("HI"));
        QVERIFY(f.split->SPL_SwappedCtls());
    }

    void aSecondLayoutPlacesNothing() {
        Fixture f(1, 3000, 3000);
        f.split->SizeControls();
        f.lo->setGeometry(5, 5, 5, 5);
        f.split->SizeControls();
        QCOMPARE(f.lo->geometry(), QRect(5, 5, 5, 5));
        // A resize lays out again.
        f.split->resize(f.split->width(), f.split->height() + 10);
        QVERIFY(f.lo->geometry() != QRect(5, 5, 5, 5));
    }

    void withoutControlsTheNextLayoutStillRuns() {
        Fixture f(1, 3000, 3000, false);
        f.split->SizeControls();
        f.split->Host(f.lo, QStringLiteral("LO"));
        f.split->SizeControls();
        QVERIFY(twips(f.lo).height() > 0);
    }

    // A drag moves only the indicator, within the drag limits; the release applies the split.
    void aDragStopsAtItsLimits() {
        Fixture f(1, 3000, 6000);
        f.split->SetSPL_PerCent(50);
        const QRect loBefore = f.lo->geometry();
        f.split->imgSense_MouseDown(1, 0, 100, 30);
        QVERIFY(f.split->IndicatorVisible());
        f.split->imgSense_MouseMove(1, 0, 100, -5000); // far above the upper limit
        QCOMPARE(f.split->IndicatorRect().top(), double(f.split->DragLimitLow()));
        QCOMPARE(f.lo->geometry(), loBefore);
        f.split->imgSense_MouseMove(1, 0, 100, 30 + 600); // back down 600 twips
        QCOMPARE(f.split->IndicatorRect().top(), 3000.0 + 600);
        f.split->imgSense_MouseMove(1, 0, 100, 30 + 5000); // below the lower limit
        QCOMPARE(f.split->IndicatorRect().top(), double(f.split->DragLimitHigh()));
        f.split->imgSense_MouseUp(1, 0, 100, 30 + 5000);
        QVERIFY(!f.split->IndicatorVisible());
        QCOMPARE(f.split->DragLimitHigh(), 5400);
        QCOMPARE(f.splits, QList<int>{10});
        QCOMPARE(f.split->SPL_PerCent(), 10);
        QVERIFY(f.lo->geometry() != loBefore);
    }

    void aReleaseWithoutAPressReportsTheSameSplit() {
        Fixture f(0, 3000, 3000);
        f.split->SetSPL_PerCent(40);
        f.split->imgSense_MouseUp(1, 0, 0, 0);
        QCOMPARE(f.splits, QList<int>{40});
    }
};

QTEST_MAIN(TestSplitter)
#include "test_splitter.moc"
