// The style that keeps its title-bar and toolbar-extension pictures must show every bar and pane exactly
// as the plain style does: the first time a picture is asked for and every time after, in either writing
// direction.
#include "platform/KeptStandardIcons.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QStyleFactory>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {

// A window with a toolbar too short for its buttons (its extension button shows), a vertical one, a
// docked pane and a floating one (their close and float buttons show), drawn as the screen would get it.
QImage drawn(Qt::LayoutDirection direction) {
    QMainWindow w;
    w.setLayoutDirection(direction);
    w.setCentralWidget(new QLabel(QStringLiteral("text")));
    auto* top = w.addToolBar(QStringLiteral("Top"));
    for (int i = 0; i < 30; ++i)
        top->addAction(QStringLiteral("Command %1").arg(i));
    auto* left = new QToolBar(QStringLiteral("Left"));
    w.addToolBar(Qt::LeftToolBarArea, left);
    for (int i = 0; i < 30; ++i)
        left->addAction(QStringLiteral("C%1").arg(i));
    auto* docked = new QDockWidget(QStringLiteral("Docked pane"), &w);
    docked->setWidget(new QLabel(QStringLiteral("pane")));
    w.addDockWidget(Qt::RightDockWidgetArea, docked);
    auto* floating = new QDockWidget(QStringLiteral("Floating pane"), &w);
    floating->setWidget(new QLabel(QStringLiteral("floating")));
    w.addDockWidget(Qt::BottomDockWidgetArea, floating);
    floating->setFloating(true);
    floating->resize(200, 120);
    w.resize(400, 300);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return {};
    QImage all = w.grab().toImage();
    const QImage pane = floating->grab().toImage();
    QImage both(all.width() + pane.width(), std::max(all.height(), pane.height()), QImage::Format_ARGB32);
    both.fill(Qt::black);
    QPainter p(&both);
    p.drawImage(0, 0, all);
    p.drawImage(all.width(), 0, pane);
    return both;
}

} // namespace

class TestKeptStandardIcons : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void barsAndPanesShowAsWithThePlainStyle() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        const QImage plainLeftToRight = drawn(Qt::LeftToRight);
        const QImage plainRightToLeft = drawn(Qt::RightToLeft);
        QVERIFY(!plainLeftToRight.isNull() && !plainRightToLeft.isNull());
        QVERIFY(plainLeftToRight != plainRightToLeft);
        const QStyle* plain = QApplication::style();
        vb::KeepStandardIcons(*qApp);
        QVERIFY(QApplication::style() != plain);
        // Twice: the pictures made the first time, then the kept ones.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(drawn(Qt::LeftToRight), plainLeftToRight);
            QCOMPARE(drawn(Qt::RightToLeft), plainRightToLeft);
        }
    }

    void aStyleOfAnotherKindStaysAsItIs() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
        const QStyle* before = QApplication::style();
        vb::KeepStandardIcons(*qApp);
        QCOMPARE(QApplication::style(), before);
    }
};

QTEST_MAIN(TestKeptStandardIcons)
#include "test_kept_standard_icons.moc"
