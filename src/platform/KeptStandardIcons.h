// The style's title-bar and toolbar-extension pictures made once and handed out again: Qt asks the style
// for them at every toolbar and dock pane it makes and at every layout pass of a dock pane's title bar,
// and the built-in style draws them afresh from their pixel lists each time.
#pragma once

class QApplication;

namespace vb {

// Puts the application's style behind a proxy that keeps those pictures; only for the built-in style
// whose pictures depend on nothing but their kind, the writing direction and the icon theme. Call it
// before any window is made.
void KeepStandardIcons(QApplication& app);

} // namespace vb
