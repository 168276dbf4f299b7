/*
 * Asks the main form anew on each call and caches nothing; the raising accessors wrap the
 * null-returning ones.
 */
#include "writing/ActiveEditor.h"

#include "editor/frmEdit.h"
#include "platform/VbError.h"
#include "shell/frmMain.h"

namespace Writing {

frmEdit* WindowOrNull() {
    return frmMain::instance().ActiveFormOrNull();
}

frmEdit& Window() {
    frmEdit* w = WindowOrNull();
    if (!w) vb::Raise(vb::errObjectNotSet);
    return *w;
}

vb::RichTextBox* EditorOrNull() {
    frmEdit* w = WindowOrNull();
    return w ? w->txtEdit : nullptr;
}

vb::RichTextBox& Editor() {
    vb::RichTextBox* txt = EditorOrNull();
    // Also reached when a window is open but its txtEdit is null.
    if (!txt) vb::Raise(vb::errObjectNotSet);
    return *txt;
}

} // namespace Writing
