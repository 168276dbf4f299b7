// Work that waits for the main window's first drawing while the program starts: it runs at once at other
// times, in order once the drawing is over, not at all once its object has gone, and the drawing is over
// once the window system has shown the window (or a second after, for a window it never shows).
#include "platform/FirstDrawing.h"
#include "support/TestEnv.h"

#include <QObject>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace vb;

class TestFirstDrawing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { FirstDrawing::SetPending(false); }

    void workWaitsForTheDrawingOnlyWhileItIsPending() {
        QStringList done;
        QObject kept;
        auto gone = std::make_unique<QObject>();
        FirstDrawing::After(&kept, [&] { done << "at once"; });
        QCOMPARE(done, QStringList{"at once"});

        FirstDrawing::SetPending(true);
        QVERIFY(FirstDrawing::Pending());
        FirstDrawing::After(&kept, [&] {
            done << "first";
            // Work given while the waiting work runs runs at once.
            FirstDrawing::After(&kept, [&] { done << "given by first"; });
        });
        FirstDrawing::After(gone.get(), [&] { done << "of a gone object"; });
        FirstDrawing::After(&kept, [&] { done << "second"; });
        gone.reset();
        QCOMPARE(done, QStringList{"at once"});
        FirstDrawing::SetPending(false);
        QVERIFY(!FirstDrawing::Pending());
        QCOMPARE(done, (QStringList{"at once", "first", "given by first", "second"}));
        // Over is over: nothing runs twice.
        FirstDrawing::SetPending(false);
        QCOMPARE(done.size(), 4);
    }

    void theDrawingIsOverOnceTheWindowIsShown_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("none") << "none";
        QTest::newRow("shown") << "shown";
        QTest::newRow("shown later") << "shown later";
        QTest::newRow("never shown") << "never shown";
    }
    void theDrawingIsOverOnceTheWindowIsShown() {
        QFETCH(QString, window);
        QWidget frame;
        frame.resize(200, 100);
        frame.winId(); // a window of its own, shown or not
        if (window == "shown") {
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
        }
        bool ran = false;
        FirstDrawing::SetPending(true);
        FirstDrawing::After(&frame, [&] { ran = true; });
        FirstDrawing::EndWhenExposed(window == "none" ? nullptr : frame.windowHandle());
        if (window == "none") {
            QVERIFY(ran);
            return;
        }
        QVERIFY(!ran); // never before the event loop has turned
        if (window == "shown later") {
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
        }
        QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
        QVERIFY(!FirstDrawing::Pending());
    }
};

QTEST_MAIN(TestFirstDrawing)
#include "test_first_drawing.moc"
