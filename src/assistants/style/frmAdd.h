// Add Tags To StyleSheet: the style-sheet builder's tag picker. The user selects HTML tags in the list,
// or ticks "Add Class?" and types a class name; Apply appends them to the builder's tag list, selects
// the last entry there and closes.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmAdd : public vb::Form, public vb::DefaultInstance<frmAdd> {
    Q_OBJECT
public:
    frmAdd();

    vb::Frame* Frame1;
    vb::ListBox* lstTags;
    vb::CheckBox* chkClass; // "Add Class?"
    vb::Label* Label1;      // "Enter Name of Class:"
    vb::TextBox* txtClass;
    vb::CommandButton* cmdApply;

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void chkClass_Click();
    void lstTags_DblClick();
    void cmdApply_Click();
};
