// Table Cell Features: writes one table cell (a data or header cell with its colour, width, span and
// alignments) around the editor's selection, which is selected again afterwards, or with the caret
// between the tags when nothing was selected. Modal: it writes where the editor stood when it opened.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

class frmCellFeatures : public vb::Form, public vb::DefaultInstance<frmCellFeatures> {
    Q_OBJECT
public:
    frmCellFeatures();

    vb::Frame* Frame1;
    vb::Label* Label4; // "Cell Feature Selector"
    vb::Label* Label7;
    vb::ComboBox* cboSpan; // "Column" or "Row", or typed text
    vb::TextBox* txtPad;   // the span count, digits only
    vb::Label* Label5;
    vb::ComboBox* Combo1; // horizontal alignment
    vb::Label* Label6;
    vb::ComboBox* combo2; // vertical alignment
    vb::Frame* SSFrame1;
    vb::CommandButton* cmdColor;
    vb::TextBox* txtEdit; // the colour box: its background shows the chosen colour
    vb::TextBox* lblHex;  // the colour as six hexadecimal digits, red first; what Apply writes
    vb::Label* label1;
    vb::TextBox* txtWidth; // digits only
    vb::CheckBox* chKHeader;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdClose; // "&Apply", the default button
    vb::CommonDialog cdlCommon;

    // The cell's opening tag for what the controls hold: "<td", the colour, width, alignments and span.
    QString OpeningTag() const;
    // The span attribute: " Colspan=" when the direction box reads exactly "Column", else " Rowspan=",
    // with the count in double quotes; empty when there is no count.
    QString GetSpan() const;

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdColor_Click();
    void cmdClose_Click();
    void cmdCancel_Click();
};
