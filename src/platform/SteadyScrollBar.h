// A scroll bar that is drawn again after a change of its range or value only when it looks different:
// the bar of a text view takes a new range on nearly every key typed into the widest line, most of which
// move its handle by less than a pixel, and each repaint of the bar fills it (and what lies behind it)
// anew.
#pragma once

#include <QScrollBar>
#include <array>

namespace vb {

class SteadyScrollBar : public QScrollBar {
public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    void fitOpaqueness();
    // What a change of range or value can change of the drawing: where each part lies, and whether the
    // bar stands at an end (its arrow shows disabled) or has nowhere to go.
    struct Look {
        std::array<QRect, 6> parts;
        bool atMinimum = false, atMaximum = false, still = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    Look m_drawn;
    bool m_everDrawn = false;
    bool m_checkPosted = false; // a look at the drawing after this turn's changes is on its way
};

} // namespace vb
