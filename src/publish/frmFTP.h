// Publish Web File: uploads the active document's file to a stored FTP site (a page with changes not
// saved is saved first, so that the site holds what the window shows) and lets the user
// walk the remote folders: list, change to a typed, listed or parent folder, delete a listed entry.
// Every operation of the FTP control returns at once; the dialog shows a status, disables what must
// wait and goes on in the control's events (Done, Progress, StateChanged, DirItem, Debug), or in the
// same calls of its notification interface once "Fast Notifications" is ticked.
//
// The form also carries tools it never shows (a raw command, CHMOD, a download, a name listing, an
// existence check, the debug pane, the notification switch and the connect and transfer types).
#pragma once

#include "editor/RemoteCopies.h"
#include "platform/ControlArray.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/FtpXCtl.h"

#include <QHash>
#include <initializer_list>
#include <memory>

class clsFTP;

class frmFTP : public vb::Form, public vb::DefaultInstance<frmFTP>, public vb::IFtpXCtlNotify {
    Q_OBJECT
public:
    frmFTP();
    ~frmFTP() override;

    // The Publish Page command: shows the dialog modeless, loading it first; while it is loaded only
    // brings it forward.
    static void ShowPublishDialog();

    // ---- visible controls (in ssFrame1)
    vb::Frame* ssFrame1;
    vb::ComboBox* cboFTPSites; // the stored sites; item data: the record number
    vb::TextBox* txtHost;
    vb::TextBox* txtLogonName;
    vb::TextBox* txtLogonPassword;
    vb::TextBox* txtDirectory;
    vb::TextBox* txtServerFile;
    vb::TextBox* txtLocalFile;
    vb::Label* lblStatus;
    vb::ListBox* List1; // the listing: the control's lines as it gives them
    vb::CommandButton* cmdConnect;
    vb::CommandButton* cmdDisconnect;
    vb::CommandButton* cmdGetDirList;
    vb::CommandButton* cmdChgDir;
    vb::CommandButton* Command2; // Parent
    vb::CommandButton* cmdBrowse;
    vb::CommandButton* cmdDelete;
    vb::CommandButton* cmdPutFile; // Send
    vb::CommandButton* cmdExit;
    vb::CommandButton* cmdCHMOD;

    // ---- hidden tools
    vb::TextBox* txtDebug;
    vb::TextBox* txtQuote;
    vb::CommandButton* cmdQuote;
    vb::CheckBox* Check1; // "Fast Notifications"
    vb::Frame* fraConnectType;
    vb::ControlArray<vb::OptionButton> optDisablePASV{
        QStringLiteral("optDisablePASV")}; // 0 Passive, 1 Active
    vb::Frame* fraTransferType;
    vb::ControlArray<vb::OptionButton> optType{QStringLiteral("optType")}; // 0 ASCII, 1 Binary
    vb::CommandButton* Command1;                                           // "Does File Exist?"
    vb::CommandButton* cmdGetFilename;
    vb::CommandButton* cmdGetFile;

    std::unique_ptr<vb::FtpXCtl> FtP1;
    vb::CommonDialog cdlFTP;

    // The progress prefix: empty while no transfer runs; while set, state changes leave the status
    // alone and Progress shows it before the byte count.
    QString Tag;
    // "exist" while an existence check waits for its listing.
    QString ExistMarker;
    // The site chosen last: its port (passed to every connect).
    quint16 SitePort = 0;

    // ---- public operations
    // Connects with the Host, LogonName and Password boxes; false when the boxes refuse it.
    bool DoConnect();
    // Uploads the Local File under the Server File name; false when the boxes refuse it.
    bool SendFile();
    void ChgDir();
    void GetTheDir();
    void doResize();
    void RefreshSites();
    void mcFTP_RefreshTheData(const QList<QStringList>& vntData);

    // Completions the dialog has handled, by LastMethod, and the ErrorCode and ErrorString of the last
    // of them (an upload the server could not confirm ends with ErrorCode 0 and a text that says so).
    int CompletionCount(int LastMethod) const { return m_completions.value(LastMethod); }
    qint16 LastErrorOf(int LastMethod) const { return m_lastErrors.value(LastMethod); }
    QString LastTextOf(int LastMethod) const { return m_lastTexts.value(LastMethod); }

    // ---- handlers
    void cboFTPSites_Click();
    void cmdConnect_Click();
    void cmdDisconnect_Click();
    void cmdGetDirList_Click();
    void cmdChgDir_Click();
    void Command2_Click();
    void cmdBrowse_Click();
    void cmdDelete_Click();
    void cmdPutFile_Click();
    void cmdExit_Click();
    void cmdCHMOD_Click();
    void cmdQuote_Click();
    void Check1_Click();
    void optDisablePASV_Click(int Index);
    void optType_Click(int Index);
    void Command1_Click();
    void cmdGetFilename_Click();
    void cmdGetFile_Click();
    void List1_Click();
    void List1_DblClick();
    void List1_MouseDown(int Button, int Shift, float X, float Y);

    // The control's events.
    void FtP1_Done(int LastMethod, qint16 ErrorCode, const QString& ErrorString);
    void FtP1_Progress(qint64 BytesTransfered);
    void FtP1_StateChanged(int NewState, int OldState);
    void FtP1_Debug(const QString& DebugMsg);
    void FtP1_DirItem(const QString& Line);

    // The same events through the notification interface.
    void Connected(vb::FtpXCtl& FtpXControl) override;
    void Debug(vb::FtpXCtl& FtpXControl, const QString& DebugMsg) override;
    void DirItem(vb::FtpXCtl& FtpXControl, const QString& Line) override;
    void Disconnected(vb::FtpXCtl& FtpXControl) override;
    void Done(vb::FtpXCtl& FtpXControl, int LastMethod, qint16 ErrorCode,
              const QString& ErrorString) override;
    void Progress(vb::FtpXCtl& FtpXControl, qint64 BytesTransfered) override;
    void StateChanged(vb::FtpXCtl& FtpXControl, int NewState, int OldState) override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void done(int LastMethod, qint16 ErrorCode, const QString& ErrorString, bool notified);
    void setStatus(const QString& text);
    void enable(std::initializer_list<QWidget*> controls, bool on);
    // The buttons that wait while an operation runs, and the ones that come back when it fails to start.
    void startFailed(std::initializer_list<QWidget*> back);
    void listAgain(); // clears the listing and asks for it again
    void focusDialog();
    bool startTransfer(bool upload);
    // The page the Local File box names, when an editor window shows it with changes not saved, is
    // saved first (the user agreeing); false when it was not, and nothing may be sent.
    bool pageSaved();
    void changeFolder(bool fromListing);
    // After a connect: goes to the site's folder, or lists the login folder when the site names none.
    void goToSiteFolder();
    // The end of the change to the site's folder: a send that waited for it starts, or is dropped.
    void siteFolderReached(qint16 ErrorCode, const QString& ErrorString);
    QString siteFolderMissing() const;

    std::unique_ptr<clsFTP> mcFTP;
    qint32 m_siteKey = 0;   // the record number of the site the active document came from
    int m_storedHeight = 0; // the height the load step gave, applied again once the frame is known
    bool m_shown = false;
    bool m_placeStored = false; // a place an older version stored: kept instead of centring
    QHash<int, int> m_completions;
    QHash<int, qint16> m_lastErrors;
    QHash<int, QString> m_lastTexts;
    qint32 m_connectedSite = 0;    // the record number of the site the last connect was for (0: none)
    RemoteCopies::Upload m_upload; // the upload running or last started
    // What the status shows once the listing after an upload is in, instead of "Done!".
    QString m_statusAfterListing;
    // The folder a connect goes to (the Directory box, else the remote pane's start folder), and how far
    // it is: a send waits until the connect has reached it and is refused while it is missing, so that
    // nothing lands in another folder.
    enum class SiteFolder { None, Pending, Missing };
    QString m_siteFolder;
    SiteFolder m_siteFolderState = SiteFolder::None;
    bool m_sendWaiting = false;
};
