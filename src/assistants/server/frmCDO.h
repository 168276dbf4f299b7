// The e-mail code assistant: the server-side code that builds and sends one message, for classic ASP
// through the CDONTS mail object, for ASP.NET through MailMessage and SmtpMail (with the namespace import
// at the top of the page). Its Browse opens the attachment path dialog (frmServer).
#pragma once

#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/RichTextBox.h"

class frmCDO : public vb::Form, public vb::DefaultInstance<frmCDO> {
    Q_OBJECT
public:
    frmCDO();

    vb::Label* lblVar;
    vb::TextBox* txtVar; // V: the mail object's variable
    vb::CheckBox* chkDotNet;
    vb::Frame* SSFrame2;
    vb::CheckBox* chkCDOVBS;
    vb::Label* Label8;
    vb::ComboBox* cboMailFormat;
    vb::Label* Label9;
    vb::ComboBox* cboBodyFormat;
    vb::Label *lblTo, *lblCC, *lblBCC, *lblFrom, *lblSubject, *lblBody;
    vb::TextBox *txtTo, *txtCC, *txtBCC, *txtFrom, *txtSubject;
    vb::RichTextBox* txtBody;
    vb::CheckBox* chkVar; // "Check Here if Body is a Variable"
    vb::Label* lblServer;
    vb::TextBox* txtServer; // the SMTP server, ASP.NET only
    vb::Label* lblFileName;
    vb::TextBox* txtFileName; // the attachment's web path
    vb::CommandButton* cmdBrowse;
    vb::CheckBox* chkTags; // "Enclose CDO Section in ASP Tags?"
    vb::CommandButton* cmdApply;
    vb::CommandButton* cmdCancel;
    vb::CommonDialog cdlCDO; // also the attachment dialog's open dialog

    // What the dialog holds, for composing the code without a window.
    struct Mail {
        QString variable, to, cc, bcc, from, subject, body, server, attachment;
        QString mailFormat = QStringLiteral(" "), bodyFormat = QStringLiteral(" "); // " ": none chosen
        bool dotNet = false, includeConstants = false, tags = false, bodyIsVariable = false;
    };
    // The code written at the caret (everything but the ASP.NET import directive). Values inside the
    // script's string literals have their double quotes doubled; a text body has its double quotes turned
    // into apostrophes and its lines joined into one string expression.
    static QString Code(const Mail& mail);
    // The import directive written at the top of an ASP.NET page that lacks the mail namespace.
    static const QString& ImportDirective();
    static bool NeedsImport(const QString& pageText);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void chkDotNet_Click();
    void chkCDOVBS_Click();
    void cmdBrowse_Click();
    void cmdApply_Click();
    void cmdCancel_Click();

private:
    Mail mail() const;
    void fillAspMailFormats();
    void enableFormats(bool on);
};
