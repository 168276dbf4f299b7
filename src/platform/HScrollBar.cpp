/*
 * Turns the Qt bar's signals into Scroll and Change and its keys into slider actions. While the
 * thumb is held down a new value goes out as Scroll, otherwise as Change. The press stores the
 * value in m_pressedAt, so that the release can tell whether the drag as a whole moved it.
 */
#include "platform/HScrollBar.h"

#include "platform/VbError.h"

#include <QKeyEvent>

namespace vb {

HScrollBar::HScrollBar(QWidget* parent) : Control<QScrollBar>(Qt::Horizontal, parent) {
    setRange(0, 32767);
    setFocusPolicy(Qt::StrongFocus);
    QObject::connect(this, &QScrollBar::valueChanged, [this] {
        if (isSliderDown()) {
            if (Scroll) Deliver(this, "Scroll", Scroll);
        } else if (Change) {
            Deliver(this, "Change", Change);
        }
    });
    QObject::connect(this, &QScrollBar::sliderPressed, [this] { m_pressedAt = value(); });
    QObject::connect(this, &QScrollBar::sliderReleased, [this] {
        // A thumb dragged from 5 to 9 and back to 5 sends its Scroll events but no Change.
        if (value() != m_pressedAt && Change) Deliver(this, "Change", Change);
    });
}

void HScrollBar::keyPressEvent(QKeyEvent* e) {
    // Qt's scroll bars turn the keys round (for the wheel's sake); the runtime's move towards Min on the
    // left and up.
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        triggerAction(SliderToMinimum);
        break;
    case Qt::Key_End:
        triggerAction(SliderToMaximum);
        break;
    default:
        Control<QScrollBar>::keyPressEvent(e);
    }
}

void HScrollBar::SetValue(int v) {
    // Checked first because setValue would quietly clamp: with a range of 0 to 10, 11 would become
    // 10.
    if (v < minimum() || v > maximum()) Raise(errInvalidProperty);
    FromCode([&] { setValue(v); });
}

} // namespace vb
