/*
 * Collects a link's parts in a dialog and writes the finished anchor element into the active
 * editor. Form_Load takes the link text from the editor's selection and the address list from the
 * page's anchors. On Apply, cmdApply_Click reads the boxes, has OpeningTag build the start tag as
 * a string, and writes start tag, link text and end tag as one block. AnchorNames and OpeningTag
 * work on their arguments alone. Apply, Cancel and Escape all unload the form, and Form_Unload
 * hands the focus back to the editor.
 */
#include "assistants/markup/frmLinks.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "writing/ActiveEditor.h"
#include "writing/ScriptStrings.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Captions and patterns alternate between the bars and semicolons separate the patterns of one
// entry, so an added file type needs both halves.
const QString kBrowseFilter = QStringLiteral(
    "ASP Files (*.asp;*.aspx;*.ascx)|*.asp;*.aspx;*.ascx|HTML Files(*.htm;*.html)|*.htm;*.html|XML "
    "Files(*.xml)|*.xml|Text Files (*.txt)|*.txt|All Files(*.*)|*.*");

// An address that names its own scheme ("https://", "mailto://") gets no second one.
bool hasScheme(const QString& address) {
    // The slashes are part of the test: "localhost:80" has a colon but no "://", so it counts as
    // bare and OpeningTag puts a scheme in front.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(address).hasMatch();
}

// The target attribute, and the status-bar attributes; each empty for an empty box.
QString targetPiece(const QString& target) {
    if (target.isEmpty()) return QString();
    // The piece brings its own leading space, so OpeningTag can join the pieces without knowing
    // which are empty.
    return QStringLiteral(" Target=\"") + ScriptStrings::HtmlAttribute(target, u'"') + QLatin1Char('"');
}

// The two escapes run in the reverse of the order in which a browser undoes them: it decodes the
// attribute first and reads the script string afterwards. Swapping them would let the attribute
// decoding bring back characters that end the string early.
QString mouseOverPiece(const QString& statusText) {
    if (statusText.isEmpty()) return QString();
    // The text stands in a JavaScript string inside a double-quoted attribute.
    const QString status = ScriptStrings::HtmlAttribute(ScriptStrings::JsContents(statusText, u'\''), u'"');
    // Returning true from onMouseOver keeps the browser from showing the link's address over the
    // message; leaving the link empties the status bar.
    return QStringLiteral(" onMouseOver=\"window.status='") + status +
           QStringLiteral("'; return true\" onMouseOut=\"window.status=''; return true\"");
}

vb::OptionButton* option(QWidget* parent, const char* name, const char* caption, int left) {
    auto* o = vb::MakeControl<vb::OptionButton>(parent, QLatin1String(name), left, 240, 1215, 255);
    o->SetCaption(QLatin1String(caption));
    return o;
}

vb::Label* label(QWidget* parent, const char* name, const char* caption, int top) {
    auto* l = vb::MakeControl<vb::Label>(parent, QLatin1String(name), 120, top, 5175, 255);
    l->SetCaption(QLatin1String(caption));
    return l;
}

} // namespace

// Lays the controls out in twips, then connects the handlers; the default kind is chosen before
// that, so no handler of this form sees it happen.
frmLinks::frmLinks() : vb::Form(QStringLiteral("frmLinks")) {
    SetCaption(QStringLiteral("Link Assistant"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QWidget* c = Client();
    lblURL = label(c, "lblURL", "Enter URL or Named anchor to Link to:", 120);
    cboURL = vb::MakeControl<vb::ComboBox>(c, QStringLiteral("cboURL"), 120, 405, 3975, 315);
    cmdBrowse = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdBrowse"), 4200, 390, 1095, 345);
    cmdBrowse->SetCaption(QStringLiteral("&Browse"));
    fraKind = vb::MakeControl<vb::Frame>(c, QStringLiteral("fraKind"), 120, 855, 5175, 615);
    opt1 = option(fraKind, "opt1", "Http", 120);
    optFTP = option(fraKind, "optFTP", "Ftp", 1335);
    opt2 = option(fraKind, "opt2", "Named A&nchor", 2550);
    optNone = option(fraKind, "optNone", "None", 3900);
    optNone->SetValue(true);
    lblText = label(c, "lblText", "Text", 1590);
    txtText = new vb::TextBox(c, true);
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->Move(120, 1875, 5175, 735);
    lblTarget = label(c, "lblTarget", "Target Name (Frames)", 2730);
    txtTarget = vb::MakeControl<vb::ComboBox>(c, QStringLiteral("txtTarget"), 120, 3015, 2475, 315);
    lblDir = vb::MakeControl<vb::Label>(c, QStringLiteral("lblDir"), 2760, 2730, 2535, 255);
    lblDir->SetCaption(QStringLiteral("Directory"));
    txtDir = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtDir"), 2760, 3015, 2535, 315);
    chkMouseOver = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkMouseOver"), 120, 3450, 1455, 255);
    chkMouseOver->SetCaption(QStringLiteral("OnMouseOver"));
    txtMouse = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtMouse"), 1680, 3420, 3615, 315);
    lblMouse = vb::MakeControl<vb::Label>(c, QStringLiteral("lblMouse"), 1680, 3765, 3615, 255);
    lblMouse->SetCaption(QStringLiteral("(Enter Text for Status Bar Message)"));
    cmdCancel = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdCancel"), 120, 4200, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdApply = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdApply"), 4200, 4200, 1095, 345);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);

    cboURL->Click = [this] { cboURL_Click(); };
    // Typing and leaving the box both resynchronise the check box, so a tick set by hand lasts
    // only until the next of these events.
    txtMouse->Change = [this] { TestMouseOver(); };
    txtMouse->LostFocus = [this] { TestMouseOver(); };
    cmdBrowse->Click = [this] { cmdBrowse_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    // Key preview lets the form see a key before the focused control does, which Form_KeyPress
    // needs to catch Escape from within a text box.
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(5415), vb::TwipsToPixels(4665));
}

// Scans forward from tag to tag, ignoring case. For <A Name="top"> at position 0 the ">" is at 13,
// so the length is 13 - 0 - 10 = 3 and the three characters from position 9 are "top". The offsets
// assume one space, no blanks round the equals sign and the name as the last attribute.
QStringList frmLinks::AnchorNames(const QString& text) {
    QStringList names;
    const QString anchor = QStringLiteral("<A Name");
    for (qsizetype from = 0;;) {
        const qsizetype open = text.indexOf(anchor, from, Qt::CaseInsensitive);
        if (open < 0) break;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open);
        // With no ">" from here on, no later anchor can be complete either, so the scan ends.
        if (close < 0) break;
        // "<A Name", the equals sign and the opening quote come before the name; its closing quote after.
        const qsizetype length = close - open - 10;
        // An empty name gives length 0 and an unquoted short one can go below it; a negative
        // length would make mid return the rest of the page.
        if (length > 0) names << text.mid(open + 9, length);
        // Going on after the ">" makes the position grow on each round, so the loop ends.
        from = close + 1;
    }
    return names;
}

// Assembles the address first and escapes it as a whole, so quotes in the folder and in the
// address are treated alike. The folder plays no part for Http and Ftp. A named anchor "top" with
// an empty folder gives "#top".
QString frmLinks::OpeningTag(Kind kind, const QString& address, const QString& folder, const QString& target,
                             const QString& statusText) {
    QString href;
    switch (kind) {
    case Kind::Http:
        href = (hasScheme(address) ? QString() : QStringLiteral("Http://")) + address;
        break;
    case Kind::Ftp:
        href = (hasScheme(address) ? QString() : QStringLiteral("ftp://")) + address;
        break;
    case Kind::NamedAnchor:
        href = QLatin1Char('#') + folder + address;
        break;
    case Kind::None:
        href = folder + address;
        break;
    }
    return QStringLiteral("<A HREF=\"") + ScriptStrings::HtmlAttribute(href, u'"') + QLatin1Char('"') +
           targetPiece(target) + mouseOverPiece(statusText) + QLatin1Char('>');
}

// Falls back to None when no other button is chosen, so there is always a kind to write.
frmLinks::Kind frmLinks::LinkKind() const {
    if (opt1->Value()) return Kind::Http;
    if (optFTP->Value()) return Kind::Ftp;
    if (opt2->Value()) return Kind::NamedAnchor;
    return Kind::None;
}

QString frmLinks::GetLink() const {
    return cboURL->Text();
}

QString frmLinks::Directory() const {
    return txtDir->Text();
}

void frmLinks::Form_Load() {
    CenterOnScreen();
    // Opened with no editor window the dialog starts empty; Apply then reports the missing editor.
    if (const vb::RichTextBox* txt = Writing::EditorOrNull()) {
        txtText->SetText(txt->SelText());
        // Sets the shared search text only; AnchorNames has its own copy and does not read it.
        gSearchText = QStringLiteral("<A Name");
        for (const QString& name : AnchorNames(txt->Text()))
            cboURL->AddItem(name);
    }
    // These are HTML's reserved frame names. They are added outside the editor check, so the list
    // is filled without an editor too.
    for (const char* target : {"_top", "_parent", "_self", "_blank"})
        txtTarget->AddItem(QLatin1String(target));
}

void frmLinks::Form_Activate() {
    cboURL->SetFocus();
}

void frmLinks::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    // Zeroing the code passed by reference uses up the key, so it is not handled again after the
    // form has gone.
    KeyAscii = 0;
    vb::Unload(this);
}

void frmLinks::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel)
    // The editor may have been closed while the dialog stayed open.
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) txt->SetFocus();
}

// The list holds nothing but the anchor names from Form_Load, so picking an entry implies a named
// anchor. The kind can still be changed afterwards.
void frmLinks::cboURL_Click() {
    opt2->SetValue(true);
}

// The check box merely mirrors whether there is a message; cmdApply_Click passes on the text
// itself.
void frmLinks::TestMouseOver() {
    chkMouseOver->SetValue(txtMouse->Text().isEmpty() ? vb::vbUnchecked : vb::vbChecked);
}

void frmLinks::cmdBrowse_Click() {
    // A cancel, or a failure on the way, leaves the dialog as it was.
    vb::ResumeNext([this] {
        cdlURL.Filter = kBrowseFilter;
        // Makes a cancelled picker raise an error, which leaves the lambda before either box is
        // changed.
        cdlURL.CancelError = true;
        cdlURL.ShowOpen(this);
        const QString chosen = cdlURL.FileName;
        // Both paths are worked out before the first box is set, so a failure here cannot leave a
        // new address beside an old folder.
        const QString documentFolder = mdlUtil::FolderOfFile(Writing::Editor().FileName);
        const QString folder = mdlUtil::AddTrailingBackslash(
            mdlUtil::FolderOfFile(mdlUtil::RelativePathTo(documentFolder, chosen)));
        cboURL->SetText(QFileInfo(chosen).fileName());
        txtDir->SetText(folder);
    });
}

void frmLinks::cmdApply_Click() {
    // Every failure is reported and the dialog stays open, the missing editor window included.
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmLinks"), QStringLiteral("cmdApply")), [this] {
        const QString address = GetLink();
        // Without an address there is nothing to link to: the dialog closes and the editor's text
        // stays as it was.
        if (address.isEmpty()) {
            vb::Unload(this);
            return;
        }
        {
            // The inner braces destroy the step before Unload, so the edit is finished by the time
            // Form_Unload moves the focus.
            Writing::WriteStep step;
            step.WriteBlock(
                {{OpeningTag(LinkKind(), address, Directory(), txtTarget->Text(), txtMouse->Text()),
                  mdlColor::kLinkColor},
                 {txtText->Text(), mdlColor::kBlack},
                 {QStringLiteral("</A>"), mdlColor::kLinkColor}});
            step.Black();
        }
        vb::Unload(this);
    });
}

void frmLinks::cmdCancel_Click() {
    vb::Unload(this);
}
