// Where a window opens against the frame it belongs to.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace testenv {

// Shows the main frame at a place of its own, away from the screen's corner, so that a window centred
// on it cannot be mistaken for one left where it was made; returns where the frame then stands.
QRect ShownFrame();
// Empty when window's middle is on the middle of frame (within a pixel for odd sizes); otherwise both
// rectangles, for the failure message.
QString OffCentre(const QWidget& window, const QRect& frame);

} // namespace testenv
