#include "platform/FirstDrawing.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace vb::FirstDrawing {

namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};

bool g_pending = false;

QList<Waiting>& waiting() {
    static QList<Waiting> list;
    return list;
}

// Sees the window's first exposure through; work runs once the exposure has been drawn, or after a second
// when none comes.
class ExposureWatch final : public QObject {
public:
    ExposureWatch(QWindow* window, std::function<void()> work) : QObject(window), m_work(std::move(work)) {
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { end(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QTimer::singleShot(0, this, [this] { end(); });
        return false;
    }

private:
    void end() {
        if (std::exchange(m_ended, true)) return;
        deleteLater();
        m_work();
    }
    std::function<void()> m_work;
    bool m_ended = false;
};

} // namespace

void WhenDrawn(QWindow* window, std::function<void()> work) {
    if (!window) {
        work();
        return;
    }
    if (window->isExposed()) {
        QTimer::singleShot(0, window, std::move(work));
        return;
    }
    new ExposureWatch(window, std::move(work));
}

void EndWhenExposed(QWindow* window) {
    WhenDrawn(window, [] { SetPending(false); });
}

void SetPending(bool pending) {
    g_pending = pending;
    if (pending) return;
    // Work given while the waiting work runs runs at once, after what it follows.
    const QList<Waiting> due = std::exchange(waiting(), {});
    for (const Waiting& w : due)
        if (w.context) w.work();
}

bool Pending() {
    return g_pending;
}

void After(QObject* context, std::function<void()> work) {
    if (!g_pending) {
        work();
        return;
    }
    waiting().append({context, std::move(work)});
}

} // namespace vb::FirstDrawing
