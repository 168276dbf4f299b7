/*
 * Picks a background picture through linked drive, folder and file lists and writes it into the
 * page's body tag. A change of drive moves the folder list, which moves the file list; a click on
 * a file records its name in ChosenFile and its folder in txtDir. Apply combines these with the
 * text from Fixed and replaces only the "<body" part of the tag, so the attributes already in it
 * stay.
 */
#include "assistants/markup/frmChooseImage.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "platform/Dialogs.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/FileListBox.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "writing/ActiveEditor.h"
#include "writing/InsertMoves.h"
#include "writing/ScriptStrings.h"
#include "writing/WriteStep.h"

#include <QDir>

namespace {

template <class C> C* place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    return vb::MakeControl<C>(parent, QLatin1String(name), left, top, width, height);
}

} // namespace

frmChooseImage::frmChooseImage() : vb::Form(QStringLiteral("frmChooseImage")) {
    SetCaption(QStringLiteral("Image Selector"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fraChoose = place<vb::Frame>(Client(), "fraChoose", 0, 0, 4575, 4065);
    fraChoose->SetCaption(QStringLiteral("Choose Image"));
    Drive1 = place<vb::DriveListBox>(fraChoose, "Drive1", 135, 315, 1995, 315);
    Dir1 = place<vb::DirListBox>(fraChoose, "Dir1", 135, 720, 1995, 1665);
    File1 = place<vb::FileListBox>(fraChoose, "File1", 2295, 360, 2040, 2040);
    File1->SetPattern(QStringLiteral("*.jpg;*.gif"));
    fraNames = place<vb::Frame>(fraChoose, "fraNames", 135, 2505, 4200, 1035);
    lblDir = place<vb::Label>(fraNames, "lblDir", 120, 255, 1035, 255);
    lblDir->SetCaption(QStringLiteral("Directory:"));
    txtDir = place<vb::TextBox>(fraNames, "txtDir", 1215, 225, 2445, 315);
    lblFile = place<vb::Label>(fraNames, "lblFile", 120, 630, 1035, 255);
    lblFile->SetCaption(QStringLiteral("File Name:"));
    Text1 = place<vb::TextBox>(fraNames, "Text1", 1215, 600, 2445, 315);
    chkFixed = place<vb::CheckBox>(Client(), "chkFixed", 1080, 3690, 2655, 255);
    chkFixed->SetCaption(QStringLiteral("Fixed Background"));
    cmdCancel = place<vb::CommandButton>(Client(), "cmdCancel", 180, 4185, 1320, 330);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdApply = place<vb::CommandButton>(Client(), "cmdApply", 2970, 4185, 1320, 330);
    cmdApply->SetCaption(QStringLiteral("&Apply"));

    Drive1->Change = [this] { Drive1_Change(); };
    Dir1->Change = [this] { Dir1_Change(); };
    File1->Click = [this] { File1_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(4680), vb::TwipsToPixels(4905));
}

// Has to run before BodyTagStart is called at Apply, which takes FixedText as it stands. The text
// begins with a blank because it directly follows the closing quote of the Background value.
void frmChooseImage::Fixed() {
    FixedText = chkFixed->Value() == vb::vbChecked ? QStringLiteral(" BGPROPERTIES=\"FIXED\"") : QString();
}

// The folder "images" and the file "sky.jpg" give <BODY Background="images/sky.jpg"; without a
// folder the slash is left out too. No ">" is added, since the rest of the old tag follows: <body
// text="red"> turns into <BODY Background="images/sky.jpg" text="red">.
QString frmChooseImage::BodyTagStart(const QString& directory, const QString& fileName,
                                     const QString& fixed) {
    const QString path = (directory.isEmpty() ? QString() : directory + QLatin1Char('/')) + fileName;
    return QStringLiteral("<BODY Background=\"") + ScriptStrings::HtmlAttribute(path, u'"') +
           QLatin1Char('"') + fixed;
}

QString frmChooseImage::GetGrphDir(const QString& folder) {
    return mdlUtil::FolderBelow(folder, gCurrentDir);
}

void frmChooseImage::Form_Load() {
    CenterOnScreen();
    // This is a starting value only: a click in the file list replaces it with the folder of the
    // clicked file.
    txtDir->SetText(gGraphicsDir);
    // The lists open on the program's current folder.
    vb::ResumeNext([this] {
        const QString here = QDir::currentPath();
        Drive1->SetDrive(here);
        Dir1->SetPath(here);
        // The path is read back from the folder list rather than taken from the variable above, so
        // both lists show the same folder.
        File1->SetPath(Dir1->Path());
    });
}

void frmChooseImage::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    // Zeroing the code keeps the focused control from handling Escape as well.
    KeyAscii = 0;
    vb::Unload(this);
}

// When the folder list accepts the new drive there is nothing more to do. Otherwise the error
// number decides between the message about a drive that is not ready and the general one, and it
// is cleared before either message is shown.
void frmChooseImage::Drive1_Change() {
    if (vb::CatchToErr([this] { Dir1->SetPath(Drive1->Drive()); })) return;
    if (vb::Err().Number == vb::errDeviceUnavailable) {
        vb::Err().Clear();
        vb::MsgBox(QStringLiteral("Drive not ready. Please insert disk in drive."),
                   vb::vbExclamation | vb::vbOKOnly);
        // The folder list still holds its earlier path after the failure, so that path puts the
        // drive box back in step with it. An error here is passed over, as the user has already
        // had a message.
        vb::ResumeNext([this] { Drive1->SetDrive(Dir1->Path()); });
        return;
    }
    vb::Err().Clear();
    vb::MsgBox(QStringLiteral("Application error."), vb::vbExclamation | vb::vbOKOnly);
}

void frmChooseImage::Dir1_Change() {
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmChooseImage"), QStringLiteral("Dir1_Change")),
                     [this] { File1->SetPath(Dir1->Path()); });
}

void frmChooseImage::File1_Click() {
    HTMLModule::Trap(QStringLiteral("File1_Click"), [this] {
        Text1->SetText(File1->FileName());
        ChosenFile = File1->FileName();
        // The folder has its own inner trap, so a failure there is reported as GetGrphDir and the
        // file name set above is kept.
        HTMLModule::Trap(QStringLiteral("GetGrphDir"), [this] { txtDir->SetText(GetGrphDir(Dir1->Path())); });
    });
}

void frmChooseImage::cmdApply_Click() {
    HTMLModule::TrapAssistant(this, QStringLiteral("cmdApply"), [this] {
        // Computed at this point so that the checkbox counts as it stands when Apply is pressed.
        Fixed();
        Writing::WriteStep step;
        // The page's own body tag: not a "<body" in a comment, a script or the title before it. Without
        // one the caret cannot go before the text (error 380): reported, and the dialog stays open.
        const qsizetype found = InsertMoves::FindTag(step.Box().Text(), QStringLiteral("<body"));
        // The position found counts from 1 and the write position from 0, hence the minus one; 5
        // is the length of "<body". The folder comes from the editable box, but the file comes
        // from ChosenFile, not from Text1.
        step.WriteOver(found - 1, 5, BodyTagStart(txtDir->Text(), ChosenFile, FixedText));
        vb::Unload(this);
        // The editor gets the focus after the dialog has been unloaded, so the closing dialog does
        // not hold it.
        step.Focus();
    });
}

void frmChooseImage::cmdCancel_Click() {
    vb::Unload(this);
    // There may be no editor window, in which case closing the dialog is all that happens.
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) txt->SetFocus();
}
