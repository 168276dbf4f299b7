// The initial-focus dialog. For now only its field list, which the form-field scan fills; the dialog's
// own controls and commands come with the form assistants.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmFocus : public vb::Form, public vb::DefaultInstance<frmFocus> {
    Q_OBJECT
public:
    frmFocus();

    vb::ComboBox* cboFormFields; // the grabbed form-field names, unsorted
};
