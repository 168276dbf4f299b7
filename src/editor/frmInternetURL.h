// The preview address dialog: the web server address and folder under which an ASP page is previewed.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <memory>

class clsFTP;

// The preview's server values, kept while the program runs (never saved).
extern QString gPreviewServerUrl;
extern QString gPreviewServerDir;
extern QString gPreviewBaseUrl;

class frmInternetURL : public vb::Form, public vb::DefaultInstance<frmInternetURL> {
public:
    frmInternetURL();
    ~frmInternetURL() override;

    vb::Frame* fraURL;
    vb::Label* lblURL;
    vb::ComboBox* cboURL;
    vb::Label* lblDirectory;
    vb::TextBox* txtDirectory;
    vb::CommandButton* cmdApply;
    vb::Label* lblNote;

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;
    void cmdApply_Click();
    void mcFTP_RefreshTheData(const QList<QStringList>& rows);

private:
    std::unique_ptr<clsFTP> mcFTP;
};
