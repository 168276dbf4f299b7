// Edit, path and print helpers shared by the dialogs.
#pragma once

namespace vb {
class TextBox;
}

namespace Module_Print {

// Selects the whole text of a box that receives the focus, so that typing replaces it.
void SelectAllText(vb::TextBox& box);

} // namespace Module_Print
