/*
 * Writes ASP lines that read form fields, query string values or server variables into script
 * variables. Three commands work side by side: a manual one for a single field, an automatic one
 * for every field in the list, and one for server variables. Each takes its text from a static
 * line function that depends only on its arguments and writes it through a WriteStep. Exit, Escape
 * and the close box hide the dialog and do not unload it, so the field list and the entered texts
 * are there at the next showing.
 */
#include "assistants/server/frmRequest.h"

#include "base/HTMLModule.h"
#include "platform/Dialogs.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "writing/ActiveEditor.h"
#include "writing/ScriptStrings.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

namespace {

const QString kCaller = QStringLiteral("frmRequest");

// "<% V=Request.form("F")" or "<% V=Request.QueryString("F")", the field's quotes doubled.
QString requestCall(frmRequest::Kind kind, const QString& variable, const QString& field) {
    // Leaves the script block open on purpose: the callers add the closing mark, since its spacing
    // differs between the manual and the automatic lines. The variable goes in as given; only the
    // field name sits inside quotes and needs escaping.
    return QStringLiteral("<% ") + variable +
           (kind == frmRequest::Kind::QueryString ? QStringLiteral("=Request.QueryString(\"")
                                                  : QStringLiteral("=Request.form(\"")) +
           ScriptStrings::Escape(field) + QStringLiteral("\")");
}

// The whole text of a box selected, as its GotFocus does.
void selectAll(QLineEdit* edit) {
    // The check covers a box that has no line edit to select in.
    if (edit) edit->selectAll();
}

} // namespace

frmRequest::frmRequest() : vb::Form(QStringLiteral("frmRequest")) {
    SetCaption(QStringLiteral("Request"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    fraType = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraType"), 120, 120, 2400, 900);
    fraType->SetCaption(QStringLiteral("Type"));
    optForm = vb::MakeControl<vb::OptionButton>(fraType, QStringLiteral("optForm"), 120, 240, 2160, 285);
    optForm->SetCaption(QStringLiteral("Request.Form"));
    optForm->SetValue(true);
    optQueryString =
        vb::MakeControl<vb::OptionButton>(fraType, QStringLiteral("optQueryString"), 120, 540, 2160, 285);
    optQueryString->SetCaption(QStringLiteral("Request.QueryString"));

    fraAuto = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraAuto"), 2640, 120, 3255, 900);
    fraAuto->SetCaption(QStringLiteral("Create Variables Automatically"));
    cmdAuto = vb::MakeControl<vb::CommandButton>(fraAuto, QStringLiteral("cmdAuto"), 120, 300, 1455, 435);
    cmdAuto->SetCaption(QStringLiteral("Auto Create Variables"));
    chkAutoReplace =
        vb::MakeControl<vb::CheckBox>(fraAuto, QStringLiteral("chkAutoReplace"), 1680, 240, 1455, 555);
    chkAutoReplace->SetCaption(QStringLiteral("'Replace' Syntax for Single Quote?"));

    fraManual = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraManual"), 120, 1140, 5775, 1500);
    fraManual->SetCaption(QStringLiteral("Create Variables Manually"));
    lblVariable = vb::MakeControl<vb::Label>(fraManual, QStringLiteral("lblVariable"), 120, 300, 1395, 255);
    lblVariable->SetCaption(QStringLiteral("Variable Name"));
    txtVariable =
        vb::MakeControl<vb::TextBox>(fraManual, QStringLiteral("txtVariable"), 1560, 270, 2595, 315);
    lblFormField = vb::MakeControl<vb::Label>(fraManual, QStringLiteral("lblFormField"), 120, 720, 1395, 255);
    lblFormField->SetCaption(QStringLiteral("Form Field Name"));
    cboFormField =
        vb::MakeControl<vb::ComboBox>(fraManual, QStringLiteral("cboFormField"), 1560, 690, 2595, 315);
    chkReplace = vb::MakeControl<vb::CheckBox>(fraManual, QStringLiteral("chkReplace"), 120, 1080, 3255, 300);
    chkReplace->SetCaption(QStringLiteral("'Replace' Syntax for Single Quote?"));
    CmdApply =
        vb::MakeControl<vb::CommandButton>(fraManual, QStringLiteral("CmdApply"), 4320, 1020, 1335, 375);
    CmdApply->SetCaption(QStringLiteral("&Apply"));
    CmdApply->SetDefault(true);

    fraServer = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraServer"), 120, 2760, 5775, 1500);
    fraServer->SetCaption(QStringLiteral("Server Variables"));
    cboServer = vb::MakeControl<vb::ComboBox>(fraServer, QStringLiteral("cboServer"), 120, 300, 3600, 315);
    lblServerHint =
        vb::MakeControl<vb::Label>(fraServer, QStringLiteral("lblServerHint"), 120, 720, 3600, 255);
    lblServerHint->SetCaption(QStringLiteral("Use 'Variable=' Server Variable?"));
    lblVariable2 =
        vb::MakeControl<vb::Label>(fraServer, QStringLiteral("lblVariable2"), 120, 1080, 1395, 255);
    lblVariable2->SetCaption(QStringLiteral("Variable Name:"));
    txtVariable2 =
        vb::MakeControl<vb::TextBox>(fraServer, QStringLiteral("txtVariable2"), 1560, 1050, 2175, 315);
    cmdServer =
        vb::MakeControl<vb::CommandButton>(fraServer, QStringLiteral("cmdServer"), 4320, 1020, 1335, 375);
    cmdServer->SetCaption(QStringLiteral("Apply"));

    cmdExit = vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdExit"), 4560, 4380, 1335, 375);
    cmdExit->SetCaption(QStringLiteral("E&xit"));

    CmdApply->Click = [this] { CmdApply_Click(); };
    cmdAuto->Click = [this] { cmdAuto_Click(); };
    cmdServer->Click = [this] { cmdServer_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    txtVariable->GotFocus = [this] { txtVariable_GotFocus(); };
    txtVariable->LostFocus = [this] { txtVariable_LostFocus(); };
    cboFormField->GotFocus = [this] { cboFormField_GotFocus(); };
    // Key preview brings Escape to Form_KeyPress whichever box has the focus.
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(6060), vb::TwipsToPixels(4920));
}

// The list is built at the first call and shared from then on, which is why a reference can be
// returned. Its order is the order in the box, so the first name is the one Form_Load selects.
const QStringList& frmRequest::ServerVariables() {
    static const QStringList names = {
        "AUTH_TYPE",          "CONTENT_LENGTH",  "CONTENT_TYPE",    "DOCUMENT",
        "DOCUMENT_URI",       "DATE_GMT",        "DATE_LOCAL",      "GATEWAY_INTERFACE",
        "HTTP_USER_AGENT",    "HTTP_REFERER",    "HTTP_COOKIE",     "LAST_MODIFIED",
        "LOGON_USER",         "PATH_INFO",       "PATH_TRANSLATED", "REMOTE_ADDR",
        "REMOTE_HOST",        "REMOTE_IDENT",    "REMOTE_USER",     "REQUEST_METHOD",
        "SCRIPT_MAP",         "SCRIPT_NAME",     "SERVER_NAME",     "SERVER_PORT",
        "SERVER_PORT_SECURE", "SERVER_PROTOCOL", "SERVER_SOFTWARE", "URL"};
    return names;
}

// A script block of its own that doubles each single quote in the variable's value, as SQL text
// literals need: O'Brien becomes O''Brien. It works on the variable itself, so it has to come
// after the line that assigns it.
QString frmRequest::EscapingLine(const QString& variable) {
    return QStringLiteral("<% ") + variable + QStringLiteral("=Replace(") + variable +
           QStringLiteral(", \"'\", \"''\") %>\r\n");
}

// For variable v and field f the form kind gives <% v=Request.form("f") %> with a line break after
// it. The query string kind has no break after its closing mark, so an escaping block follows on
// the same line as that mark.
QString frmRequest::ManualLine(Kind kind, const QString& variable, const QString& field, bool escaping) {
    // The manual Request.QueryString line ends with a blank and a line break, "%>" opening the next line.
    return requestCall(kind, variable, field) +
           (kind == Kind::QueryString ? QStringLiteral(" \r\n%>") : QStringLiteral(" %>\r\n")) +
           (escaping ? EscapingLine(variable) : QString());
}

// Both kinds end with a line break here, so cmdAuto_Click can join the results for many fields
// without adding separators. They differ only in the blank before the closing mark.
QString frmRequest::AutomaticLine(Kind kind, const QString& variable, const QString& field, bool escaping) {
    return requestCall(kind, variable, field) +
           (kind == Kind::QueryString ? QStringLiteral(" %>\r\n") : QStringLiteral("%>\r\n")) +
           (escaping ? EscapingLine(variable) : QString());
}

QString frmRequest::ServerLine(const QString& serverVariable, const QString& variable) {
    const QString call = QStringLiteral("Request.ServerVariables(\"") +
                         ScriptStrings::Escape(serverVariable) + QStringLiteral("\")%>\r\n");
    // An empty variable is a valid choice and not an error: with "URL" the line becomes
    // <%=Request.ServerVariables("URL")%>, which outputs the value. With the variable u it is <%
    // u=Request.ServerVariables("URL")%>, which stores it.
    if (variable.isEmpty()) return QStringLiteral("<%=") + call;
    return QStringLiteral("<% ") + variable + QStringLiteral("=") + call;
}

// Records the result in a field that CmdApply_Click reads afterwards, so it has to run again
// before each use. A name made only of blanks counts as present.
void frmRequest::VariableTest() {
    m_variableMissing = txtVariable->Text().isEmpty();
}

void frmRequest::FormFieldTest() {
    m_fieldMissing = cboFormField->Text().isEmpty();
}

// Builds on strvariablename, so that must be set first. The result depends on the manual check
// box; Replace does the same for the automatic one.
void frmRequest::GetReplaceSyntax() {
    strReplaceSyntax = chkReplace->Value() == vb::vbChecked ? EscapingLine(strvariablename) : QString();
}

// The result is empty exactly when the box is not checked, because EscapingLine contains fixed
// text even for an empty name. cmdAuto_Click uses it as such a yes or no.
void frmRequest::Replace() {
    strReplaceSyntax = chkAutoReplace->Value() == vb::vbChecked ? EscapingLine(strvariablename) : QString();
}

void frmRequest::GetVariables() {
    for (const QString& name : ServerVariables())
        cboServer->AddItem(name);
}

void frmRequest::Form_Load() {
    // The server list has to be filled before its first entry can be selected.
    GetVariables();
    cboServer->SetListIndex(0);
    CenterOnScreen();
}

void frmRequest::Form_Activate() {
    txtVariable->SetFocus();
    // The field list can still be empty at this point, and then there is no first entry to select.
    if (cboFormField->ListCount() > 0) cboFormField->SetListIndex(0);
    // cmdAuto_Click disables its button after writing, so the automatic lines can be written again
    // only after the dialog has been activated anew.
    cmdAuto->SetEnabled(true);
}

void frmRequest::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    Hide();
}

// Setting Cancel to 1 stops the unloading. Other ways of unloading pass through untouched, so the
// dialog does not block them.
void frmRequest::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The close box hides the dialog like Exit: unloading it would lose the grabbed-field list.
    if (UnloadMode != vb::vbFormControlMenu) return;
    Cancel = 1;
    Hide();
}

void frmRequest::CmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(kCaller, QStringLiteral("CmdApply_Click")),
        [this] {
            // Nothing can be written without an editor window: the dialog hides before any check.
            Writing::Editor();
            strvariablename = txtVariable->Text();
            strFormFieldName = cboFormField->Text();
            GetReplaceSyntax();
            VariableTest();
            FormFieldTest();
            // The variable is checked first, so with both boxes empty only this one turns red and
            // takes the focus. Either return comes before the write step is opened, and the editor
            // stays as it was.
            if (m_variableMissing) {
                txtVariable->SetBackColor(vb::vbRed);
                txtVariable->SetFocus();
                return;
            }
            if (m_fieldMissing) {
                cboFormField->SetBackColor(vb::vbRed);
                cboFormField->SetFocus();
                return;
            }
            Writing::WriteStep step;
            step.Write(
                ManualLine(kind(), strvariablename, strFormFieldName, chkReplace->Value() == vb::vbChecked));
            txtVariable->SetBackColor(vb::vbWhite);
            cboFormField->SetBackColor(vb::vbWhite);
            // Moves on to the next field for the next entry and stops at the last one: with 5
            // fields, index 3 goes to 4 and 4 stays. A typed name with no list index, -1, leads to
            // the first entry, while an empty list gives -1 <= -2, which is false, so nothing is
            // selected.
            if (cboFormField->ListIndex() <= cboFormField->ListCount() - 2)
                cboFormField->SetListIndex(cboFormField->ListIndex() + 1);
            txtVariable->SetText(QString());
            txtVariable->SetFocus();
        },
        HTMLModule::NoEditor::Hide);
}

void frmRequest::cmdAuto_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(kCaller, QStringLiteral("cmdAuto_Click")),
        [this] {
            Writing::WriteStep step;
            // The colour is set before the list is looked at, and Black at the end runs for both
            // branches, so the empty list also passes through it.
            step.Color(mdlColor::kScriptColor);
            const int count = cboFormField->ListCount();
            if (count == 0) {
                vb::MsgBox(
                    QStringLiteral("You must 'grab' (Alt-A-G) the field names from a form for this to work"),
                    vb::vbOKOnly, QString());
            } else {
                // One line per item, from the first in list order, written as one edit.
                txtVariable->SetEnabled(false);
                QString lines;
                for (int i = 0; i < count; ++i) {
                    // Selecting the entry is how its text is read: Text returns the current
                    // choice, so the selection moves through the whole list.
                    cboFormField->SetListIndex(i);
                    const QString field = cboFormField->Text();
                    // The variable name is the field name with "str" in front: the field email
                    // gives <% stremail=Request.form("email")%>. The name must be set before
                    // Replace is called, which builds on it.
                    strvariablename = QStringLiteral("str") + field;
                    Replace();
                    lines += AutomaticLine(kind(), strvariablename, field, !strReplaceSyntax.isEmpty());
                }
                step.Write(lines);
                txtVariable->SetEnabled(true);
                // Guards against writing the same set of lines twice in a row; Form_Activate
                // enables the button again.
                cmdAuto->SetEnabled(false);
                cboFormField->SetListIndex(0);
            }
            step.Black();
        },
        HTMLModule::NoEditor::Hide);
}

void frmRequest::cmdServer_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(kCaller, QStringLiteral("cmdServer_Click")),
        [this] {
            Writing::WriteStep step;
            // No test for an empty variable box is made, because ServerLine treats that as the
            // request to output the value directly.
            step.Write(ServerLine(cboServer->Text(), txtVariable2->Text()));
        },
        HTMLModule::NoEditor::Hide);
}

void frmRequest::cmdExit_Click() {
    Hide();
}

void frmRequest::txtVariable_GotFocus() {
    selectAll(txtVariable->lineEdit());
}

// Takes away the red mark from a failed Apply once something has been entered. While the box is
// still empty the colour stays as it is.
void frmRequest::txtVariable_LostFocus() {
    if (!txtVariable->Text().isEmpty()) txtVariable->SetBackColor(vb::vbWhite);
}

void frmRequest::cboFormField_GotFocus() {
    selectAll(cboFormField->lineEdit());
}
