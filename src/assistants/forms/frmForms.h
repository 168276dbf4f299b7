// The form assistant. For now its current-connection property set, which the connection dialog writes
// when the assistant opens it ("frmforms"); the dialog's controls and writers come with the form
// assistants.
#pragma once

#include "database/CurrentConnection.h"
#include "platform/Form.h"

class frmForms : public vb::Form, public vb::DefaultInstance<frmForms> {
    Q_OBJECT
public:
    frmForms();

    // The SQL Server connection chosen in the connection dialog for this assistant.
    CurrentConnection ConnectionProps;
};
