#include "assistants/forms/frmFocus.h"

frmFocus::frmFocus() : vb::Form(QStringLiteral("frmFocus")) {
    SetCaption(QStringLiteral("Focus"));
    cboFormFields =
        vb::MakeControl<vb::ComboBox>(Client(), QStringLiteral("cboFormFields"), 1320, 480, 2895, 315);
}
