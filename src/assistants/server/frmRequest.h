// The Request assistant. For now only its field list, which the form-field scan fills for the whole
// program; the dialog's own controls and commands come with the server-script assistants.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmRequest : public vb::Form, public vb::DefaultInstance<frmRequest> {
    Q_OBJECT
public:
    frmRequest();

    vb::ComboBox* cboFormField; // the grabbed form-field names, unsorted
};
