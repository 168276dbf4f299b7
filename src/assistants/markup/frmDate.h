// Insert Date and/or Time: one line of ASP script with the current date or time formatted by
// FormatDateTime, as a bare expression, a Response.write statement or a variable assignment, optionally
// inside script tags. Modal: it writes at the caret its opener kept in gSavedSelStart. Escape does
// nothing.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmDate : public vb::Form, public vb::DefaultInstance<frmDate> {
    Q_OBJECT
public:
    frmDate();

    // What the boxes hold at Apply.
    struct Request {
        QString format;   // the combo box's text
        QString variable; // txtVar
        bool write = false, assign = false, tags = false;
    };
    // The line written (with its line break); empty for a format the dialog does not know.
    static QString Line(const Request& r);

    vb::Frame* SSFrame1;
    vb::ComboBox* cboDate;
    vb::CheckBox* chkWrite;
    vb::CheckBox* chkVar;
    vb::CheckBox* chkTags;
    vb::TextBox* txtVar;
    vb::CommandButton* cmdApply;
    vb::CommandButton* cmdExit;

    void Form_Load() override;
    void chkVar_Click();
    void chkWrite_Click();
    void cmdApply_Click();
    void cmdExit_Click();
};
