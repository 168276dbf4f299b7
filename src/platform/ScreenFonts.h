// The screen's font families as forms list them (Screen.Fonts and Screen.FontCount), sorted. Tests put a
// list of their own in place, so that what a form offers does not depend on the fonts of the machine.
#pragma once

#include <QStringList>

namespace vb::Screen {

int FontCount();
// The font at a 0-based index; 381 outside the list.
QString Fonts(int index);
// Replaces the list (tests); an empty list brings back the system's fonts.
void SetFonts(const QStringList& fonts);

} // namespace vb::Screen
