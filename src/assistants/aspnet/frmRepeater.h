// The ASP.NET repeater dialog: an asp:Repeater block with its item template and the templates ticked;
// its ID becomes the control that generated data code binds to.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmRepeater : public vb::Form, public vb::DefaultInstance<frmRepeater> {
    Q_OBJECT
public:
    frmRepeater();

    vb::Frame* Frame1; // "Templates"
    vb::CheckBox* chkHeader;
    vb::CheckBox* chkAlternatingItem;
    vb::CheckBox* chkSeparator;
    vb::CheckBox* chkFooter;
    vb::Label* lblNote; // "(ItemTemplate included by default)"
    vb::Label* lblID;
    vb::TextBox* txtID; // required
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply; // the default button

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void txtID_Change();
    void cmdApply_Click();
    void cmdCancel_Click();
};
