#include "assistants/forms/frmForms.h"

frmForms::frmForms() : vb::Form(QStringLiteral("frmForms")) {
    SetCaption(QStringLiteral("Form Assistant"));
}
