#include "shell/WebrixApplication.h"

#include "base/HTMLModule.h"
#include "platform/EventGuard.h"
#include "platform/VbError.h"

#include <QEvent>
#include <QMetaEnum>
#include <QPointer>
#include <QWidget>

namespace {

QString nameOf(const QObject* o) {
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

} // namespace

WebrixApplication::WebrixApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // A handler's untrapped error is reported where Qt handed it the event, as the last trap below would.
    vb::SetEventErrorReport([](const QString& form, const QString& control, const QString& event) {
        HTMLModule::ReportError(HTMLModule::Caller(form, control + QLatin1Char('_') + event));
    });
}

QString WebrixApplication::CallerOf(QObject* receiver, const QEvent* event) {
    if (!receiver) return HTMLModule::Caller(QStringLiteral("Webrix"), QStringLiteral("EventDispatch"));
    const QObject* window = receiver;
    if (auto* w = qobject_cast<QWidget*>(receiver)) window = w->window();
    const char* kind = event ? QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()) : nullptr;
    QString proc = nameOf(receiver);
    proc += QLatin1Char('_') + (kind ? QString::fromLatin1(kind) : QStringLiteral("Event"));
    return HTMLModule::Caller(nameOf(window), proc);
}

bool WebrixApplication::notify(QObject* receiver, QEvent* event) {
    // The handler may have taken its object down before the error came out.
    const QPointer<QObject> guard(receiver);
    const QEvent::Type type = event ? event->type() : QEvent::None;
    // The handler is reached through one reference, which the trap's function object holds in itself:
    // every event of the program passes here, and none of them then costs a memory block.
    struct Delivery {
        WebrixApplication* app;
        QObject* receiver;
        QEvent* event;
        bool handled;
    } delivery{this, receiver, event, false};
    bool completed = false;
    try {
        completed = vb::CatchToErr([&delivery] {
            delivery.handled = delivery.app->QApplication::notify(delivery.receiver, delivery.event);
        });
    } catch (...) {
        vb::Err().Set(vb::VbError(vb::errInvalidCall, QStringLiteral("Unexpected error")));
    }
    if (!completed) {
        QEvent kind(type);
        HTMLModule::ReportError(CallerOf(guard.data(), &kind));
    }
    return delivery.handled;
}
