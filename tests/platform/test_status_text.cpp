// A status panel given one text after another (the caret's line and column, on every key) redraws only
// its text, not its frame: what shows must always be what a panel drawn afresh with that text shows.
#include "platform/StatusText.h"
#include "support/TestEnv.h"

#include <QFrame>
#include <QScreen>
#include <QtTest>
#include <memory>

namespace {

// What the window's backing store holds (not a fresh rendering): a stale frame or text shows here.
QImage shown(QWidget& w) {
    return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

class TestStatusText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void showsWhatAPanelDrawnAfreshShows() {
        const QSize size(180, 24);
        vb::StatusText panel;
        panel.setFixedSize(size);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // A plain sunken panel's frame, and the part of the panel inside it.
        QFrame plain;
        plain.setFrameShape(QFrame::Panel);
        plain.setFrameShadow(QFrame::Sunken);
        plain.setFixedSize(size);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        auto frameOf = [&](bool enabled) {
            plain.setEnabled(enabled);
            settle();
            return shown(plain);
        };
        const QImage frames[] = {frameOf(false), frameOf(true)};
        const QRect inside = panel.contentsRect();
        QVERIFY(inside != panel.rect());
        // Texts of the same width, wider, narrower, none; then the panel disabled and enabled again.
        const char* texts[] = {"Ln 1, Col 1",    "Ln 1, Col 2", "Ln 1, Col 10",
                               "Ln 12, Col 107", "Ln 2, Col 1", "",
                               "Ln 3, Col 4",    "Ln 3, Col 4"};
        for (int i = 0; i < int(std::size(texts)) + 2; ++i) {
            if (i < int(std::size(texts)))
                panel.setText(QString::fromLatin1(texts[i]));
            else
                panel.setEnabled(i != int(std::size(texts)));
            settle();
            auto fresh = std::make_unique<vb::StatusText>();
            fresh->setFixedSize(size);
            fresh->setText(panel.text());
            fresh->setEnabled(panel.isEnabled());
            fresh->show();
            QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
            settle();
            const QString at = QStringLiteral("\"%1\", enabled %2").arg(panel.text()).arg(panel.isEnabled());
            const QImage now = shown(panel), &frame = frames[panel.isEnabled()];
            QVERIFY2(now == shown(*fresh), qPrintable(at));
            // The frame stays the sunken panel's frame.
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    if (!inside.contains(x, y) && now.pixel(x, y) != frame.pixel(x, y))
                        QFAIL(qPrintable(at + QStringLiteral(": the frame at %1,%2").arg(x).arg(y)));
        }
    }
};

QTEST_MAIN(TestStatusText)
#include "test_status_text.moc"
