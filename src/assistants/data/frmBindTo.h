// The binding dialog ("ASP Control - Binding"): the ID of the ASP.NET server control that generated
// data code binds to. The SELECT builder's ASP.NET writer loads it (ticking and disabling the box in
// the "dataset" style, where binding is required), shows it modal and reads gDataControlId afterwards:
// the ID typed, empty when binding was switched off, or the earlier value after Cancel.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmBindTo : public vb::Form, public vb::DefaultInstance<frmBindTo> {
    Q_OBJECT
public:
    frmBindTo();

    vb::Frame* Frame1; // "ASP Server Control for DataBind"
    vb::TextBox* txtBindTo;
    vb::CheckBox* chkBindTo;      // "Bind to Server Control", ticked
    vb::CommandButton* cmdCancel; // "&Cancel"
    vb::CommandButton* Command1;  // "&Apply", the default button

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void chkBindTo_Click();
    void txtBindTo_Change();
    void Command1_Click();
    void cmdCancel_Click();
};
