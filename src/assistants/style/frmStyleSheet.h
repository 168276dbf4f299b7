// StyleSheets: the style-sheet builder. A style sheet is put together rule by rule in the text pane: the
// user picks or types a selector in "Current Tag", sets properties on one of four tabs (font, alignment,
// colour, background) and presses that tab's Apply, which writes the tab's property lines into the rule
// for that selector, or appends the rule when the text holds none. Embed writes the sheet into the head of
// the active document as a STYLE block; Save SS saves it as a .css file and links it to the document.
#pragma once

#include "assistants/style/ColorSliders.h"
#include "assistants/style/StyleRules.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <memory>

namespace vb {
class RichTextBox;
}

class frmStyleSheet : public vb::Form, public vb::DefaultInstance<frmStyleSheet> {
    Q_OBJECT
public:
    frmStyleSheet();
    ~frmStyleSheet() override;

    // The folder part of a chosen image's path as the Background tab writes it before the file's name:
    // the part below the document's folder, "" for the folder itself; a file elsewhere gets the "../"
    // path from the document's folder; with no document folder (untitled) the whole folder.
    static QString ImageFolder(const QString& fileName, const QString& fileTitle, const QString& currentDir);
    // The background swatch's colour for an entry of the colour list (silver for the empty entry and
    // anything else).
    static vb::OleColor SwatchColor(const QString& entry);

    vb::Label* Label1; // "Current Tag"
    vb::ComboBox* cboTags;
    vb::CommandButton* btnNew;    // "Add Tag"
    vb::CommandButton* SoftBttn1; // "Remove"
    vb::TabControl* SSTab1;       // "1- Font", "2- Align", "3 - Color", "Background"
    vb::RichTextBox* rtbText;     // the style sheet
    vb::CheckBox* chkStyleSheet;  // "Separate  StyleSheet?"
    vb::CommandButton* cmdClear;  // "C&lear"
    vb::CommandButton* cmdSave;   // "&Save SS", pressed by Escape
    vb::CommandButton* cmdEmbed;  // "&Embed"
    vb::CommandButton* frmCancel; // "&Cancel"
    vb::TextBox* txtDir;          // hidden: the image folder
    vb::CommonDialog cdlStyleSheet;

    // ---- tab "1- Font"
    vb::CheckBox* chkFont;
    vb::ComboBox* cboFonts;
    vb::CheckBox* chkSize;
    vb::ComboBox* cboSize;
    vb::ComboBox* cboType;
    vb::CheckBox* chkWeight;
    vb::ComboBox* cboWeight;
    vb::CheckBox* chkStyle;
    vb::ComboBox* cboStyle;
    vb::CommandButton* cmdApply;
    // ---- tab "2- Align"
    vb::CheckBox* chkIndent;
    vb::ComboBox* cboIndent;
    vb::CheckBox* chkLeading;
    vb::ComboBox* cboLeading;
    vb::CheckBox* chkWord;
    vb::ComboBox* cboWord;
    vb::CheckBox* chkLetter;
    vb::ComboBox* cboLetter;
    vb::CheckBox* chkVertical;
    vb::ComboBox* cboVertical;
    vb::CheckBox* chkHorizontal;
    vb::ComboBox* cboHorizontal;
    vb::CommandButton* cmdAlign;
    // ---- tab "3 - Color"
    vb::Label* Label2; // the note on the order of choosing
    vb::OptionButton* optBackground;
    vb::OptionButton* optText;
    vb::Label* lblColor; // "Bkgrnd"
    vb::Label* lblHex;
    vb::Label* lblHeader; // "Text"
    vb::Label* lblText;
    vb::TextBox* txtEdit; // the sample
    vb::CommandButton* cmdClearHex;
    vb::CommandButton* cmdWebSafe;
    std::unique_ptr<ColorSliders::Sliders> sliders; // hsbRed, hsbGreen, hsbBlue
    vb::TextBox* swatches[6];                       // txtBlack .. txtPurple
    vb::CommandButton* cmdColor;
    // ---- tab "Background"
    vb::ComboBox* cboBgColor;
    vb::TextBox* txtBGColor; // the swatch
    vb::TextBox* txtImage;
    vb::CommandButton* cmdImageBrowse;
    vb::ComboBox* cboRepeat;
    vb::ComboBox* cboAttachment;
    vb::ComboBox* cboBGHorizontal;
    vb::ComboBox* cboBgVertical;
    vb::CommandButton* cmdBkgrndApply;

    // The lines of each tab's last Apply (StyleLines); the Font tab's serve the Background tab's new rules.
    QString strFont, strSize, strWeight, strStyle;
    QString msIndentLine, msLeadingLine, msWordLine, msLetterLine, msVerticalLine, msHorizontalLine;
    QString msBgColorLine, msTextColorLine;
    QString msBackgroundLine, msRepeatLine, msAttachmentLine, msPositionLine;

    // The generators: each sets its lines from the controls.
    void Fontchooser();
    void SizeChooser();
    void WeightChooser();
    void StyleChooser();
    void GetLinkColors();
    void GetAlign();
    void GetColorAndImage();
    void GetAttachment();
    void GetRepeat();
    void GetPosition();
    void GetGrphDir();
    // Compaction of the rule text (caret to its start).
    void DoRefresh();
    // The colour chooser back to no colour: sliders at 1, hex labels empty, black sample on white.
    void clearAll();
    // Hides the palette's link-colour choices, so that its Apply writes into this builder.
    void DoWebSafe();
    // Writes colour lines into the current tag's rule at its closing line, or appends a new rule with
    // them, as the Colour tab and the web-safe palette do; true when the rule was there.
    bool WriteColorLines(const QString& lines);

    void Form_Load() override;
    void Form_Activate() override;
    void cboTags_Click();
    void SSTab1_Click(int PreviousTab);
    void btnNew_Click();
    void SoftBttn1_Click();
    void chkFont_Click();
    void chkSize_Click();
    void chkWeight_Click();
    void chkStyle_Click();
    void cmdApply_Click();
    void cmdAlign_Click();
    void UpdateSample();
    void Swatch_DblClick(int swatch);
    void cmdClearHex_Click();
    void cmdWebSafe_Click();
    void cmdColor_Click();
    void cboBgColor_Click();
    void cmdImageBrowse_Click();
    void cmdBkgrndApply_Click();
    void cmdClear_Click();
    void cmdSave_Click();
    void cmdEmbed_Click();
    void frmCancel_Click();

private:
    void buildFontTab(QWidget* page);
    void buildAlignTab(QWidget* page);
    void buildColorTab(QWidget* page);
    void buildBackgroundTab(QWidget* page);
    void fillLists();
    void openPalette();
    // Finds the current tag's rule (gSearchText, gFoundPos) and writes lines into it the given way, or
    // appends a new rule with newBody; true when the rule was there.
    bool writeRule(StyleRules::Place place, const QString& lines, const QString& newBody);
    void closeToEditor();
};
