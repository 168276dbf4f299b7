// The attachment path dialog of the e-mail assistant: a file chosen under the web root becomes the web
// path that the attachment line needs (the web root dropped from its path).
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <optional>

class frmServer : public vb::Form, public vb::DefaultInstance<frmServer> {
    Q_OBJECT
public:
    frmServer();

    vb::Label* lblServer;
    vb::TextBox* txtServer; // "Server Name:"
    vb::Label* lblWebRoot;
    vb::TextBox* txtWebRoot; // "Web Root:"
    vb::CommandButton* cmdBrowse;
    vb::CommandButton* cmdGetFile; // the default button
    vb::CommandButton* cmdApply;
    vb::TextBox* txtHidden; // the chosen file's path

    // The web path of a file below the web root: the path without the root, starting with "/"
    // (backslashes taken as "/", letters compared without regard to case, the root ending at a folder
    // boundary). None when the file does not lie below the root.
    static std::optional<QString> WebPath(const QString& filePath, const QString& webRoot);

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdBrowse_Click();
    void cmdGetFile_Click();
    void cmdApply_Click();
};
