// Save Settings: gives the search window's eight parameters a name and appends them to "zuv.ini".
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmGlobalSettings : public vb::Form, public vb::DefaultInstance<frmGlobalSettings> {
    Q_OBJECT
public:
    frmGlobalSettings();

    vb::Label* Label1;
    vb::TextBox* txtName;
    vb::CommandButton* cmdOK;
    vb::CommandButton* cmdCancel;

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void cmdOK_Click();
    void cmdCancel_Click();
};
