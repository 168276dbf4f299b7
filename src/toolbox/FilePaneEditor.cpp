#include "toolbox/FilePaneEditor.h"

#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "settings/Options.h"

namespace FilePaneEditor {

void ApplyEditorFont(vb::RichTextBox& txt) {
    vb::ScopedUpdateLock lock(&txt);
    txt.SetSelStart(0);
    txt.SetSelLength(txt.Text().size());
    if (!gEditorFontName.isEmpty()) txt.SetSelFontName(gEditorFontName);
    if (gEditorFontSize > 0) txt.SetSelFontSize(gEditorFontSize);
    txt.SetSelLength(0);
}

} // namespace FilePaneEditor
