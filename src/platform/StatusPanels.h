// The status bar's panels keep the width their text needs. When the bar is too narrow for all of them, the
// panels that find no room, from the first that does not fit on, are not shown (the bar's first panel
// always is), rather than every panel being squeezed until none can be read. Internal to the command bar.
#pragma once

class QStatusBar;
class QWidget;

namespace vb::commandbar {

// Makes bar fit its panels as it is resized and as their texts change.
void WatchStatusPanels(QStatusBar& bar);
// Shows or hides a panel of a watched bar as its tool asks; it shows if there is room for it.
void ShowStatusPanel(QWidget& panel, bool shown);

} // namespace vb::commandbar
