// The active editor window's text box: the one way a writer reaches the document.
#pragma once

namespace vb {
class RichTextBox;
}

namespace Writing {

// The active editor window's txtEdit; error 91 when no editor window is open, which the assistants take
// as the sign to close silently and the commands pass to their caller.
vb::RichTextBox& Editor();
// The same, or null when no editor window is open (for the writers that then do nothing at all).
vb::RichTextBox* EditorOrNull();

} // namespace Writing
