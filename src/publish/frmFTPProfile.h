// FTP Profile: the small modal dialog that adds an FTP site profile (FTPKey 0) or edits the stored
// profile whose record number is FTPKey. OK writes it through the profile store; Cancel writes
// nothing.
#pragma once

#include "platform/ControlArray.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "publish/clsFTP.h"

#include <optional>

class frmFTPProfile : public vb::Form, public vb::DefaultInstance<frmFTPProfile> {
    Q_OBJECT
public:
    frmFTPProfile();

    vb::TextBox* txtDesc; // at most 50 characters
    vb::TextBox* txtURL;
    vb::TextBox* txtDir;
    vb::TextBox* txtName;
    vb::TextBox* txtPass; // shown as "*"
    vb::Frame* fraConnectType;
    vb::ControlArray<vb::OptionButton> optDisablePASV{
        QStringLiteral("optDisablePASV")}; // 0 Passive, 1 Active
    vb::TextBox* txtPort;
    vb::UpDown* UpDown2; // steps the port box
    vb::CheckBox* chkSaveLocally;
    vb::CommandButton* cmdOK;     // the default button
    vb::CommandButton* cmdCancel; // the cancel button

    // The record edited: 0 for a new profile; a number above 0 loads that profile at once.
    void SetFTPKey(qint32 key);
    void LoadProfileIntoForm();
    // False, after telling the user, when the description or the host address is blank (the host's box
    // then turns red and takes the focus).
    bool ValidateProfile();
    // The port the box's text stands for (its leading number, rounded half to even); none when that is
    // not a TCP port (0 to 65535).
    static std::optional<quint16> PortOfText(const QString& text);

    void Form_Load() override;
    void Form_Activate() override;
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    vb::TextBox* boxOf(clsFTP::Field field) const;

    qint32 m_ftpKey = 0;
};
