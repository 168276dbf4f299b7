// The ADO connection assistant. For now what the connection dialog reaches of it: the DSN holder, the
// Access database password box (which the dialog mirrors) and the current-connection property set;
// the assistant's own controls and its code writers come with the ADO assistant.
#pragma once

#include "database/CurrentConnection.h"
#include "platform/Controls.h"
#include "platform/Form.h"

class frmADOConnect : public vb::Form, public vb::DefaultInstance<frmADOConnect> {
    Q_OBJECT
public:
    frmADOConnect();

    vb::TextBox* txtDSN; // hidden: the data-source name written into the code, or "DSN-Less"
    vb::TextBox* txtPWD; // "Local DB PWD:", masked

    // The connection chosen in the connection dialog for this assistant (and the SQL builders).
    CurrentConnection ConnectionProps;
};
