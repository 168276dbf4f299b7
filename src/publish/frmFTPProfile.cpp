/*
 * Builds the dialog for one FTP site profile and moves its values between the boxes and a clsFTP
 * record. SetFTPKey keeps the record number and, above 0, fills the boxes from the store;
 * cmdOK_Click uses the same number when it writes them back. Form_Load sets port 21 and Passive
 * without looking at the key, so a stored profile has to be loaded into the boxes after it, or its
 * port and connect type are overwritten. Nothing reaches the store until the blank checks, the
 * port check and the field check have passed, in that order.
 */
#include "publish/frmFTPProfile.h"

#include "base/HTMLModule.h"
#include "platform/Dialogs.h"
#include "platform/VbStrings.h"
#include "publish/clsFTP.h"

#include <QFrame>
#include <cmath>

namespace {

const QString kForm = QStringLiteral("frmFTPProfile");
// The one upper bound for the port: the arrows, the check in PortOfText and the message in
// cmdOK_Click all take it from here.
constexpr int kMaxPort = 65535;

vb::Label* caption(QWidget* parent, const QString& name, const QString& text, int left, int top, int width) {
    vb::Label* l = vb::MakeControl<vb::Label>(parent, name, left, top, width, 225);
    l->SetCaption(text);
    return l;
}

} // namespace

frmFTPProfile::frmFTPProfile() : vb::Form(QStringLiteral("frmFTPProfile")) {
    SetCaption(QStringLiteral("FTP Profile"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QWidget* c = Client();
    caption(c, QStringLiteral("lblDesc"), QStringLiteral("Description"), 135, 90, 3975);
    txtDesc = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtDesc"), 135, 315, 3975, 285);
    txtDesc->SetMaxLength(50);
    caption(c, QStringLiteral("lblURL"),
            QStringLiteral("URL/Host Address (no need to include http:// or ftp://)"), 135, 630, 4900);
    txtURL = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtURL"), 135, 855, 3975, 285);
    caption(c, QStringLiteral("lblDir"), QStringLiteral("Directory"), 135, 1140, 3975);
    txtDir = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtDir"), 135, 1365, 3975, 285);
    auto* line = new QFrame(c);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // A QFrame is a plain Qt widget placed in pixels, so the twips are converted here. The line
    // runs from 135 to 5085, a width of 4950 twips; the height of 2 is already in pixels.
    line->setGeometry(vb::TwipsToPixels(135), vb::TwipsToPixels(1710), vb::TwipsToPixels(5085 - 135), 2);
    caption(c, QStringLiteral("lblName"), QStringLiteral("Login"), 135, 1710 + 15, 2535);
    txtName = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtName"), 135, 1935, 2535, 285);
    caption(c, QStringLiteral("lblPass"), QStringLiteral("Password"), 135, 2235, 2535);
    txtPass = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtPass"), 135, 2460, 2535, 285);
    txtPass->SetPasswordChar(QStringLiteral("*"));
    fraConnectType = vb::MakeControl<vb::Frame>(c, QStringLiteral("fraConnectType"), 2790, 1845, 1290, 855);
    fraConnectType->SetCaption(QStringLiteral("Connect Type"));
    optDisablePASV.Load(0, fraConnectType, 120, 255, 1050, 255)->SetCaption(QStringLiteral("Passive"));
    optDisablePASV.Load(1, fraConnectType, 120, 525, 1050, 255)->SetCaption(QStringLiteral("Active"));
    caption(c, QStringLiteral("lblPort"), QStringLiteral("Port"), 4365, 1890, 690);
    txtPort = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtPort"), 4365, 2115, 465, 285);
    UpDown2 = vb::MakeControl<vb::UpDown>(c, QStringLiteral("UpDown2"), 4815, 2115, 240, 285);
    // These limits match the range PortOfText accepts. Typed text is checked separately, when OK
    // is pressed.
    UpDown2->Min = 0;
    UpDown2->Max = kMaxPort;
    UpDown2->SetBuddy(txtPort);
    chkSaveLocally = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkSaveLocally"), 135, 2790, 1815, 240);
    chkSaveLocally->SetCaption(QStringLiteral("Prompt to save locally "));
    cmdOK = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdOK"), 2745, 3195, 1230, 375);
    cmdOK->SetCaption(QStringLiteral("OK"));
    cmdOK->SetDefault(true);
    cmdCancel = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdCancel"), 4005, 3195, 1230, 375);
    cmdCancel->SetCaption(QStringLiteral("Cancel"));
    cmdCancel->SetCancel(true);
    // The red of a refused host goes as soon as the user types there.
    txtURL->Change = [this, normal = txtURL->BackColor()] { txtURL->SetBackColor(normal); };
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    SetBorderStyle(vb::vbFixedDialog);
    Move(0, 0, 5265, 3615);
}

void frmFTPProfile::Form_Load() {
    txtPort->SetText(QStringLiteral("21"));
    optDisablePASV(0)->SetValue(true);
    CenterOnScreen();
}

void frmFTPProfile::Form_Activate() {
    txtDesc->SetFocus();
}

// The key is kept even when it is 0, because cmdOK_Click hands it to the record. With 0 the boxes
// are left as they are, not cleared.
void frmFTPProfile::SetFTPKey(qint32 key) {
    m_ftpKey = key;
    if (key > 0) LoadProfileIntoForm();
}

void frmFTPProfile::LoadProfileIntoForm() {
    HTMLModule::Trap(HTMLModule::Caller(kForm, QStringLiteral("LoadProfileIntoForm")), [this] {
        clsFTP mcFTP;
        mcFTP.GetRecord(m_ftpKey);
        // The 16 bits of the stored port are an unsigned TCP port.
        txtPort->SetText(QString::number(static_cast<quint16>(mcFTP.Port)));
        // Any PSV other than 0 selects Active. OK writes back only 0 or 1, so a stored 5 would
        // become 1 after an edit.
        optDisablePASV(mcFTP.PSV != 0 ? 1 : 0)->SetValue(true);
        txtURL->SetText(mcFTP.URL);
        txtName->SetText(mcFTP.UserName);
        txtDir->SetText(mcFTP.DefaultDir);
        txtPass->SetText(mcFTP.PassWord);
        txtDesc->SetText(mcFTP.Description);
        chkSaveLocally->SetValue(mcFTP.Prompt ? vb::vbChecked : vb::vbUnchecked);
    });
}

// Stops at the first blank box, so the user gets one message at a time. Text made only of spaces
// counts as blank. The port is not looked at here; cmdOK_Click checks it afterwards.
bool frmFTPProfile::ValidateProfile() {
    if (vb::Trim(txtDesc->Text()).isEmpty()) {
        vb::MsgBox(QStringLiteral("Please type something in for the description."), vb::vbOKOnly, QString());
        return false;
    }
    // A profile without a host could never connect: the box is marked and refused here, not at connect.
    if (vb::Trim(txtURL->Text()).isEmpty()) {
        // The red stays until the text changes: the box's Change handler puts back the colour it
        // captured when the form was built.
        txtURL->SetBackColor(vb::vbRed);
        vb::MsgBox(QStringLiteral("Please type something in for the URL/Host Address."), vb::vbOKOnly,
                   QString());
        txtURL->SetFocus();
        return false;
    }
    return true;
}

std::optional<quint16> frmFTPProfile::PortOfText(const QString& text) {
    // Rounding comes before the range check: "20.5" gives 20, "21.5" gives 22, and "65535.5"
    // becomes 65536 and is refused. Text without a leading number reads as 0, which is accepted.
    const double port = std::nearbyint(vb::Val(text)); // the default rounding: halves to even
    // The check must precede the cast, since converting a double outside the range of quint16 is
    // undefined. Written as a negation, it refuses a NaN too.
    if (!(port >= 0 && port <= kMaxPort)) return std::nullopt;
    return static_cast<quint16>(port);
}

// Each return below leaves only the lambda, before ChangeRecord and Unload, so a refused entry
// keeps the dialog open with the text still in its boxes.
void frmFTPProfile::cmdOK_Click() {
    HTMLModule::Trap(HTMLModule::Caller(kForm, QStringLiteral("cmdOK_Click")), [this] {
        if (!ValidateProfile()) return;
        const std::optional<quint16> port = PortOfText(txtPort->Text());
        if (!port) {
            vb::MsgBox(QStringLiteral("The port must be a number from 0 to %1.").arg(kMaxPort),
                       vb::vbExclamation | vb::vbOKOnly, QString());
            txtPort->SetFocus();
            return;
        }
        clsFTP mcFTP;
        mcFTP.URL = vb::Trim(txtURL->Text());
        mcFTP.PSV = optDisablePASV(0)->Value() ? 0 : 1;
        mcFTP.DefaultDir = vb::Trim(txtDir->Text());
        mcFTP.UserName = vb::Trim(txtName->Text());
        mcFTP.PassWord = vb::Trim(txtPass->Text());
        // The record holds the port as a signed 16-bit number: 50000 is kept as -15536, and the
        // cast to quint16 in LoadProfileIntoForm turns that back into 50000.
        mcFTP.Port = static_cast<qint16>(*port);
        mcFTP.Prompt = chkSaveLocally->Value() == vb::vbChecked;
        mcFTP.Description = vb::Trim(txtDesc->Text());
        // This number ties the write to the profile being edited; 0 stands for a new one. It has
        // to be set before ChangeRecord.
        mcFTP.SetRecordNumber(m_ftpKey);
        // A field the profile cannot hold is refused by name, and the dialog stays open with it.
        if (const std::optional<clsFTP::FieldProblem> problem = mcFTP.UnstorableField()) {
            vb::MsgBox(problem->message, vb::vbExclamation | vb::vbOKOnly, QString());
            boxOf(problem->field)->SetFocus();
            return;
        }
        mcFTP.ChangeRecord();
        // Comes last because the form is being taken down; nothing of it should be used after this
        // call.
        vb::Unload(this);
    });
}

// Finds the box to focus for a field the record refused. The switch has no default, so a compiler
// can warn when a new field is added without a box.
vb::TextBox* frmFTPProfile::boxOf(clsFTP::Field field) const {
    switch (field) {
    case clsFTP::Field::Description:
        return txtDesc;
    case clsFTP::Field::URL:
        return txtURL;
    case clsFTP::Field::DefaultDir:
        return txtDir;
    case clsFTP::Field::UserName:
        return txtName;
    case clsFTP::Field::PassWord:
        // Leaves the switch for the return below it, which also gives every path a result.
        break;
    }
    return txtPass;
}

void frmFTPProfile::cmdCancel_Click() {
    vb::Unload(this);
}
