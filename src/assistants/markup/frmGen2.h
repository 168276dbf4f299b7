// Javascript Rollover Generator: the buttons of a rollover navigation bar, placed one by one with their
// three images, link and status message; Apply writes the bar where the caret stood when the assistant
// was opened (gSavedSelStart) and its script block after the page's "<head>".
#pragma once

#include "platform/ControlArray.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

class frmGen2 : public vb::Form, public vb::DefaultInstance<frmGen2> {
    Q_OBJECT
public:
    frmGen2();

    // Format/Positioning
    vb::Frame* fraFormat;
    vb::CommandButton* cmdDir;
    vb::TextBox* txtDir; // the web folder, or the prompt
    vb::CheckBox* chkTable;
    vb::OptionButton* optVertical;
    vb::OptionButton* optHorizontal;
    vb::CheckBox* chkASP;
    vb::Label* lblOrder; // the red note
    // Choose Images
    vb::Frame* fraMain;
    vb::ControlArray<vb::TextBox> txtImage1{QStringLiteral("txtImage1")}; // (1): primary image
    vb::CommandButton* cmdBrowse1;
    vb::ControlArray<vb::TextBox> txtImage2{QStringLiteral("txtImage2")}; // (0): over state
    vb::CommandButton* cmdBrowse2;
    vb::TextBox* txtImage3; // down state
    vb::CommandButton* cmdBrowse3;
    vb::ControlArray<vb::TextBox> txtWidth1{QStringLiteral("txtWidth1")};   // (0)
    vb::ControlArray<vb::TextBox> txtHeight1{QStringLiteral("txtHeight1")}; // (0)
    vb::TextBox* txtAlt1;
    vb::ControlArray<vb::TextBox> txtURL{QStringLiteral("txtURL")}; // (0): the link
    vb::CommandButton* cmdBrowseFile;
    vb::TextBox* txtStatus;
    vb::PictureBox* Picture1;
    vb::PictureBox* Picture2;
    vb::PictureBox* Picture3;
    // Placing
    vb::ControlArray<vb::CommandButton> cmdImages{QStringLiteral("cmdImages")}; // (0) to (9): "1" to "10"
    vb::ListBox* lstFiles;
    vb::Frame* fraSoFar; // "Buttons So Far", not shown
    vb::Label* lblSoFar; // the placement count
    vb::CommandButton* cmdExit;
    vb::CommandButton* cmdClear;
    vb::CommandButton* cmdCurrent;
    vb::CommandButton* cmdApply;
    vb::CommonDialog cdlImageProp;

    static const QString kDirPrompt; // "(Choose Directory for Web Page)"

    void ClearTextBoxes();
    void ChkPositioning();
    void CheckTables();
    // The number of buttons placed since the generator opened or since Start Over.
    int Placed() const;

    void Form_Load() override;
    void cmdDir_Click();
    void cmdBrowse1_Click();
    void cmdBrowse2_Click();
    void cmdBrowse3_Click();
    void cmdBrowseFile_Click();
    void chkASP_Click();
    void cmdImages_Click(int Index);
    void cmdClear_Click();
    void cmdCurrent_Click();
    void cmdExit_Click();
    void cmdApply_Click();

private:
    // The image dialog: the chosen file loaded into the preview and its path below the web folder into
    // box; false when cancelled or the file holds no picture (nothing changes then).
    bool browseImage(vb::PictureBox* preview, vb::TextBox* box);
    QString belowWebFolder(const QString& path) const;
    QString m_startFolder; // of the file dialogs: set by Set Relative Directory
    bool m_vertical = true, m_horizontal = false, m_table = false, m_asp = false;
    QString m_arrayText, m_preloadText, m_nameText, m_markupText;
};
