// The active editor window's text box: the one way a writer reaches the document.
#pragma once

class frmEdit;
namespace vb {
class RichTextBox;
}

namespace Writing {

// The active editor window's txtEdit; error 91 when no editor window is open, which the assistants take
// as the sign to close silently and the commands pass to their caller.
vb::RichTextBox& Editor();
// The same, or null when no editor window is open (for the writers that then do nothing at all).
vb::RichTextBox* EditorOrNull();
// The active editor window itself, for writers that make and caption whole pages; error 91 or null as
// above.
frmEdit& Window();
frmEdit* WindowOrNull();

} // namespace Writing
