// The ASP.NET text-box dialog: one asp:TextBox tag with its ID and text mode.
#pragma once

#include "assistants/aspnet/AspNetTagDialog.h"

class frmTextBox : public AspNetTagDialog, public vb::DefaultInstance<frmTextBox> {
    Q_OBJECT
public:
    frmTextBox();
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
};
