#include "editor/Module_Print.h"

#include "platform/Controls.h"

namespace Module_Print {

void SelectAllText(vb::TextBox& box) {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
}

} // namespace Module_Print
