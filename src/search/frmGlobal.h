// The Multiple File Search & Replace window: the search and replacement texts, the extension, the folder
// (typed, or picked in the drive, folder and file lists that fold out on the right), four options,
// Start/Stop and Pause, and the saved-settings buttons. The run itself (SearchRun) works on a thread of
// its own; the window shows its progress and captions, answers its questions and can pause or stop it.
// Its place and whether the lists are folded out are kept under "ZUV"/"Startup".
#pragma once

#include "platform/Controls.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/FileListBox.h"
#include "platform/Form.h"
#include "search/SearchRun.h"

#include <functional>

class frmGlobal : public vb::Form, public vb::DefaultInstance<frmGlobal> {
    Q_OBJECT
public:
    frmGlobal();
    ~frmGlobal() override;

    // The find dialog's multiple-files box: shows the window modeless, without an owner.
    static void ShowWindow();
    // The program's normal shutdown (save prompts included), for the answers that end the program.
    // Nothing happens while it is not set.
    static inline std::function<void()> EndApplication;

    // The replacement box's text while Search Only is ticked.
    static inline const QString kSearchOnlyMarker = QStringLiteral("          SEARCH-ONLY MODE");
    static constexpr int kNarrowWidth = 5730; // lists folded in
    static constexpr int kWideWidth = 8385;   // lists folded out

    vb::Label* Label1;
    vb::TextBox* txtFind;
    vb::Label* Label2;
    vb::TextBox* txtReplace;
    vb::Label* Label3;
    vb::ComboBox* Combo1;
    vb::CommandButton* cmdBrowse;
    vb::Label* Label4;
    vb::TextBox* txtSearchPath;
    vb::Frame* Frame1;
    vb::CommandButton* cmdOK;
    vb::CommandButton* cmdPause;
    vb::CommandButton* cmdExit;
    vb::Frame* Frame2;
    vb::CheckBox* chkInclude;
    vb::CheckBox* chkIgnore;
    vb::CheckBox* chkLog;
    vb::CheckBox* chkSearchOnly;
    vb::Frame* Frame3;
    vb::CommandButton* cmdSave;
    vb::CommandButton* cmdGet;
    vb::Label* Label5;
    vb::DriveListBox* Drive1;
    vb::DirListBox* Dir1;
    vb::FileListBox* File1;

    SearchRun Run;

    // Put aside while Search Only is ticked.
    QString msSavedReplace;
    int miSavedLog = 0;

    bool mbPaused() const { return Run.Paused(); }
    QString msLogFile() const { return Run.LogFile(); }
    // True while the lists are folded out.
    bool BrowseOut() const;

    // "start": idle mode; any other text: running mode.
    void EnableForm(const QString& mode);
    // Points the folder and file lists at the path box's folder; false after a message (the path box then
    // holds the program folder).
    bool SetBrowsePath();
    // The Start button: the run with the window's settings.
    void ClickStart();

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    void cmdOK_Click();
    void cmdPause_Click();
    void cmdExit_Click();
    void cmdBrowse_Click();
    void cmdGet_Click();
    void cmdSave_Click();
    void chkSearchOnly_Click();
    void Drive1_Change();
    void Dir1_Change();
    void File1_DblClick();
    void txtSearchPath_GotFocus();
    void txtSearchPath_KeyPress(int& KeyAscii);

private:
    void foldOut();
    void foldIn();
    void showLists(bool shown);
    void endApplication();
    QString fileErrorPrompt(const QString& label1, const QString& label2);
    bool m_restoringDrive = false;
};
