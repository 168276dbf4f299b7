// Select saved settings: the names kept in "zuv.ini"; Apply puts the chosen entry into the search window,
// Delete removes it from the file.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmGlobalSelect : public vb::Form, public vb::DefaultInstance<frmGlobalSelect> {
    Q_OBJECT
public:
    frmGlobalSelect();

    vb::ComboBox* Combo1;
    vb::CommandButton* cmdOK; // Apply
    vb::CommandButton* cmdDelete;
    vb::CommandButton* cmdCancel;

    // Fills the list from the file.
    void RefreshCombo();

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void cmdOK_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

private:
    // The list position of the chosen name; -1 when the box holds typed text that names no entry.
    int chosen() const;
    void backToWindow();
};
