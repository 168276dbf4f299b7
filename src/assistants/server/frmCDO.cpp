/*
 * Turns the fields of a mail dialog into server-side script and writes it at the caret. The form's
 * state is copied into a Mail value by mail(), and the static Code builds the script from that
 * value alone, so composing needs no window. The ASP.NET check box decides which fields are
 * visible, which mail formats are offered and which object model Code writes for. Apply writes the
 * script first and then, where the page lacks it, the namespace import at the top.
 */
#include "assistants/server/frmCDO.h"

#include "assistants/server/frmServer.h"
#include "base/HTMLModule.h"
#include "platform/Keys.h"
#include "platform/VbStrings.h"
#include "settings/Options.h"
#include "writing/ScriptStrings.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// A single space means that no format was chosen. It must match the defaults in Mail and the text
// put into the lists, because Code compares with it exactly: an empty string would count as a
// format and produce an assignment without a value.
const QString kNoFormat = QStringLiteral(" ");

// V.Member="value" and a line break; nothing for an empty value.
QString literalLine(const QString& v, const QString& member, const QString& value) {
    if (value.isEmpty()) return QString();
    // With variable m, member .SUBJECT and the value say "Hi", the line becomes m.SUBJECT="say
    // ""Hi""", since a double quote inside a script string is written twice.
    return v + member + QStringLiteral("=\"") + ScriptStrings::Escape(value) + QStringLiteral("\"") + kCrLf;
}

} // namespace

frmCDO::frmCDO() : vb::Form(QStringLiteral("frmCDO")) {
    SetCaption(QStringLiteral("Email Assistant"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QWidget* c = Client();
    auto label = [c](const char* name, const char* caption, int left, int top, int width) {
        auto* l = vb::MakeControl<vb::Label>(c, QLatin1String(name), left, top, width, 255);
        l->SetCaption(QLatin1String(caption));
        return l;
    };
    auto box = [c](const char* name, int left, int top, int width) {
        return vb::MakeControl<vb::TextBox>(c, QLatin1String(name), left, top, width, 315);
    };
    lblVar = label("lblVar", "Name", 120, 150, 855);
    txtVar = box("txtVar", 1020, 120, 1935);
    chkDotNet = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkDotNet"), 3120, 150, 1455, 255);
    chkDotNet->SetCaption(QStringLiteral("ASP.NET?"));
    SSFrame2 = vb::MakeControl<vb::Frame>(c, QStringLiteral("SSFrame2"), 120, 540, 6135, 1095);
    chkCDOVBS = vb::MakeControl<vb::CheckBox>(SSFrame2, QStringLiteral("chkCDOVBS"), 120, 240, 3375, 255);
    chkCDOVBS->SetCaption(QStringLiteral("Include CDOVBS.Inc Statement?"));
    Label8 = vb::MakeControl<vb::Label>(SSFrame2, QStringLiteral("Label8"), 120, 660, 1095, 255);
    Label8->SetCaption(QStringLiteral("Mail Format"));
    cboMailFormat =
        vb::MakeControl<vb::ComboBox>(SSFrame2, QStringLiteral("cboMailFormat"), 1260, 630, 1935, 315);
    Label9 = vb::MakeControl<vb::Label>(SSFrame2, QStringLiteral("Label9"), 3300, 660, 1095, 255);
    Label9->SetCaption(QStringLiteral("Body Format"));
    cboBodyFormat =
        vb::MakeControl<vb::ComboBox>(SSFrame2, QStringLiteral("cboBodyFormat"), 4380, 630, 1635, 315);
    lblTo = label("lblTo", "TO:", 120, 1800, 975);
    txtTo = box("txtTo", 1140, 1770, 5115);
    lblCC = label("lblCC", "CC:", 120, 2220, 975);
    txtCC = box("txtCC", 1140, 2190, 5115);
    lblBCC = label("lblBCC", "BCC:", 120, 2640, 975);
    txtBCC = box("txtBCC", 1140, 2610, 5115);
    lblFrom = label("lblFrom", "FROM:", 120, 3060, 975);
    txtFrom = box("txtFrom", 1140, 3030, 5115);
    lblSubject = label("lblSubject", "SUBJECT:", 120, 3480, 975);
    txtSubject = box("txtSubject", 1140, 3450, 5115);
    lblBody = label("lblBody", "BODY:", 120, 3900, 975);
    txtBody = vb::MakeControl<vb::RichTextBox>(c, QStringLiteral("txtBody"), 1140, 3870, 5115, 1215);
    chkVar = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkVar"), 1140, 5160, 5115, 255);
    chkVar->SetCaption(QStringLiteral("Check Here if Body is a Variable"));
    lblServer = label("lblServer", "Mail Server: ", 120, 5520, 975);
    txtServer = box("txtServer", 1140, 5490, 5115);
    lblFileName = label("lblFileName", "Attach File:", 120, 5940, 975);
    txtFileName = box("txtFileName", 1140, 5910, 3915);
    cmdBrowse = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdBrowse"), 5160, 5880, 1095, 375);
    cmdBrowse->SetCaption(QStringLiteral("Browse"));
    chkTags = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkTags"), 120, 6420, 3735, 255);
    chkTags->SetCaption(QStringLiteral("Enclose CDO Section in ASP Tags?"));
    cmdApply = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdApply"), 3960, 6780, 1095, 375);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    cmdCancel = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdCancel"), 5160, 6780, 1095, 375);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));

    chkDotNet->Click = [this] { chkDotNet_Click(); };
    chkCDOVBS->Click = [this] { chkCDOVBS_Click(); };
    cmdBrowse->Click = [this] { cmdBrowse_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    SetKeyPreview(true);
    // The size leaves an even margin: the rightmost controls end at 5160 + 1095 = 6255 and the
    // lowest at 6780 + 375 = 7155, each 150 short of the edge.
    setFixedSize(vb::TwipsToPixels(6405), vb::TwipsToPixels(7305));
}

const QString& frmCDO::ImportDirective() {
    static const QString directive = QStringLiteral("<%@ Import Namespace=\"System.Web.Mail\" %>");
    return directive;
}

// This is a plain text search that ignores case, so a mention of the namespace anywhere in the
// page counts as an import.
bool frmCDO::NeedsImport(const QString& pageText) {
    return !pageText.contains(QLatin1String("System.Web.Mail"), Qt::CaseInsensitive);
}

// Writes the parts in the order the script runs: create the object, set its members, send. For
// classic ASP with variable m and only the subject Hi, that is Dim m, the Set line with
// CreateObject, m.SUBJECT="Hi", a blank line, m.send and Set m = Nothing.
QString frmCDO::Code(const Mail& m) {
    const QString& v = m.variable;
    QString out;
    // The include goes before the opening script tag because ASP processes it as a directive in
    // the page, not as script.
    if (m.includeConstants) out += QStringLiteral("<!--#include virtual=\"/cdovbs.inc\"-->") + kCrLf;
    if (m.tags) out += QStringLiteral("<% ") + kCrLf;
    if (m.dotNet)
        out += QStringLiteral("Dim ") + v + QStringLiteral(" as New MailMessage") + kCrLf;
    else
        out += QStringLiteral("Dim ") + v + kCrLf + QStringLiteral("Set ") + v +
               QStringLiteral("= Server.CreateObject(\"CDONTS.NewMail\") ") + kCrLf;
    out += literalLine(v, QStringLiteral(".To"), m.to);
    out += literalLine(v, QStringLiteral(".CC"), m.cc);
    out += literalLine(v, QStringLiteral(".BCC"), m.bcc);
    out += literalLine(v, QStringLiteral(".FROM"), m.from);
    out += literalLine(v, QStringLiteral(".SUBJECT"), m.subject);
    // A variable body goes in bare, as an expression. For a text body the quotes are replaced
    // before the lines are joined, so that quotes belonging to the joined expression are not
    // turned into apostrophes too.
    if (!m.body.isEmpty()) {
        if (m.bodyIsVariable)
            out += v + QStringLiteral(".Body=") + m.body + kCrLf;
        else
            // The body's double quotes become apostrophes, as the assistant has always written them.
            out += v + QStringLiteral(".BODY=\"") +
                   ScriptStrings::JoinLines(QString(m.body).replace(u'"', u'\'')) + QStringLiteral("\"") +
                   kCrLf;
    }
    // The attachment is a web path, which Server.MapPath turns into a file path when the page
    // runs.
    if (!m.attachment.isEmpty())
        out += v + QStringLiteral(".AttachFile Server.MapPath(\"") + ScriptStrings::Escape(m.attachment) +
               QStringLiteral("\")") + kCrLf;
    if (m.dotNet) {
        // ASP.NET has one format, a member of the MailFormat enumeration: HTML gives m.BodyFormat
        // = MailFormat.HTML. The bodyFormat field is not used in this branch.
        if (m.mailFormat != kNoFormat)
            out += v + QStringLiteral(".BodyFormat = MailFormat.") + m.mailFormat + kCrLf;
        out += kCrLf;
        out += QStringLiteral("SmtpMail.SmtpServer=\"") + ScriptStrings::Escape(m.server) +
               QStringLiteral("\"") + kCrLf;
        out += QStringLiteral("SmtpMail.Send(") + v + QStringLiteral(")");
    } else {
        // The format names are written without quotes because they are constants in the script.
        if (m.mailFormat != kNoFormat) out += v + QStringLiteral(".MailFormat=") + m.mailFormat + kCrLf;
        if (m.bodyFormat != kNoFormat) out += v + QStringLiteral(".BodyFormat=") + m.bodyFormat + kCrLf;
        out += kCrLf;
        out += v + QStringLiteral(".send") + kCrLf;
        out += QStringLiteral("Set ") + v + QStringLiteral(" = Nothing") + kCrLf;
    }
    if (m.tags) out += QStringLiteral("%>") + kCrLf;
    return out;
}

frmCDO::Mail frmCDO::mail() const {
    Mail m;
    m.variable = txtVar->Text();
    m.to = txtTo->Text();
    m.cc = txtCC->Text();
    m.bcc = txtBCC->Text();
    m.from = txtFrom->Text();
    m.subject = txtSubject->Text();
    m.body = txtBody->Text();
    m.server = txtServer->Text();
    m.attachment = txtFileName->Text();
    m.mailFormat = cboMailFormat->Text();
    // The body format belongs to the classic ASP code alone.
    m.bodyFormat = chkDotNet->Value() == vb::vbChecked ? kNoFormat : cboBodyFormat->Text();
    m.dotNet = chkDotNet->Value() == vb::vbChecked;
    m.includeConstants = chkCDOVBS->Value() == vb::vbChecked;
    m.tags = chkTags->Value() == vb::vbChecked;
    m.bodyIsVariable = chkVar->Value() == vb::vbChecked;
    return m;
}

// Clears the list first because chkDotNet_Click calls this again when the user goes back to
// classic ASP. The text is set after the items, so the list starts with no format chosen.
void frmCDO::fillAspMailFormats() {
    cboMailFormat->Clear();
    cboMailFormat->AddItem(QStringLiteral("CdoMailFormatText"));
    cboMailFormat->AddItem(QStringLiteral("CdoMailFormatMime"));
    cboMailFormat->SetText(kNoFormat);
}

void frmCDO::enableFormats(bool on) {
    // The element type is spelled out because combo boxes and labels have different pointer types,
    // from which no common one would be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{cboMailFormat, Label8, cboBodyFormat, Label9})
        w->setEnabled(on);
}

// Sets up the classic ASP state that matches an unchecked ASP.NET box: no mail server field, and
// formats disabled until the CDOVBS include is checked.
void frmCDO::Form_Load() {
    txtVar->SetText(gCdoVarName);
    fillAspMailFormats();
    cboBodyFormat->AddItem(QStringLiteral("CdoBodyFormatText"));
    cboBodyFormat->AddItem(QStringLiteral("CdoBodyFormatHTML"));
    cboBodyFormat->SetText(kNoFormat);
    enableFormats(false);
    lblServer->SetVisible(false);
    txtServer->SetVisible(false);
    CenterOnScreen();
}

void frmCDO::Form_Activate() {
    SetFocus();
}

void frmCDO::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

// Swaps the fields that belong to one kind of page for those of the other. The mail format list is
// refilled because the two use different names. ASP.NET starts on Text, so a format is written
// unless the user changes it, while going back resets the list to none.
void frmCDO::chkDotNet_Click() {
    const bool dotNet = chkDotNet->Value() == vb::vbChecked;
    chkCDOVBS->SetVisible(!dotNet);
    chkTags->SetVisible(!dotNet);
    Label9->SetVisible(!dotNet);
    cboBodyFormat->SetVisible(!dotNet);
    lblServer->SetVisible(dotNet);
    txtServer->SetVisible(dotNet);
    if (dotNet) {
        cboMailFormat->Clear();
        cboMailFormat->AddItem(QStringLiteral("Text"));
        cboMailFormat->AddItem(QStringLiteral("HTML"));
        cboMailFormat->SetListIndex(0);
        cboMailFormat->SetEnabled(true);
        Label8->SetEnabled(true);
        SSFrame2->SetEnabled(true);
    } else {
        fillAspMailFormats();
        cboMailFormat->SetEnabled(false);
        Label8->SetEnabled(false);
    }
}

void frmCDO::chkCDOVBS_Click() {
    // The format lists follow the include box, as their entries are names of CDO constants.
    enableFormats(chkCDOVBS->Value() == vb::vbChecked);
}

void frmCDO::cmdBrowse_Click() {
    // Shown modeless, so this dialog stays usable while the path is being chosen.
    frmServer::instance().Show(vb::vbModeless);
}

void frmCDO::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmCdo"), QStringLiteral("cmdApply_Click")), [this] {
            Writing::WriteStep step;
            // Judged on the page as it was: a body that names the namespace does not import it.
            const bool import = chkDotNet->Value() == vb::vbChecked && NeedsImport(step.Box().Text());
            // The script must be written before the caret moves to the top for the import; in the
            // reverse order it would land at the top of the page instead of where the user was.
            step.Write(Code(mail()));
            if (import) {
                step.Box().SetSelStart(0);
                step.Write({Writing::Piece(ImportDirective(), mdlColor::kScriptColor),
                            Writing::Piece(QStringLiteral("\r\n"), mdlColor::kBlack)});
            }
            step.Focus();
            vb::Unload(this);
        });
}

void frmCDO::cmdCancel_Click() {
    vb::Unload(this);
}
