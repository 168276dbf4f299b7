// Counts the events of one type that reach an object while the count lives: how often a window is laid
// out again, say.
#pragma once

#include <QEvent>
#include <QObject>

namespace testenv {

class EventCount : public QObject {
public:
    EventCount(QObject& watched, QEvent::Type type) : m_type(type) { watched.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type) ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

} // namespace testenv
