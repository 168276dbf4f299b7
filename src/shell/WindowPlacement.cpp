#include "shell/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace WindowPlacement {

namespace {

constexpr int kTwipsPerPixel = 15;
// Far beyond any desktop, and well inside what a pixel position can hold.
constexpr double kMaxTwips = 1.0e7;
// How much of a frame must show on a screen for the user to reach it (its title bar).
constexpr int kReachable = 48;

bool usable(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxTwips;
}

int toPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QMargins frameMargins(const QWidget& w) {
    const QRect f = w.frameGeometry();
    const QRect g = w.geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// borders: the border to take while the window has none of its own yet.
void applyFrame(QWidget& w, const QRect& frame, const QMargins& borders = {}) {
    const QMargins own = frameMargins(w);
    const QMargins m = own.isNull() ? borders : own;
    w.resize(std::max(1, frame.width() - m.left() - m.right()),
             std::max(1, frame.height() - m.top() - m.bottom()));
    w.move(frame.topLeft()); // a window's position is its frame's
}

// Waits, after the window shows, until the window manager has framed it, then sizes the frame once more
// (its border is known only now). The place is put again only while the window is still where it was
// put: one that the user or the window manager has moved meanwhile keeps that place, and one they have
// sized keeps its size too. The framing moves the window, and the frame is sized as that move arrives;
// a look every 50 ms catches a framing that moves nothing.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget& w, const QRect& frame, std::function<void(const QMargins&)> framed, bool guessed)
        : QObject(&w), m_window(&w), m_frame(frame), m_put(w.geometry()), m_framed(std::move(framed)),
          m_guessed(guessed) {
        w.installEventFilter(this);
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { check(true); });
        if (w.isVisible()) m_timer.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != m_window) return false;
        if (e->type() == QEvent::Show && !m_timer.isActive() && !m_done) m_timer.start();
        if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && m_timer.isActive()) check(false);
        return false;
    }

private:
    void check(bool tick) {
        if (!m_window || m_done) return;
        const QMargins m = frameMargins(*m_window);
        if (!m.isNull() && m_window->geometry().size() == m_put.size()) {
            // Framing moves the window's inside by the border and changes nothing else.
            const QPoint inside = m_window->geometry().topLeft();
            const bool wherePut =
                inside == m_put.topLeft() || inside == m_put.topLeft() + QPoint(m.left(), m.top());
            m_done = true;
            // The border taken until now was right: the size stands, and nothing is drawn again.
            applyFrame(*m_window,
                       wherePut ? m_frame : QRect(m_window->frameGeometry().topLeft(), m_frame.size()));
        }
        if (!m.isNull() && m_framed) m_framed(m);
        // No window manager frames it within two seconds: a window that took a border takes the whole
        // frame; the placement stands as it is.
        const bool unframed = m.isNull() && tick && ++m_ticks >= 40;
        if (unframed && m_guessed && m_window->geometry().size() == m_put.size())
            applyFrame(*m_window, m_frame);
        if (!m.isNull() || unframed) {
            m_done = true;
            m_timer.stop();
            deleteLater();
        }
    }
    QPointer<QWidget> m_window;
    QRect m_frame;
    QRect m_put; // the window's inside as it was put, before any frame
    std::function<void(const QMargins&)> m_framed;
    bool m_guessed; // the window took a border before it had one
    QTimer m_timer;
    int m_ticks = 0;
    bool m_done = false;
};

} // namespace

QRect FromTwips(double left, double top, double width, double height) {
    if (!usable(left) || !usable(top) || !usable(width) || !usable(height)) return {};
    if (width <= 0 || height <= 0) return {};
    const QRect r(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
    return r.width() > 0 && r.height() > 0 ? r : QRect();
}

QRect FirstStart(const QRect& available) {
    const QSize size(available.width() * 3 / 4, available.height() * 3 / 4);
    QRect r(QPoint(0, 0), size);
    r.moveCenter(available.center());
    return r;
}

QRect OnScreen(const QRect& frame, const QList<QRect>& screens, const QRect& primary) {
    for (const QRect& s : screens) {
        const QRect seen = s.intersected(frame);
        // The top edge (the title bar) must be on that screen, with enough of it to grab.
        if (seen.width() >= std::min(kReachable, frame.width()) && frame.top() >= s.top() &&
            frame.top() < s.bottom() - kReachable / 2)
            return frame;
    }
    QRect r = frame;
    r.setWidth(std::min(r.width(), primary.width()));
    r.setHeight(std::min(r.height(), primary.height()));
    r.moveLeft(std::clamp(r.left(), primary.left(), primary.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), primary.top(), primary.bottom() - r.height() + 1));
    return r;
}

static QRect primaryArea() {
    QScreen* primaryScreen = QGuiApplication::primaryScreen();
    return primaryScreen ? primaryScreen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect OnScreens(const QRect& frame) {
    QList<QRect> screens;
    for (QScreen* s : QGuiApplication::screens())
        screens << s->availableGeometry();
    return OnScreen(frame, screens, primaryArea());
}

QRect StartFrame(bool stored, double left, double top, double width, double height) {
    const QRect wanted = stored ? FromTwips(left, top, width, height) : QRect();
    if (wanted.isEmpty()) return FirstStart(primaryArea());
    return OnScreens(wanted);
}

void PlaceFrame(QWidget& window, const QRect& frame, const QMargins& borders,
                std::function<void(const QMargins&)> framed) {
    const bool guessed = frameMargins(window).isNull() && !borders.isNull();
    applyFrame(window, frame, borders);
    if (!window.testAttribute(Qt::WA_WState_Visible) || frameMargins(window).isNull())
        new FrameWatch(window, frame, std::move(framed), guessed);
}

QString BordersText(const QMargins& borders) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(borders.left())
        .arg(borders.top())
        .arg(borders.right())
        .arg(borders.bottom());
}

QMargins BordersFromText(const QString& text) {
    // A border wider than this is no window manager's.
    constexpr int kWidest = 200;
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 4) return {};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        if (!ok || v[i] < 0 || v[i] > kWidest) return {};
    }
    return QMargins(v[0], v[1], v[2], v[3]);
}

} // namespace WindowPlacement
