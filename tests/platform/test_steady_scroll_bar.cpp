// The text view's scroll bars skip the repaints that would draw what shows already: what shows must
// always be what a plain scroll bar draws for the same range, page, value and size.
#include "platform/SteadyScrollBar.h"
#include "support/TestEnv.h"

#include <QScreen>
#include <QtTest>
#include <memory>

namespace {

struct Step {
    int minimum, maximum, page, value;
};

// What the window's backing store holds (not a fresh rendering): a stale bar shows here.
QImage shown(QScrollBar& bar) {
    return bar.screen()->grabWindow(bar.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

void apply(QScrollBar& bar, const Step& s) {
    bar.setRange(s.minimum, s.maximum);
    bar.setPageStep(s.page);
    bar.setValue(s.value);
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

class TestSteadyScrollBar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void showsWhatAPlainBarShows_data() {
        QTest::addColumn<int>("orientation");
        QTest::newRow("horizontal") << int(Qt::Horizontal);
        QTest::newRow("vertical") << int(Qt::Vertical);
    }
    void showsWhatAPlainBarShows() {
        QFETCH(int, orientation);
        const auto o = Qt::Orientation(orientation);
        const QSize size = o == Qt::Horizontal ? QSize(300, 16) : QSize(16, 300);
        auto steady = std::make_unique<vb::SteadyScrollBar>(o);
        auto plain = std::make_unique<QScrollBar>(o);
        for (QScrollBar* bar : {static_cast<QScrollBar*>(steady.get()), plain.get()}) {
            bar->setFixedSize(size);
            bar->show();
            QVERIFY(QTest::qWaitForWindowExposed(bar));
        }
        // A line typed wider a character at a time (the handle moves by less than a pixel, or by one),
        // the view scrolled to either end and back, the range gone and back, a large jump.
        const Step steps[] = {
            {0, 1000, 500, 0},    {0, 1007, 500, 0},    {0, 1014, 500, 0},    {0, 1021, 500, 0},
            {0, 1028, 500, 0},    {0, 1035, 500, 0},    {0, 1035, 500, 1035}, {0, 1042, 500, 1035},
            {0, 1042, 500, 1042}, {0, 1049, 500, 1042}, {0, 1049, 500, 1},    {0, 1049, 500, 0},
            {0, 0, 500, 0},       {0, 1049, 500, 0},    {0, 9000, 500, 4500}, {0, 9001, 500, 4500},
            {0, 9001, 500, 4501}, {0, 40, 500, 20},
        };
        for (const Step& s : steps) {
            apply(*steady, s);
            apply(*plain, s);
            settle();
            const QString at =
                QStringLiteral("range %1-%2, value %3").arg(s.minimum).arg(s.maximum).arg(s.value);
            QVERIFY2(shown(*steady) == shown(*plain), qPrintable(at));
        }
    }
};

QTEST_MAIN(TestSteadyScrollBar)
#include "test_steady_scroll_bar.moc"
