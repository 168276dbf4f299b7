// The main frame's place and size between runs: what is stored is the frame itself (title bar and border
// included), so a window never grows or creeps from one run to the next, under a window manager or
// without one; a place off every screen comes back on screen; the first start takes a sensible share of
// the screen.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

namespace WindowPlacement {

// Stored twips (left, top, width, height) as a pixel rectangle; an empty rectangle when a value is not a
// finite number in range or the size is not positive.
QRect FromTwips(double left, double top, double width, double height);

// The first-start frame: three quarters of the screen's free area in each direction, centred on it.
QRect FirstStart(const QRect& available);

// A frame that shows too little of itself on every screen comes back whole on the primary screen; a frame
// larger than the screen it comes back to is cut to that screen's free area.
QRect OnScreen(const QRect& frame, const QList<QRect>& screens, const QRect& primary);

// OnScreen with the desktop's screens as they are now.
QRect OnScreens(const QRect& frame);

// The frame for a window at start: the stored one brought on screen, or the first-start one when nothing
// (or nothing usable) is stored.
QRect StartFrame(bool stored, double left, double top, double width, double height);

// Places a top-level window so that its frame (not its client area) covers frame. The frame's border is
// known only once the window manager has framed the shown window: until then the window takes the border
// it had last time (borders: none when unknown), and its size is corrected once the real border is known
// and differs; framed is then told the real border, to be kept for the next start. A window that no window
// manager frames within two seconds takes the whole frame.
void PlaceFrame(QWidget& window, const QRect& frame, const QMargins& borders = {},
                std::function<void(const QMargins&)> framed = {});

// A border as it is kept ("left top right bottom", in pixels), and back: no border when the text is not
// four numbers of a plausible border.
QString BordersText(const QMargins& borders);
QMargins BordersFromText(const QString& text);

} // namespace WindowPlacement
