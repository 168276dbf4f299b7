/*
 * Writes VBScript lines that create a server component in a variable, or close and release one, as
 * often as the user asks before leaving. The table from Components drives both lists: a list index
 * is also an index into that table, and the Close list is its first kClosable rows. Choosing in
 * either list proposes a variable name in the one box that both Apply commands read. The lists
 * mirror each other through their Click handlers, with m_syncing stopping the exchange after one
 * step.
 */
#include "assistants/server/frmObject.h"

#include "base/HTMLModule.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"

namespace {

const QString kCaller = QStringLiteral("frmObject");
constexpr int kClosable = 3; // the first three components form the Close list

} // namespace

frmObject::frmObject() : vb::Form(QStringLiteral("frmObject")) {
    SetCaption(QStringLiteral("Objects"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fraInsert = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraInsert"), 120, 60, 2295, 1455);
    fraInsert->SetCaption(QStringLiteral("Insert"));
    lblObject = vb::MakeControl<vb::Label>(fraInsert, QStringLiteral("lblObject"), 120, 270, 1455, 255);
    lblObject->SetCaption(QStringLiteral("Object Type"));
    cboObject = new vb::ComboBox(fraInsert, vb::vbComboDropdownList);
    cboObject->setObjectName(QStringLiteral("cboObject"));
    cboObject->Move(120, 540, 2055, 315);
    cmdApply = vb::MakeControl<vb::CommandButton>(fraInsert, QStringLiteral("cmdApply"), 120, 960, 2055, 375);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    fraClose = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraClose"), 2520, 60, 2295, 1455);
    fraClose->SetCaption(QStringLiteral("Close"));
    lblClose = vb::MakeControl<vb::Label>(fraClose, QStringLiteral("lblClose"), 120, 270, 1455, 255);
    lblClose->SetCaption(QStringLiteral("Object Type"));
    cboClose = new vb::ComboBox(fraClose, vb::vbComboDropdownList);
    cboClose->setObjectName(QStringLiteral("cboClose"));
    cboClose->Move(120, 540, 2055, 315);
    cmdCloseApply =
        vb::MakeControl<vb::CommandButton>(fraClose, QStringLiteral("cmdCloseApply"), 120, 960, 2055, 375);
    cmdCloseApply->SetCaption(QStringLiteral("Apply"));
    lblVar = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblVar"), 120, 1680, 855, 255);
    lblVar->SetCaption(QStringLiteral("Variable"));
    txtVar = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtVar"), 1020, 1650, 2175, 315);
    cmdExit = vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdExit"), 3600, 1620, 1215, 375);
    cmdExit->SetCaption(QStringLiteral("E&xit"));
    cboObject->Click = [this] { cboObject_Click(); };
    cboClose->Click = [this] { cboClose_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCloseApply->Click = [this] { cmdCloseApply_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(4935), vb::TwipsToPixels(2160));
}

// Row order matters: the first kClosable rows must be the kinds that ClosingLines can handle, and
// both Click handlers index this list directly. The list is built anew at each call, so a changed
// variable name option shows at the next choice.
QList<frmObject::Component> frmObject::Components() {
    const QString tight = QStringLiteral("=Server.CreateObject(");
    const QString spaced = QStringLiteral(" = Server.CreateObject(");
    return {
        {"Connection", gConnVarName, "ADODB.Connection", tight},
        {"Recordset", gRsVarName, "ADODB.Recordset", tight},
        {"CDO", "objCDO", "CDONTS.NewMail", spaced},
        {"FileSystem", gFsoVarName, "Scripting.FileSystemObject", tight},
        {"BrowserType", "objBrowser", "MSWC.BrowserType", spaced},
        {"AdRotator", "objAd", "MSWC.AdRotator", spaced},
    };
}

// The component's assignment text already holds the opening parenthesis, so only the quoted
// identifier and the closing one follow. For Connection and the variable "cn" the result is the
// line Dim cn and then the line Set cn=Server.CreateObject("ADODB.Connection").
QString frmObject::CreationLines(const Component& component, const QString& variable) {
    return QStringLiteral("Dim ") + variable + QStringLiteral("\r\nSet ") + variable + component.assignment +
           QStringLiteral("\"") + component.identifier + QStringLiteral("\")\r\n");
}

QString frmObject::ClosingLines(const QString& kind, const QString& variable) {
    const QString release = QStringLiteral("Set ") + variable + QStringLiteral("=Nothing\r\n");
    // The mail object has no Close method, so it is only released. The comparison is with the name
    // shown in the list, so renaming "CDO" in Components needs the same change here.
    if (kind == QLatin1String("CDO")) return release;
    return variable + QStringLiteral(".Close\r\n") + release;
}

void frmObject::Form_Load() {
    const QList<Component> components = Components();
    for (const Component& c : components)
        cboObject->AddItem(c.name);
    for (int i = 0; i < kClosable; ++i)
        cboClose->AddItem(components[i].name);
    // Both lists are filled before the first choice is made, because cboObject_Click may mirror it
    // into cboClose.
    cboObject->SetListIndex(0);
    txtVar->SetText(gConnVarName);
    CenterOnScreen();
}

void frmObject::Form_Activate() {
    SetFocus();
    // Puts the Close list back to its first entry at each activation; when cboClose_Click runs for
    // it, the other list and the variable name follow.
    cboClose->SetListIndex(0);
}

void frmObject::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

// Cancel is left as it came, so this handler does not hold up the unloading.
void frmObject::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel)
    // The editor gets the focus back; with no editor window open there is none to give it.
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) txt->SetFocus();
}

void frmObject::cboObject_Click() {
    const int i = cboObject->ListIndex();
    if (i < 0) return;
    txtVar->SetText(Components()[i].variable);
    // Rows from kClosable on have no counterpart in the Close list, which then keeps its earlier
    // choice while the variable box takes the new name. Choosing FileSystem, index 3, is the first
    // such case.
    if (i < kClosable && !m_syncing) {
        m_syncing = true;
        cboClose->SetListIndex(i);
        m_syncing = false;
    }
}

void frmObject::cboClose_Click() {
    const int i = cboClose->ListIndex();
    if (i < 0) return;
    txtVar->SetText(Components()[i].variable);
    // The flag is set around the mirrored choice so that cboObject_Click, if it runs for it, does
    // not set this list again. No range check is needed, as every Close index is also a valid
    // index in the longer list.
    if (!m_syncing) {
        m_syncing = true;
        cboObject->SetListIndex(i);
        m_syncing = false;
    }
}

void frmObject::cmdApply_Click() {
    HTMLModule::TrapAssistant(this, HTMLModule::Caller(kCaller, QStringLiteral("cmdApply_Click")), [this] {
        const int i = cboObject->ListIndex();
        if (i < 0) return;
        // The step is opened only once a component is known to be chosen. The variable comes from
        // the box and not from the table, so a name typed by the user wins over the proposed one.
        Writing::WriteStep step;
        step.Write(CreationLines(Components()[i], txtVar->Text()));
    });
}

void frmObject::cmdCloseApply_Click() {
    HTMLModule::TrapAssistant(this, HTMLModule::Caller(kCaller, QStringLiteral("cmdCloseApply_Click")),
                              [this] {
                                  Writing::WriteStep step;
                                  // The kind goes over as the list's text, which ClosingLines
                                  // compares with "CDO"; the object list plays no part here.
                                  step.Write(ClosingLines(cboClose->Text(), txtVar->Text()));
                              });
}

void frmObject::cmdExit_Click() {
    HTMLModule::TrapAssistant(this, HTMLModule::Caller(kCaller, QStringLiteral("cmdExit_Click")),
                              [this] { vb::Unload(this); });
}
