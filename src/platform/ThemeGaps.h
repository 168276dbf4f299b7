// The style's standard pictures (a drive, a table) that the desktop's icon theme had none of, kept between
// runs: asking the theme for a picture it lacks reads the index of every theme it inherits (hicolor's
// lists hundreds of folders), which costs far more than the picture. A later start takes the style's own
// picture at once, while nothing the theme's search reads has changed: the same Qt, style, theme names and
// search folders, and every theme folder searched unchanged, with a valid icon cache of its own (a theme
// without one is searched anew every time). Kept in $XDG_CACHE_HOME/webrix/pictures/theme-gaps.
#pragma once

#include <QIcon>
#include <QStyle>

namespace vb {

// The style's picture, as style->standardIcon(which) gives it.
QIcon StylePicture(QStyle* style, QStyle::StandardPixmap which);

namespace ThemeGaps {
// Test seam: what was read or worked out for this run is dropped, as at the next start.
void ForgetRun();
} // namespace ThemeGaps

} // namespace vb
