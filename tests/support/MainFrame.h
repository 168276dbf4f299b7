// The main frame for tests: the program's one frame, created and loaded as at start-up on first use.
#pragma once

class frmMain;

frmMain& mainFrame();
