// User Control Registration: the user control's tag written at the caret and its Register directive at
// the top of the page, with the control file's path relative to the page.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

class frmUserControl : public vb::Form, public vb::DefaultInstance<frmUserControl> {
    Q_OBJECT
public:
    frmUserControl();

    vb::Label* lblPrefix;
    vb::TextBox* txtPrefix; // required
    vb::Label* lblName;
    vb::TextBox* txtName; // required
    vb::Label* lblID;
    vb::TextBox* txtID; // required
    vb::CommandButton* cmdGetFile;
    vb::TextBox* txtFile; // the chosen file's name, display only
    vb::Label* Label3;    // the relative-path note, shown once a file is chosen
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply; // the default button
    vb::CommonDialog cdl;        // its FileName is the file Apply registers

    // The control's tag and the Register directive (with its line break) for the boxes and the path.
    static QString Tag(const QString& prefix, const QString& name, const QString& id);
    static QString Directive(const QString& prefix, const QString& name, const QString& path);

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdGetFile_Click();
    void cmdApply_Click();
    void cmdCancel_Click();

private:
    QString m_fileFilter; // the program's file filter, given back when the dialog closes
};
