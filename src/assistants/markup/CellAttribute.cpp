/*
 * Builds the small dialogs that replace a selected tag name with the name plus one attribute. The
 * row passed in decides everything: with no items the form gets a number box, otherwise a
 * drop-down list, so exactly one of the two pointers is set. Form_Load fills the list, and Apply
 * turns the control's text into markup through the free functions and writes it.
 */
#include "assistants/markup/CellAttribute.h"

#include "base/HTMLModule.h"
#include "platform/Keys.h"
#include "writing/WriteStep.h"

namespace CellAttribute {

QString Number(const QString& boxText) {
    qsizetype end = 0;
    // Stops at the first character that is not 0 to 9, so a sign, blank or unit ends the number.
    while (end < boxText.size() && boxText.at(end) >= u'0' && boxText.at(end) <= u'9')
        ++end;
    // The last digit is kept even when it is zero: "0040px" gives end 4, start 2 and "40", while
    // "000" gives "0".
    qsizetype start = 0;
    while (start + 1 < end && boxText.at(start) == u'0')
        ++start;
    return end == 0 ? QStringLiteral("0") : boxText.mid(start, end - start);
}

QString Markup(const QString& tagName, const QString& attribute, const QString& value) {
    return tagName + QLatin1Char(' ') + attribute + QStringLiteral("=\"") + value + QLatin1Char('"');
}

// Only number dialogs pass through Number; a list item is written as it stands.
QString Markup(const Row& row, const QString& input) {
    return Markup(row.tagName, row.attribute, row.items.isEmpty() ? Number(input) : input);
}

Dialog::Dialog(const Row& row) : vb::Form(row.form), m_row(row) {
    SetCaption(row.caption);
    Label1 = vb::MakeControl<vb::Label>(Client(), QStringLiteral("Label1"), 120, 195, 1215, 255);
    Label1->SetCaption(row.label);
    if (row.items.isEmpty()) {
        txtSpace = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtSpace"), 1380, 150, 975, 315);
        txtSpace->KeyPress = [this](int& ascii) { txtSpace_KeyPress(ascii); };
    } else {
        combo2 = new vb::ComboBox(Client(), vb::vbComboDropdownList);
        combo2->setObjectName(QStringLiteral("combo2"));
        combo2->Move(1380, 150, 975, 315);
    }
    cmdOK = vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdOK"), 120, 645, 1095, 345);
    cmdOK->SetCaption(QStringLiteral("&Apply"));
    cmdOK->SetDefault(true);
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdCancel"), 1260, 645, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    // The form must see keys before its controls, or Escape typed in the box would not reach
    // Form_KeyPress.
    SetKeyPreview(true);
    resize(vb::TwipsToPixels(2535), vb::TwipsToPixels(1140));
    SetBorderStyle(vb::vbFixedDialog);
}

QString Dialog::Markup() const {
    return CellAttribute::Markup(m_row, txtSpace ? txtSpace->Text() : combo2->Text());
}

void Dialog::Form_Load() {
    CenterOnScreen();
    // Number dialogs have no list to fill.
    if (!combo2) return;
    for (const QString& item : m_row.items)
        combo2->AddItem(item);
    combo2->SetListIndex(0);
}

void Dialog::Form_Activate() {
    if (txtSpace)
        txtSpace->SetFocus();
    else
        combo2->SetFocus();
}

void Dialog::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    // Zero swallows the key, so the focused control does not handle it as well.
    KeyAscii = 0;
    vb::Unload(this);
}

void Dialog::txtSpace_KeyPress(int& KeyAscii) {
    HTMLModule::NumericKeyFilter(KeyAscii);
}

void Dialog::cmdOK_Click() {
    HTMLModule::TrapAssistant(this, HTMLModule::Caller(m_row.form, QStringLiteral("cmdOK_Click")), [this] {
        Writing::WriteStep step;
        step.Write(Markup());
        step.Focus();
        vb::Unload(this);
    });
}

void Dialog::cmdCancel_Click() {
    vb::Unload(this);
}

} // namespace CellAttribute
