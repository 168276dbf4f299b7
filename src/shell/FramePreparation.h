// The main frame made while the splash shows: its bars, menus and panes are built once the splash has been
// drawn, and its loading (the settings it applies, the files it opens, what it reports) waits for the
// splash's time to be over, as it would have if the frame had been made then.
#pragma once

class frmMain;

namespace FramePreparation {

// Makes the frame without loading it, its buttons' pictures drawn; nothing when it exists already.
void Make();
// The frame, loaded: the one made ahead is loaded now; without one it is made and loaded, as
// frmMain::instance() does.
frmMain& Frame();
// True while a frame made ahead waits for its loading: no user has seen it, and nothing of it is kept.
bool LoadDue();
// Asked by the frame's Form_Load: true (its loading waits) while the frame is being made ahead.
bool HoldLoad(frmMain& frame);

} // namespace FramePreparation
