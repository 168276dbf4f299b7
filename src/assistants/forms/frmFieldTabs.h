// The tab-order dialog: the document's form fields (filled by the form-field scan) are moved, in the
// order wanted, into a second list; Apply writes Tabindex="1", "2", ... into their tags in that order.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmFieldTabs : public vb::Form, public vb::DefaultInstance<frmFieldTabs> {
    Q_OBJECT
public:
    frmFieldTabs();

    vb::Frame* SSFrame1;
    vb::ListBox* lstFields; // the grabbed form-field names, unsorted, several may be selected
    vb::CommandButton* cmdAdd;
    vb::CommandButton* cmdRemove;
    vb::CommandButton* cmdAddAll;
    vb::CommandButton* cmdRemAll;
    vb::CommandButton* cmdReset;
    vb::ListBox* lstTabs; // the chosen order
    vb::UpDown* UpDown1;
    vb::CommandButton* cmdMultiple;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply;

    static const QString kMultipleHelp;

    void CheckFields();
    void CheckSelected();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;
    void lstFields_Click();
    void lstTabs_Click();
    void cmdAdd_Click();
    void cmdAddAll_Click();
    void cmdRemove_Click();
    void cmdRemAll_Click();
    void UpDown1_DownClick();
    void UpDown1_UpClick();
    void cmdReset_Click();
    void cmdMultiple_Click();
    void cmdApply_Click();
    void cmdCancel_Click();

private:
    void moveInOrder(int step);
    void UpDown1_Change();
};
