// MailTo Link: makes the selection a mail link, with an optional subject. Modal: it wraps the selection
// the editor had when it opened; Cancel puts the caret back where the command found it.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmEmail : public vb::Form, public vb::DefaultInstance<frmEmail> {
    Q_OBJECT
public:
    frmEmail();

    vb::Label* lblEmailAddress;
    vb::TextBox* txtEmailAddress;
    vb::CheckBox* chkDefaultAddress; // "Use Default Email Address?": fills in gDefaultEmail
    vb::Label* lblSubject;
    vb::TextBox* txtSubject;
    vb::CommandButton* cmdOK;     // "&Apply" (not the default button: Enter does not apply)
    vb::CommandButton* cmdCancel; // "&Cancel"

    // The opening tag of the link for an address and a subject (none when empty).
    static QString OpeningTag(const QString& address, const QString& subject);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void chkDefaultAddress_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
};
