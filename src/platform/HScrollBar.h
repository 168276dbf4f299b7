// The horizontal scroll bar. Value runs from Min to Max (Min no greater than Max); an arrow moves it by
// SmallChange, a click on the track or Page Up/Down by LargeChange (Left, Up and Page Up
// towards Min; Home and End to the ends). Change fires whenever Value has
// changed (code, arrows, track, keys), and once when a dragged thumb is let go at a new place; Scroll
// fires for each move while the thumb is dragged. Setting Value outside Min..Max raises 380.
#pragma once

#include "platform/Controls.h"

#include <QScrollBar>

namespace vb {

class HScrollBar : public Control<QScrollBar> {
public:
    explicit HScrollBar(QWidget* parent = nullptr);
    int Min() const { return minimum(); }
    void SetMin(int v) { setMinimum(v); } // moves Value into the range (Change)
    int Max() const { return maximum(); }
    void SetMax(int v) { setMaximum(v); }
    int SmallChange() const { return singleStep(); }
    void SetSmallChange(int v) { setSingleStep(v); }
    int LargeChange() const { return pageStep(); }
    void SetLargeChange(int v) { setPageStep(v); }
    int Value() const { return value(); }
    void SetValue(int v);
    Event Change, Scroll;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int m_pressedAt = 0;
};

} // namespace vb
