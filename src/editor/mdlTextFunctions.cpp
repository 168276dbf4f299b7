/*
 * Passes four editing commands straight to the text control given, which does all the work itself.
 */
#include "editor/mdlTextFunctions.h"

#include "platform/RichTextBox.h"

namespace mdlTextFunctions {

void EditUndo(vb::RichTextBox& txt) {
    txt.Undo();
}
void EditCut(vb::RichTextBox& txt) {
    txt.Cut();
}
void EditCopy(vb::RichTextBox& txt) {
    txt.Copy();
}
void EditPaste(vb::RichTextBox& txt) {
    txt.Paste();
}

} // namespace mdlTextFunctions
