// The text view's scroll bars skip the repaints that would draw what shows already: what shows must
// always be what a plain scroll bar draws for the same range, page, value and size.
#include "platform/SteadyScrollBar.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>
#include <memory>

namespace {

struct Step {
    int minimum, maximum, page, value;
};

// What the window's backing store holds (not a fresh rendering): a stale bar shows here.
QImage shown(QWidget& bar) {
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

// Both bars take the step; where what the windows show then differs, empty when they show the same.
QString stepBoth(QScrollBar& steady, QScrollBar& plain, const Step& s, QWidget& steadyShown,
                 QWidget& plainShown) {
    apply(steady, s);
    apply(plain, s);
    settle();
    if (shown(steadyShown) == shown(plainShown)) return {};
    return QStringLiteral("range %1-%2, value %3").arg(s.minimum).arg(s.maximum).arg(s.value);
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
            const QString differing = stepBoth(*steady, *plain, s, *steady, *plain);
            QVERIFY2(differing.isEmpty(), qPrintable(differing));
        }
    }

    void coversWhatLiesBehindItAsAPlainBarDoes() {
        // Each bar stands in a window of a loud colour, as the view's bar stands over its frame and window:
        // the steady bar draws every pixel of itself, so that nothing behind it need be drawn first.
        auto windowWith = [](QScrollBar* bar) {
            auto window = std::make_unique<QWidget>();
            QPalette loud = window->palette();
            loud.setColor(QPalette::Window, QColor(255, 0, 255));
            window->setPalette(loud);
            window->setAutoFillBackground(true);
            window->setFixedSize(340, 60);
            bar->setParent(window.get());
            bar->setPalette(QApplication::palette()); // the bar looks as it does anywhere else
            bar->setGeometry(20, 20, 300, 16);
            bar->setRange(0, 1000);
            bar->setPageStep(500);
            window->show();
            return window;
        };
        auto steadyWindow = windowWith(new vb::SteadyScrollBar(Qt::Horizontal));
        auto plainWindow = windowWith(new QScrollBar(Qt::Horizontal));
        QVERIFY(QTest::qWaitForWindowExposed(steadyWindow.get()));
        QVERIFY(QTest::qWaitForWindowExposed(plainWindow.get()));
        auto* steady = steadyWindow->findChild<QScrollBar*>();
        auto* plain = plainWindow->findChild<QScrollBar*>();
        QVERIFY(steady->testAttribute(Qt::WA_OpaquePaintEvent));
        const Step steps[] = {
            {0, 1000, 500, 0}, {0, 1000, 500, 500}, {0, 3000, 500, 1500}, {0, 1000, 500, 0}};
        for (const Step& s : steps) {
            const QString differing = stepBoth(*steady, *plain, s, *steadyWindow, *plainWindow);
            QVERIFY2(differing.isEmpty(), qPrintable(differing));
        }
    }
};

QTEST_MAIN(TestSteadyScrollBar)
#include "test_steady_scroll_bar.moc"
