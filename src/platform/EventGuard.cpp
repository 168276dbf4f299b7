#include "platform/EventGuard.h"

#include "platform/VbError.h"

#include <QAction>
#include <QWidget>
#include <exception>
#include <utility>

namespace vb {

namespace {

EventErrorReport& reportHook() {
    static EventErrorReport hook;
    return hook;
}

// The error slot of the innermost FromCode whose Qt call is under way; null while Qt delivers.
std::exception_ptr* g_codeError = nullptr;

// Puts a slot in place for a scope and the one before it back on every path.
class SlotScope {
public:
    explicit SlotScope(std::exception_ptr* slot) : m_outer(std::exchange(g_codeError, slot)) {}
    ~SlotScope() { g_codeError = m_outer; }
    SlotScope(const SlotScope&) = delete;
    SlotScope& operator=(const SlotScope&) = delete;
    std::exception_ptr* Outer() const { return m_outer; }

private:
    std::exception_ptr* m_outer;
};

QString nameOf(const QObject* o) {
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

// The window a source stands in: a widget's window, else that of the nearest widget among its parents
// (an action or a timer belongs to a form); a pop-up menu stands in the window it opens over.
const QObject* windowOf(const QObject* source) {
    for (const QObject* o = source; o; o = o->parent()) {
        auto* w = qobject_cast<const QWidget*>(o);
        if (!w) continue;
        w = w->window();
        while (w->windowType() == Qt::Popup && w->parentWidget())
            w = w->parentWidget()->window();
        return w;
    }
    return source;
}

} // namespace

void SetEventErrorReport(EventErrorReport report) {
    reportHook() = std::move(report);
}

void Deliver(const QObject* source, const char* event, const std::function<void()>& handler) {
    // The handler is code of its own: what Qt delivers while it runs (a modal form's events) is delivered.
    const SlotScope delivery(nullptr);
    if (std::exception_ptr* caller = delivery.Outer()) {
        try {
            handler();
        } catch (...) {
            if (!*caller) *caller = std::current_exception();
        }
        return;
    }
    // Named now: the handler may take its control or its form down before its error comes out.
    // A window's own events are its Form_ procedures.
    const QObject* window = source ? windowOf(source) : nullptr;
    const QString form = window ? nameOf(window) : QString();
    const QString control = !source ? QString() : window == source ? QStringLiteral("Form") : nameOf(source);
    bool completed = false;
    try {
        completed = CatchToErr(handler);
    } catch (...) {
        Err().Set(VbError(errInvalidCall, QStringLiteral("Unexpected error")));
    }
    if (!completed && reportHook()) reportHook()(form, control, QString::fromLatin1(event));
}

void FromCode(const std::function<void()>& fn) {
    std::exception_ptr error;
    {
        const SlotScope code(&error);
        fn();
    }
    if (error) std::rethrow_exception(error);
}

void OnClick(QAction* action, QObject* context, const std::function<void()>& handler) {
    QObject::connect(action, &QAction::triggered, context,
                     [action, handler] { Deliver(action, "Click", handler); });
}

} // namespace vb
