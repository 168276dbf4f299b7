/*
 * Builds a FormatNumber or FormatCurrency call from the dialog's boxes and writes it into the
 * active editor. The constructor lays out the controls, connects their events and takes the
 * editor's selection as the number. OpenPreset then sets the digits and the function before the
 * dialog is opened. Apply copies the boxes into a Request, and Call turns that into text without
 * touching a control. An empty number keeps the dialog open with its box in red, while a written
 * call closes it.
 */
#include "assistants/markup/frmNumber.h"

#include "assistants/Captioned.h"
#include "assistants/Registry.h"
#include "base/HTMLModule.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

namespace {

// A frame holding a True and a False option, True chosen.
vb::Frame* trueFalse(QWidget* parent, const char* frame, const char* caption, int left, int top,
                     vb::OptionButton*& yes, const char* yesName, vb::OptionButton*& no, const char* noName) {
    // Each pair has its own frame as parent, so choosing in one pair leaves the options of the
    // other pairs alone.
    auto* f = Assistants::Captioned<vb::Frame>(parent, frame, caption, left, top, 2640, 615);
    yes = Assistants::Captioned<vb::OptionButton>(f, yesName, "True", 120, 270, 1000, 255);
    no = Assistants::Captioned<vb::OptionButton>(f, noName, "False", 1320, 270, 1000, 255);
    yes->SetValue(true);
    return f;
}

} // namespace

using Assistants::Captioned;
using Assistants::Placed;

frmNumber::frmNumber() : vb::Form(QStringLiteral("frmNumber")) {
    SetCaption(QStringLiteral("Format Number/Currency"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblNumber = Captioned<vb::Label>(Client(), "lblNumber", "Number/Amount", 120, 180, 1800, 255);
    txtNumber = Placed<vb::TextBox>(Client(), "txtNumber", 1980, 150, 3300, 285);
    lblDigits = Captioned<vb::Label>(Client(), "lblDigits", "Digits After Decimal", 120, 570, 1800, 255);
    txtDigits = Placed<vb::TextBox>(Client(), "txtDigits", 1980, 540, 735, 285);

    // Neither option is chosen here; ApplyPreset does that.
    fraFormat = Captioned<vb::Frame>(Client(), "fraFormat", "Format", 120, 960, 2640, 615);
    optNumber = Captioned<vb::OptionButton>(fraFormat, "optNumber", "Number", 120, 270, 1100, 255);
    optCurrency = Captioned<vb::OptionButton>(fraFormat, "optCurrency", "Currency", 1320, 270, 1200, 255);
    fraDigit = trueFalse(Client(), "fraDigit", "Include Leading Digits", 2880, 960, optDigitTrue,
                         "optDigitTrue", optDigitFalse, "optDigitFalse");
    fraParens = trueFalse(Client(), "fraParens", "Use Parens for Negative Numbers", 120, 1680, optParensTrue,
                          "optParensTrue", optParensFalse, "optParensFalse");
    fraGroup = trueFalse(Client(), "fraGroup", "Group Digits", 2880, 1680, optGroupTrue, "optGroupTrue",
                         optGroupFalse, "optGroupFalse");

    chkResponse = Captioned<vb::CheckBox>(Client(), "chkResponse", "Response.Write", 120, 2460, 2640, 255);
    chkResponse->SetValue(vb::vbChecked);
    chkSurround = Captioned<vb::CheckBox>(Client(), "chkSurround", "Surround Function w/ ASP Tags?", 120,
                                          2790, 3000, 255);
    chkSurround->SetValue(vb::vbChecked);
    cmdApply = Captioned<vb::CommandButton>(Client(), "cmdApply", "&Apply", 3180, 2640, 1035, 375);
    cmdApply->SetDefault(true);
    cmdExit = Captioned<vb::CommandButton>(Client(), "cmdExit", "&Cancel", 4320, 2640, 1035, 375);

    txtNumber->KeyPress = [](int& ascii) { HTMLModule::NumericKeyFilter(ascii); };
    txtDigits->KeyPress = [](int& ascii) { HTMLModule::NumericKeyFilter(ascii); };
    txtNumber->Change = [this] { txtNumber_Change(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    SetKeyPreview(true);
    // Sizes are in twips, 1440 to the inch: at 96 dpi 5640 by 3300 becomes 376 by 220 pixels.
    setFixedSize(vb::TwipsToPixels(5640), vb::TwipsToPixels(3300));

    // The number is the editor's selection when the dialog is made (it may hold any expression).
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) txtNumber->SetText(txt->SelText());
}

// The preset goes to the default instance first and the dialog is opened afterwards, so it appears
// with its digits and function already set.
void frmNumber::OpenPreset(Preset preset) {
    instance().ApplyPreset(preset);
    Assistants::OpenOther(QStringLiteral("frmNumber"));
}

// Only the digits and the function change; the number, the three True/False pairs and the check
// boxes keep their state. Currency puts 2 in the digits box, Number puts 0.
void frmNumber::ApplyPreset(Preset preset) {
    const bool currency = preset == Preset::Currency;
    txtDigits->SetText(currency ? QStringLiteral("2") : QStringLiteral("0"));
    (currency ? optCurrency : optNumber)->SetValue(true);
}

// Joins the pieces in the argument order of the script function: number, digits, leading digit,
// parentheses, grouping. The number goes in exactly as given, so an expression works as well as a
// figure; empty digits become 0. With currency on, number 5, digits 2, parens off, the other
// arguments true and both response and surround off, the result is FormatCurrency(5, 2, True,
// False,True).
QString frmNumber::Call(const Request& r) {
    // The text passed as after closes the argument: a comma and a blank between arguments, the
    // bracket after the last.
    const auto truth = [](bool on, const char* after) {
        return (on ? QStringLiteral("True") : QStringLiteral("False")) + QLatin1String(after);
    };
    return (r.surround ? QStringLiteral("<% ") : QString()) +
           (r.response ? QStringLiteral("= ") : QString()) + QStringLiteral("Format") +
           (r.currency ? QStringLiteral("Currency(") : QStringLiteral("Number(")) + r.number +
           QStringLiteral(", ") + (r.digits.isEmpty() ? QStringLiteral("0") : r.digits) +
           QStringLiteral(", ") + truth(r.leadingDigit, ", ") +
           // No blank after the comma when the parentheses are not wanted, as the call was always written.
           (r.parens ? QStringLiteral("True, ") : QStringLiteral("False,")) + truth(r.group, ")") +
           (r.surround ? QStringLiteral(" %> ") : QString());
}

void frmNumber::Form_Load() {
    CenterOnScreen();
}

// Key preview, switched on in the constructor, brings the key here before the focused box gets it.
// Setting it to 0 swallows the Escape.
void frmNumber::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

// Takes back the red that Apply puts on an empty number box, as soon as the text changes.
void frmNumber::txtNumber_Change() {
    txtNumber->SetBackColor(vb::vbWhite);
}

void frmNumber::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmNumber"), QStringLiteral("cmdApply_Click")), [this] {
            // Made before the boxes are checked, so a missing editor ends the command before the
            // number is looked at.
            Writing::WriteStep step;
            if (txtNumber->Text().isEmpty()) {
                txtNumber->SetBackColor(vb::vbRed);
                txtNumber->SetFocus();
                // Leaves only the lambda, before anything is written or unloaded, so the user can
                // fill in the number and apply again.
                return;
            }
            Request r;
            r.number = txtNumber->Text();
            r.digits = txtDigits->Text();
            // Currency is whatever is not Number: with neither option chosen the call is
            // FormatCurrency.
            r.currency = !optNumber->Value();
            r.leadingDigit = optDigitTrue->Value();
            r.parens = optParensTrue->Value();
            r.group = optGroupTrue->Value();
            r.response = chkResponse->Value() == vb::vbChecked;
            r.surround = chkSurround->Value() == vb::vbChecked;
            step.Write(Writing::Piece(Call(r), mdlColor::kScriptColor));
            step.Black();
            // The Request was filled from the controls before this point, and the focus goes to
            // the editor once the dialog has been unloaded.
            vb::Unload(this);
            step.Focus();
        });
}

void frmNumber::cmdExit_Click() {
    vb::Unload(this);
}
