// The Remote tab of the docked toolbox: the stored FTP sites as root nodes of a tree, one connection at
// a time through the pane's own FTP control, the remote folders walked as child nodes, the files of the
// listed folder in a list. A listed file opens in a new editor window that remembers its remote path
// and site, and the Save button sends the active document (or the file in the Local box) back under the
// name in the Remote box. Sites are added, edited and deleted through the profile dialog.
//
// All FTP work is asynchronous: the pane starts an operation and goes on in the control's events,
// mainly StateChanged.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/ListView.h"
#include "platform/Screen.h"
#include "platform/TreeView.h"
#include "toolbox/TP_WinSplit.h"

#include "editor/RemoteCopies.h"

#include <QEventLoop>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

class QMenu;
class QAction;
class QToolBar;
class frmEdit;

namespace vb {
class FtpXCtl;
}

class frmRemoteFiles : public vb::Form, public vb::DefaultInstance<frmRemoteFiles> {
    Q_OBJECT
public:
    frmRemoteFiles();
    ~frmRemoteFiles() override;

    // ---- controls
    QToolBar* FTPToolbar;
    QList<QAction*> FTPButtons; // by index 1 .. 10 (FTPButtons[index - 1]); 5, 7 and 9 separators
    vb::Label* lblLocal;
    vb::TextBox* txtLocal;
    vb::Label* lblRemote;
    vb::TextBox* txtRemote;
    TP_WinSplit* split;
    vb::TreeView* treeFTP; // tag "HI"
    vb::ListView* lstData; // tag "LO"
    vb::Frame* ssFrame2;
    vb::TextBox* txtStatus;
    vb::ImageList ImageList1;
    std::unique_ptr<vb::FtpXCtl> FtP1;
    QMenu* mnuFTPSite;
    QList<QAction*> mnuUnderFTPSite; // 0 Add, 1 Edit, 2 Delete, 3 separator, 4 Connect / DisConnect

    // ---- pane variables
    qint32 mSiteKey = 0;      // record number of the site of the last connection started
    QString mTempFolder;      // the TEMP folder; local copies go into its product folder
    vb::Node mOpenFolderNode; // the folder node opened last

    // ---- operations
    void cmdConnect();
    void cmdDisConnect();
    void DoList();
    void GetTheDir(const QString& path);
    void mcFTP_RefreshTheData(const QList<QStringList>& vntData);
    void InitPane();
    void RefreshSites();
    void EditSite(qint32 recordNumber);
    void DeleteSite();
    void RemoveChildNodes(vb::Node node);
    void SetToolbarImages();
    void SetToolbarState(int state);
    void ResetPane();
    void ArrangePane();
    void ShowBetaNotice();
    // Remote open and save
    void GetTheFile();
    void LoadRemote();
    void RemoteSave();
    void UpdateFileNames();
    // The same for the given editor window: the one gaining or losing the focus, which the frame
    // may not name as active yet.
    void UpdateFileNamesOf(frmEdit* w);
    // Before a remote document's window closes: when its local copy changed since it came from the
    // site or was last sent, asks whether to upload it now (Yes uploads to its remote path and waits
    // for the end, No drops the edits, Cancel keeps the window); then removes the copy. False: the
    // window stays open (Cancel, or an upload that could not be made).
    bool ReleaseRemoteDocument(frmEdit& w);

    // ---- events
    void Form_Load() override;
    void Form_Resize() override;
    void FTPToolbar_ButtonClick(int Index);
    void treeFTP_DblClick();
    void treeFTP_KeyPress(int& KeyAscii);
    void treeFTP_MouseDown(int Button, int Shift, float X, float Y);
    void mnuUnderFTPSite_Click(int Index);
    void lstData_DblClick();
    void lstData_KeyPress(int& KeyAscii);
    void FtP1_Done(int LastMethod, qint16 ErrorCode, const QString& ErrorString);
    void FtP1_Connected();
    void FtP1_Disconnected();
    void FtP1_Progress(qint64 BytesTransfered);
    void FtP1_StateChanged(int NewState, int OldState);

    // Sets item 4's caption and every item's enabled state as the menu opens.
    void PrepareSiteMenu();
    // The remote folder whose files the list shows (empty before the first listing).
    QString ListedFolder() const { return m_listedFolder; }
    bool Hourglass() const { return m_hourglass.has_value(); }

private:
    static bool isSiteNode(const vb::Node& node);
    static bool isConnected(const vb::Node& node);
    static qint32 recordOf(const vb::Node& node);
    void relist();
    void pointerNormal() { m_hourglass.reset(); }
    void refuse(const QString& message);

    std::optional<vb::ScopedHourglass> m_hourglass;
    vb::Node m_connectNode; // the site node the connection was started for
    vb::Node m_listNode;    // the node the next listing fills
    QString m_listedFolder; // the folder the file list shows
    QString m_downloadName; // the listed name of the file being fetched
    // The upload Save started last.
    RemoteCopies::Upload m_upload;
    // A close's upload, waited for: the loop to end and the control's answer.
    QEventLoop* m_closeUpload = nullptr;
    qint16 m_closeUploadError = 0;
    QString m_closeUploadText;
    bool uploadBeforeClose(frmEdit& w);
};
