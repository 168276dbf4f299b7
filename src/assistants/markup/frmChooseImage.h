// Image Selector: picks a picture from drive, folder and file lists and writes it as the page's
// background into the opening BODY tag, optionally fixed. Modal.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

namespace vb {
class DriveListBox;
class DirListBox;
class FileListBox;
} // namespace vb

class frmChooseImage : public vb::Form, public vb::DefaultInstance<frmChooseImage> {
    Q_OBJECT
public:
    frmChooseImage();

    vb::Frame* fraChoose; // "Choose Image"
    vb::DriveListBox* Drive1;
    vb::DirListBox* Dir1;
    vb::FileListBox* File1; // "*.jpg;*.gif"
    vb::Frame* fraNames;
    vb::Label* lblDir;
    vb::TextBox* txtDir; // "Directory:": the folder part of the attribute, editable
    vb::Label* lblFile;
    vb::TextBox* Text1; // "File Name:": shown only
    vb::CheckBox* chkFixed;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply;

    // The file name last clicked in the file list; kept while the program runs, so that the next
    // opening writes it when no file is clicked.
    static inline QString ChosenFile;

    // The fixed-background text, computed at Apply.
    QString FixedText;
    void Fixed();
    // The text that replaces the five characters "<BODY" of the page's body tag.
    static QString BodyTagStart(const QString& directory, const QString& fileName, const QString& fixed);
    // The Directory box for a folder: the part below gCurrentDir, else the whole folder.
    static QString GetGrphDir(const QString& folder);

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
};
