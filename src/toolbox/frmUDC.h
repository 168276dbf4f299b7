// User Defined Tag Combinations: the seven entries of the tag tree's "UserDefined" branch, each a name
// and the texts written before and after the selection. Apply saves all seven and rebuilds the tree.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <array>

class frmUDC : public vb::Form, public vb::DefaultInstance<frmUDC> {
    Q_OBJECT
public:
    frmUDC();

    static constexpr int kRows = 7; // row r edits entry r + 1

    vb::TabControl* SSTab1;
    std::array<vb::Frame*, kRows> SSFrame7{};
    std::array<vb::CheckBox*, kRows> chkEdit{};
    std::array<vb::Label*, kRows> Label10{}; // "Name"
    std::array<vb::Label*, kRows> Label11{}; // "Left"
    std::array<vb::Label*, kRows> Label12{}; // "Right"
    std::array<vb::TextBox*, kRows> txtName{};
    std::array<vb::TextBox*, kRows> txtLeft{};  // several lines
    std::array<vb::TextBox*, kRows> txtRight{}; // several lines
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply; // the default button

    // Each row's boxes and labels are enabled exactly when its "Edit" box is ticked.
    void DoEnabling();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdApply_Click();
    void cmdCancel_Click();
};
