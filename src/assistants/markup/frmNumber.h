// Format Number/Currency: a FormatNumber or FormatCurrency call for a number or expression with the four
// optional arguments, optionally as an output expression inside script tags. The tag tree opens it
// preset for numbers or for currency; it takes the editor's selection as its number when it is made.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmNumber : public vb::Form, public vb::DefaultInstance<frmNumber> {
    Q_OBJECT
public:
    frmNumber();

    // The two presets of the tag tree's nodes "FormatNumber" and "FormatCurrency".
    enum class Preset { Number, Currency };
    // Sets the digits and the function of the preset (an open dialog keeps its number) and opens it.
    static void OpenPreset(Preset preset);
    void ApplyPreset(Preset preset);

    // What the boxes hold at Apply.
    struct Request {
        QString number, digits;
        bool currency = false, leadingDigit = true, parens = true, group = true;
        bool response = true, surround = true;
    };
    // The text written, e.g. <% = FormatNumber(1234, 2, True, True, True) %> and a blank.
    static QString Call(const Request& r);

    vb::Label* lblNumber;
    vb::TextBox* txtNumber;
    vb::Label* lblDigits;
    vb::TextBox* txtDigits;
    vb::Frame* fraFormat;
    vb::OptionButton* optNumber;
    vb::OptionButton* optCurrency;
    vb::Frame* fraDigit;
    vb::OptionButton* optDigitTrue;
    vb::OptionButton* optDigitFalse;
    vb::Frame* fraParens;
    vb::OptionButton* optParensTrue;
    vb::OptionButton* optParensFalse;
    vb::Frame* fraGroup;
    vb::OptionButton* optGroupTrue;
    vb::OptionButton* optGroupFalse;
    vb::CheckBox* chkResponse;
    vb::CheckBox* chkSurround;
    vb::CommandButton* cmdApply;
    vb::CommandButton* cmdExit;

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void txtNumber_Change();
    void cmdApply_Click();
    void cmdExit_Click();
};
