// The screen's font families as forms list them (Screen.Fonts and Screen.FontCount), sorted: each family
// once, by the name pages know it by. Tests put a list of their own in place, so that what a form offers
// does not depend on the fonts of the machine.
#pragma once

#include <QStringList>

namespace vb::Screen {

int FontCount();
// The font at a 0-based index; 381 outside the list.
QString Fonts(int index);
// Replaces the list (tests), its names taken as the font database gives them; an empty list brings back
// the system's fonts.
void SetFonts(const QStringList& fonts);

// A family as pages name it: without the foundry the font database adds in brackets where two foundries
// give one family ("C059 [urw]" -> "C059").
QString FamilyName(const QString& family);

} // namespace vb::Screen
