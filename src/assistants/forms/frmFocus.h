// The initial-focus dialog: writes an onLoad attribute into the document's body tag that gives one of
// the document's form fields (its list filled by the form-field scan) the focus when the page loads.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmFocus : public vb::Form, public vb::DefaultInstance<frmFocus> {
    Q_OBJECT
public:
    frmFocus();

    static const QString kPlaceholder; // "Put Form Name Here"
    static const QString kNoBody;      // the message for a document without a body tag

    vb::Frame* SSFrame1;
    vb::Label* lblFormName;
    vb::TextBox* txtFormName;
    vb::Label* lblFields;
    vb::ComboBox* cboFormFields; // the grabbed form-field names, unsorted
    vb::CommandButton* cmdApply; // "&Set Focus"

    // The attribute Set Focus writes before the body tag's ">".
    static QString OnLoad(const QString& formName, const QString& field);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdApply_Click();
};
