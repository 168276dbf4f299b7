// HTML Color Picker: the five page colours of a BODY tag (background, text, link, visited and active
// link) mixed on red, green and blue sliders and shown on sample lines; Apply puts the BODY colour tag on
// the clipboard and writes it in place of the page's bare "<BODY>". "Safe Colors" hands over to the
// web-safe palette.
#pragma once

#include "assistants/style/BodyColors.h"
#include "assistants/style/ColorSliders.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <memory>

class frmColors : public vb::Form, public vb::DefaultInstance<frmColors>, public BodyColors::TargetControls {
    Q_OBJECT
public:
    frmColors();
    ~frmColors() override;

    vb::Label* lblTitle; // "Pick Your HTML Colors"
    vb::Frame* fraHex;   // the targets' hex labels (BodyColors::TargetControls), and below it the samples
    vb::Label* Label2;   // the BODY colour tag while it is built
    vb::Frame* fraChooser;
    vb::TextBox* txtBlack;
    vb::TextBox* txtWhite;
    vb::TextBox* txtRed;
    vb::TextBox* txtGreen;
    vb::TextBox* txtBlue;
    vb::TextBox* txtPurple;
    vb::Frame* fraBack;
    std::unique_ptr<ColorSliders::Sliders> sliders; // hsbRed, hsbGreen, hsbBlue
    vb::CommandButton* cmdSafe;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdCopy; // "&Apply", "Copy HTML to Clipboard"

    // The update of every slider change and drag: the selected target takes the sliders' colour.
    void BuildBodyTag();
    void BodyFind();
    // A preset box double-clicked: the sliders take its colour, and so does the selected target.
    void Preset_DblClick(int swatch);

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdCopy_Click();
    void cmdSafe_Click();
    void cmdCancel_Click();

private:
    BodyColors::Tag m_tag;
    bool m_loading = true;
};
