// The Edit menu's undo, cut, copy and paste on a text control.
#pragma once

namespace vb {
class RichTextBox;
}

namespace mdlTextFunctions {

void EditUndo(vb::RichTextBox& txt);
void EditCut(vb::RichTextBox& txt);
void EditCopy(vb::RichTextBox& txt);
void EditPaste(vb::RichTextBox& txt);

} // namespace mdlTextFunctions
