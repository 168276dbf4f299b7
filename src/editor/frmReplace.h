// The Item Replace Assistant: writes a VBScript Replace call for a variable at the caret.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmReplace : public vb::Form, public vb::DefaultInstance<frmReplace> {
    Q_OBJECT
public:
    frmReplace();

    vb::Frame* fraReplace;
    vb::Label* lblVar;
    vb::TextBox* txtVar;
    vb::Label* lblOld;
    vb::TextBox* txtOld;
    vb::Label* lblNew;
    vb::TextBox* txtNew;
    vb::CommandButton* cmdApply;
    vb::CommandButton* cmdCancel;

    void Form_Activate() override;
    void cmdApply_Click();
    void cmdCancel_Click();
};
