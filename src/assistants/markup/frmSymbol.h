// International Symbols: a small palette that stays above all other windows, one button for each of the
// characters 161 to 255. A click writes the character's numeric reference (&#233;) at the caret and the
// palette stays open for the next one.
#pragma once

#include "platform/ControlArray.h"
#include "platform/Controls.h"
#include "platform/Form.h"

class frmSymbol : public vb::Form, public vb::DefaultInstance<frmSymbol> {
    Q_OBJECT
public:
    frmSymbol();

    // The character code of button index: 161 to 255.
    static int CodeOf(int index) { return 161 + index; }
    // What a click on button index writes: "&#" + the code + ";".
    static QString Reference(int index);

    vb::ControlArray<vb::CommandButton> cmdI{QStringLiteral("cmdI")}; // buttons 0 to 94
    vb::CommandButton* cmdClose;

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdI_Click(int Index);
    void cmdClose_Click();
};
