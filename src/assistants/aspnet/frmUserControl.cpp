/*
 * Registers a user control on the page being edited and places one instance of it. Get File picks
 * the control's source file, whose full path stays in the common dialog object until Apply. Apply
 * requires a prefix, a name and an ID, works out the file's path from the page's folder, then
 * writes the tag at the caret and the directive at the start of the text. The global gFileFilter
 * is borrowed in between: Form_Load saves it and Form_Unload puts it back.
 */
#include "assistants/aspnet/frmUserControl.h"

#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "editor/Module_Print.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

#include <QFileInfo>

frmUserControl::frmUserControl() : vb::Form(QStringLiteral("frmUserControl")) {
    SetCaption(QStringLiteral("User Control Registration"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const auto label = [this](const char* name, const char* caption, int top) {
        auto* l = vb::MakeControl<vb::Label>(Client(), QLatin1String(name), 120, top, 1095, 255);
        l->SetCaption(QLatin1String(caption));
        return l;
    };
    lblPrefix = label("lblPrefix", "Tag Prefix", 180);
    txtPrefix = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtPrefix"), 1260, 120, 2775, 315);
    lblName = label("lblName", "Tag Name", 600);
    txtName = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtName"), 1260, 540, 2775, 315);
    lblID = label("lblID", "ID", 1020);
    txtID = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtID"), 1260, 960, 2775, 315);
    cmdGetFile =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdGetFile"), 120, 1380, 1095, 345);
    cmdGetFile->SetCaption(QStringLiteral("Get File"));
    txtFile = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtFile"), 1260, 1395, 2775, 315);
    txtFile->SetLocked(true);
    Label3 = vb::MakeControl<vb::Label>(Client(), QStringLiteral("Label3"), 120, 1860, 3915, 255);
    Label3->SetCaption(QStringLiteral("src file path will be relative to Active Web Page"));
    Label3->SetForeColor(vb::vbRed);
    Label3->SetFontItalic(true);
    Label3->SetAlignment(2);
    Label3->SetVisible(false);
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdCancel"), 1740, 2280, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdApply =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdApply"), 2940, 2280, 1095, 345);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    // The pointer is captured by value because the loop variable no longer exists when a box gets
    // the focus.
    for (vb::TextBox* box : {txtPrefix, txtName, txtFile})
        box->GotFocus = [box] { Module_Print::SelectAllText(*box); };
    cmdGetFile->Click = [this] { cmdGetFile_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(4155), vb::TwipsToPixels(2790));
}

// Prefix "uc", name "Menu" and ID "m1" give a self-closing uc:Menu element with id "m1" that runs
// on the server.
QString frmUserControl::Tag(const QString& prefix, const QString& name, const QString& id) {
    return u'<' + prefix + u':' + name + QStringLiteral(" id=\"") + id +
           QStringLiteral("\" Runat=\"server\"/>");
}

// Prefix and name must be the same strings as those given to Tag, as ASP.NET uses this pair to
// resolve the element to its source file.
QString frmUserControl::Directive(const QString& prefix, const QString& name, const QString& path) {
    return QStringLiteral("<%@ Register TagPrefix=\"") + prefix + QStringLiteral("\" tagname=\"") + name +
           QStringLiteral("\" src=\"") + path + QStringLiteral("\" %>\r\n");
}

void frmUserControl::Form_Load() {
    // Has to be saved before Get File can be pressed, since that handler overwrites the global.
    m_fileFilter = gFileFilter;
    CenterOnScreen();
}

void frmUserControl::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel)
    // Get File lent the program's filter to its own dialog.
    gFileFilter = m_fileFilter;
}

void frmUserControl::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

void frmUserControl::cmdGetFile_Click() {
    cdl.InitDir = gWorkingDir;
    // The global keeps this list even if the file dialog is cancelled, and gets its former value
    // only when the form unloads.
    gFileFilter = QStringLiteral("ASP Files (*.asp;*.aspx;*.ascx)|*.asp;*.aspx;*.ascx|VB Files (*.vb)|*.vb|"
                                 "C# Files (*.cs)|*.cs|JScript Files (*.js)|*.js|All Files (*.*)|*.*");
    cdl.Filter = gFileFilter;
    cdl.ShowOpen(this);
    // Cancelling leaves the displayed name and the note as they were.
    if (cdl.LastCancelled()) return;
    // Only the bare name is shown. Apply takes the full path from cdl.FileName, not from this box.
    txtFile->SetText(QFileInfo(cdl.FileName).fileName());
    Label3->SetVisible(true);
}

void frmUserControl::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmUserControl"), QStringLiteral("cmdApply_Click")), [this] {
            Writing::WriteStep step;
            // Marks from an earlier attempt are cleared first, so a box filled in since then does
            // not stay red.
            for (vb::TextBox* box : {txtPrefix, txtName, txtID})
                box->SetBackColor(vb::vbWhite);
            const QString folder = mdlUtil::FolderOfFile(step.Box().FileName);
            const QString path =
                cdl.FileName.isEmpty() ? QString() : mdlUtil::RelativePathTo(folder, cdl.FileName);
            // The check stops at the first empty box, so one box at a time turns red, in the order
            // prefix, name, ID. Nothing has been written yet at this point.
            for (vb::TextBox* box : {txtPrefix, txtName, txtID}) {
                if (box->Text().isEmpty()) {
                    box->SetBackColor(vb::vbRed);
                    return;
                }
            }
            const QString prefix = txtPrefix->Text(), name = txtName->Text();
            // The tag goes in first, while the caret is still where the user left it. Writing the
            // directive first would mean moving to position 0 and losing that place.
            step.Write({Tag(prefix, name, txtID->Text()), mdlColor::kScriptColor});
            step.Black();
            step.Box().SetSelStart(0);
            step.Write({Directive(prefix, name, path), mdlColor::kScriptColor});
            step.Black();
            step.Focus();
            vb::Unload(this);
        });
}

void frmUserControl::cmdCancel_Click() {
    vb::Unload(this);
}
