/*
 * Moves the caret to the start and sets the configured font while the control's updates are
 * locked.
 */
#include "toolbox/FilePaneEditor.h"

#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "settings/Options.h"

namespace FilePaneEditor {

void ApplyEditorFont(vb::RichTextBox& txt) {
    vb::ScopedUpdateLock lock(&txt);
    txt.SetSelStart(0);
    txt.SetTextFont(gEditorFontName, gEditorFontSize);
}

} // namespace FilePaneEditor
