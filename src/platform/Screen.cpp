#include "platform/Screen.h"

#include <QApplication>
#include <QGuiApplication>

namespace vb {

static int g_hourglasses = 0;
static int g_locks = 0;

ScopedHourglass::ScopedHourglass() {
    ++g_hourglasses;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

ScopedHourglass::ScopedHourglass(QWidget* on) : m_on(on), m_screen(on == nullptr) {
    ++g_hourglasses;
    if (m_screen) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    m_hadCursor = on->testAttribute(Qt::WA_SetCursor);
    m_cursor = on->cursor();
    on->setCursor(Qt::WaitCursor);
}

ScopedHourglass::~ScopedHourglass() {
    --g_hourglasses;
    if (m_screen) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    if (!m_on) return;
    if (m_hadCursor)
        m_on->setCursor(m_cursor);
    else
        m_on->unsetCursor();
}

ScopedUpdateLock::ScopedUpdateLock(QWidget* w) : m_widget(w) {
    ++g_locks;
    if (m_widget) {
        m_wasEnabled = m_widget->updatesEnabled();
        m_widget->setUpdatesEnabled(false);
    }
}

ScopedUpdateLock::~ScopedUpdateLock() {
    --g_locks;
    if (!m_widget || !m_wasEnabled) return;
    m_widget->setUpdatesEnabled(true);
    // All that changed meanwhile is drawn now: the window's drawing requests made while it was locked
    // were dropped, and the window (with a child window shown or laid out meanwhile) would otherwise keep
    // its old picture until something else made it draw.
    m_widget->update();
    QCoreApplication::postEvent(m_widget->window(), new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

int ActiveHourglassCount() {
    return g_hourglasses;
}
int ActiveUpdateLockCount() {
    return g_locks;
}

} // namespace vb
