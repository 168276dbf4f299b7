#include "assistants/server/frmRequest.h"

frmRequest::frmRequest() : vb::Form(QStringLiteral("frmRequest")) {
    SetCaption(QStringLiteral("Request"));
    cboFormField =
        vb::MakeControl<vb::ComboBox>(Client(), QStringLiteral("cboFormField"), 1320, 480, 2895, 315);
}
