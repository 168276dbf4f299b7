/*
 * Gives tests the frame that frmMain::instance() hands out.
 */
#include "support/MainFrame.h"

#include "shell/frmMain.h"

frmMain& mainFrame() {
    return frmMain::instance();
}
