// Modal assistants driven as a user drives them: opened through the frame, as the tag tree and the
// commands open them, with the user's steps run while the dialog is shown.
#pragma once

#include "platform/Form.h"
#include "shell/frmMain.h"

#include <QString>
#include <functional>

namespace testenv {

// Opens the named assistant through frmMain::OpenAssistant and runs steps on it while it is shown
// modal. False when it was not shown.
template <class F> bool OpenModal(const QString& name, const std::function<void(F&)>& steps) {
    bool shown = false;
    vb::QueueModalScript(name, [&](vb::Form& f) {
        shown = true;
        steps(static_cast<F&>(f));
    });
    frmMain::instance().OpenAssistant(name);
    if (!shown) vb::ClearModalScripts();
    return shown;
}

} // namespace testenv
