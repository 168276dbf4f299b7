// The form contents assistant: writes one form field of thirteen kinds at the caret per Apply, with an
// optional label, table row and line break, and stays open for the next field.
#pragma once

#include "assistants/forms/ContentsMarkup.h"
#include "platform/Controls.h"
#include "platform/Form.h"

namespace Writing {
class WriteStep;
}

class frmContents : public vb::Form, public vb::DefaultInstance<frmContents> {
    Q_OBJECT
public:
    frmContents();

    vb::Frame* Frame1;
    vb::Label* Label1;
    vb::TextBox* txtLabel;
    vb::Label* Label2;
    vb::ComboBox* Combo1;
    vb::Frame* fraTextField;
    vb::Label* lblName;
    vb::TextBox* txtName;
    vb::Label* lblDefault;
    vb::TextBox* txtDefault;
    vb::Label* lblLength;
    vb::TextBox* txtLength;
    vb::Label* lblMax;
    vb::TextBox* txtMax;
    vb::CheckBox* chkReadOnly;
    vb::Label* Label3;
    vb::CheckBox* Check1;
    vb::CheckBox* chkLabelOnRight;
    vb::CheckBox* chkColon;
    vb::CheckBox* chkLineBreak;
    vb::CheckBox* chkValidate; // the validation group: part of the dialog, never shown
    vb::ComboBox* cboValidate;
    vb::Label* Label4;
    vb::TextBox* txtAlert;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply;

    QString strMax;
    QString strRO;
    QString strValue;

    // The field Apply would write now.
    ContentsMarkup::Field CurrentField() const;

    void NoLength();
    void Length();
    void selection();
    void GetMaxLength();
    void LabelVisible();
    void GetValue();
    void DoREadOnly();
    void ROInvis();
    void RoVis();
    void Doformats();
    void AlertInvis();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Combo1_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void chkLabelOnRight_Click();
    void txtLabel_Change();
    void txtName_Change();

private:
    void upload(Writing::WriteStep& step, qsizetype fieldEnd);
};
