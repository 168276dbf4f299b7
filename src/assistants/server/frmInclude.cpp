/*
 * Lays out a dialog that writes one server-side include directive into the editor and then closes.
 * Browse fills the name and folder boxes through GetFileDir, and Apply hands the boxes' current
 * texts to Directive, which holds the rules for the directive's wording. The boxes carry the
 * result from one command to the other, so what the user types after browsing is what gets
 * written. A folder that Directive rejects leaves the dialog open with a red hint.
 */
#include "assistants/server/frmInclude.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/Keys.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "settings/Options.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

frmInclude::frmInclude() : vb::Form(QStringLiteral("frmInclude")) {
    SetCaption(QStringLiteral("Include File/Virtual"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fraType = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraType"), 120, 60, 1575, 975);
    fraType->SetCaption(QStringLiteral("Type"));
    optVirtual =
        vb::MakeControl<vb::OptionButton>(fraType, QStringLiteral("optVirtual"), 120, 270, 1335, 255);
    optVirtual->SetCaption(QStringLiteral("Virtual"));
    optVirtual->SetValue(true);
    optFile = vb::MakeControl<vb::OptionButton>(fraType, QStringLiteral("optFile"), 120, 600, 1335, 255);
    optFile->SetCaption(QStringLiteral("File "));
    lblFileName = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblFileName"), 1860, 120, 1095, 255);
    lblFileName->SetCaption(QStringLiteral("Filename:"));
    lblFileName->SetFontBold(true);
    txtFileName = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtFileName"), 1860, 390, 2535, 315);
    txtFileName->SetText(QStringLiteral("ADOVBS.inc"));
    lblDir = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblDir"), 120, 1140, 1095, 255);
    lblDir->SetCaption(QStringLiteral("Directory:"));
    lblDir->SetFontBold(true);
    txtDir = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtDir"), 120, 1410, 4275, 315);
    Label3 = vb::MakeControl<vb::Label>(Client(), QStringLiteral("Label3"), 120, 1800, 4275, 435);
    Label3->SetForeColor(vb::vbRed);
    Label3->setWordWrap(true);
    Label3->SetVisible(false);
    cmdBrowse =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdBrowse"), 1860, 2340, 1215, 375);
    cmdBrowse->SetCaption(QStringLiteral("&Browse"));
    cmdApply =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdApply"), 3180, 2340, 1215, 375);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdBrowse->Click = [this] { cmdBrowse_Click(); };
    optFile->Click = [this] { optFile_Click(); };
    // Key preview lets Form_KeyPress see Escape while one of the boxes has the focus.
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(4545), vb::TwipsToPixels(2850));
}

// Joins dir and fileName with nothing between them, so a folder needs its trailing slash: "inc/"
// and "a.inc" give Virtual="/inc/a.inc". An empty dir gives "/a.inc", a file in the web root
// itself. The File kind returns first and leaves dir unused, so no folder is rejected there.
std::optional<QString> frmInclude::Directive(bool fileKind, const QString& fileName, const QString& dir) {
    if (fileKind) return QStringLiteral("<!--#include File=\"") + fileName + QStringLiteral("\"-->");
    // A drive ("C:") or a leading "/" means the folder above the web root is still there.
    if (vb::Mid(dir, 2, 1) == QLatin1String(":") || dir.startsWith(u'/')) return std::nullopt;
    return QStringLiteral("<!--#include Virtual=\"/") + dir + fileName + QStringLiteral("\"-->");
}

void frmInclude::Form_Load() {
    // The hint gets its text here but stays hidden until cmdApply_Click meets a rejected folder.
    Label3->SetCaption(
        QStringLiteral("Remove the portion of the directory (to the left) that is the Web Root"));
    txtFileName->lineEdit()->selectAll();
    CenterOnScreen();
}

void frmInclude::Form_Activate() {
    txtFileName->SetFocus();
}

void frmInclude::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

// Choosing File empties the name box, whether it holds the initial name or one from Browse.
void frmInclude::optFile_Click() {
    if (optFile->Value()) txtFileName->SetText(QString());
}

void frmInclude::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmInclude"), QStringLiteral("cmdApply_Click")), [this] {
            const std::optional<QString> directive =
                Directive(optFile->Value(), txtFileName->Text(), txtDir->Text());
            // Nothing has been written at this point: the return leaves the dialog open on the
            // coloured directory box for another try.
            if (!directive) {
                Label3->SetVisible(true);
                txtDir->SetFocus();
                txtDir->SetBackColor(mdlColor::kTrimBoxColor);
                return;
            }
            Writing::WriteStep step;
            step.Write(*directive);
            vb::Unload(this);
        });
}

void frmInclude::cmdBrowse_Click() {
    // Cancel, or any error on the way, ends the command silently.
    vb::CatchToErr([this] {
        // Makes Cancel raise an error, which skips the remaining lines of this block and so leaves
        // both boxes as they were.
        cdlEdit.CancelError = true;
        if (vb::Forms().size() > 3)
            cdlEdit.InitDir = gCurrentDir;
        else
            cdlEdit.InitDir = gWorkingDir;
        cdlEdit.Filter =
            QStringLiteral("Include Files (*.inc)|*.inc|ASP Files (*.asp)|*.asp|HTML Files (*.htm, "
                           "*.html)|*.htm;*.html|XML Files(*.xml)|*.xml|");
        cdlEdit.ShowOpen(this);
        GetFileDir();
        txtFileName->SetText(m_fileTitle);
        // GetFileDir has already put the slash form into the box; for the File kind this replaces
        // it with the folder as the dialog returned it.
        txtDir->SetText(optVirtual->Value() ? m_folderSlashes : m_folder);
    });
    vb::Err().Clear();
}

void frmInclude::GetFileDir() {
    m_fileTitle = cdlEdit.FileTitle;
    m_fullPath = cdlEdit.FileName;
    // Cuts the title off the end of the path and keeps the separator: "C:\inc\a.inc" has 12
    // characters and "a.inc" 5, so the first 7, "C:\inc\", remain. Directive relies on that last
    // separator.
    m_folder = vb::Left(m_fullPath, m_fullPath.size() - m_fileTitle.size());
    m_folderSlashes = QString(m_folder).replace(u'\\', u'/');
    txtDir->SetText(m_folderSlashes);
}
