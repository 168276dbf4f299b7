// The login prompt of the Data Server pane's "Connect": the server and database it is about, the user
// and password boxes, Cancel (also Escape) and "&Connect", which does nothing more.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmServerConnect : public vb::Form, public vb::DefaultInstance<frmServerConnect> {
    Q_OBJECT
public:
    frmServerConnect();

    vb::Frame* Frame1;
    vb::Label* lblServer;
    vb::Label* lblDatabase;
    vb::Label* Label1; // "UID"
    vb::TextBox* txtUID;
    vb::Label* Label2; // "PWD"
    vb::TextBox* txtPWD;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdConnect;

    void Form_Load() override;
    void cmdCancel_Click();
};
