/*
 * Collects up to four frames and replaces the page's body tags with a frameset. Each number button
 * runs StoreSlot, which has MakeSlot turn the boxes into a finished FRAME line and a size entry,
 * keeps them in m_slots and clears most of the boxes for the next frame. Apply runs FindBody,
 * which checks the slots and the page, joins the slots through SizeList and FrameLines, wraps them
 * with Frameset and only then writes. Frames that were typed but not stored with a number button
 * do not reach the page.
 */
#include "assistants/markup/frmFrames2.h"

#include "assistants/Captioned.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/HTMLModule_Templates.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kQuote = QStringLiteral("\"");

} // namespace

using Assistants::Captioned;
using Assistants::Placed;

frmFrames2::frmFrames2() : vb::Form(QStringLiteral("frmFrames2")) {
    SetCaption(QStringLiteral("Frames Assistant"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    fraFrames = Captioned<vb::Frame>(Client(), "fraFrames", "Frames", 120, 60, 7020, 3660);
    QWidget* f = fraFrames;

    fraOrientation = Captioned<vb::Frame>(f, "fraOrientation", "Orientation", 120, 240, 1620, 975);
    optCols = Captioned<vb::OptionButton>(fraOrientation, "optCols", "Cols", 120, 270, 1350, 255);
    optRows = Captioned<vb::OptionButton>(fraOrientation, "optRows", "Rows", 120, 585, 1350, 255);

    fraBorder = Captioned<vb::Frame>(f, "fraBorder", "Border", 1860, 240, 2520, 975);
    lblColor = Captioned<vb::Label>(fraBorder, "lblColor", "Color", 120, 300, 600, 255);
    txtColor = Placed<vb::TextBox>(fraBorder, "txtColor", 780, 270, 1560, 285);
    txtColor->SetText(QStringLiteral("click here"));
    txtColor->SetAlignment(2);
    txtColor->lineEdit()->setFrame(false);
    txtColor->clickOnMouseUp = true;
    lblBorderSize = Captioned<vb::Label>(fraBorder, "lblBorderSize", "S&ize", 120, 630, 600, 255);
    txtBorderSize = Placed<vb::TextBox>(fraBorder, "txtBorderSize", 780, 600, 735, 285);
    txtBorderSize->SetFontBold(true);

    chkDelBody = Captioned<vb::CheckBox>(f, "chkDelBody", "Delete Existing Body Tags?", 4500, 330, 2400, 255);
    chkNoFrames =
        Captioned<vb::CheckBox>(f, "chkNoFrames", "Include NoFrames Section?", 4500, 720, 2400, 255);

    lblURL = Captioned<vb::Label>(f, "lblURL", "URL", 120, 1410, 660, 255);
    txtURL = Placed<vb::TextBox>(f, "txtURL", 780, 1380, 3600, 285);
    cmdBrowse1 = Captioned<vb::CommandButton>(f, "cmdBrowse1", "&Browse", 4500, 1365, 1095, 315);

    lblDir = Captioned<vb::Label>(f, "lblDir", "SubDir", 120, 1800, 660, 255);
    txtDir = Placed<vb::TextBox>(f, "txtDir", 780, 1770, 1560, 285);
    lblName = Captioned<vb::Label>(f, "lblName", "Name", 2460, 1800, 600, 255);
    txtName = Placed<vb::TextBox>(f, "txtName", 3060, 1770, 1320, 285);

    lblScroll = Captioned<vb::Label>(f, "lblScroll", "Scroll", 120, 2190, 660, 255);
    cboScroll = Placed<vb::ComboBox>(f, "cboScroll", 780, 2160, 1200, 315);
    lblSize = Captioned<vb::Label>(f, "lblSize", "Size", 2100, 2190, 480, 255);
    txtPctURL = Placed<vb::TextBox>(f, "txtPctURL", 2580, 2160, 735, 285);
    // Built directly so that it can be given the list-only style: its text is then one of the two
    // listed units, which StoreSlot tests.
    cboSize = new vb::ComboBox(f, vb::vbComboDropdownList);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    cboSize->Move(3420, 2160, 1200, 315);
    lblFrameBorder = Captioned<vb::Label>(f, "lblFrameBorder", "Border", 4740, 2190, 660, 255);
    cboBorder = Placed<vb::ComboBox>(f, "cboBorder", 5400, 2160, 1200, 315);

    lblSave = Captioned<vb::Label>(f, "lblSave", "Click on numbers to save frame data to memory", 120, 2640,
                                   4500, 255);
    lblFrames = Captioned<vb::Label>(f, "lblFrames", "Frames", 120, 3060, 660, 255);
    cmdFrameOne = Placed<vb::CommandButton>(f, "cmdFrameOne", 780, 3000, 420, 375);
    cmdFrameTwo = Placed<vb::CommandButton>(f, "cmdFrameTwo", 1260, 3000, 420, 375);
    cmdFrameThree = Placed<vb::CommandButton>(f, "cmdFrameThree", 1740, 3000, 420, 375);
    cmdFrameFour = Placed<vb::CommandButton>(f, "cmdFrameFour", 2220, 3000, 420, 375);
    int n = 1;
    for (vb::CommandButton* b : {cmdFrameOne, cmdFrameTwo, cmdFrameThree, cmdFrameFour}) {
        b->SetCaption(QString::number(n));
        // The number is captured by value, so each button keeps its own 1 to 4 although n goes on
        // counting.
        b->Click = [this, n] { StoreSlot(n); };
        ++n;
    }

    cmdApply = Captioned<vb::CommandButton>(f, "cmdApply", "&Apply", 4380, 3000, 1095, 375);
    cmdApply->SetDefault(true);
    cmdCancel = Captioned<vb::CommandButton>(f, "cmdCancel", "Cancel", 5580, 3000, 1095, 375);

    txtColor->Click = [this] { txtColor_Click(); };
    cmdBrowse1->Click = [this] { cmdBrowse1_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(7260), vb::TwipsToPixels(3840));
}

// Frame 2 named "left" with menu.htm, size 30 in percent, scroll Auto and border No gets the size
// ",30%" and the line <FRAME Name="left" SRC="menu.htm" Scrolling="Auto"  FrameBorder="No">.
// Scrolling and FrameBorder are left out when empty; Name and SRC are written in any case, so the
// line of a stored slot is never empty.
frmFrames2::Slot frmFrames2::MakeSlot(int n, const FrameInput& in) {
    Slot s;
    s.file = in.url;
    s.name = in.name;
    // The comma is stored with the size of every frame but the first, so that SizeList can join
    // the entries as they are.
    s.size =
        (n == 1 ? QString() : QStringLiteral(",")) + in.size + (in.percent ? QStringLiteral("%") : QString());
    const QString scrolling =
        in.scroll.isEmpty() ? QString() : QStringLiteral("Scrolling=") + kQuote + in.scroll + kQuote + " ";
    const QString border =
        in.border.isEmpty() ? QString() : QStringLiteral("FrameBorder=") + kQuote + in.border + kQuote;
    // A folder is put before the file name with a slash. The blanks after SRC differ between odd
    // and even frame numbers, which affects only the look of the source.
    s.line = QStringLiteral("\t<FRAME Name=") + kQuote + s.name + kQuote + QStringLiteral(" SRC=") + kQuote +
             (in.dir.isEmpty() ? QString() : in.dir + QStringLiteral("/")) + s.file + kQuote +
             (n % 2 == 1 ? QStringLiteral("  ") : QStringLiteral(" ")) + scrolling + QStringLiteral(" ") +
             border + QStringLiteral(">") + kCrLf + kCrLf;
    return s;
}

// Stored sizes of "30%" and ",70%" give "30%,70%". Slots that were never stored add nothing, not
// even a comma.
QString frmFrames2::SizeList(const std::array<Slot, 4>& stored) {
    QString list = stored[0].size + stored[1].size;
    if (!stored[2].size.isEmpty() || !stored[3].size.isEmpty()) list += stored[2].size;
    return list + stored[3].size;
}

QString frmFrames2::FrameLines(const std::array<Slot, 4>& stored) {
    return stored[0].line + stored[1].line + stored[2].line + stored[3].line;
}

// An empty line means that the slot was never stored, because MakeSlot writes at least the bare
// tag. The test therefore holds even for a frame saved with empty boxes.
bool frmFrames2::FourthWithoutThird(const std::array<Slot, 4>& stored) {
    return !stored[3].line.isEmpty() && stored[2].line.isEmpty();
}

// The border size goes through Val, which reads the leading number: "5 px" gives 5, and an empty
// box gives 0, so the Border attribute always has a number. The frame lines come ready made, with
// their own tabs and line breaks.
QString frmFrames2::Frameset(bool cols, const QString& sizeList, const QString& borderSize,
                             vb::OleColor borderColor, const QString& frameLines) {
    return kCrLf + QStringLiteral("<FRAMESET ") + (cols ? QStringLiteral("Cols=") : QStringLiteral("Rows=")) +
           kQuote + sizeList + kQuote + QStringLiteral(" Border=") + kQuote + vb::CStr(vb::Val(borderSize)) +
           kQuote + QStringLiteral(" BORDERCOLOR=") + kQuote + HTMLModule::ColorToHtmlHex(borderColor) +
           kQuote + QStringLiteral(">") + kCrLf + kCrLf + frameLines + kCrLf + QStringLiteral("</FRAMESET>") +
           kCrLf;
}

void frmFrames2::Form_Load() {
    CenterOnScreen();
    for (const char* item : {"Auto", "Yes", "No"})
        cboScroll->AddItem(QLatin1String(item));
    for (const char* item : {"Yes", "No"})
        cboBorder->AddItem(QLatin1String(item));
    cboSize->AddItem(QStringLiteral("Percent"));
    cboSize->AddItem(QStringLiteral("Pixels"));
    cboSize->SetListIndex(0);
    // Scroll and border start out empty, so their attributes are written only if the user chooses
    // or types something. The size unit starts on Percent instead, as it needs a value.
    cboScroll->SetText(QString());
    cboBorder->SetText(QString());
}

void frmFrames2::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    // Uses the key up, so the control with the focus does not handle it too.
    KeyAscii = 0;
    vb::Unload(this);
}

void frmFrames2::txtColor_Click() {
    // A cancelled colour dialog leaves its colour as it was, and the box shows that colour all the same.
    cdl1.ShowColor(this);
    // The chosen colour stays in cdl1.Color, where FindBody reads it at Apply; the box only
    // displays it.
    txtColor->SetBackColor(cdl1.Color);
    txtColor->SetText(QString());
    txtBorderSize->SetFocus();
}

void frmFrames2::cmdBrowse1_Click() {
    cdl1.Filter = QStringLiteral("HTML Files(*.htm;*.html)|*.htm;*.html|All Files(*.*)|*.*");
    cdl1.ShowOpen(this);
    // FileTitle is the file name without its folder. The folder part of SRC comes from txtDir.
    txtURL->SetText(cdl1.FileTitle);
}

// The border choice and the size unit are not cleared, so they carry over to the next frame.
void frmFrames2::ClearFrames() {
    txtName->SetText(QString());
    txtPctURL->SetText(QString());
    txtURL->SetText(QString());
    txtDir->SetText(QString());
    cboScroll->SetText(QString());
}

// Takes n from 1 to 4 and stores at n - 1. Storing to the same number again replaces the earlier
// frame. The boxes are cleared last, after MakeSlot has used their values.
void frmFrames2::StoreSlot(int n) {
    FrameInput in;
    in.url = txtURL->Text();
    in.dir = txtDir->Text();
    in.name = txtName->Text();
    in.scroll = cboScroll->Text();
    in.size = txtPctURL->Text();
    in.percent = cboSize->Text() == QLatin1String("Percent");
    in.border = cboBorder->Text();
    m_slots[n - 1] = MakeSlot(n, in);
    ClearFrames();
}

// FindBody decides by itself whether the dialog closes: it stays open when frame 3 is missing and
// closes after a write or when the body tags are missing. Only a failure that was trapped leaves
// the closing to this method.
void frmFrames2::cmdApply_Click() {
    // An unexpected failure is reported and the dialog closes as after a write; with no editor window it
    // closes silently.
    if (!HTMLModule::TrapAssistant(
            this, HTMLModule::Caller(QStringLiteral("frmFrames2"), QStringLiteral("cmdApply_Click")),
            [this] { FindBody(); }))
        vb::Unload(this);
}

void frmFrames2::FindBody() {
    vb::RichTextBox& txt = Writing::Editor();
    // Everything is checked and composed before the first write, so a refusal leaves the page whole.
    if (FourthWithoutThird(m_slots)) {
        vb::MsgBox(QStringLiteral("If you have data in a 4th frame, there must be data in frame 3"),
                   vb::vbOKOnly);
        // The dialog stays open with its slots intact, so the user can still store frame 3 and
        // apply again.
        return;
    }
    const QString text = txt.Text();
    gSearchText = QStringLiteral("<BODY>");
    // InStr counts from 1 and gives 0 when nothing is found. The comparison ignores letter case,
    // but the text has to be the bare tag: a body tag with attributes is not matched and leads to
    // the message below.
    const qsizetype body = vb::InStr(1, text, gSearchText, vb::vbTextCompare);
    const qsizetype endBody = vb::InStr(1, text, QStringLiteral("</BODY>"), vb::vbTextCompare);
    if (body == 0 || endBody == 0) {
        vb::MsgBox(QStringLiteral("You must have Body Begin/End tags for this to work"), vb::vbOKOnly);
        txt.SetFocus();
        vb::Unload(this);
        return;
    }
    // Unless optCols is chosen the frameset is laid out in rows, which also covers the case where
    // neither option is set.
    const QString frameset =
        Frameset(optCols->Value(), SizeList(m_slots), txtBorderSize->Text(), cdl1.Color, FrameLines(m_slots));
    // The closing tag's place once the frameset stands where the opening tag stood.
    const qsizetype endAt = endBody > body ? endBody - 1 + frameset.size() - 6 : endBody - 1;

    Writing::WriteStep step;
    // The search position counts from 1 and the selection from 0, hence the minus one.
    txt.Select(body - 1, 6);
    step.Write(Writing::Piece(frameset, mdlColor::kFramesColor));
    gSearchText = QStringLiteral("</BODY>");
    // The 7 is the length of "</BODY>". This has to follow the write of the frameset, because
    // endAt already allows for the shift that write causes.
    step.WriteOver(endAt, 7, QString());
    HTMLModule::InsertNoFramesBlock();
    step.Focus();
    vb::Unload(this);
}

void frmFrames2::cmdCancel_Click() {
    // The stored frames are not written anywhere, and the page stays as it was.
    vb::Unload(this);
}
