/*
 * Turns the editor's selection into a mail link. Form_Load offers the selected text as the
 * address, and the checkbox replaces it with gDefaultEmail. Apply remembers the address as the new
 * default, then writes the opening tag, the selected text and the closing tag as one block. Cancel
 * returns the caret to gSavedSelStart, whereas Escape closes the dialog without touching the
 * editor.
 */
#include "assistants/markup/frmEmail.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "writing/ActiveEditor.h"
#include "writing/ScriptStrings.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

frmEmail::frmEmail() : vb::Form(QStringLiteral("frmEmail")) {
    SetCaption(QStringLiteral("MailTo Link"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblEmailAddress =
        vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblEmailAddress"), 120, 120, 3855, 255);
    lblEmailAddress->SetCaption(QStringLiteral("Email Address:"));
    txtEmailAddress =
        vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtEmailAddress"), 120, 405, 3855, 315);
    chkDefaultAddress =
        vb::MakeControl<vb::CheckBox>(Client(), QStringLiteral("chkDefaultAddress"), 120, 810, 3855, 255);
    chkDefaultAddress->SetCaption(QStringLiteral("Use Default Email Address?"));
    lblSubject = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblSubject"), 120, 1200, 3855, 255);
    lblSubject->SetCaption(QStringLiteral("Email Subject Text:"));
    txtSubject = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtSubject"), 120, 1485, 3855, 315);
    cmdOK = vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdOK"), 120, 1980, 1095, 345);
    cmdOK->SetCaption(QStringLiteral("&Apply"));
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdCancel"), 2880, 1980, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    chkDefaultAddress->Click = [this] { chkDefaultAddress_Click(); };
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    // Lets the form see Escape before the text box that has the focus does.
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(4095), vb::TwipsToPixels(2460));
}

// The address "me" with the subject "Hi" gives <A HREF="Mailto:me?Subject=Hi">; without a subject
// the part from the question mark on is left out. Both values go through HtmlAttribute with the
// double quote, the character that encloses the attribute here.
QString frmEmail::OpeningTag(const QString& address, const QString& subject) {
    QString tag = QStringLiteral("<A HREF=\"Mailto:") + ScriptStrings::HtmlAttribute(address, u'"');
    if (!subject.isEmpty()) tag += QStringLiteral("?Subject=") + ScriptStrings::HtmlAttribute(subject, u'"');
    return tag + QStringLiteral("\">");
}

void frmEmail::Form_Load() {
    CenterOnScreen();
    // Without an editor, or with nothing selected, the address box is left as it is.
    if (vb::RichTextBox* txt = Writing::EditorOrNull())
        if (!txt->SelText().isEmpty()) txtEmailAddress->SetText(txt->SelText());
}

void frmEmail::Form_Activate() {
    txtEmailAddress->SetFocus();
}

void frmEmail::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    // Escape leaves the caret as it is.
    KeyAscii = 0;
    vb::Unload(this);
}

void frmEmail::chkDefaultAddress_Click() {
    // Ticking and clearing both offer the default (the address applied last, else the preferences').
    txtEmailAddress->SetText(gDefaultEmail);
}

void frmEmail::cmdOK_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmEmail"), QStringLiteral("Ok_click")), [this] {
            vb::RichTextBox* txt = nullptr;
            {
                // The insertion flag is held by the step and cleared on every path. The address becomes
                // the default once there is an editor to write it to.
                Writing::WriteStep step(Writing::WriteStep::kInsertion);
                // Stored before the tag is composed, since OpeningTag below is given gDefaultEmail
                // and not the box.
                gDefaultEmail = txtEmailAddress->Text();
                txt = &step.Box();
                // The selected text has to be read before the block is written, because it becomes
                // the middle piece between the tags. With no selection that piece is empty and the
                // tags stand side by side.
                gMailLinkText = txt->SelText();
                step.WriteBlock({{OpeningTag(gDefaultEmail, txtSubject->Text()), mdlColor::kLinkColor},
                                 {gMailLinkText, mdlColor::kBlack},
                                 {QStringLiteral("</A>"), mdlColor::kLinkColor}});
                step.Black();
            }
            // The inner braces have ended the step by now, so its insertion flag is already
            // cleared when the dialog closes. The editor pointer was kept outside them for the
            // focus call that follows.
            vb::Unload(this);
            txt->SetFocus();
        });
}

void frmEmail::cmdCancel_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmEmail"), QStringLiteral("cmdCancel_click")), [this] {
            // Unloading comes first, so the dialog is closed even if fetching the editor or moving
            // the caret then fails.
            vb::Unload(this);
            vb::RichTextBox& txt = Writing::Editor();
            txt.SetSelStart(gSavedSelStart);
            txt.SetFocus();
        });
}
