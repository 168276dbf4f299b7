/*
 * Swaps the main frame for a new one; the old frame's deferred deletion has to run before
 * instance() is asked again.
 */
#include "support/FrameFixture.h"

#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"

#include <QCoreApplication>

namespace testenv {

frmMain& RestartFrame() {
    CloseAllEditors();
    if (frmMain::HasInstance()) vb::Unload(&frmMain::instance());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mdlOptions::ResetOptions();
    return frmMain::instance();
}

} // namespace testenv
