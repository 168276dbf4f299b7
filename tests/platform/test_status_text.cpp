// A status panel given one text after another (the caret's line and column, on every key) redraws only
// its text, not its frame: what shows must always be what a panel drawn afresh with that text shows.
#include "platform/StatusText.h"
#include "support/TestEnv.h"

#include <QFrame>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QtTest>
#include <memory>

namespace {

// What the window's backing store holds (not a fresh rendering): a stale frame or text shows here.
QImage shown(QWidget& w) {
    return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A sunken panel with its text drawn by the style, as a label draws an item's text: what the status panel
// must show, though it shapes its text its own way.
class StyleDrawn : public QFrame {
public:
    explicit StyleDrawn(const QString& text) : m_text(text) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        style()->drawItemText(&painter,
                              contentsRect().adjusted(fontMetrics().horizontalAdvance(u'x') / 2, 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(), isEnabled(),
                              m_text, foregroundRole());
    }

private:
    QString m_text;
};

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

    // Each text, in each font, enabled or not, in a panel of its own size or one too small for it, shows the
    // pixels the style draws for it; and the panel asks for the room the style measures for it.
    void drawsAndMeasuresItsTextAsTheStyleDoes() {
        const char* texts[] = {"Ln 1, Col 1", "Line: 12   Col: 107", "Wj/gy\tà la “fin”\n", "x", ""};
        const int pointSizes[] = {7, 9, 10, 13, 17};
        for (const int points : pointSizes) {
            QFont font = QApplication::font();
            font.setPointSize(points);
            for (const char* utf8 : texts) {
                const QString text = QString::fromUtf8(utf8);
                vb::StatusText panel;
                panel.setFont(font);
                panel.setText(QStringLiteral("a text before"));
                panel.sizeHint();
                panel.setText(text);
                StyleDrawn style(text);
                style.setFont(font);
                const QFontMetrics metrics(font);
                const QSize measured = metrics.size(Qt::TextSingleLine, text);
                const QSize room = QSize(measured.width(), std::max(measured.height(), metrics.height()))
                                       .grownBy(style.contentsMargins()) +
                                   QSize(2 * (metrics.horizontalAdvance(u'x') / 2), 0);
                const QString at = QStringLiteral("\"%1\" at %2 points").arg(text).arg(points);
                QVERIFY2(panel.sizeHint() == room, qPrintable(at));
                for (const QSize size : {room, room + QSize(0, 3), room - QSize(room.width() / 2, 1)}) {
                    for (const bool enabled : {true, false}) {
                        panel.setFixedSize(size);
                        style.setFixedSize(size);
                        panel.setEnabled(enabled);
                        style.setEnabled(enabled);
                        const QImage drawn = panel.grab().toImage(), expected = style.grab().toImage();
                        QVERIFY2(drawn == expected, qPrintable(at + QStringLiteral(", %1x%2, enabled %3")
                                                                        .arg(size.width())
                                                                        .arg(size.height())
                                                                        .arg(enabled)));
                    }
                }
            }
        }
    }

    // The panel paints what lies behind it itself, so that a new text repaints the panel alone: around
    // its text it shows the status bar's background, whatever the window's colour.
    void showsTheBarBehindIt_data() {
        QTest::addColumn<QColor>("window");
        QTest::newRow("the style's colour") << QColor();
        QTest::newRow("a colour of the window's own") << QColor(214, 190, 120);
    }
    void showsTheBarBehindIt() {
        QFETCH(QColor, window);
        QMainWindow frame;
        if (window.isValid()) {
            QPalette palette = frame.palette();
            palette.setColor(QPalette::Window, window);
            frame.setPalette(palette);
        }
        auto* panel = new vb::StatusText;
        panel->setText(QStringLiteral("Line: 12   Col: 7"));
        frame.statusBar()->addPermanentWidget(panel);
        frame.resize(420, 160);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Each text is drawn over the one before, as typing draws them; the last leaves the panel empty.
        for (const char* text : {"Line: 12   Col: 8", "Line: 1   Col: 107", ""}) {
            panel->setText(QString::fromLatin1(text));
            settle();
            const QImage now = shown(frame);
            const QPoint at = panel->mapTo(&frame, QPoint());
            // The bar's background, where no panel lies.
            const QRgb bar = now.pixel(2, at.y() + panel->height() / 2);
            // The text keeps clear of the panel's last column inside the frame; an empty panel, of all.
            const QRect inside = panel->contentsRect();
            const QRect clear = *text ? QRect(inside.right(), inside.top(), 1, inside.height()) : inside;
            for (int y = clear.top(); y <= clear.bottom(); ++y)
                for (int x = clear.left(); x <= clear.right(); ++x)
                    if (now.pixel(at + QPoint(x, y)) != bar)
                        QFAIL(qPrintable(QStringLiteral("\"%1\": %2,%3 is %4, the bar %5")
                                             .arg(QString::fromLatin1(text))
                                             .arg(x)
                                             .arg(y)
                                             .arg(now.pixel(at + QPoint(x, y)), 0, 16)
                                             .arg(bar, 0, 16)));
        }
    }
};

QTEST_MAIN(TestStatusText)
#include "test_status_text.moc"
