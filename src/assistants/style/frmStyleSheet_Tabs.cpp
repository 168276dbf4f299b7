// The builder's four tabs: their controls and value lists, the lines each writes and how each Apply
// writes them into the rule of the current tag.
#include "assistants/Captioned.h"
#include "assistants/style/BodyColors.h"
#include "assistants/style/StyleLines.h"
#include "assistants/style/frmStyleSheet.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "platform/HScrollBar.h"
#include "platform/RichTextBox.h"
#include "platform/ScreenFonts.h"
#include "platform/VbError.h"
#include "writing/mdlColor.h"

#include <QColor>

using Assistants::Captioned;
using Assistants::Placed;
using StyleRules::Place;

namespace {

// Fills the four spacing lists of the Align tab. Ticking a spacing box picks the first entry, so
// the order decides the starting value, 8.
const char* const kSpacing[] = {"8", "10", "12", "14", "18", "24", "48"};
// Serves twice: as the entries of cboBgColor and as the names SwatchColor recognises. A name added
// here must be one QColor knows, or be translated there as fuschia is.
const char* const kBgColors[] = {"",      "aqua",   "black",  "blue",  "fuschia", "gray",
                                 "green", "lime",   "maroon", "navy",  "olive",   "purple",
                                 "red",   "silver", "teal",   "white", "yellow"};

vb::ComboBox* list(QWidget* parent, const char* name, int style, int left, int top, int width) {
    auto* c = new vb::ComboBox(parent, style);
    c->setObjectName(QLatin1String(name));
    c->Move(left, top, width, 315);
    return c;
}

// A drop-down list of the Font or Align tab: disabled until its box is ticked.
vb::ComboBox* tabList(QWidget* parent, const char* name, int left, int top, int width) {
    vb::ComboBox* c = list(parent, name, vb::vbComboDropdownList, left, top, width);
    c->SetEnabled(false);
    return c;
}

// Only appends and never clears, so filling the same list twice would double its entries.
void fill(vb::ComboBox* c, std::initializer_list<const char*> entries) {
    for (const char* e : entries)
        c->AddItem(QLatin1String(e));
}

bool ticked(const vb::CheckBox* box) {
    return box->Value() == vb::vbChecked;
}

// A ticked box enables its list and, where asked, picks the list's first entry.
void governs(vb::CheckBox* box, vb::ComboBox* c, bool firstEntry) {
    // Unticking only disables the list and keeps its selection. The generators look at the box,
    // not at the list's state, so a disabled list writes no line.
    c->SetEnabled(ticked(box));
    if (ticked(box) && firstEntry) c->SetListIndex(0);
}

} // namespace

void frmStyleSheet::buildFontTab(QWidget* page) {
    chkFont = Captioned<vb::CheckBox>(page, "chkFont", "Font", 120, 240, 1215, 255);
    cboFonts = tabList(page, "cboFonts", 1440, 195, 3240);
    cboFonts->SetSorted(true);
    chkSize = Captioned<vb::CheckBox>(page, "chkSize", "Size", 120, 720, 1215, 255);
    cboSize = tabList(page, "cboSize", 1440, 675, 1095);
    cboType = tabList(page, "cboType", 2640, 675, 1095);
    chkWeight = Captioned<vb::CheckBox>(page, "chkWeight", "Weight", 120, 1200, 1215, 255);
    cboWeight = tabList(page, "cboWeight", 1440, 1155, 2295);
    chkStyle = Captioned<vb::CheckBox>(page, "chkStyle", "Style", 120, 1680, 1215, 255);
    cboStyle = tabList(page, "cboStyle", 1440, 1635, 2295);
    cmdApply = Captioned<vb::CommandButton>(page, "cmdApply", "&Apply", 3600, 2400, 1095, 375);
    chkFont->Click = [this] { chkFont_Click(); };
    chkSize->Click = [this] { chkSize_Click(); };
    chkWeight->Click = [this] { chkWeight_Click(); };
    chkStyle->Click = [this] { chkStyle_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
}

void frmStyleSheet::buildAlignTab(QWidget* page) {
    // Holds the addresses of the member pointers, not their values, because the loop creates the
    // controls and stores them through these addresses.
    struct Row {
        vb::CheckBox** box;
        vb::ComboBox** list;
        const char* boxName;
        const char* caption;
        const char* listName;
        bool firstEntry;
    };
    // The spacing lists have a number first, so ticking picks it. The two alignment lists start
    // with a blank entry, and ticking leaves their selection as it is.
    const Row rows[] = {
        {&chkIndent, &cboIndent, "chkIndent", "Indentation", "cboIndent", true},
        {&chkLeading, &cboLeading, "chkLeading", "Leading Space", "cboLeading", true},
        {&chkWord, &cboWord, "chkWord", "Word Spacing", "cboWord", true},
        {&chkLetter, &cboLetter, "chkLetter", "Letter Spacing", "cboLetter", true},
        {&chkVertical, &cboVertical, "chkVertical", "Vertical Alignment", "cboVertical", false},
        {&chkHorizontal, &cboHorizontal, "chkHorizontal", "Horizontal Alignment", "cboHorizontal", false}};
    int top = 150;
    for (const Row& r : rows) {
        // The address of the member tells the row apart. Four rows of 360 have moved top from 150
        // to 1590, so the line stands at 1590 and the next row at 1680.
        if (r.box == &chkVertical) {
            // The separator between the spacing group and the alignment group.
            auto* line = new QFrame(page);
            line->setObjectName(QStringLiteral("Line1"));
            line->setFrameShape(QFrame::HLine);
            line->setGeometry(vb::TwipsToPixels(120), vb::TwipsToPixels(top), vb::TwipsToPixels(4560), 2);
            top += 90;
        }
        // The box is 255 high and its list 315, so 30 centres the box on the list.
        vb::CheckBox* box = Captioned<vb::CheckBox>(page, r.boxName, r.caption, 120, top + 30, 2055, 255);
        vb::ComboBox* c = tabList(page, r.listName, 2280, top, 1455);
        // Copies are captured because a click comes after this function has returned; a reference
        // to r would dangle by then.
        box->Click = [box, c, first = r.firstEntry] { governs(box, c, first); };
        *r.box = box;
        *r.list = c;
        top += 360;
    }
    cmdAlign = Captioned<vb::CommandButton>(page, "cmdAlign", "&Apply", 3840, 2400, 855, 375);
    cmdAlign->Click = [this] { cmdAlign_Click(); };
}

// One set of sliders serves both colours: the option buttons choose which of them UpdateSample
// changes, and the two hex labels hold the results until Apply reads them.
void frmStyleSheet::buildColorTab(QWidget* page) {
    Label2 = Captioned<vb::Label>(
        page, "Label2", "If Background is desired, choose it first - then choose text", 120, 60, 4560, 255);
    Label2->SetFontItalic(true);
    vb::Frame* chooser = Captioned<vb::Frame>(page, "fraChooser", "Chooser", 120, 330, 1335, 855);
    optBackground = Captioned<vb::OptionButton>(chooser, "optBackground", "Background", 90, 240, 1215, 255);
    optText = Captioned<vb::OptionButton>(chooser, "optText", "Text", 90, 525, 1215, 255);
    vb::Frame* hex = Captioned<vb::Frame>(page, "fraHex", "Coloring - Hex", 1515, 330, 3165, 1215);
    lblColor = Captioned<vb::Label>(hex, "lblColor", "Bkgrnd", 90, 240, 735, 255);
    lblHex = BodyColors::HexLabel(hex, "lblHex", 90, 510, 735);
    lblHeader = Captioned<vb::Label>(hex, "lblHeader", "Text", 870, 240, 735, 255);
    lblText = BodyColors::HexLabel(hex, "lblText", 870, 510, 735);
    txtEdit = Placed<vb::TextBox>(hex, "txtEdit", 1650, 195, 1425, 570);
    txtEdit->SetText(QStringLiteral("Text"));
    txtEdit->SetLocked(true);
    txtEdit->SetAlignment(2);
    txtEdit->SetFontSize(18);
    cmdClearHex = Captioned<vb::CommandButton>(hex, "cmdClearHex", "Clear &Hex", 90, 825, 1020, 315);
    cmdWebSafe = Captioned<vb::CommandButton>(hex, "cmdWebSafe", "Web Safe", 1155, 825, 1020, 315);

    vb::Frame* rgb = Captioned<vb::Frame>(page, "fraRGB", "RGB Colors", 120, 1590, 3645, 1635);
    sliders = std::make_unique<ColorSliders::Sliders>(rgb, 90, 240, 3465);
    // Moves made by sliders->Set arrive here too, which is why fillLists and clearAll blank the
    // labels only after setting the sliders.
    sliders->OnMove([this] { UpdateSample(); });
    // Each swatch starts 570 twips after the one before and is 555 wide, which leaves a gap of 15.
    // The index is captured by value and later picks the entry of kSwatches.
    for (int i = 0; i < 6; ++i)
        swatches[i] =
            ColorSliders::MakeSwatch(rgb, i, 90 + 570 * i, 1275, 555, 285, [this, i] { Swatch_DblClick(i); });
    cmdColor = Captioned<vb::CommandButton>(page, "cmdColor", "&Apply", 3840, 2400, 855, 375);
    cmdClearHex->Click = [this] { cmdClearHex_Click(); };
    cmdWebSafe->Click = [this] { cmdWebSafe_Click(); };
    cmdColor->Click = [this] { cmdColor_Click(); };
}

// These lists are editable, have no check box and are not disabled here. The texts read from them
// can therefore be blank or typed by the user, not only list entries.
void frmStyleSheet::buildBackgroundTab(QWidget* page) {
    vb::Frame* back = Captioned<vb::Frame>(page, "fraBackground", "Background", 120, 60, 4560, 1695);
    Captioned<vb::Label>(back, "lblBgColor", "Color", 90, 285, 855, 255);
    cboBgColor = list(back, "cboBgColor", vb::vbComboDropdown, 990, 240, 1815);
    txtBGColor = Placed<vb::TextBox>(back, "txtBGColor", 2880, 240, 1575, 315);
    txtBGColor->SetLocked(true);
    txtBGColor->SetBackColor(mdlColor::kActiveBorderColor);
    Captioned<vb::Label>(back, "lblImage", "Image", 90, 675, 855, 255);
    txtImage = Placed<vb::TextBox>(back, "txtImage", 990, 630, 2535, 315);
    cmdImageBrowse = Captioned<vb::CommandButton>(back, "cmdImageBrowse", "&Browse", 3600, 630, 855, 315);
    Captioned<vb::Label>(back, "lblRepeat", "Repeat", 90, 1065, 855, 255);
    cboRepeat = list(back, "cboRepeat", vb::vbComboDropdown, 990, 1020, 1335);
    Captioned<vb::Label>(back, "lblAttachment", "Attachment", 2400, 1065, 855, 255);
    cboAttachment = list(back, "cboAttachment", vb::vbComboDropdown, 3300, 1020, 1155);
    vb::Frame* position =
        Captioned<vb::Frame>(page, "fraPosition", "Background Position", 120, 1800, 3645, 855);
    Captioned<vb::Label>(position, "lblBGHorizontal", "Horizontal", 90, 330, 855, 255);
    cboBGHorizontal = list(position, "cboBGHorizontal", vb::vbComboDropdown, 945, 285, 855);
    Captioned<vb::Label>(position, "lblBgVertical", "Vertical", 1890, 330, 735, 255);
    cboBgVertical = list(position, "cboBgVertical", vb::vbComboDropdown, 2655, 285, 855);
    cmdBkgrndApply = Captioned<vb::CommandButton>(page, "cmdBkgrndApply", "Apply", 3840, 2400, 855, 375);
    cboBgColor->Click = [this] { cboBgColor_Click(); };
    cmdImageBrowse->Click = [this] { cmdImageBrowse_Click(); };
    cmdBkgrndApply->Click = [this] { cmdBkgrndApply_Click(); };
}

// Needs all four build functions to have run, since it uses controls of each tab. It is meant to
// run once: a second call would add the entries again.
void frmStyleSheet::fillLists() {
    for (int i = 0; i < vb::Screen::FontCount(); ++i)
        cboFonts->AddItem(vb::Screen::Fonts(i));
    // Picks the second font when there are two or more, and the only one when there is one.
    // Without the check, an empty list would be given index -1.
    if (cboFonts->ListCount() > 0) cboFonts->SetListIndex(qMin(1, cboFonts->ListCount() - 1));
    fill(cboSize, {"8", "10", "11", "12", "14", "18", "24", "36", "48", "72"});
    // Index 2 is 11, and the unit below starts at pt. Ticking the Size box moves both lists to
    // their first entries, so they then show 8 and pt.
    cboSize->SetListIndex(2);
    fill(cboType, {"pt", "in", "mm", "cm", "pc", "px", "em", "ex"});
    cboType->SetListIndex(0);
    fill(cboWeight, {"extra-light", "light", "demi-light", "medium", "demi-bold", "bold", "extra-bold"});
    fill(cboStyle, {"italic", "oblique", "small-caps", "none"});
    cboStyle->SetListIndex(3);
    for (vb::ComboBox* c : {cboIndent, cboLeading, cboWord, cboLetter})
        for (const char* e : kSpacing)
            c->AddItem(QLatin1String(e));
    fill(cboVertical, {"", "baseline", "bottom", "middle", "sub", "super", "text-bottom", "text-top", "top"});
    fill(cboHorizontal, {"", "center", "justify", "left", "right"});
    for (vb::ComboBox* c : {cboBGHorizontal, cboBgVertical})
        fill(c, {"", "top", "center", "bottom", "left", "right"});
    fill(cboRepeat, {"repeat", "no-repeat", "repeat-x", "repeat-y"});
    for (const char* e : kBgColors)
        cboBgColor->AddItem(QLatin1String(e));
    fill(cboAttachment, {"", "scroll", "fixed"});
    // Comes before the caption is cleared, because a slider move runs UpdateSample, which may
    // write a hex value into lblHex.
    sliders->Set(1, 1, 1);
    lblHex->SetCaption(QString());
}

// ---- the generators

void frmStyleSheet::Fontchooser() {
    // An unticked box stores an empty string, which also removes the line of an earlier Apply. The
    // member outlives the click: cmdBkgrndApply_Click reads it again without calling this
    // generator.
    strFont = ticked(chkFont) ? StyleLines::FontFamily(cboFonts->Text()) : QString();
}

void frmStyleSheet::SizeChooser() {
    // Number and unit are joined without a space, so 12 and pt become 12pt.
    strSize = ticked(chkSize)
                  ? StyleLines::Property(QStringLiteral("font-size"), cboSize->Text() + cboType->Text())
                  : QString();
}

void frmStyleSheet::WeightChooser() {
    strWeight = ticked(chkWeight) ? StyleLines::Property(QStringLiteral("font-weight"), cboWeight->Text())
                                  : QString();
}

void frmStyleSheet::StyleChooser() {
    strStyle =
        ticked(chkStyle) ? StyleLines::Property(QStringLiteral("font-style"), cboStyle->Text()) : QString();
}

void frmStyleSheet::GetAlign() {
    const auto points = [](const vb::CheckBox* box, const char* name, const vb::ComboBox* c) {
        return ticked(box) ? StyleLines::PointProperty(QLatin1String(name), c->Text()) : QString();
    };
    const auto plain = [](const vb::CheckBox* box, const char* name, const vb::ComboBox* c) {
        return ticked(box) ? StyleLines::Property(QLatin1String(name), c->Text()) : QString();
    };
    msIndentLine = points(chkIndent, "Text-Indent", cboIndent);
    msLeadingLine = points(chkLeading, "leading-space", cboLeading);
    msWordLine = points(chkWord, "word-space", cboWord);
    msLetterLine = points(chkLetter, "letter-space", cboLetter);
    msVerticalLine = plain(chkVertical, "vertical-align", cboVertical);
    msHorizontalLine = plain(chkHorizontal, "text-align", cboHorizontal);
}

void frmStyleSheet::GetLinkColors() {
    // Read from the labels because the sliders hold one colour at a time, while the labels keep
    // background and text side by side.
    msBgColorLine = StyleLines::BackgroundColor(lblHex->Caption());
    msTextColorLine = StyleLines::TextColor(lblText->Caption());
}

void frmStyleSheet::GetColorAndImage() {
    msBackgroundLine = StyleLines::Background(cboBgColor->Text(), txtImage->Text());
}

void frmStyleSheet::GetAttachment() {
    msAttachmentLine = StyleLines::Attachment(cboAttachment->Text());
}

void frmStyleSheet::GetRepeat() {
    msRepeatLine = StyleLines::Repeat(cboRepeat->Text());
}

void frmStyleSheet::GetPosition() {
    msPositionLine = StyleLines::Position(cboBGHorizontal->Text(), cboBgVertical->Text());
}

// ---- Font tab

void frmStyleSheet::chkFont_Click() {
    governs(chkFont, cboFonts, false);
}

void frmStyleSheet::chkSize_Click() {
    governs(chkSize, cboSize, true);
    governs(chkSize, cboType, true);
}

void frmStyleSheet::chkWeight_Click() {
    governs(chkWeight, cboWeight, true);
}

void frmStyleSheet::chkStyle_Click() {
    governs(chkStyle, cboStyle, true);
}

void frmStyleSheet::cmdApply_Click() {
    // The four generators refresh the members before they are joined; an unticked box adds
    // nothing. Both text arguments of writeRule are the same here, unlike in cmdBkgrndApply_Click.
    Fontchooser();
    SizeChooser();
    WeightChooser();
    StyleChooser();
    rtbText->SetBackColor(vb::vbWhite);
    const QString lines = strFont + strSize + strWeight + strStyle;
    // Compaction leaves the caret at the start, where Ctrl+Home puts it.
    if (writeRule(Place::AfterBrace, lines, lines)) DoRefresh();
}

// ---- Align tab

void frmStyleSheet::cmdAlign_Click() {
    GetAlign();
    const QString lines =
        msIndentLine + msLeadingLine + msWordLine + msLetterLine + msVerticalLine + msHorizontalLine;
    if (writeRule(Place::AboveClosing, lines, lines)) {
        DoRefresh();
        // Measured after DoRefresh, so that the caret goes to the end of the refreshed text.
        rtbText->SetSelStart(rtbText->Text().size());
    }
}

// ---- Colour tab

void frmStyleSheet::UpdateSample() {
    const vb::OleColor colour = sliders->Color();
    // With neither option chosen, moving the sliders changes neither the sample nor the labels.
    // Otherwise only the chosen side is overwritten and the other keeps its colour.
    if (optBackground->Value()) {
        txtEdit->SetBackColor(colour);
        lblHex->SetCaption(HTMLModule::ColorToHtmlHex(colour));
    } else if (optText->Value()) {
        txtEdit->SetForeColor(colour);
        lblText->SetCaption(HTMLModule::ColorToHtmlHex(colour));
    }
}

void frmStyleSheet::Swatch_DblClick(int swatch) {
    const ColorSliders::Swatch& s = ColorSliders::kSwatches[swatch];
    // When the sliders already stand there none moves; the sample still takes the colour.
    if (!sliders->Set(s.red, s.green, s.blue)) UpdateSample();
    rtbText->SetFocus();
}

void frmStyleSheet::clearAll() {
    // Comes first, because the move can run UpdateSample, which colours the sample and fills the
    // label of the chosen side; the lines below then wipe that.
    sliders->Set(1, 1, 1);
    lblHex->SetCaption(QString());
    lblText->SetCaption(QString());
    txtEdit->SetForeColor(vb::vbBlack);
    txtEdit->SetBackColor(vb::vbWhite);
}

void frmStyleSheet::cmdClearHex_Click() {
    clearAll();
}

void frmStyleSheet::cmdWebSafe_Click() {
    openPalette();
}

void frmStyleSheet::cmdColor_Click() {
    GetLinkColors();
    if (WriteColorLines(msBgColorLine + msTextColorLine)) DoRefresh();
}

// ---- Background tab

vb::OleColor frmStyleSheet::SwatchColor(const QString& entry) {
    // Silver stands for a blank or unlisted entry. The comparison is exact, so a typed Red shows
    // silver, not red. The test of *e keeps the blank entry from replacing the default with an
    // empty name.
    QString name = QStringLiteral("silver");
    for (const char* e : kBgColors)
        if (*e && entry == QLatin1String(e)) name = entry;
    // The list spells fuchsia its own way.
    if (name == QLatin1String("fuschia")) name = QStringLiteral("fuchsia");
    return vb::FromQColor(QColor(name));
}

void frmStyleSheet::cboBgColor_Click() {
    txtBGColor->SetBackColor(SwatchColor(cboBgColor->Text()));
}

// With /site/img/a.gif, title a.gif and current folder /site, the folder is /site/img/, the base
// becomes /site/ and the result is img/. An image in the current folder itself gives an empty
// string, so only its name is written.
QString frmStyleSheet::ImageFolder(const QString& fileName, const QString& fileTitle,
                                   const QString& currentDir) {
    const QString folder = fileName.left(fileName.size() - fileTitle.size());
    if (currentDir.isEmpty()) return folder;
    QString base = currentDir;
    // The slash keeps /site from matching a neighbour such as /site2/.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    if (folder.startsWith(base)) return folder.mid(base.size());
    // Reached for a folder outside the current one; the slash is added because the caller appends
    // the file name directly.
    return mdlUtil::RelativePathTo(base, folder) + QLatin1Char('/');
}

void frmStyleSheet::GetGrphDir() {
    // Must follow ShowOpen, which sets the two names. The result goes through txtDir, where
    // cmdImageBrowse_Click picks it up.
    txtDir->SetText(ImageFolder(cdlStyleSheet.FileName, cdlStyleSheet.FileTitle, gCurrentDir));
}

void frmStyleSheet::cmdImageBrowse_Click() {
    // A cancelled dialog, like any failure, leaves the image as it was.
    vb::CatchToErr([this] {
        cdlStyleSheet.Filter = QStringLiteral("Graphics Files(*.gif;*.jpg) |*.gif;*.jpg|");
        // Turns Cancel into an error, which leaves the lambda before the text boxes are touched.
        cdlStyleSheet.CancelError = true;
        cdlStyleSheet.ShowOpen(this);
        GetGrphDir();
        txtImage->SetText(txtDir->Text() + cdlStyleSheet.FileTitle);
    });
    // CatchToErr leaves the error pending; it is dropped here so that no later reader of vb::Err
    // finds it.
    vb::Err().Clear();
}

void frmStyleSheet::cmdBkgrndApply_Click() {
    GetColorAndImage();
    GetAttachment();
    GetRepeat();
    GetPosition();
    const QString lines = msBackgroundLine + msRepeatLine + msAttachmentLine + msPositionLine;
    // The second text adds the font lines as the generators last stored them; they are not read
    // from the Font tab's controls again. A successful write puts the caret at the start.
    if (writeRule(Place::AfterBrace, lines, lines + strFont + strSize + strWeight + strStyle))
        rtbText->SetSelStart(0);
}
