// Ad Rotator Control Assistant: the AdRotator tag written at the caret, naming its advertisement file;
// unfolded ("Create Ad File?"), the same dialog composes, loads and saves advertisement files.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

namespace vb {
class RichTextBox;
}

class frmAdCreator : public vb::Form, public vb::DefaultInstance<frmAdCreator> {
    Q_OBJECT
public:
    frmAdCreator();

    vb::CheckBox* chkCreate; // unfolds the file editor
    vb::Frame* fraAdFile;
    vb::Label* lblFile;
    vb::TextBox* txtFile; // the advertisement file as the tag names it
    vb::CommandButton* cmdBrowse;
    vb::CommandButton* cmdUnload; // "Cancel"
    vb::CommandButton* cmdApply;  // the default button
    vb::Frame* fraCreate;
    vb::Label* lblCampaign;
    vb::TextBox* txtCampaign; // required
    vb::Label* lblImage;
    vb::TextBox* txtImage; // required
    vb::CommandButton* cmdImage;
    vb::Label* lblNavigate;
    vb::TextBox* txtNavigate; // required
    vb::CommandButton* cmdNavigate;
    vb::Label* lblAlternate;
    vb::TextBox* txtAlternate;
    vb::Label* lblKeyword;
    vb::TextBox* txtKeyword; // kept from one advertisement to the next
    vb::Label* lblImpressions;
    vb::TextBox* txtImpressions; // required, any text
    vb::CommandButton* cmdAdd;   // ">>"
    vb::RichTextBox* rtbXML;     // the advertisements being edited
    vb::CommandButton* cmdClear;
    vb::CommandButton* cmdLoad;
    vb::CommandButton* cmdSave;
    vb::CommonDialog cdl;

    // The tag for the Ad File box's text.
    static QString Tag(const QString& adFile);
    // Empties the advertisement's boxes (Keyword keeps its text) and the editing box.
    void ClearText();

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void chkCreate_Click();
    void cmdApply_Click();
    void cmdUnload_Click();
    void cmdBrowse_Click();
    void cmdImage_Click();
    void cmdNavigate_Click();
    void cmdAdd_Click();
    void cmdClear_Click();
    void cmdLoad_Click();
    void cmdSave_Click();

private:
    void adBox_Change(vb::TextBox* box);
    // The Open dialog with filter; the chosen path relative to the active document's folder into box.
    void pickRelative(vb::TextBox* box, const QString& filter);
};
