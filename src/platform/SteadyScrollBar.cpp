#include "platform/SteadyScrollBar.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include <utility>

namespace vb {

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void SteadyScrollBar::fitOpaqueness() {
    // A bar that stays shown draws its groove over all of itself: what lies behind it (the view's frame,
    // its tab, its window) need not be drawn first each time the bar is. A bar that comes and goes over
    // the text may let it show through.
    QStyleOptionSlider option;
    initStyleOption(&option);
    setAttribute(Qt::WA_OpaquePaintEvent, !style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this));
}

bool SteadyScrollBar::event(QEvent* e) {
    const bool done = QScrollBar::event(e);
    // The style's polish decides what the bar is like: asked after it.
    if (e->type() == QEvent::Polish || e->type() == QEvent::StyleChange) fitOpaqueness();
    return done;
}

SteadyScrollBar::Look SteadyScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look l;
    const QStyle::SubControl parts[] = {QStyle::SC_ScrollBarSlider,  QStyle::SC_ScrollBarAddPage,
                                        QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddLine,
                                        QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarGroove};
    for (size_t i = 0; i < l.parts.size(); ++i)
        l.parts[i] = style()->subControlRect(QStyle::CC_ScrollBar, &option, parts[i], this);
    l.atMinimum = option.sliderValue == option.minimum;
    l.atMaximum = option.sliderValue == option.maximum;
    l.still = option.minimum == option.maximum;
    return l;
}

void SteadyScrollBar::sliderChange(SliderChange change) {
    // A change that leaves the drawing as it is draws nothing; any other goes the usual way. Whether it
    // does is asked once the turn's changes are over: a batch of edits (a Replace All) sets the range
    // thousands of times, and each look at the parts' places costs more than the new range itself.
    if ((change == SliderRangeChange || change == SliderValueChange) && m_everDrawn) {
        if (!std::exchange(m_checkPosted, true))
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_checkPosted = false;
                    if (look() != m_drawn) update();
                },
                Qt::QueuedConnection);
        return;
    }
    QScrollBar::sliderChange(change);
}

void SteadyScrollBar::paintEvent(QPaintEvent* e) {
    QScrollBar::paintEvent(e);
    m_drawn = look();
    m_everDrawn = true;
}

} // namespace vb
