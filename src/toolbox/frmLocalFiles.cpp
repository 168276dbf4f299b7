/*
 * Browses the local disk through a drive box, a folder list and a file list, and opens the chosen
 * file in a new editor window. A choice travels down by Change handlers: the drive sets the folder
 * list's path, and the folder sets the file list's path. SetDrive gives the starting folder on
 * load. Opening and deleting both take their target from SelectedPath, where an empty result means
 * that no file is selected. The file filter comes from gLocalFilePattern, with a built-in pattern
 * when that is empty.
 */
#include "toolbox/frmLocalFiles.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/Extract.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/EventGuard.h"
#include "platform/FileIO.h"
#include "platform/Menus.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "shell/cMRUFileList.h"
#include "shell/frmMain.h"
#include "shell/mdlEditFunctions.h"
#include "toolbox/FilePaneEditor.h"

#include <QCursor>
#include <QDir>
#include <QMenu>

namespace {

const QString kForm = QStringLiteral("frmLocalFiles");
// Top of the splitter, below the drive box, which is created 315 high; the constructor and
// ArrangePane must agree on it.
constexpr int kSplitTop = 405;
const QString kDesignPattern = QStringLiteral("*.asp;*.htm;*.html;*.css;*.txt;*.inc;*.map");

// The pattern of the options; never stored yet (empty), the list keeps the types it starts with rather
// than showing no file at all.
QString optionsPattern() {
    return gLocalFilePattern.isEmpty() ? kDesignPattern : gLocalFilePattern;
}

// Paths join with "/", and "//" becomes "/" (a file in "/" itself).
QString joinPath(const QString& folder, const QString& name) {
    QString path = folder + QLatin1Char('/') + name;
    // Repeated because one pass can leave a new pair: "////" becomes "//" and only then "/". A
    // file in the root goes from "//a.txt" to "/a.txt".
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

} // namespace

frmLocalFiles::frmLocalFiles() : vb::Form(QStringLiteral("frmLocalFiles")) {
    SetBorderStyle(vb::vbBSNone);
    Drive1 = vb::MakeControl<vb::DriveListBox>(Client(), QStringLiteral("Drive1"), 15, 0, 2775, 315);
    split = vb::MakeControl<TP_WinSplit>(Client(), QStringLiteral("split"), 0, kSplitTop, 2805, 6045);
    // Made without a parent, unlike Drive1, and then given to the splitter through Host.
    Dir1 = new vb::DirListBox();
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new vb::FileListBox();
    File1->setObjectName(QStringLiteral("File1"));
    split->Host(Dir1, QStringLiteral("HI"));
    split->Host(File1, QStringLiteral("Lo"));
    File1->SetPattern(kDesignPattern);
    split->SetSPL_Orientation(1);
    split->SetSPL_SenseWidth(3);
    split->SetSPL_Ind_Width(1);
    split->SetSPL_Ind_Inset(3);
    split->SetSPL_Ind_Color(0x8000000D);
    split->SetSPL_PerCent(60);

    // The handlers are attached after the controls are set up, so nothing done above can run them.
    Drive1->Change = [this] { Drive1_Change(); };
    Dir1->Change = [this] { Dir1_Change(); };
    File1->DblClick = [this] { File1_DblClick(); };
    File1->KeyPress = [this](int& k) { File1_KeyPress(k); };
    File1->MouseDown = [this](int b, int s, float x, float y) { File1_MouseDown(b, s, x, y); };

    mnuFile = new QMenu(this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    const char* items[] = {"&Delete", "&Refresh"};
    for (int i = 0; i < 2; ++i) {
        QAction* a = mnuFile->addAction(QString::fromLatin1(items[i]));
        a->setObjectName(QStringLiteral("mnuUnderFile(%1)").arg(i));
        // The captured index is the number mnuUnderFile_Click tests, so the order of the items
        // matters.
        vb::OnClick(a, this, [this, i] { mnuUnderFile_Click(i); });
        mnuUnderFile << a;
    }
    resize(vb::TwipsToPixels(2805), vb::TwipsToPixels(6450));
}

void frmLocalFiles::Form_Load() {
    SetDrive();
}

void frmLocalFiles::Form_Resize() {
    ArrangePane();
}

void frmLocalFiles::ArrangePane() {
    const int w = ScaleWidth(), h = Height();
    // At a height of 405 or less the splitter would get no height or a negative one. At 6450 it
    // gets 6045, the size it was created with.
    if (w <= 0 || h <= kSplitTop) return; // too small: the next resize lays it out
    Drive1->Move(0, 0, w, Drive1->Height());
    split->Move(0, kSplitTop, w, h - kSplitTop);
}

// ---- the working folder

void frmLocalFiles::SetDrive() {
    // CatchToErr returns false when a step raised an error, whose details are then in Err. An
    // empty working folder means the home folder from the start.
    const bool done = vb::CatchToErr([this] {
        const QString folder = gWorkingDir.isEmpty() ? QDir::homePath() : gWorkingDir;
        Drive1->SetDrive(folder);
        Dir1->SetPath(folder);
    });
    if (done) return;
    // Copied before Clear, because the tests below still need the number.
    const int number = vb::Err().Number;
    vb::Err().Clear();
    // A working folder that has gone (or its whole drive) gives the home folder.
    if (number != vb::errDeviceUnavailable && number != vb::errPathNotFound) return;
    // If the home folder fails too, the error is dropped, so loading goes on without a message and
    // no old error stays in Err.
    if (!vb::CatchToErr([this] {
            Drive1->SetDrive(QDir::homePath());
            Dir1->SetPath(QDir::homePath());
        }))
        vb::Err().Clear();
}

void frmLocalFiles::Drive1_Change() {
    HTMLModule::Trap(kForm + QStringLiteral("DriveChange Error"), [this] {
        // Only the folder list gets a path here; the file list's path is set in Dir1_Change.
        Dir1->SetPath(Drive1->Drive());
        vb::DoEvents();
        File1->SetPattern(optionsPattern());
        vb::DoEvents();
        File1->Refresh();
    });
}

void frmLocalFiles::Dir1_Change() {
    HTMLModule::Trap(kForm + QStringLiteral("DirChange Error"), [this] {
        vb::DoEvents();
        // The options are read again at each change of folder, so a pattern changed meanwhile
        // applies from the next move on.
        File1->SetPattern(optionsPattern());
        vb::DoEvents();
        File1->SetPath(Dir1->Path());
        File1->Refresh();
    });
}

void frmLocalFiles::SetPattern(const QString& pattern) {
    File1->SetPattern(pattern.isEmpty() ? kDesignPattern : pattern);
    File1->Refresh();
}

// ---- opening a file

QString frmLocalFiles::SelectedPath() const {
    const QString name = File1->FileName();
    return name.isEmpty() ? QString() : joinPath(File1->Path(), name);
}

void frmLocalFiles::LoadMyFiles() {
    const QString path = SelectedPath();
    if (path.isEmpty()) return;
    HTMLModule::Trap(kForm + QStringLiteral(" LoadMyFiles"), [&] {
        frmMain& main = frmMain::instance();
        // A document that is already open is brought up by this call, and no second window is made
        // for it.
        if (main.ShowOpenDocument(path)) return;
        const QString title = Extract::FileNameFromPath(path);
        // The new window must exist before ActiveForm is asked for, since all that follows loads
        // into and marks that window.
        HTMLModule::OpenNewEditorWindow();
        frmEdit& w = main.ActiveForm();
        w.txtEdit->LoadFile(path);
        w.SetCaption(title);
        // Cleared here and again after the recolouring and the font change, so that work done on
        // the text while opening it does not leave the document marked as changed.
        w.objDocument().Changed = false;
        gDocumentCaption = w.Caption();
        gCurrentFile = path;
        w.txtEdit->FileName = path;
        if (gAutoColor) main.RecolorDocument();
        w.objDocument().Changed = false;
        main.GetDir();
        FilePaneEditor::ApplyEditorFont(*w.txtEdit);
        w.objDocument().Changed = false;
        main.ShowFontPanel();
        // Reached only when the load raised no error, so a file that could not be read does not
        // enter the recent list.
        main.moMRU->AddFile(path);
        main.DisplayMRU();
        mdlEditFunctions::EnableSave(false);
        main.RecalcLayout();
    });
}

void frmLocalFiles::File1_DblClick() {
    LoadMyFiles();
}

void frmLocalFiles::File1_KeyPress(int& KeyAscii) {
    // 13 is the Enter key, which opens the file just as a double-click does.
    if (KeyAscii == 13) LoadMyFiles();
}

// ---- the file list's menu

void frmLocalFiles::File1_MouseDown(int Button, int Shift, float X, float Y) {
    Q_UNUSED(Shift)
    if (Button != vb::vbRightButton) return;
    const int i = vb::ItemFromPoint(*File1, X, Y);
    // A click beside the rows leaves the selection alone but still opens the menu, so Refresh can
    // be reached in an empty list.
    if (i >= 0) File1->SetListIndex(i);
    vb::PopupMenu(*mnuFile, QCursor::pos());
}

void frmLocalFiles::mnuUnderFile_Click(int Index) {
    if (Index == 0) {
        // Deleted at once, without a question; nothing without a selected file, and a failure is told.
        const QString path = SelectedPath();
        if (path.isEmpty()) return;
        // The error is caught here so that its description can go into the message; Err is cleared
        // only after that.
        if (!vb::CatchToErr([&] { vb::FileIO::Remove(path); })) {
            vb::MsgBox(QStringLiteral("The file could not be deleted:\r\n") + vb::Err().Description,
                       vb::vbOKOnly | vb::vbExclamation, QString());
            vb::Err().Clear();
        }
        // Runs after a failure as well, so the list shows what the folder really holds.
        File1->Refresh();
    } else if (Index == 1) {
        // Refresh also takes up the pattern of the options again; SetPattern handles an empty one
        // and rereads the list.
        SetPattern(gLocalFilePattern);
    }
}
