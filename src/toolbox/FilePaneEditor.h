// What the file panes do to an editor window they have just filled: the editor font over the whole
// text, drawn once, the caret left at the start.
#pragma once

namespace vb {
class RichTextBox;
}

namespace FilePaneEditor {

// Selects the whole text under the window-update lock, gives it the editor font and size of the
// options, and leaves the caret at the start with nothing selected; the lock is released on every path.
void ApplyEditorFont(vb::RichTextBox& txt);

} // namespace FilePaneEditor
