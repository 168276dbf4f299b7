#include "writing/ActiveEditor.h"

#include "editor/frmEdit.h"
#include "platform/VbError.h"
#include "shell/frmMain.h"

namespace Writing {

vb::RichTextBox* EditorOrNull() {
    frmEdit* w = frmMain::instance().ActiveFormOrNull();
    return w ? w->txtEdit : nullptr;
}

vb::RichTextBox& Editor() {
    vb::RichTextBox* txt = EditorOrNull();
    if (!txt) vb::Raise(vb::errObjectNotSet);
    return *txt;
}

} // namespace Writing
