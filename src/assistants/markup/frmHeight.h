// Cell Height: one number, written as the Height attribute of the table cell tag whose name "TD" the
// command selected left of the caret ("TD" becomes TD Height="40").
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <optional>

class frmHeight : public vb::Form, public vb::DefaultInstance<frmHeight> {
    Q_OBJECT
public:
    frmHeight();

    vb::Label* lblHeight;
    vb::TextBox* txtSpace;        // the height, digits only
    vb::CommandButton* cmdOK;     // "&Apply", the default button
    vb::CommandButton* cmdCancel; // "&Cancel"

    // The text written over the selected tag name for what the box holds; none when the number is out
    // of range.
    static std::optional<QString> Markup(const QString& boxText);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void txtSpace_KeyPress(int& KeyAscii);
    void cmdOK_Click();
    void cmdCancel_Click();
};
