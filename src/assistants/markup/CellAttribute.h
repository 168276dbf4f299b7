// What the one-line cell and table attribute dialogs share: the form itself (a label, a number box or a
// list, Apply and Cancel), the number their box holds and the text written over the tag name the command
// selected. Each dialog is one Row: frmHeight, frmWidth, frmVert, frmAlignHor, frmPadding, frmSpacing.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <QString>
#include <QStringList>

namespace CellAttribute {

// One dialog of the family: its form name, caption and label, and what it writes.
struct Row {
    QString form;      // "frmHeight"
    QString caption;   // "Cell Height"
    QString label;     // the label beside the input control
    QString tagName;   // the name written back over the selected one: "TD" or "table"
    QString attribute; // "Height"
    QStringList items; // the list's items, the first preselected; empty: a box for a number
};

// The number of a dialog's box as it is written: its leading digits without leading zeros, "0" when it
// has none (an empty box). Any number of digits is written as typed: nothing is cut to a fixed size.
QString Number(const QString& boxText);

// The tag name, a blank, the attribute, "=" and the value between double quotes: TD Height="40".
QString Markup(const QString& tagName, const QString& attribute, const QString& value);
// The text a dialog writes for what its input control holds (a number box's text, a list's item).
QString Markup(const Row& row, const QString& input);

// The family's form. Apply writes over the editor's selection of that moment (the dialog is modeless),
// gives the editor the focus and closes; with no editor window it closes silently. Escape and Cancel
// close it writing nothing.
class Dialog : public vb::Form {
    Q_OBJECT
public:
    explicit Dialog(const Row& row);

    vb::Label* Label1;
    vb::TextBox* txtSpace = nullptr; // the number, digits only (number dialogs)
    vb::ComboBox* combo2 = nullptr;  // the drop-down list (alignment dialogs)
    vb::CommandButton* cmdOK;        // "&Apply", the default button
    vb::CommandButton* cmdCancel;    // "&Cancel"

    // What Apply would write now.
    QString Markup() const;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void txtSpace_KeyPress(int& KeyAscii);
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    Row m_row;
};

} // namespace CellAttribute
