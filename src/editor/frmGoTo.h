// The Go To dialog: asks for a line number and moves the active editor's caret to the start of that line.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmGoTo : public vb::Form, public vb::DefaultInstance<frmGoTo> {
    Q_OBJECT
public:
    frmGoTo();

    vb::Frame* fraGoTo;
    vb::Label* lblLineNumber;
    vb::TextBox* txtLineNumber;
    vb::CommandButton* cmdGo;

    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void txtLineNumber_KeyPress(int& KeyAscii);
    void cmdGo_Click();
};
