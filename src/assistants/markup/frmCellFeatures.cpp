/*
 * Lets the user set up one table cell and puts the resulting tags around the editor's selection.
 * Form_Load fills the combo boxes, and the colour button leaves its result as hex text in lblHex.
 * On Apply, OpeningTag reads the controls and ends with the attribute from GetSpan; cmdClose_Click
 * pairs that tag with its closing tag and hands both to InsertMoves::WrapAndReselect. The choices
 * are read from the controls at that moment, so the tags have to be composed before the form is
 * unloaded.
 */
#include "assistants/markup/frmCellFeatures.h"

#include "base/HTMLModule.h"
#include "editor/Module_Print.h"
#include "platform/Keys.h"
#include "platform/VbColor.h"
#include "writing/InsertMoves.h"
#include "writing/mdlColor.h"

namespace {

// An attribute with its value in double quotes, or nothing when the value is empty.
QString optional(const QString& attribute, const QString& value) {
    // The attribute text brings its own leading blank and equals sign, so callers can join the
    // pieces without separators: " Width=" with 50 gives " Width="50"", and an empty value leaves
    // no stray blank behind.
    return value.isEmpty() ? QString() : attribute + QLatin1Char('"') + value + QLatin1Char('"');
}

vb::ComboBox* combo(QWidget* parent, const char* name, int left, int top, int style) {
    auto* c = new vb::ComboBox(parent, style);
    c->setObjectName(QLatin1String(name));
    c->Move(left, top, 1095, 315);
    return c;
}

vb::Label* label(QWidget* parent, const char* name, int left, int top, const QString& caption) {
    auto* l = vb::MakeControl<vb::Label>(parent, QLatin1String(name), left, top, 975, 255);
    l->SetCaption(caption);
    return l;
}

// Expects at least one item, because the first one is selected at the end. That selection gives
// the alignment boxes a value before the user touches them.
void fill(vb::ComboBox* c, std::initializer_list<const char*> items) {
    for (const char* item : items)
        c->AddItem(QLatin1String(item));
    c->SetListIndex(0);
}

} // namespace

frmCellFeatures::frmCellFeatures() : vb::Form(QStringLiteral("frmCellFeatures")) {
    SetCaption(QStringLiteral("Table Cell Features"));
    Frame1 = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("Frame1"), 60, 0, 4815, 2205);
    Label4 = label(Frame1, "Label4", 120, 150, QStringLiteral("Cell Feature Selector"));
    Label4->SetWidth(2175);
    Label4->SetFontBold(true);
    Label7 = label(Frame1, "Label7", 120, 540, QStringLiteral("Span:"));
    cboSpan = combo(Frame1, "cboSpan", 1080, 510, vb::vbComboDropdown);
    txtPad = vb::MakeControl<vb::TextBox>(Frame1, QStringLiteral("txtPad"), 2235, 510, 495, 315);
    Label5 = label(Frame1, "Label5", 120, 930, QStringLiteral("Horizontal"));
    Combo1 = combo(Frame1, "Combo1", 1080, 900, vb::vbComboDropdownList);
    Label6 = label(Frame1, "Label6", 120, 1320, QStringLiteral("Vertical"));
    combo2 = combo(Frame1, "combo2", 1080, 1290, vb::vbComboDropdownList);
    SSFrame1 = vb::MakeControl<vb::Frame>(Frame1, QStringLiteral("SSFrame1"), 2880, 150, 1815, 1095);
    cmdColor = vb::MakeControl<vb::CommandButton>(SSFrame1, QStringLiteral("cmdColor"), 120, 180, 1575, 345);
    cmdColor->SetCaption(QStringLiteral("&Select Color"));
    txtEdit = vb::MakeControl<vb::TextBox>(SSFrame1, QStringLiteral("txtEdit"), 120, 630, 615, 315);
    lblHex = vb::MakeControl<vb::TextBox>(SSFrame1, QStringLiteral("lblHex"), 780, 630, 915, 315);
    for (vb::TextBox* t : {txtEdit, lblHex})
        t->SetBackColor(vb::vbMenuBar);
    lblHex->SetAlignment(2);
    label1 = label(Frame1, "label1", 2880, 1350, QStringLiteral("Cell Width"));
    txtWidth = vb::MakeControl<vb::TextBox>(Frame1, QStringLiteral("txtWidth"), 3855, 1320, 840, 315);
    chKHeader = vb::MakeControl<vb::CheckBox>(Frame1, QStringLiteral("chKHeader"), 120, 1740, 1695, 255);
    chKHeader->SetCaption(QStringLiteral("Header Titles?"));
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdCancel"), 2520, 2280, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdClose =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdClose"), 3720, 2280, 1095, 345);
    cmdClose->SetCaption(QStringLiteral("&Apply"));
    cmdClose->SetDefault(true);

    // The key code is passed on by reference, so whatever the filter leaves in it is what the box
    // goes on to handle.
    for (vb::TextBox* t : {txtPad, txtWidth})
        t->KeyPress = [](int& ascii) { HTMLModule::NumericKeyFilter(ascii); };
    txtPad->GotFocus = [this] { Module_Print::SelectAllText(*txtPad); };
    cmdColor->Click = [this] { cmdColor_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    // With key preview on, the form sees a key before the focused control does; Form_KeyPress
    // relies on this to catch Escape from inside a text box.
    SetKeyPreview(true);
    resize(vb::TwipsToPixels(5040), vb::TwipsToPixels(2760));
    SetBorderStyle(vb::vbFixedDialog);
}

void frmCellFeatures::Form_Load() {
    fill(Combo1, {"Left", "Right", "Center"});
    fill(combo2, {"Top", "Middle", "Bottom"});
    // GetSpan compares the box with "Column" letter for letter, so a change of this wording has to
    // be made there too.
    fill(cboSpan, {"Column", "Row"});
    CenterOnScreen();
}

void frmCellFeatures::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    // Zeroing the code uses up the key, so the focused control does not handle Escape as well.
    KeyAscii = 0;
    vb::Unload(this);
}

// Column with a count of 2 gives " Colspan="2""; with an empty count the direction does not matter
// and no attribute is written.
QString frmCellFeatures::GetSpan() const {
    const QString direction = cboSpan->Text() == QLatin1String("Column") ? QStringLiteral(" Colspan=")
                                                                         : QStringLiteral(" Rowspan=");
    return optional(direction, txtPad->Text());
}

// Starts on a new line, indented by two tabs. A plain cell with FF0000, width 50, Left, Top and a
// column span of 2 becomes <td bgcolor="FF0000" Width="50" align="Left" valign="Top" Colspan="2">.
// Colour, width and span drop out when empty, while align and valign are written whatever their
// boxes hold.
QString frmCellFeatures::OpeningTag() const {
    return QStringLiteral("\r\n\t\t<") + (chKHeader->Value() == vb::vbChecked ? "th" : "td") +
           optional(QStringLiteral(" bgcolor="), lblHex->Text()) +
           optional(QStringLiteral(" Width="), txtWidth->Text()) + QStringLiteral(" align=\"") +
           Combo1->Text() + QStringLiteral("\" valign=\"") + combo2->Text() + QLatin1Char('"') + GetSpan() +
           QLatin1Char('>');
}

void frmCellFeatures::cmdColor_Click() {
    // A cancelled colour dialog keeps its colour: the box then shows that one (black at first).
    cdlCommon.Flags = vb::cdlCCRGBInit;
    cdlCommon.ShowColor(this);
    lblHex->SetText(QString());
    // OpeningTag takes the colour from this text, not from the dialog object; the background set
    // on txtEdit is for display. Until a colour has been picked the text is empty and the tag has
    // no bgcolor.
    lblHex->SetText(HTMLModule::ColorToHtmlHex(cdlCommon.Color));
    txtEdit->SetBackColor(cdlCommon.Color);
}

void frmCellFeatures::cmdClose_Click() {
    // Any error is reported under this caller text alone; the dialog stays open.
    HTMLModule::Trap(QStringLiteral("cmdClose/Apply-CellFeatures_Click"), [this] {
        // Uses the same checkbox test as OpeningTag, so th is closed by th and td by td; the two
        // tests have to change together.
        const QString close =
            chKHeader->Value() == vb::vbChecked ? QStringLiteral("</th>") : QStringLiteral("</td>");
        // The selection is saved first: at the very start of the document a blank goes in front of it,
        // and the cell encloses the selected text rather than replacing it.
        InsertMoves::WrapAndReselect(OpeningTag(), close, mdlColor::kTableColor);
        vb::Unload(this);
    });
}

void frmCellFeatures::cmdCancel_Click() {
    vb::Unload(this);
}
