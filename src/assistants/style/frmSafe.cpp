/*
 * Paints the 216 cells when the form loads, then turns each double click on a cell into a colour
 * for the target whose option is set. Selected names that target, ShowColor gets the cell's colour
 * and hex text for it, and m_tag gathers the choices into the tag text kept in Label2. Apply asks
 * CurrentMode which writer to run, and the writers take their colours from the hex labels, from
 * Label2 and from m_tag. Visibility is therefore state here: hiding or showing a label or an
 * option changes where Apply writes.
 */
#include "assistants/style/frmSafe.h"

#include "assistants/Captioned.h"
#include "assistants/style/StyleLines.h"
#include "assistants/style/frmColors.h"
#include "assistants/style/frmFontFormat.h"
#include "assistants/style/frmStyleSheet.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/Extract.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

#include <initializer_list>

using Assistants::Captioned;
using Assistants::Placed;

namespace {

// Six steps each of red, green and blue, 6 x 6 x 6. DoIt runs over the same steps, so the number
// of cells and its loops have to change together.
const int kCells = 216;

// In Qt a child hidden explicitly stays hidden when its window is shown later, so the presets can
// run before the palette appears.
void hideAll(std::initializer_list<QWidget*> controls) {
    for (QWidget* c : controls)
        c->setVisible(false);
}

} // namespace

frmSafe::frmSafe() : vb::Form(QStringLiteral("frmSafe")) {
    SetCaption(QStringLiteral("Web Page Colors"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Frame1 = Captioned<vb::Frame>(Client(), "Frame1", "Web - Safe Colors - Double Click", 60, 60, 7800, 4440);
    // The index given to Load is the colour index that the handlers get back. The 18 rows and 12
    // columns just fit the frame: the last column ends at 120 + 630 * 12 = 7680 of 7800, the last
    // row at 270 + 225 * 18 = 4320 of 4440.
    for (int i = 0; i < kCells; ++i) {
        vb::Label* cell = Label1.Load(i, Frame1, 120 + 630 * ColumnOf(i), 270 + 225 * RowOf(i), 630, 225);
        cell->setFrameShape(QFrame::Box);
        cell->SetAlignment(2);
    }
    Label1.DblClick = [this](int i) { Label1_DblClick(i); };
    Label1.MouseMove = [this](int i, int, int, float, float) { Label1_MouseMove(i); };

    Frame2 = Captioned<vb::Frame>(Client(), "Frame2", "Hex", 7920, 60, 1305, 4440);
    MakeHexLabels(Frame2, "Bkgrnd", 120, 240, 1065, 0, 600);
    cmdCancel = Captioned<vb::CommandButton>(Frame2, "cmdCancel", "&Cancel", 120, 3360, 1065, 375);
    cmdCopy = Captioned<vb::CommandButton>(Frame2, "cmdCopy", "&Apply", 120, 3840, 1065, 375);
    // Enter presses Apply; the option handlers also move the focus there after a target is chosen.
    cmdCopy->SetDefault(true);

    fraChooser = Captioned<vb::Frame>(Client(), "fraChooser", "Chooser", 60, 4560, 4500, 615);
    MakeOptions(fraChooser, "Bkgrnd", 120, 270, 870, 870, 0);

    Frame3 = Captioned<vb::Frame>(Client(), "Frame3", "", 4620, 4560, 4605, 615);
    txtEdit = BodyColors::SampleBox(Frame3, "txtEdit", "Text", 120, 240, 1035, 315);
    txtLink = BodyColors::SampleBox(Frame3, "txtLink", "Link", 1215, 240, 1035, 315);
    txtVisit = BodyColors::SampleBox(Frame3, "txtVisit", "Visited", 2310, 240, 1035, 315);
    txtActive = BodyColors::SampleBox(Frame3, "txtActive", "Active", 3405, 240, 1035, 315);
    // Never shown. Its caption carries the tag text from Label1_DblClick to writeBody, where an
    // empty caption means that no colour was picked.
    Label2 = Placed<vb::Label>(Client(), "Label2", 60, 4560, 100, 100);
    Label2->SetVisible(false);

    optBackground->Click = [this] { optBackground_Click(); };
    optText->Click = [this] { optText_Click(); };
    optLinks->Click = [this] { optLinks_Click(); };
    optVisit->Click = [this] { optVisit_Click(); };
    optActive->Click = [this] { optActive_Click(); };
    // A click on a sample box selects the matching option, so the next double click colours what
    // the user pointed at.
    txtEdit->Click = [this] { optText->SetValue(true); };
    txtLink->Click = [this] { optLinks->SetValue(true); };
    txtVisit->Click = [this] { optVisit->SetValue(true); };
    txtActive->Click = [this] { optActive->SetValue(true); };
    cmdCopy->Click = [this] { cmdCopy_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    // The form has to see keys before the focused control does, or Escape would not reach
    // Form_KeyPress.
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(9285), vb::TwipsToPixels(5235));
}

// Leaves the background option and lblHex in place. Form_Load has already selected that option, so
// a double click fills lblHex, which writeTableBackground reads.
void frmSafe::DoTableBgColor() {
    frmSafe& f = instance();
    hideAll({f.optText, f.optLinks, f.optVisit, f.optActive, f.lblText, f.lblLink, f.lblVisit, f.lblActive,
             f.Label3, f.Label4, f.Label6, f.lblHeader, f.txtLink, f.txtVisit, f.txtActive});
    f.txtEdit->SetText(QString());
}

// The controls are hidden before the text option is set: optText_Click looks at optBackground and
// leaves the focus alone when it is hidden. With text as the target, the picked colour ends up in
// lblText, where both font writers look for it.
void frmSafe::DoFontColor() {
    frmSafe& f = instance();
    hideAll({f.txtLink, f.txtVisit, f.txtActive, f.lblColor, f.lblHex, f.Label4, f.Label3, f.Label6,
             f.lblLink, f.lblVisit, f.lblActive, f.optBackground, f.optLinks, f.optVisit, f.optActive});
    f.optText->SetValue(true);
}

int frmSafe::websafe(int step) {
    return step >= 1 && step <= 6 ? (step - 1) * 51 : -1;
}

// Index 137 is red 3, green 4, blue 5 (3 * 36 + 4 * 6 + 5). Its row is 3 * 4 + 3 % 3 = 12, so each
// green step takes three rows, one for each red step of a half.
int frmSafe::RowOf(int index) {
    const int red = index / 36, green = index / 6 % 6;
    return 3 * green + red % 3;
}

// Reds 0 to 2 fill the left six columns and reds 3 to 5 the right six. Index 137 lands in column 6
// * 1 + 5 = 11.
int frmSafe::ColumnOf(int index) {
    const int red = index / 36, blue = index % 6;
    return 6 * (red / 3) + blue;
}

// FF9900 becomes 0099FF. The text must have all six digits, since the pairs are cut out by
// position.
QString frmSafe::ValueHex(const QString& rrggbb) {
    return rrggbb.mid(4, 2) + rrggbb.mid(2, 2) + rrggbb.left(2);
}

// The &H prefix marks the text as hexadecimal, and the swapped pairs are needed because a colour
// value holds red in its lowest byte.
vb::OleColor frmSafe::ColorOf(const QString& rrggbb) {
    return vb::ParseColor(QStringLiteral("&H") + ValueHex(rrggbb));
}

// The order of the tests matters. The font preset leaves lblText visible and lblLink hidden, which
// would also pass the style-sheet test, so hidden lblHex is checked first. The table preset hides
// lblText and thus falls through to the third test. What is left is the palette with its link
// targets showing.
frmSafe::Mode frmSafe::CurrentMode() const {
    if (!lblHex->Visible() && !lblLink->Visible())
        return Extract::IsFormVisible(QStringLiteral("frmfontformat")) ? Mode::FontFormat : Mode::FontColor;
    if (lblText->Visible() && !lblLink->Visible()) return Mode::StyleSheet;
    if (!optText->Visible() && !optLinks->Visible() && !optVisit->Visible()) return Mode::TableBackground;
    return Mode::Body;
}

// Red is the outer loop and blue the inner one, so cell runs as 36 R + 6 G + B, the numbering
// RowOf and ColumnOf take apart. The caption is not just decoration: Label1_DblClick uses it as
// the picked hex text.
void frmSafe::DoIt() {
    // Zero needs its own case because number() would give one digit, and the caption must have two
    // for each channel. The other values, 33 to FF, have two already.
    const auto hex = [](int value) {
        return value == 0 ? QStringLiteral("00") : QString::number(value, 16).toUpper();
    };
    int cell = 0;
    for (int r = 1; r <= 6; ++r)
        for (int g = 1; g <= 6; ++g)
            for (int b = 1; b <= 6; ++b) {
                Label1(cell)->SetCaption(hex(websafe(r)) + hex(websafe(g)) + hex(websafe(b)));
                Label1(cell)->SetBackColor(vb::RGB(websafe(r), websafe(g), websafe(b)));
                ++cell;
            }
}

// Fills both line members from the current labels; writeStyleRule has to call it before it joins
// them.
void frmSafe::GetLinkColors() {
    gPaletteBgLine = StyleLines::BackgroundColor(lblHex->Caption());
    gPaletteColorLine = StyleLines::TextColor(lblText->Caption());
}

// The test is on the clipboard, not on Label2, so writeBody puts the new tag there before it calls
// this.
void frmSafe::BodyFind() {
    if (BodyColors::ClipboardHoldsBodyTag()) frmColors::UnloadDefault();
}

// Selecting the background at once gives Selected a target, so a double click works before any
// option is clicked.
void frmSafe::Form_Load() {
    CenterOnScreen();
    DoIt();
    optBackground->SetValue(true);
}

// Setting KeyAscii to 0 uses up the key, so the control with the focus does not handle Escape as
// well.
void frmSafe::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

// Without a selected target nothing changes. Picking again only updates the labels and the tag;
// the page stays untouched until Apply.
void frmSafe::Label1_DblClick(int Index) {
    const auto target = Selected();
    if (!target) return;
    const QString hex = Label1(Index)->Caption();
    ShowColor(*target, Label1(Index)->BackColor(), hex);
    m_tag.Set(*target, hex);
    Label2->SetCaption(m_tag.Text());
}

void frmSafe::Label1_MouseMove(int Index) {
    Label1(Index)->SetToolTipText(Label1(Index)->Caption());
}

// The check uses the real on-screen state: Form_Load sets an option before the window is shown,
// when the button cannot take the focus yet.
void frmSafe::focusApply() {
    if (cmdCopy->isVisible()) cmdCopy->SetFocus();
}

void frmSafe::optBackground_Click() {
    focusApply();
}

void frmSafe::optText_Click() {
    if (optBackground->Visible()) focusApply();
}

void frmSafe::optLinks_Click() {
    focusApply();
}

void frmSafe::optVisit_Click() {
    focusApply();
}

void frmSafe::optActive_Click() {
    focusApply();
}

// The mode is worked out at the moment of the click. Closing is left to the writers, because some
// of them keep the palette open when no colour was picked or the user says no.
void frmSafe::cmdCopy_Click() {
    HTMLModule::TrapAssistant(this, QStringLiteral("cmdApply_Click"), [this] {
        // With no editor window the palette closes silently, whatever it was opened for.
        Writing::Editor();
        switch (CurrentMode()) {
        case Mode::FontColor:
            return writeFontColor();
        case Mode::FontFormat:
            return writeFontFormat();
        case Mode::StyleSheet:
            return writeStyleRule();
        case Mode::TableBackground:
            return writeTableBackground();
        case Mode::Body:
            return writeBody();
        }
    });
}

void frmSafe::cmdCancel_Click() {
    vb::Unload(this);
}

// Wraps gFontColorSelText, the text kept from before, not the selection found now, which only goes
// into gSavedSelText.
void frmSafe::writeFontColor() {
    const QString hex = lblText->Caption();
    if (hex.isEmpty()) {
        vb::MsgBox(QStringLiteral("You must select a color"), vb::vbOKOnly);
        return;
    }
    gMenuCaption = hex;
    gPickedColorHex = ValueHex(gMenuCaption);
    Writing::WriteStep step;
    vb::RichTextBox& txt = step.Box();
    // The caret is saved as the frame saves it, never at 0: there a blank goes in front of the selection,
    // which stays selected and whole.
    qsizetype start = txt.SelStart();
    const qsizetype length = txt.SelLength();
    if (start == 0) {
        // The blank pushes the selected text one place on, so the selection is set again from 1
        // with its old length.
        step.WriteOver(0, 0, QStringLiteral(" "));
        txt.Select(++start, length);
    }
    gSavedSelStart = static_cast<qint32>(start);
    gSavedSelText = txt.SelText();
    const QString open = QStringLiteral("<Font Color=\"#") + hex + QStringLiteral("\">");
    const qsizetype at = step.WriteBlock({Writing::Piece(open, mdlColor::kFontColor),
                                          Writing::Piece(gFontColorSelText, ColorOf(hex)),
                                          Writing::Piece(QStringLiteral("</FONT>"), mdlColor::kFontColor)});
    step.Black();
    gHighlightText = gFontColorSelText;
    // Selects the inner text without its tags. The opening tag is 22 characters long, so a block
    // written at 1 has its text selected from 23.
    Writing::SelectWritten(txt, at + open.size(), gFontColorSelText.size());
    step.Focus();
    vb::Unload(this);
}

// Nothing is written into the page here; the colour goes to the assistant, which CurrentMode has
// found to be open.
void frmSafe::writeFontFormat() {
    if (lblText->Caption().isEmpty()) {
        vb::MsgBox(QStringLiteral("You must select a color"), vb::vbOKOnly);
        return;
    }
    frmFontFormat::instance().TakePaletteColor(lblText->Caption());
    vb::Unload(this);
}

void frmSafe::writeStyleRule() {
    GetLinkColors();
    // The builder may have closed while the palette was open: then there is no rule text to write into.
    if (frmStyleSheet* builder = frmStyleSheet::existing()) {
        builder->WriteColorLines(gPaletteBgLine + gPaletteColorLine);
        builder->DoRefresh();
    }
    vb::Unload(this);
}

// The leading blank separates the attribute from what stands before the caret, as in <td
// bgcolor="#FF9900">.
void frmSafe::writeTableBackground() {
    Writing::WriteStep().Write(QStringLiteral(" bgcolor=\"#") + lblHex->Caption() + QLatin1Char('"'));
    vb::Unload(this);
}

// Tries a BODY tag without attributes first and asks before it changes one that has some. The tag
// text is on the clipboard before either attempt, so it is still there when the user answers no or
// no tag is found.
void frmSafe::writeBody() {
    gSearchText = QStringLiteral("<BODY>");
    if (Label2->Caption().isEmpty()) {
        vb::MsgBox(QStringLiteral("You must choose at least one color, or press the Cancel Button."),
                   vb::vbOKOnly);
        BodyFind();
        vb::Unload(this);
        return;
    }
    vb::Clipboard::Clear();
    vb::Clipboard::SetText(Label2->Caption());
    vb::RichTextBox& txt = Writing::Editor();
    if (!BodyColors::ReplaceBareBody(txt, Label2->Caption())) {
        // No is the default button, so Enter keeps the page's colours. That answer returns early
        // and leaves the palette open for another try.
        if (vb::MsgBox(QStringLiteral("Do you want to remove existing color choices?"),
                       vb::vbYesNo | vb::vbCritical | vb::vbDefaultButton2,
                       QStringLiteral("Remove Colors")) == vb::vbNo)
            return;
        gSearchText = QStringLiteral("<BODY ");
        // Only the span of the existing tag is rewritten, with the picked colours worked into its
        // text. Without such a tag the page stays as it is and the palette still closes.
        if (const auto span = BodyColors::BodyTag(txt.Text())) {
            gSavedSelStart = static_cast<qint32>(span->at);
            gSavedSelEnd = static_cast<qint32>(span->at + span->length);
            const QString tag = txt.Text().mid(span->at, span->length);
            Writing::WriteStep step(txt);
            step.WriteOver(span->at, span->length, BodyColors::WithColors(tag, m_tag.Pieces()));
            step.Focus();
        }
    }
    BodyFind();
    vb::Unload(this);
}
