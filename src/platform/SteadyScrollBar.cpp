#include "platform/SteadyScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace vb {

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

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
    // A change that leaves the drawing as it is draws nothing; any other goes the usual way.
    if ((change == SliderRangeChange || change == SliderValueChange) && m_everDrawn && look() == m_drawn)
        return;
    QScrollBar::sliderChange(change);
}

void SteadyScrollBar::paintEvent(QPaintEvent* e) {
    QScrollBar::paintEvent(e);
    m_drawn = look();
    m_everDrawn = true;
}

} // namespace vb
