// The main frame's document commands: save, save as and the current folder.
#include "editor/Extract.h"
#include "editor/HTMLModule.h"
#include "editor/frmEdit.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "shell/Globals.h"
#include "shell/Options.h"
#include "shell/cMRUFileList.h"
#include "shell/frmMain.h"
#include "shell/mdlEditFunctions.h"

namespace {

// The find dialog works on the document being saved: it goes first.
void unloadFindDialog() {
    if (Extract::IsFormVisible(QStringLiteral("frmfind")))
        vb::Unload(vb::FindForm(QStringLiteral("frmFind")));
}

} // namespace

bool frmMain::Save() {
    bool written = false;
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmMain"), QStringLiteral("Save")), [&] {
        unloadFindDialog();
        frmEdit& doc = ActiveForm();
        if (doc.txtEdit->FileName.isEmpty()) {
            SaveAs();
            if (Cancel) return;
            doc.txtEdit->FileName = gFilePath;
            RecolorDocument();
            gCurrentFile = gFilePath;
            doc.objDocument().Changed = false;
        } else {
            doc.txtEdit->SaveFile(doc.txtEdit->FileName, 1);
            doc.objDocument().DocName = Extract::FileNameFromPath(doc.txtEdit->FileName);
            gCurrentFile = doc.txtEdit->FileName;
            doc.objDocument().Changed = false;
            moMRU->AddFile(doc.txtEdit->FileName);
            DisplayMRU();
        }
        mdlEditFunctions::EnableSave(false);
        written = true;
    });
    return written;
}

void frmMain::SaveAs() {
    Cancel = false;
    vb::ScopedUpdateLock freeze(this);
    bool completed = vb::CatchToErr([&] {
        unloadFindDialog();
        frmEdit& doc = ActiveForm();
        gSavedSelStart = static_cast<qint32>(doc.txtEdit->SelStart());
        cdlEdit.CancelError = true;
        cdlEdit.Flags = 2050;
        cdlEdit.Filter = gFileFilter;
        if (gCurrentDir.isEmpty()) cdlEdit.InitDir = gWorkingDir;
        cdlEdit.FileName = doc.txtEdit->FileName;
        cdlEdit.ShowSave(this);
        doc.txtEdit->SaveFile(cdlEdit.FileName, 1);
        doc.objDocument().DocName = cdlEdit.FileTitle;
        gCurrentFile = cdlEdit.FileName;
        doc.SetCaption(cdlEdit.FileTitle);
        gFilePath = gCurrentFile;
        gFileTitle = Extract::FileNameFromPath(gCurrentFile);
        doc.txtEdit->FileName = gCurrentFile;
        if (gAutoColor) RecolorDocument();
        doc.objDocument().Changed = false;
        gCurrentFile = doc.txtEdit->FileName;
        moMRU->AddFile(doc.txtEdit->FileName);
        DisplayMRU();
        GetDir();
        mdlEditFunctions::EnableSave(false);
        doc.txtEdit->SetSelStart(gSavedSelStart);
    });
    if (!completed) {
        Cancel = true;
        // A cancelled dialog ends quietly; a failed write says which file and why.
        if (vb::Err().Number == vb::errCancel)
            vb::Err().Clear();
        else
            HTMLModule::ReportError(HTMLModule::Caller(QStringLiteral("frmMain"), QStringLiteral("SaveAs")));
    }
}

void frmMain::GetDir() {
    gCurrentDir = gFilePath.left(gFilePath.size() - gFileTitle.size());
}
