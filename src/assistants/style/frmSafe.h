// Web Page Colors: the palette of the 216 web-safe colours. Whoever opens it hides some of its controls
// first, and Apply tells from what is visible where the picked colour goes: a BODY colour tag into the
// page (nothing hidden), a bgcolor attribute at the caret (table background), a font tag around the text
// the font Color command kept, the font format assistant's colour box, or colour lines into the
// style-sheet builder's rule.
#pragma once

#include "assistants/style/BodyColors.h"
#include "platform/ControlArray.h"
#include "platform/Controls.h"
#include "platform/Form.h"

class frmSafe : public vb::Form, public vb::DefaultInstance<frmSafe>, public BodyColors::TargetControls {
    Q_OBJECT
public:
    frmSafe();

    // The presets of the table Background Color and font Color commands (and the font format
    // assistant's colour box), run on the loaded palette before it shows.
    static void DoTableBgColor();
    static void DoFontColor();

    // Channel value of a colour step 1 to 6: 0, 51, 102, 153, 204, 255; -1 for any other step.
    static int websafe(int step);
    // Cell index i = 36 R + 6 G + B (steps 0 to 5) stands in row 3 G + R mod 3, column 6 (R div 3) + B.
    static int RowOf(int index);
    static int ColumnOf(int index);
    // A colour written RRGGBB as the colour value's hexadecimal text (the pairs blue, green, red) and as
    // the colour value.
    static QString ValueHex(const QString& rrggbb);
    static vb::OleColor ColorOf(const QString& rrggbb);

    // What Apply does, chosen by what the opener left visible.
    enum class Mode { Body, TableBackground, FontColor, FontFormat, StyleSheet };
    Mode CurrentMode() const;

    vb::Frame* Frame1;
    vb::ControlArray<vb::Label> Label1{QStringLiteral("Label1")}; // the cells 0 to 215
    vb::Frame* fraChooser; // the five targets' options (BodyColors::TargetControls)
    vb::Frame* Frame2;     // the targets' hex labels
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdCopy; // "&Apply"
    vb::Frame* Frame3;          // the four sample boxes
    vb::Label* Label2;          // hidden: the BODY colour tag being built

    // The style rule's colour lines from lblHex and lblText (see StyleLines).
    QString gPaletteBgLine;
    QString gPaletteColorLine;

    void DoIt();
    void GetLinkColors();
    void BodyFind();

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Label1_DblClick(int Index);
    void Label1_MouseMove(int Index);
    void optBackground_Click();
    void optText_Click();
    void optLinks_Click();
    void optVisit_Click();
    void optActive_Click();
    void cmdCopy_Click();
    void cmdCancel_Click();

private:
    void writeFontColor();
    void writeTableBackground();
    void writeStyleRule();
    void writeFontFormat();
    void writeBody();
    void focusApply();
    BodyColors::Tag m_tag;
};
