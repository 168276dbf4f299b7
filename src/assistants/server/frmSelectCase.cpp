/*
 * Builds a VBScript Select Case block and writes it into the editor, either filled in case by case
 * or as an empty skeleton. In the first way cmdEnter_Click puts the opening line into the preview
 * rtbSelectCase, cmdPut_Click adds one case at a time, and cmdApply_Click closes the block and
 * writes it. With chkFramework ticked the preview is not used: Enter writes the named skeleton and
 * closes the dialog at once, while Apply writes one with the chosen number of cases. The static
 * functions compose the texts without touching a control.
 */
#include "assistants/server/frmSelectCase.h"

#include "base/HTMLModule.h"
#include "platform/VbStrings.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The smallest size doResize lays out, in twips. Its subtractions rely on it to stay positive: the
// tightest, h - 2730, still leaves 1635.
constexpr int kMinWidth = 6930;
constexpr int kMinHeight = 4365;

} // namespace

frmSelectCase::frmSelectCase() : vb::Form(QStringLiteral("frmSelectCase")) {
    SetCaption(QStringLiteral("Select Case Assistant"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QWidget* c = Client();
    lblCase = vb::MakeControl<vb::Label>(c, QStringLiteral("lblCase"), 120, 180, 1155, 255);
    lblCase->SetCaption(QStringLiteral("Select Case : "));
    txtCase = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtCase"), 1320, 150, 3255, 315);
    cmdEnter = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdEnter"), 4680, 120, 1095, 375);
    cmdEnter->SetCaption(QStringLiteral("&Enter"));
    chkFramework = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkFramework"), 120, 600, 2655, 255);
    chkFramework->SetCaption(QStringLiteral("Just Enter Framework?"));
    frNum = vb::MakeControl<vb::Frame>(c, QStringLiteral("frNum"), 2880, 480, 2175, 675);
    frNum->SetCaption(QStringLiteral("Number of Cases:"));
    txtNumber = vb::MakeControl<vb::TextBox>(frNum, QStringLiteral("txtNumber"), 120, 270, 615, 315);
    UpDown1 = vb::MakeControl<vb::UpDown>(frNum, QStringLiteral("UpDown1"), 735, 270, 255, 315);
    UpDown1->Min = 2;
    UpDown1->Max = 10;
    UpDown1->SetBuddy(txtNumber);
    // The same number that CaseCount falls back to when the text box holds no usable number.
    UpDown1->SetValue(2);
    frNum->SetVisible(false);
    fraCase = vb::MakeControl<vb::Frame>(c, QStringLiteral("fraCase"), 120, 1200, 6000, 2000);
    lblChoice = vb::MakeControl<vb::Label>(fraCase, QStringLiteral("lblChoice"), 120, 240, 2415, 255);
    lblChoice->SetCaption(QStringLiteral("Case :"));
    txtChoice = vb::MakeControl<vb::TextBox>(fraCase, QStringLiteral("txtChoice"), 120, 480, 2415, 315);
    lblCode = vb::MakeControl<vb::Label>(fraCase, QStringLiteral("lblCode"), 120, 900, 2415, 255);
    lblCode->SetCaption(QStringLiteral("What to do for this case:"));
    txtCode = vb::MakeControl<vb::TextBox>(fraCase, QStringLiteral("txtCode"), 120, 1140, 2415, 600);
    cmdPut = vb::MakeControl<vb::CommandButton>(fraCase, QStringLiteral("cmdPut"), 2640, 1140, 615, 375);
    cmdPut->SetCaption(QStringLiteral(">>"));
    rtbSelectCase =
        vb::MakeControl<vb::RichTextBox>(fraCase, QStringLiteral("rtbSelectCase"), 3360, 240, 2500, 1500);
    fraButtons = vb::MakeControl<vb::Frame>(c, QStringLiteral("fraButtons"), 3420, 3300, 3375, 615);
    cmdStartOver =
        vb::MakeControl<vb::CommandButton>(fraButtons, QStringLiteral("cmdStartOver"), 60, 180, 1035, 375);
    cmdStartOver->SetCaption(QStringLiteral("&Start Over"));
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(fraButtons, QStringLiteral("cmdCancel"), 1170, 180, 1035, 375);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdApply =
        vb::MakeControl<vb::CommandButton>(fraButtons, QStringLiteral("cmdApply"), 2280, 180, 1035, 375);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);

    chkFramework->Click = [this] { chkFramework_Click(); };
    cmdEnter->Click = [this] { cmdEnter_Click(); };
    cmdPut->Click = [this] { cmdPut_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdStartOver->Click = [this] { cmdStartOver_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    // The width is below kMinWidth, so the first Form_Resize widens the window through doResize.
    resize(vb::TwipsToPixels(6000), vb::TwipsToPixels(4000));
}

// A numeric value is written bare and other text in quotes, since VBScript compares numbers and
// strings differently. Value 5 gives Case 5, red gives Case "red"; the code follows on its own
// line, one tab deeper.
QString frmSelectCase::CaseLines(const QString& value, const QString& code) {
    const QString shown = vb::IsNumeric(value) ? value : QStringLiteral("\"") + value + QStringLiteral("\"");
    return QStringLiteral("\tCase ") + shown + kCrLf + QStringLiteral("\t\t") + code + kCrLf;
}

// Turns the typed text into a count. The limits of the UpDown are not applied here, so a typed 12
// gives 12; zero or a negative number is returned as it is and makes Framework write no case at
// all.
int frmSelectCase::CaseCount(const QString& boxText) {
    if (!vb::IsNumeric(boxText)) return 2;
    // Halves go to the even neighbour in the default rounding mode, as in Visual Basic: 2.5 gives
    // 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(vb::CDbl(boxText));
    // Keeps to the range of a 16-bit Integer, so 40000 gives 2. The test must precede the cast,
    // which is undefined for a double that does not fit an int.
    if (!std::isfinite(rounded) || rounded < -32768 || rounded > 32767) return 2;
    return static_cast<int>(rounded);
}

QString frmSelectCase::Framework(const QString& expression, int count) {
    QString text = QStringLiteral("Select Case ") + expression;
    // Each pass starts with the line break that ends the line before it, then leaves an empty line
    // for the code. The last pass also ends in a break, so End Select begins its own line; with a
    // count of 0 it would follow the expression directly.
    for (int i = 0; i < count; ++i)
        text += kCrLf + QStringLiteral("\tCase ") + kCrLf + kCrLf;
    return text + QStringLiteral("End Select");
}

// Unlike Framework this takes no count: it has three fixed cases with sample names, and ends with
// a line break after the closing line.
QString frmSelectCase::NamedFramework(const QString& expression) {
    QString text = QStringLiteral("SELECT CASE ") + expression + kCrLf;
    for (const char* name : {"FirstCase", "SecondCase", "ThirdCase"})
        text += QStringLiteral("\tCase \"") + QLatin1String(name) + QStringLiteral("\"") + kCrLf + kCrLf;
    return text + QStringLiteral("END SELECT") + kCrLf;
}

// Only a text of length zero fails; blanks count as an entry. The message is shown in the box
// itself, so a failed test replaces the box's content.
bool frmSelectCase::TestControl(vb::TextBox& box) {
    if (!box.Text().isEmpty()) return true;
    box.SetBackColor(vb::vbRed);
    box.SetText(QStringLiteral("Data Must Be Entered"));
    return false;
}

void frmSelectCase::Form_Load() {
    rtbSelectCase->SetSelColor(mdlColor::kScriptColor);
    CenterOnScreen();
}

void frmSelectCase::Form_Resize() {
    doResize();
}

void frmSelectCase::doResize() {
    if (Width() < kMinWidth) SetWidth(kMinWidth);
    if (Height() < kMinHeight) SetHeight(kMinHeight);
    // The layout uses these clamped values and not the window's own, so it is right even if the
    // window has not yet taken the size just set.
    const int w = std::max(Width(), kMinWidth);
    const int h = std::max(Height(), kMinHeight);
    // At the minimum width the preview is 6930 - 3855 = 3075 wide and ends at 3360 + 3075 = 6435,
    // inside the frame's 6930 - 210 = 6720. Both widths grow one for one with the window, so that
    // gap stays.
    rtbSelectCase->Move(rtbSelectCase->Left(), rtbSelectCase->Top(), w - 3855, h - 2100);
    txtCode->SetHeight(h - 2730);
    fraCase->Move(fraCase->Left(), fraCase->Top(), w - 210, h - 1830);
    fraButtons->Move(w - 3510, h - 1080);
}

void frmSelectCase::chkFramework_Click() {
    const bool framework = chkFramework->Value() == vb::vbChecked;
    fraCase->SetEnabled(!framework);
    // The two labels are recoloured by hand to show that the case boxes are out of use.
    const vb::OleColor labels = framework ? mdlColor::kDimLabelColor : mdlColor::kBlack;
    lblChoice->SetForeColor(labels);
    lblCode->SetForeColor(labels);
    frNum->SetVisible(framework);
    // The expression is needed in both modes, so the focus goes there after either change.
    txtCase->SetFocus();
}

void frmSelectCase::cmdEnter_Click() {
    if (chkFramework->Value() == vb::vbChecked) {
        DoFrameWork();
        return;
    }
    // Moves to the start so that the opening line stands before cases already put into the
    // preview.
    rtbSelectCase->SetSelStart(0);
    rtbSelectCase->SetSelColor(mdlColor::kScriptColor);
    rtbSelectCase->SetSelText(QStringLiteral("Select Case ") + txtCase->Text() + kCrLf);
}

void frmSelectCase::cmdPut_Click() {
    if (TestControl(*txtChoice)) {
        // Set before the insertion, because the colour applies to the selection that SetSelText
        // then fills. The case lands at the preview's caret, which the user may have moved.
        rtbSelectCase->SetSelColor(mdlColor::kScriptColor);
        rtbSelectCase->SetSelText(CaseLines(txtChoice->Text(), txtCode->Text()));
        txtChoice->SetText(QString());
    }
    txtCode->SetText(QString());
    txtChoice->SetFocus();
}

// The Enter path of the skeleton mode; it does not read the number of cases, which only
// cmdApply_Click uses.
void frmSelectCase::DoFrameWork() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmSelectCase"), QStringLiteral("DoFrameWork")), [this] {
            // With no editor window the dialog stays open.
            if (!Writing::EditorOrNull()) return;
            Writing::WriteStep step;
            step.Write(Writing::Piece(NamedFramework(txtCase->Text()), mdlColor::kScriptColor));
            step.Black();
            step.Focus();
            vb::Unload(this);
        });
}

void frmSelectCase::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmSelectCase"), QStringLiteral("cmdApply_Click")), [this] {
            // Nothing can be written without an editor window: the dialog closes before any check.
            Writing::Editor();
            // Leaves before the WriteStep is created, so a missing expression leaves the document
            // untouched and the dialog open.
            if (txtCase->Text().isEmpty()) {
                txtCase->SetBackColor(vb::vbRed);
                return;
            }
            // In the case-by-case mode txtCase is only checked: the opening line comes from the
            // preview. With x entered and case 5 put, the preview holds Select Case x and the
            // lines of Case 5, the last ending in CR LF, so End Select starts a new line.
            const QString block = chkFramework->Value() == vb::vbChecked
                                      ? Framework(txtCase->Text(), CaseCount(txtNumber->Text()))
                                      : rtbSelectCase->Text() + QStringLiteral("End Select");
            Writing::WriteStep step;
            step.Write(Writing::Piece(block, mdlColor::kScriptColor));
            step.Black();
            vb::Unload(this);
        });
}

// Empties the texts only; the skeleton tick and the number of cases stay as chosen.
void frmSelectCase::cmdStartOver_Click() {
    txtChoice->SetText(QString());
    txtCode->SetText(QString());
    rtbSelectCase->SetText(QString());
    txtCase->SetText(QString());
}

void frmSelectCase::cmdCancel_Click() {
    vb::Unload(this);
}
