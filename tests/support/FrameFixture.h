// The main frame for tests: a fresh one, loaded as at start-up.
#pragma once

class frmMain;

namespace testenv {

// Closes the editor windows, unloads the running main frame (which saves its layout file as at
// shutdown), resets the options and loads a new frame from the settings store and the layout file.
frmMain& RestartFrame();

} // namespace testenv
