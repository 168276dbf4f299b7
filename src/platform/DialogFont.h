// The font the forms show their controls in. The forms place their controls in twips for the font they
// were drawn with: 8.25 points at 96 dots an inch, a line 13 pixels high, the 52 letters 6 pixels wide on
// average. Desktop fonts are mostly wider: the forms show the desktop's family at the largest size, up to
// that one, whose letters fit that room. Measuring makes a font of each size tried, so the program starts
// it on a thread of its own while it starts.
#pragma once

#include <QFont>

namespace vb::DialogFont {

// The largest size of base's family, from 8.25 points down to 6, whose letters fit the forms' room.
QFont Measure(const QFont& base);
// Starts measuring the application's font on a thread; again, or without a thread to be had, nothing.
void StartMeasuring();
// The application's font measured: the thread's answer when it measured that font, else measured here.
QFont Font();

} // namespace vb::DialogFont
