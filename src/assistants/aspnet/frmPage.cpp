/*
 * Edits the page directive of the open document as a set of boxes. Form_Load fills the lists,
 * remembers the editor's selection, looks for an existing directive and has startFrom copy it into
 * the boxes. Browsing to a code file loads its text into a hidden box, from which the class and
 * namespace lists are filled. Apply gathers everything in CurrentValues, turns it into text with
 * Directive, removes the old directive and writes the new one at the top. Closing without Apply
 * puts the old selection back.
 */
#include "assistants/aspnet/frmPage.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

#include <QFileInfo>

namespace {

QString caller(const char* proc) {
    return HTMLModule::Caller(QStringLiteral("frmPage"), QLatin1String(proc));
}

// The attribute name a control writes: its name without the kind prefix.
QString attributeName(const QWidget* control) {
    // Drops three characters, so "cboLanguage" gives "Language". The object names of the value
    // boxes thus end up in the written page: renaming such a control changes the attribute.
    return control->objectName().mid(3);
}

} // namespace

frmPage::frmPage() : vb::Form(QStringLiteral("frmPage")) {
    SetCaption(QStringLiteral("Page Directives"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fraDirective = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraDirective"), 120, 60, 6015, 3135);
    fraDirective->SetCaption(QStringLiteral("Page Directive"));
    // Counts the boxes placed so far; the order of the calls to next alone decides where each box
    // lands. Rows 0 to 3 fill the left column and 4 to 7 the right one. The sixth call, with row
    // 5, gets left 3060 and top 300 + 1 * 420 = 720.
    int row = 0;
    // Two columns of four: a label and its value box each.
    const auto next = [&](const char* name, const char* labelName, const char* caption) {
        const int left = row < 4 ? 120 : 3060;
        const int top = 300 + (row % 4) * 420;
        ++row;
        auto* l =
            vb::MakeControl<vb::Label>(fraDirective, QLatin1String(labelName), left, top + 60, 1575, 255);
        l->SetCaption(QLatin1String(caption));
        return vb::MakeControl<vb::ComboBox>(fraDirective, QLatin1String(name), left + 1620, top, 1215, 315);
    };
    cboLanguage = next("cboLanguage", "lblLanguage", "Language");
    cboBuffering = next("cboBuffering", "lblBuffering", "Buffering");
    cboDebug = next("cboDebug", "lblDebug", "Debug");
    cboTrace = next("cboTrace", "lblTrace", "Trace");
    cboStrict = next("cboStrict", "lblStrict", "Strict");
    cboEnableSessionState = next("cboEnableSessionState", "lblEnableSessionState", "EnableSessionState");
    cboEnableViewState = next("cboEnableViewState", "lblEnableViewState", "EnableViewState");
    cboTraceMode = next("cboTraceMode", "lblTracemode", "TraceMode");
    // The lambda returns just the combo box, so the label is looked up by name; it is needed later
    // to show and hide it together with its box.
    lblTracemode = fraDirective->findChild<vb::Label*>(QStringLiteral("lblTracemode"));
    lblTracemode->SetVisible(false);
    cboTraceMode->SetVisible(false);
    auto* lblErrorPage =
        vb::MakeControl<vb::Label>(fraDirective, QStringLiteral("lblErrorPage"), 120, 2100, 1575, 255);
    lblErrorPage->SetCaption(QStringLiteral("Error Page"));
    txtErrorPage =
        vb::MakeControl<vb::TextBox>(fraDirective, QStringLiteral("txtErrorPage"), 1740, 2040, 3135, 315);
    cmdBrowse.Load(1, fraDirective, 4980, 2040, 855, 315);
    chkASPCompat =
        vb::MakeControl<vb::CheckBox>(fraDirective, QStringLiteral("chkASPCompat"), 120, 2580, 2415, 255);
    chkASPCompat->SetCaption(QStringLiteral("ASP Compatibility?"));

    fraInherits = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraInherits"), 120, 3300, 6015, 1695);
    fraInherits->SetCaption(QStringLiteral("Inherits"));
    auto* lblSrc = vb::MakeControl<vb::Label>(fraInherits, QStringLiteral("lblSrc"), 120, 360, 615, 255);
    lblSrc->SetCaption(QStringLiteral("File"));
    txtSrc = vb::MakeControl<vb::TextBox>(fraInherits, QStringLiteral("txtSrc"), 780, 300, 2655, 315);
    cmdBrowse.Load(0, fraInherits, 3480, 300, 855, 315);
    chkFile = vb::MakeControl<vb::CheckBox>(fraInherits, QStringLiteral("chkFile"), 4440, 330, 1455, 255);
    chkFile->SetCaption(QStringLiteral("Include Src File Name?"));
    auto* lblNamespace =
        vb::MakeControl<vb::Label>(fraInherits, QStringLiteral("lblNamespace"), 120, 840, 975, 255);
    lblNamespace->SetCaption(QStringLiteral("Namespace"));
    cboNamespace =
        vb::MakeControl<vb::ComboBox>(fraInherits, QStringLiteral("cboNamespace"), 1140, 780, 4695, 315);
    auto* lblInherits =
        vb::MakeControl<vb::Label>(fraInherits, QStringLiteral("lblInherits"), 120, 1260, 975, 255);
    lblInherits->SetCaption(QStringLiteral("Class"));
    cboInherits =
        vb::MakeControl<vb::ComboBox>(fraInherits, QStringLiteral("cboInherits"), 1140, 1200, 4695, 315);
    // Both elements must have been loaded by now, index 1 in the directive frame and index 0 in
    // the Inherits frame.
    for (int i = 0; i < 2; ++i)
        cmdBrowse(i)->SetCaption(QStringLiteral("Browse"));
    cmdBrowse.Click = [this](int Index) { cmdBrowse_Click(Index); };
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdCancel"), 3840, 5100, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdApply =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdApply"), 5040, 5100, 1095, 345);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    // Serves as a buffer for the chosen code file: cmdBrowse_Click loads it and fillDeclarations
    // reads its text.
    rtbPage = vb::MakeControl<vb::RichTextBox>(Client(), QStringLiteral("rtbPage"), 0, 0, 15, 15);
    rtbPage->SetVisible(false);
    cboTrace->Click = [this] { cboTrace_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(6255), vb::TwipsToPixels(5565));
}

// The order here is the order of the attributes in the written directive. The same list tells
// startFrom which boxes to fill and CurrentValues which old attributes the dialog handles itself,
// so a new value box has to be added here to take part in all three.
QList<vb::ComboBox*> frmPage::valueBoxes() const {
    return {cboLanguage, cboBuffering,          cboDebug,          cboTrace, cboTraceMode,
            cboStrict,   cboEnableSessionState, cboEnableViewState};
}

// Joins the parts with a space after each, so the closing mark follows without further care. Empty
// texts are left out: Language "VB" and Inherits "Shop.Cart" alone give <%@ Page Language="VB"
// Inherits="Shop.Cart" %>.
QString frmPage::Directive(const Values& v) {
    QString out = QStringLiteral("<%@ Page ");
    const auto attribute = [&out](const QString& name, const QString& text) {
        if (!text.isEmpty()) out += name + QStringLiteral("=\"") + text + QStringLiteral("\" ");
    };
    for (const auto& [name, text] : v.attributes)
        attribute(name, text);
    attribute(QStringLiteral("Inherits"), v.inherits);
    attribute(QStringLiteral("Src"), v.src);
    attribute(QStringLiteral("ErrorPage"), v.errorPage);
    if (v.aspCompat) out += QStringLiteral("ASPCompat=\"True\" ");
    for (const QString& raw : v.kept)
        out += raw + u' ';
    return out + QStringLiteral("%>");
}

QString frmPage::DoClass() const {
    // Without a code file name or a class there is nothing to inherit from, and the empty result
    // makes Directive leave the attribute out. Namespace "Shop" with class "Cart" gives
    // "Shop.Cart".
    if (txtSrc->Text().isEmpty() || cboInherits->Text().isEmpty()) return QString();
    const QString ns = cboNamespace->Text();
    return ns.isEmpty() ? cboInherits->Text() : ns + u'.' + cboInherits->Text();
}

frmPage::Values frmPage::CurrentValues() const {
    Values v;
    for (vb::ComboBox* box : valueBoxes())
        v.attributes.append({attributeName(box), box->Text()});
    // Until a code file has been browsed to, a nonempty Inherits from the old directive is written
    // back unchanged, whatever the Namespace and Class boxes hold. Afterwards the boxes decide.
    v.inherits = !m_codeFileChosen && !m_keptInherits.isEmpty() ? m_keptInherits : DoClass();
    if (chkFile->Value() == vb::vbChecked) v.src = txtSrc->Text();
    v.errorPage = txtErrorPage->Text();
    v.aspCompat = chkASPCompat->Value() == vb::vbChecked;
    if (m_directive) {
        for (const PageDirective::Attribute& a : m_directive->attributes) {
            // Attributes the dialog writes itself must not be kept as well, or they would appear
            // twice. The names are compared without regard to case, so an old "language" counts as
            // Language. Others, such as AutoEventWireup, go to kept in their raw form and survive
            // the rewrite.
            bool managed = a.name.compare(QLatin1String("Inherits"), Qt::CaseInsensitive) == 0 ||
                           a.name.compare(QLatin1String("Src"), Qt::CaseInsensitive) == 0 ||
                           a.name.compare(QLatin1String("ErrorPage"), Qt::CaseInsensitive) == 0 ||
                           a.name.compare(QLatin1String("ASPCompat"), Qt::CaseInsensitive) == 0;
            for (vb::ComboBox* box : valueBoxes())
                managed = managed || a.name.compare(attributeName(box), Qt::CaseInsensitive) == 0;
            if (!managed) v.kept << a.raw;
        }
    }
    return v;
}

void frmPage::startFrom(const PageDirective::Found& directive) {
    for (const PageDirective::Attribute& a : directive.attributes) {
        const auto is = [&a](const char* name) {
            return a.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        // The temporary byte array behind constData lives until the whole condition has been
        // evaluated, so the pointer is valid during the call.
        for (vb::ComboBox* box : valueBoxes())
            if (is(attributeName(box).toLatin1().constData())) box->SetText(a.value);
        // Shows the TraceMode pair directly instead of calling cboTrace_Click, which would also
        // select the first entry and so could replace the mode read from the page.
        if (is("Trace") && a.value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            lblTracemode->SetVisible(true);
            cboTraceMode->SetVisible(true);
        }
        // Kept apart from the Class and Namespace boxes, which stay empty here because their lists
        // come from a code file; CurrentValues writes it back.
        if (is("Inherits")) m_keptInherits = a.value;
        if (is("Src")) {
            txtSrc->SetText(a.value);
            // Ticked because the old directive had a Src; CurrentValues writes the attribute only
            // while this box is checked.
            chkFile->SetValue(vb::vbChecked);
        }
        if (is("ErrorPage")) txtErrorPage->SetText(a.value);
        if (is("ASPCompat"))
            chkASPCompat->SetValue(a.value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    }
}

void frmPage::Form_Load() {
    const std::pair<vb::ComboBox*, QStringList> lists[] = {
        {cboLanguage, {"VB", "C#", "Jscript"}},
        {cboBuffering, {"False", "True"}},
        {cboDebug, {"True", "False"}},
        {cboTrace, {"True", "False"}},
        {cboTraceMode, {"SortByCategory", "SortByTime"}},
        {cboStrict, {"True", "False"}},
        {cboEnableSessionState, {"False", "True"}},
        {cboEnableViewState, {"False", "True"}},
    };
    for (const auto& [box, entries] : lists)
        for (const QString& entry : entries)
            box->AddItem(entry);
    CenterOnScreen();
    vb::RichTextBox* txt = Writing::EditorOrNull();
    // Without an editor the lists are still filled, but m_caret stays -1, which tells Form_Unload
    // that there is no selection to restore.
    if (!txt) return;
    // Has to be read before the directive is selected below, since that selection replaces the
    // user's own.
    m_caret = txt->SelStart();
    m_selLength = txt->SelLength();
    m_directive = PageDirective::Find(txt->Text());
    if (!m_directive) return;
    startFrom(*m_directive);
    // Highlights the text that Apply will replace. The same start and length are used again in
    // cmdApply_Click.
    txt->Select(m_directive->start, m_directive->length);
    txt->SetFocus();
}

// Runs for Cancel, Escape and Apply alike. The two flags tell them apart: m_applied means the text
// was written and the caret should stay where the write left it, and a negative m_caret means that
// no editor was found at load.
void frmPage::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel)
    if (m_applied || m_caret < 0) return;
    // Closed without writing: the editor's selection goes back to what it was before the dialog opened.
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) {
        txt->Select(m_caret, m_selLength);
        txt->SetFocus();
    }
}

void frmPage::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

void frmPage::cboTrace_Click() {
    const bool on = cboTrace->Text() == QLatin1String("True");
    lblTracemode->SetVisible(on);
    cboTraceMode->SetVisible(on);
    // Entry 0 is "SortByCategory", so switching Trace on starts with a mode already chosen.
    if (on) cboTraceMode->SetListIndex(0);
}

void frmPage::searchClass() {
    fillDeclarations(cboInherits, QStringLiteral("Class "),
                     QStringLiteral("There were no classess found in the file"));
}

void frmPage::SearchNamespace() {
    fillDeclarations(cboNamespace, QStringLiteral("Namespace "),
                     QStringLiteral("There were no Namespaces found in the file"));
}

// Works on whatever rtbPage holds, so the code file must be loaded first. The old entries are
// cleared beforehand, so names from a previously chosen file do not linger; if none is found, the
// list stays empty and the message appears.
void frmPage::fillDeclarations(vb::ComboBox* list, const QString& keyword, const QString& noneMessage) {
    list->Clear();
    for (const QString& name : PageDirective::Declarations(rtbPage->Text(), keyword))
        list->AddItem(name);
    if (list->ListCount() == 0)
        vb::MsgBox(noneMessage, vb::vbOKOnly);
    else
        list->SetListIndex(0);
}

// Serves both Browse buttons through one shared dialog object, which is why each path sets its own
// filter before opening it. Cancelling either leaves the boxes as they were.
void frmPage::cmdBrowse_Click(int Index) {
    HTMLModule::TrapAssistant(this, caller("cmdBrowse_Click"), [this, Index] {
        cdlEdit.CancelError = false;
        if (Index == 1) {
            cdlEdit.Filter = QStringLiteral("ASP Files (*.asp;*.aspx)|*.asp;*.aspx|HTML Files "
                                            "(*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*");
            cdlEdit.ShowOpen(this);
            if (!cdlEdit.LastCancelled()) txtErrorPage->SetText(cdlEdit.FileName);
            return;
        }
        if (!gCurrentDir.isEmpty()) cdlEdit.InitDir = gCurrentDir;
        cdlEdit.Filter = QStringLiteral(
            "VB Files (*.vb)|*.vb|C# Files (*.cs)|*.cs|JScript Files (*.js)|*.js|All Files (*.*)|*.*");
        // The language preselects the matching file type; the index counts from 1, so "C#" gives
        // 2, the "*.cs" entry.
        const QString language = vb::Trim(cboLanguage->Text());
        if (language == QLatin1String("VB")) cdlEdit.FilterIndex = 1;
        if (language == QLatin1String("C#")) cdlEdit.FilterIndex = 2;
        if (language == QLatin1String("JS")) cdlEdit.FilterIndex = 3;
        cdlEdit.ShowOpen(this);
        if (cdlEdit.LastCancelled()) return;
        // The load comes before the two searches, which read the text from rtbPage.
        rtbPage->LoadFile(cdlEdit.FileName);
        // From here on CurrentValues takes Inherits from the class and namespace boxes instead of
        // the old directive.
        m_codeFileChosen = true;
        txtSrc->SetText(QFileInfo(cdlEdit.FileName).fileName());
        searchClass();
        SearchNamespace();
    });
}

void frmPage::cmdApply_Click() {
    HTMLModule::TrapAssistant(this, caller("cmdApply_Click"), [this] {
        Writing::WriteStep step;
        const QString directive = Directive(CurrentValues());
        // The old directive goes first because its recorded position refers to the text as it was
        // at load; inserting at the top beforehand would shift it, and the wrong characters would
        // be removed.
        if (m_directive) step.WriteOver(m_directive->start, m_directive->length, QString());
        // Moves the caret to the very start, so the new directive becomes the first line even if
        // the old one stood further down.
        step.Box().SetSelStart(0);
        step.Write({{directive, mdlColor::kBlue}, {QStringLiteral("\r\n"), mdlColor::kBlack}});
        // Must be set before Unload, because Form_Unload would otherwise put the earlier selection
        // back over the new caret position.
        m_applied = true;
        vb::Unload(this);
    });
}

void frmPage::cmdCancel_Click() {
    vb::Unload(this);
}
