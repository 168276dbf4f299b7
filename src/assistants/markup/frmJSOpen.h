// Javascript Open Window Assistant: one window.open statement, with the page address, the window's name
// and a feature list from check boxes and the window size, optionally inside a script element. Modal: it
// writes where the editor stood when it opened. Escape does nothing.
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

class frmJSOpen : public vb::Form, public vb::DefaultInstance<frmJSOpen> {
    Q_OBJECT
public:
    frmJSOpen();

    // What the boxes hold at Apply.
    struct Request {
        QString url, title, width, height;
        bool toolbar = false, menubar = false, scrollbars = false, directories = false, status = false,
             location = false, resizable = false, copyhistory = false;
    };
    // The window name taken from the address when the title box is empty: its dots become "_".
    static QString FixTitle(const QString& text);
    // The statement for what the boxes hold (the title already filled in); empty when the address, the
    // width or the height is missing.
    static QString Statement(const Request& r);

    vb::Label* lblURL;
    vb::TextBox* txtURL;
    vb::CommandButton* cmdBrowse;
    vb::Label* lblTitle;
    vb::TextBox* txtTitle;
    vb::Frame* fraOptions;
    vb::Label* lblShow;
    vb::CheckBox* chkBar;
    vb::CheckBox* chkMenus;
    vb::CheckBox* chkScroll;
    vb::CheckBox* chkLinks;
    vb::CheckBox* chkStatus;
    vb::CheckBox* chkLocation;
    vb::CheckBox* chkResize;
    vb::CheckBox* chkCopy;
    vb::CheckBox* chkHeader;
    vb::Frame* fraSizes;
    vb::Label* lblWidth;
    vb::TextBox* txtWidth;
    vb::Label* lblHeight;
    vb::TextBox* txtHeight;
    vb::CommandButton* cmdApply;
    vb::CommandButton* cmdCancel;
    vb::CommonDialog cdlJS;

    void Form_Load() override;
    void cmdBrowse_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    // The file picker behind Browse.
    void FileOpen();
};
