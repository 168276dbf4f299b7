#include "assistants/forms/frmForms.h"

#include "assistants/forms/FormMarkup.h"
#include "base/HTMLModule.h"
#include "editor/HTMLModule_Templates.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

bool gAspNetForm = false;
bool gFormDatabaseMode = false;

namespace {
const QString kForm = QStringLiteral("frmforms");
} // namespace

frmForms::frmForms() : vb::Form(QStringLiteral("frmForms")) {
    SetCaption(QStringLiteral("Form Assistant"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblURL = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblURL"), 120, 120, 5415, 255);
    lblURL->SetCaption(QStringLiteral("Action (URL - Like a CGI, script or Email) "));
    txtURL = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtURL"), 120, 375, 5415, 315);
    lblFormName = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblFormName"), 120, 780, 1215, 255);
    lblFormName->SetCaption(QStringLiteral("Form Name:"));
    txtFormName = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtFormName"), 1380, 735, 1695, 315);
    lblTarget = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblTarget"), 120, 1200, 1215, 255);
    lblTarget->SetCaption(QStringLiteral("Target Name:"));
    txtTarget = new vb::ComboBox(Client(), vb::vbComboDropdown);
    txtTarget->setObjectName(QStringLiteral("txtTarget"));
    txtTarget->Move(1380, 1155, 1695, 315);
    fraXfer = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraXfer"), 3240, 720, 2295, 795);
    fraXfer->SetCaption(QStringLiteral("Transfer Method"));
    optPost = vb::MakeControl<vb::OptionButton>(fraXfer, QStringLiteral("optPost"), 120, 360, 975, 255);
    optPost->SetCaption(QStringLiteral("Post"));
    optGet = vb::MakeControl<vb::OptionButton>(fraXfer, QStringLiteral("optGet"), 1200, 360, 975, 255);
    optGet->SetCaption(QStringLiteral("Get"));
    chkTable = vb::MakeControl<vb::CheckBox>(Client(), QStringLiteral("chkTable"), 120, 1590, 1695, 255);
    chkTable->SetCaption(QStringLiteral("Output in Table?"));
    chkRunat = vb::MakeControl<vb::CheckBox>(Client(), QStringLiteral("chkRunat"), 1920, 1590, 1095, 255);
    chkRunat->SetCaption(QStringLiteral("ASP.Net"));
    chkValidate =
        vb::MakeControl<vb::CheckBox>(Client(), QStringLiteral("chkValidate"), 3120, 1590, 1695, 255);
    chkValidate->SetCaption(QStringLiteral("Validate Req'd?"));
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdCancel"), 3240, 1860, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdApply =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdApply"), 4440, 1860, 1095, 345);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    chkTable->Click = [this] { chkTable_Click(); };
    chkRunat->Click = [this] { chkRunat_Click(); };
    txtURL->Change = [this] { txtURL_Change(); };
    SetKeyPreview(true);
}

void frmForms::MakeBasic() {
    setFixedSize(vb::TwipsToPixels(5775), vb::TwipsToPixels(2310));
}

void frmForms::Form_Load() {
    HTMLModule::Trap(HTMLModule::Caller(kForm, QStringLiteral("Form_Load")), [this] {
        CenterOnScreen();
        MakeBasic();
        gFormDatabaseMode = false;
        gFormTableLayout = false;
        for (const char* target : {"_top", "_parent", "_self", "_blank"})
            txtTarget->AddItem(QString::fromLatin1(target));
        optPost->SetValue(true);
        chkValidate->SetVisible(false);
    });
}

void frmForms::Form_Activate() {
    txtURL->SetFocus();
}

void frmForms::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

void frmForms::cmdCancel_Click() {
    vb::Unload(this);
}

void frmForms::chkTable_Click() {
    gFormTableLayout = chkTable->Value() == vb::vbChecked;
}

void frmForms::chkRunat_Click() {
    chkValidate->SetVisible(chkRunat->Value() == vb::vbChecked);
}

void frmForms::txtURL_Change() {
    txtURL->SetBackColor(vb::vbWhite);
}

void frmForms::GetFormName() {
    strformNameString = FormMarkup::NameAttr(txtFormName->Text());
}

void frmForms::GetTarget() {
    strTargetAttr = FormMarkup::TargetAttr(txtTarget->Text());
}

void frmForms::GetRunat() {
    strRunatAttr = FormMarkup::RunatAttr(chkRunat->Value() == vb::vbChecked);
}

void frmForms::cmdApply_Click() {
    DoApply();
}

void frmForms::DoApply() {
    bool written = false;
    HTMLModule::TrapAssistant(this, HTMLModule::Caller(kForm, QStringLiteral("cmdApply_Click")), [&] {
        // The flag holds only inside this Apply, whichever way it ends.
        struct AspNetFlag {
            ~AspNetFlag() { gAspNetForm = false; }
        } aspNetFlag;
        Writing::WriteStep step(Writing::WriteStep::kInsertion);
        vb::RichTextBox& txt = step.Box();
        gAspNetForm = chkRunat->Value() == vb::vbChecked;
        bValidate = chkValidate->Value() == vb::vbChecked;
        GetTarget();
        GetRunat();
        GetFormName();
        if (!gAspNetForm && txtURL->Text().isEmpty()) {
            txtURL->SetBackColor(vb::vbRed);
            txtURL->SetFocus();
            return;
        }
        FormMarkup::Settings s;
        s.action = txtURL->Text();
        s.name = txtFormName->Text();
        s.target = txtTarget->Text();
        s.post = optPost->Value();
        s.aspNet = gAspNetForm;
        s.table = gFormTableLayout;
        s.selection = txt.SelText();
        const QString text = txt.Text();
        s.hasForm = text.contains(QStringLiteral("<form"));
        s.hasFormEnd = text.contains(QStringLiteral("</form"));
        const FormMarkup::Result form = FormMarkup::Compose(s);
        const qsizetype at = step.Write(form.block);
        step.Black();
        txt.SetSelStart(at + form.caret);
        step.Focus();
        written = true;
    });
    if (!written) return;
    frmMain::instance().OpenAssistant(QStringLiteral("frmContents"));
    vb::Unload(this);
}
