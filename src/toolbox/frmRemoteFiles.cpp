/*
 * Drives the pane's FTP control as a chain of events: a call only starts an operation, and when
 * the control turns idle again FtP1_StateChanged picks the next step from the state just left. A
 * finished folder change starts a listing, and a finished listing fills the file list and the tree
 * node held in m_listNode. That node must be set before the folder change starts, because the
 * listing handler has nothing else to tell it where the result belongs. Stored sites enter the
 * tree through mcFTP_RefreshTheData, which empties it first, so node handles kept across events
 * are tested with Removed() before use.
 */
#include "toolbox/frmRemoteFiles.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "editor/frmEdit.h"
#include "platform/App.h"
#include "platform/CommandBar.h"
#include "platform/Dialogs.h"
#include "platform/EventGuard.h"
#include "platform/FtpXCtl.h"
#include "platform/Menus.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "publish/clsFTP.h"
#include "publish/frmFTPProfile.h"
#include "publish/mdlRemoteListing.h"
#include "shell/frmMain.h"
#include "toolbox/RemoteNames.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

namespace {

const QString kForm = QStringLiteral("frmRemoteFiles");
// This picture key is also the connection flag: isConnected compares a node's picture with it, so
// giving a site node another picture changes how the pane treats it.
const QString kConnectedImage = QStringLiteral("FTPSITECONNECTED");
// The two captions are compared as well as shown: mnuUnderFTPSite_Click connects when item 4 reads
// exactly kConnect, and disconnects otherwise.
const QString kConnect = QStringLiteral("&Connect");
const QString kDisConnect = QStringLiteral("Dis&Connect");
// The toolbox's standard docked width, as the frame sets it at start.
constexpr int kToolboxStandardWidth = 2800;

// The pane's pictures by key, in the image list's order, with the picture each stands on.
struct PaneImage {
    const char* key;
    const char* theme;
};
// Nodes and buttons ask for these pictures by key, except that treeFTP_DblClick asks for picture 1
// by number, so a change of order alters what it gets.
constexpr PaneImage kImages[] = {
    {"Folder", "folder"},
    {"Save", "document-save"},
    {"FTPSITE", "network-server"},
    {"FTPSITECONNECTED", "network-transmit-receive"},
    {"OPENFOLDER", "folder-open"},
    {"Rename", "edit-rename"},
    {"Delete", "edit-delete"},
    {"RESIZE", "zoom-fit-best"},
    {"ACTIVE", "document-properties"},
    {"RESET", "view-refresh"},
};

// The toolbar's buttons by index: key, picture key and tooltip; an empty key is a separator.
struct ToolButton {
    const char* key;
    const char* image;
    const char* tip;
};
// Row i reaches FTPToolbar_ButtonClick as Index i + 1: "Delete" in row 1 arrives as 2. A row added
// or moved also needs the constructor's loop bound, the case numbers there and the indexes in
// SetToolbarState changed.
constexpr ToolButton kButtons[] = {
    {"Save", "Save", "Save Active File"},
    {"Delete", "Delete", "Delete File or Directory"},
    {"Rename", "Rename", "Rename File or Directory"},
    {"MkDir", "OPENFOLDER", "Create Directory"},
    {"", "", ""},
    {"ACTIVE", "ACTIVE", "Use Active Document for file name(s)."},
    {"", "", ""},
    {"RESET", "RESET", "Reset"},
    {"", "", ""},
    {"RESIZE", "RESIZE", "Click to resize window"},
};

} // namespace

frmRemoteFiles::frmRemoteFiles() : vb::Form(QStringLiteral("frmRemoteFiles")) {
    SetBorderStyle(vb::vbBSNone);
    FTPToolbar = new QToolBar(Client());
    FTPToolbar->setObjectName(QStringLiteral("FTPToolbar"));
    FTPToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int i = 0; i < 10; ++i) {
        QAction* a = FTPToolbar->addAction(QString());
        const ToolButton& b = kButtons[i];
        // A separator is still an action in FTPButtons, which keeps the list in step with kButtons
        // row by row.
        if (QLatin1String(b.key).isEmpty()) {
            a->setSeparator(true);
        } else {
            a->setObjectName(QLatin1String(b.key));
            a->setToolTip(QLatin1String(b.tip));
            a->setText(QLatin1String(b.tip));
        }
        vb::OnClick(a, this, [this, i] { FTPToolbar_ButtonClick(i + 1); });
        FTPButtons << a;
    }
    lblLocal = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblLocal"), 165, 480, 450, 195);
    lblLocal->SetCaption(QStringLiteral("Local:"));
    txtLocal = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtLocal"), 645, 420, 2340, 285);
    lblRemote = vb::MakeControl<vb::Label>(Client(), QStringLiteral("lblRemote"), 0, 750, 600, 195);
    lblRemote->SetCaption(QStringLiteral("Remote:"));
    // The labels take the size of their captions here; the width lblLocal ends up with enters the
    // box width worked out in ArrangePane.
    for (vb::Label* l : {lblLocal, lblRemote})
        l->adjustSize();
    txtRemote = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtRemote"), 645, 720, 2340, 285);

    split = vb::MakeControl<TP_WinSplit>(Client(), QStringLiteral("split"), 0, 1080, 3030, 4515);
    treeFTP = new vb::TreeView();
    treeFTP->setObjectName(QStringLiteral("treeFTP"));
    lstData = new vb::ListView();
    lstData->setObjectName(QStringLiteral("lstData"));
    lstData->AddColumnHeader(QStringLiteral("Files"), QStringLiteral("Files"));
    split->Host(treeFTP, QStringLiteral("HI"));
    split->Host(lstData, QStringLiteral("LO"));
    split->SetSPL_Orientation(1);
    split->SetSPL_Ind_Color(0x8000000D);
    split->SetSPL_PerCent(75);

    ssFrame2 = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("ssFrame2"), 0, 5670, 3030, 870);
    ssFrame2->SetCaption(QStringLiteral("Status"));
    txtStatus = new vb::TextBox(ssFrame2, true);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->Move(90, 225, 2850, 555);
    txtStatus->SetBackColor(vb::vbButtonFace);

    ImageList1.ImageSize = QSize(16, 16);
    for (const PaneImage& image : kImages)
        ImageList1.Add(QIcon::fromTheme(QLatin1String(image.theme)), QLatin1String(image.key));

    mnuFTPSite = new QMenu(this);
    mnuFTPSite->setObjectName(QStringLiteral("mnuFTPSite"));
    // The "-" keeps slot 3 occupied, so that Connect is item 4 both in mnuUnderFTPSite and in
    // mnuUnderFTPSite_Click.
    const char* items[] = {"&Add FTP Site", "&Edit FTP Profile", "&Delete FTP Site", "-", "&Connect"};
    for (int i = 0; i < 5; ++i) {
        QAction* a = mnuFTPSite->addAction(QString::fromLatin1(items[i]));
        a->setObjectName(QStringLiteral("mnuUnderFTPSite(%1)").arg(i));
        if (i == 3) a->setSeparator(true);
        vb::OnClick(a, this, [this, i] { mnuUnderFTPSite_Click(i); });
        mnuUnderFTPSite << a;
    }

    // Results come back only through these handlers, so they are attached here, before anything
    // can start a connection.
    FtP1 = std::make_unique<vb::FtpXCtl>();
    FtP1->Done = [this](int m, qint16 e, const QString& s) { FtP1_Done(m, e, s); };
    FtP1->Connected = [this] { FtP1_Connected(); };
    FtP1->Disconnected = [this] { FtP1_Disconnected(); };
    FtP1->Progress = [this](qint64 bytes) { FtP1_Progress(bytes); };
    FtP1->StateChanged = [this](int now, int old) { FtP1_StateChanged(now, old); };

    treeFTP->DblClick = [this] { treeFTP_DblClick(); };
    treeFTP->KeyPress = [this](int& k) { treeFTP_KeyPress(k); };
    treeFTP->MouseDown = [this](int b, int s, float x, float y) { treeFTP_MouseDown(b, s, x, y); };
    lstData->DblClick = [this] { lstData_DblClick(); };
    lstData->KeyPress = [this](int& k) { lstData_KeyPress(k); };
    // The starting size matches the positions above: the status frame begins at 5670 and is 870
    // high, which ends at 6540.
    resize(vb::TwipsToPixels(3030), vb::TwipsToPixels(6540));
}

// Defined here and not in the header, where FtpXCtl is only declared: the unique_ptr needs the
// complete type to delete it.
frmRemoteFiles::~frmRemoteFiles() = default;

// ---- start and reset

void frmRemoteFiles::Form_Load() {
    vb::ResumeNext([this] { InitPane(); });
    // Connected here and not in InitPane, which ResetPane runs again: a second connection would
    // call the handler twice for each change of editor.
    connect(&frmMain::instance(), &frmMain::ActiveEditorChanged, this,
            [this](frmEdit* editor) { UpdateFileNamesOf(editor); });
}

// Runs at load and again on every reset, so each step has to bear repeating. Each has its own
// ResumeNext, so that one that fails does not keep the later ones from running.
void frmRemoteFiles::InitPane() {
    vb::ResumeNext([this] {
        mTempFolder = vb::TempFolder();
        vb::ProductTempFolder(); // made now, for this user alone
    });
    // The image lists go in before RefreshSites adds nodes that name their pictures by key.
    vb::ResumeNext([this] {
        lstData->SetSmallIcons(&ImageList1);
        treeFTP->SetImageList(&ImageList1);
    });
    // The column takes nine tenths of the list: a width of 2000 gives 1800.
    vb::ResumeNext([this] { lstData->SetColumnWidth(0, static_cast<int>(0.9 * lstData->Width())); });
    vb::ResumeNext([this] { RefreshSites(); });
    vb::ResumeNext([this] { SetToolbarImages(); });
    vb::ResumeNext([this] {
        txtStatus->SetText(FtP1->StateText());
        treeFTP->SetSorted(true);
    });
}

void frmRemoteFiles::SetToolbarImages() {
    for (int i = 0; i < FTPButtons.size(); ++i)
        if (!FTPButtons[i]->isSeparator())
            FTPButtons[i]->setIcon(ImageList1.Item(QLatin1String(kButtons[i].image)));
}

// State 0 enables Save, Delete, Rename and MkDir, and any other value disables them. A finished
// listing passes 0 and a lost connection passes 1; the remaining buttons are not touched.
void frmRemoteFiles::SetToolbarState(int state) {
    for (int i : {1, 2, 3, 4})
        FTPButtons[i - 1]->setEnabled(state == 0);
}

void frmRemoteFiles::ResetPane() {
    vb::ResumeNext([this] { FtP1->Disconnect(); });
    vb::ResumeNext([this] { lstData->Clear(); });
    vb::ResumeNext([this] { InitPane(); });
    // The boxes are emptied before UpdateFileNames runs, so that nothing from before the reset is
    // left where it sets no new name.
    vb::ResumeNext([this] {
        txtRemote->SetText(QString());
        txtLocal->SetText(QString());
    });
    vb::ResumeNext([this] { UpdateFileNames(); });
    pointerNormal();
}

void frmRemoteFiles::ShowBetaNotice() {
    vb::MsgBox(
        QStringLiteral("This feature is not included in the Beta release.\r\nPlease send your comments "
                       "if you would like to see this feature in the final release. "),
        vb::vbOKOnly, QString());
}

// ---- sites

bool frmRemoteFiles::isSiteNode(const vb::Node& node) {
    return !node.IsNull() && node.Key().endsWith(QLatin1Char('A'));
}

bool frmRemoteFiles::isConnected(const vb::Node& node) {
    return !node.IsNull() && node.Image() == kConnectedImage;
}

// Val reads the leading digits and stops at the letter, so key "12A" gives record 12. Meant for
// site nodes only.
qint32 frmRemoteFiles::recordOf(const vb::Node& node) {
    return static_cast<qint32>(vb::Val(node.Key()));
}

// The rows come back through the callback, which therefore has to be set before GetAllRecords is
// called.
void frmRemoteFiles::RefreshSites() {
    clsFTP mcFTP;
    mcFTP.RefreshTheData = [this](const clsFTP::ProfileTable& rows) { mcFTP_RefreshTheData(rows); };
    mcFTP.GetAllRecords();
}

void frmRemoteFiles::mcFTP_RefreshTheData(const QList<QStringList>& vntData) {
    treeFTP->Nodes.Clear();
    // The kept handles point at nodes just removed, so they are dropped together with them.
    m_connectNode = m_listNode = mOpenFolderNode = vb::Node();
    for (const QStringList& row : vntData) {
        // A row holds the name first and the record number second: "Home", "12" becomes a node
        // "Home" with key "12A". Rows that are too short or have a blank name are left out.
        if (row.size() < 2 || vb::Trim(row[0]).isEmpty()) continue;
        treeFTP->Nodes.Add({}, vb::tvwNext, row[1] + QLatin1Char('A'), row[0], QStringLiteral("FTPSITE"));
    }
}

void frmRemoteFiles::EditSite(qint32 recordNumber) {
    frmFTPProfile& dialog = frmFTPProfile::instance();
    dialog.SetFTPKey(recordNumber);
    // The modal dialog holds this method until it closes, so the sites are read again after any
    // change has been made, and also after a cancel.
    dialog.Show(vb::vbModal);
    RefreshSites();
}

void frmRemoteFiles::DeleteSite() {
    const vb::Node node = treeFTP->SelectedItem();
    if (!isSiteNode(node)) return;
    if (!mdlUtil::ConfirmYesNo(QStringLiteral("Are you sure you would like to delete FTP Site [") +
                               node.Text() + QStringLiteral("] ?")))
        return;
    HTMLModule::Trap(kForm + QStringLiteral("DeleteSite"), [&] {
        clsFTP mcFTP;
        mcFTP.SetRecordNumber(recordOf(node));
        mcFTP.DeleteRecord();
    });
    // Outside the Trap, so the tree is read again from the stored sites even when the deletion
    // failed.
    RefreshSites();
}

// ---- connecting

void frmRemoteFiles::cmdConnect() {
    // The hourglass outlives this method, since connecting goes on after it returns. pointerNormal
    // ends it, called from the control's events or from the early exits here.
    m_hourglass.emplace();
    // Idle means connected with nothing running, so a second site is refused until the first is
    // disconnected.
    if (FtP1->State() == vb::FtpXCtl::stIdle) {
        vb::MsgBox(QStringLiteral("You are already connected to:\r\n\r\n") + FtP1->Host +
                       QStringLiteral("\r\n\r\nPlease disconnect from [") + FtP1->Host +
                       QStringLiteral("] before connecting to another site."),
                   vb::vbOKOnly, QString());
        pointerNormal();
        return;
    }
    const bool started = HTMLModule::Trap(kForm + QStringLiteral("cmdConnect"), [this] {
        const vb::Node node = treeFTP->SelectedItem();
        // Raised inside the Trap, so a missing selection takes the same way out as a failed
        // connect: started is false and the pointer goes back to normal.
        if (node.IsNull()) vb::Raise(vb::errObjectNotSet, QStringLiteral("No FTP site is selected."));
        mSiteKey = recordOf(node);
        clsFTP mcFTP;
        mcFTP.GetRecord(mSiteKey);
        gFtpDefaultDir = mcFTP.DefaultDir;
        FtP1->Timeout = 600;
        FtP1->ActiveMode = mcFTP.PSV != 0;
        FtP1->NotifyLevel = 0;
        FtP1->ConnectFlag = false;
        FtP1->Host = vb::Trim(mcFTP.URL);
        FtP1->User = vb::Trim(mcFTP.UserName);
        FtP1->Password = vb::Trim(mcFTP.PassWord);
        FtP1->Port = static_cast<quint16>(mcFTP.Port);
        // Set before Connect, because FtP1_Connected marks this node and lists into it.
        m_connectNode = node;
        FtP1->Connect();
        vb::ProductTempFolder();
        UpdateFileNames();
    });
    // When the start itself failed, no later event can be relied on to end the hourglass.
    if (!started) pointerNormal();
}

// Only the file list is cleared here; the tree and the toolbar follow in FtP1_Disconnected, which
// also serves a connection that ends by itself.
void frmRemoteFiles::cmdDisConnect() {
    HTMLModule::Trap(kForm + QStringLiteral("cmdDisConnect"), [this] {
        if (FtP1->State() != vb::FtpXCtl::stUnconnected) {
            FtP1->Disconnect();
            lstData->Clear();
        }
    });
}

// Starts a listing of the control's current folder with no mask. The old files go at once, and the
// new ones arrive when FtP1_StateChanged sees stListing end.
void frmRemoteFiles::DoList() {
    HTMLModule::Trap(kForm + QStringLiteral("DoList"), [this] {
        lstData->Clear();
        FtP1->ListMask = QString();
        FtP1->ListFolder();
        vb::DoEvents();
    });
}

// Only starts the change; the listing follows from FtP1_StateChanged. The two steps report their
// errors separately, and the second is tried even when the first failed.
void frmRemoteFiles::GetTheDir(const QString& path) {
    auto step = [this](const std::function<void()>& body) {
        if (vb::CatchToErr(body)) return;
        vb::MsgBox(vb::Err().Description, vb::vbOKOnly, QString());
        txtStatus->SetText(QString::number(vb::Err().Number) + QStringLiteral(" - ") + vb::Err().Description);
        vb::Err().Clear();
    };
    step([&] { FtP1->RemoteFolder = vb::Trim(path); });
    step([this] { FtP1->ChangeFolder(); });
}

void frmRemoteFiles::relist() {
    // The folder the list showed is read again, into the node it was listed under.
    if (!m_listNode.IsNull() && !m_listNode.Removed()) RemoveChildNodes(m_listNode);
    // From here it runs like a first visit: folder change, DoList, then the filling of m_listNode.
    FtP1->ChangeFolder(m_listedFolder);
}

// ---- the control's events

void frmRemoteFiles::FtP1_Connected() {
    vb::ResumeNext([this] {
        // The site list may have been rebuilt while the connection was being made, in which case
        // the node is gone and there is nothing to mark.
        if (!m_connectNode.IsNull() && !m_connectNode.Removed()) m_connectNode.SetImage(kConnectedImage);
    });
    FtP1->ListMask = QString();
    // Set ahead of both branches, as either one ends in a listing that needs its node.
    m_listNode = m_connectNode;
    // With a default folder the listing comes after the folder change; without one, the folder the
    // server starts in is listed directly.
    if (!gFtpDefaultDir.isEmpty()) {
        FtP1->RemoteFolder = gFtpDefaultDir;
        FtP1->ChangeFolder();
    } else {
        DoList();
    }
}

// Reading the sites again also takes the connected picture off the site, because new nodes start
// with FTPSITE. The folder nodes go with the old tree.
void frmRemoteFiles::FtP1_Disconnected() {
    treeFTP->Nodes.Clear();
    RefreshSites();
    SetToolbarState(1);
    m_listedFolder.clear();
}

void frmRemoteFiles::FtP1_Done(int LastMethod, qint16 ErrorCode, const QString& ErrorString) {
    if (LastMethod == vb::FtpXCtl::ftpPutFile) {
        // A window that is closing waits in its own event loop for this upload: the result is
        // stored for it and the loop ended, with no box shown here.
        if (m_closeUpload) {
            m_closeUploadError = ErrorCode;
            m_closeUploadText = ErrorString;
            m_closeUpload->quit();
        } else {
            // The exchange empties m_upload as it hands the record over, so one upload cannot be
            // reported as sent twice.
            if (ErrorCode == 0) RemoteCopies::Sent(std::exchange(m_upload, {}));
            // The listing that follows the upload rewrites the status: how the upload ended is told
            // in a box when it failed, or when the server could not confirm it.
            if (ErrorCode != 0 || !ErrorString.isEmpty())
                vb::MsgBox(ErrorString, vb::vbOKOnly | vb::vbExclamation, QString());
        }
    }
    if (ErrorCode != 0) {
        txtStatus->SetText(QStringLiteral("Async Error (") + QString::number(ErrorCode) +
                           QStringLiteral(") ") + ErrorString);
        // After a failed connect the control is unconnected, and the hourglass set by cmdConnect
        // ends here.
        if (FtP1->State() == vb::FtpXCtl::stUnconnected) pointerNormal();
        return;
    }
    // A file is opened only once it has arrived whole: a failed download opens nothing. One whose
    // length the server could not confirm opens, and the user hears so.
    if (LastMethod == vb::FtpXCtl::ftpGetFile) {
        if (!ErrorString.isEmpty()) vb::MsgBox(ErrorString, vb::vbOKOnly | vb::vbExclamation, QString());
        LoadRemote();
    }
}

void frmRemoteFiles::FtP1_Progress(qint64 BytesTransfered) {
    txtStatus->SetText(QString::number(BytesTransfered));
    // Lets the new count be painted during the transfer; other waiting events, clicks included,
    // run here too.
    vb::DoEvents();
}

// Only the turn to idle starts further work. A delete takes three rounds: stDeleting ends and
// relist changes folder, stChangingFolder ends and DoList runs, stListing ends and the node and
// list are filled.
void frmRemoteFiles::FtP1_StateChanged(int NewState, int OldState) {
    if (NewState == vb::FtpXCtl::stIdle) {
        switch (OldState) {
        case vb::FtpXCtl::stChangingFolder:
            DoList();
            break;
        case vb::FtpXCtl::stDeleting:
        case vb::FtpXCtl::stSending:
            relist();
            break;
        case vb::FtpXCtl::stListing: {
            // Taken from the control once the listing has ended; relist goes back to this folder
            // after a delete or an upload.
            m_listedFolder = FtP1->RemoteFolder;
            vb::Node node = m_listNode;
            if (node.IsNull() || node.Removed()) break;
            // treeFTP_DblClick reads the path from the tag, so a site node, which is created
            // without one, can be opened again at this folder.
            node.SetTag(m_listedFolder);
            frmEdit* w = frmMain::instance().ActiveFormOrNull();
            txtRemote->SetText(RemoteNames::Join(vb::Trim(m_listedFolder), w ? w->Caption() : QString()));
            mdlRemoteListing::LoadTheList2(*FtP1, *treeFTP, node, *lstData);
            SetToolbarState(0);
            break;
        }
        default:
            break;
        }
    }
    // The text is asked for anew, not derived from NewState, because the switch may already have
    // started the next operation.
    txtStatus->SetText(FtP1->StateText());
    vb::DoEvents();
    // "Connected" is nine characters long, hence left(9). Different wording in StateText would
    // keep the hourglass on until the connection ends.
    if (txtStatus->Text().left(9) == QLatin1String("Connected") ||
        FtP1->State() == vb::FtpXCtl::stUnconnected)
        pointerNormal();
}

// ---- the tree

void frmRemoteFiles::RemoveChildNodes(vb::Node node) {
    // The count is taken once, because each removal shrinks it. With three children, a live count
    // would stop at i = 2 with one child left; here three passes each remove the current first
    // child.
    const int n = node.Children();
    for (int i = 0; i < n; ++i) {
        vb::Node child = node.Child();
        if (child.IsNull()) break;
        treeFTP->Nodes.Remove(child);
    }
}

void frmRemoteFiles::treeFTP_DblClick() {
    vb::Node node = treeFTP->SelectedItem();
    if (node.IsNull()) return;
    // A site that is not connected only starts the connection; FtP1_Connected then chooses the
    // node and folder to list.
    if (isSiteNode(node) && !isConnected(node)) {
        vb::ResumeNext([this] { cmdConnect(); });
        vb::ResumeNext([&] { node.SetExpanded(true); });
        return;
    }
    // While an operation runs the double-click is ignored, which keeps m_listNode from changing
    // under a listing that is still to come.
    if (FtP1->State() != vb::FtpXCtl::stIdle) return;
    // Site nodes are passed over here and below, since their picture carries the connection state.
    // The folder opened before may have been removed by a listing since.
    if (!isSiteNode(node)) {
        vb::ResumeNext([this] {
            if (!mOpenFolderNode.IsNull() && !mOpenFolderNode.Removed()) mOpenFolderNode.SetImage(1);
        });
    }
    vb::ResumeNext([&] { RemoveChildNodes(node); });
    // Set before GetTheDir, so that the listing it leads to fills this node.
    m_listNode = node;
    vb::ResumeNext([&] { GetTheDir(node.Tag().toString()); });
    if (!isSiteNode(node)) {
        vb::ResumeNext([&] { node.SetImage(QStringLiteral("OPENFOLDER")); });
        mOpenFolderNode = node;
    }
    vb::ResumeNext([&] { node.SetExpanded(true); });
}

void frmRemoteFiles::treeFTP_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) treeFTP_DblClick();
}

void frmRemoteFiles::PrepareSiteMenu() {
    const vb::Node node = treeFTP->SelectedItem();
    // The caption follows the node's picture, and mnuUnderFTPSite_Click later acts on the caption,
    // so this has to run before the menu is shown.
    if (isSiteNode(node))
        mnuUnderFTPSite[4]->setText(node.Image() == QLatin1String("FTPSITE") ? kConnect : kDisConnect);
    // In an empty tree only Add is left enabled.
    if (treeFTP->Nodes.Count() == 0) {
        mnuUnderFTPSite[0]->setEnabled(true);
        mnuUnderFTPSite[1]->setEnabled(false);
        mnuUnderFTPSite[2]->setEnabled(false);
        mnuUnderFTPSite[4]->setEnabled(false);
    } else if (node.IsNull()) {
        // Edit and Delete act on a site: none is selected.
        mnuUnderFTPSite[1]->setEnabled(false);
        mnuUnderFTPSite[2]->setEnabled(false);
        mnuUnderFTPSite[4]->setEnabled(false);
    } else {
        mnuUnderFTPSite[0]->setEnabled(true);
        mnuUnderFTPSite[4]->setEnabled(true);
        // Edit and Delete are offered for a site that is not connected; a folder node or the
        // connected site disables both.
        const bool site = isSiteNode(node) && !isConnected(node);
        mnuUnderFTPSite[1]->setEnabled(site);
        mnuUnderFTPSite[2]->setEnabled(site);
    }
}

void frmRemoteFiles::treeFTP_MouseDown(int Button, int Shift, float X, float Y) {
    Q_UNUSED(Shift)
    Q_UNUSED(X)
    Q_UNUSED(Y)
    if (Button != vb::vbRightButton) return;
    PrepareSiteMenu();
    vb::PopupMenu(*mnuFTPSite, QCursor::pos());
}

void frmRemoteFiles::mnuUnderFTPSite_Click(int Index) {
    switch (Index) {
    case 0:
        // Add opens the profile dialog with record number 0, where Edit passes the number from the
        // node's key.
        EditSite(0);
        break;
    case 1:
        if (isSiteNode(treeFTP->SelectedItem())) EditSite(recordOf(treeFTP->SelectedItem()));
        break;
    case 2:
        DeleteSite();
        break;
    case 4:
        if (mnuUnderFTPSite[4]->text() == kConnect)
            cmdConnect();
        else
            cmdDisConnect();
        break;
    default:
        break;
    }
}

// ---- the toolbar

void frmRemoteFiles::FTPToolbar_ButtonClick(int Index) {
    switch (Index) {
    case 1:
        RemoteSave();
        break;
    case 2: {
        const vb::ListItem item = lstData->SelectedItem();
        if (item.IsNull()) return;
        const QString name = item.Text();
        // Only a plain name goes to the control as the file to delete; anything else is refused
        // before the question is asked.
        if (!RemoteNames::IsPlainName(name)) {
            refuse(name);
            return;
        }
        FtP1->TargetFile = name;
        if (vb::MsgBox(QStringLiteral("Are you sure you want to delete ") + FtP1->TargetFile +
                           QStringLiteral("?"),
                       vb::vbYesNo, QString()) != vb::vbYes)
            return;
        // Events still run while the box is open and may give the control another target, so the
        // name is set again: the file deleted is the one that was confirmed.
        FtP1->TargetFile = name;
        FtP1->DeleteFile();
        break;
    }
    case 3:
    case 4:
        ShowBetaNotice();
        break;
    case 6:
        UpdateFileNames();
        break;
    case 8:
        ResetPane();
        break;
    case 10:
        vb::ResumeNext([] {
            frmMain& main = frmMain::instance();
            vb::CommandBarBand& box = main.abDDWordPad->Band(QStringLiteral("barToolBox"));
            // A toggle: a width above 2800 goes back to 2800, and 2800 or less goes to the full
            // width of the frame.
            box.SetDockedWidth(box.DockedWidth() > kToolboxStandardWidth ? kToolboxStandardWidth
                                                                         : main.ScaleWidth());
            box.SetWidth(box.DockedWidth());
            main.abDDWordPad->RecalcLayout();
        });
        break;
    default:
        break;
    }
}

// ---- layout

void frmRemoteFiles::Form_Resize() {
    ArrangePane();
}

// Works in twips, as the controls' Move and SetWidth do; only the toolbar, placed by setGeometry,
// needs pixels.
void frmRemoteFiles::ArrangePane() {
    const int w = ScaleWidth(), h = ScaleHeight();
    FTPToolbar->setGeometry(0, 0, vb::TwipsToPixels(w), vb::TwipsToPixels(360));
    // With a label 450 wide, a pane of 3030 gives boxes of 2340.
    const int boxWidth = w - lblLocal->Width() - 240;
    // 1155 is the splitter's top, 1080, plus a gap of 75 above the status frame: a height of 6540
    // gives 6540 - 870 - 1155 = 4515.
    const int splitHeight = h - ssFrame2->Height() - 1155;
    if (boxWidth < 0 || splitHeight < 0) return; // too small to lay out: the next resize tries again
    txtLocal->SetWidth(boxWidth);
    txtRemote->SetWidth(boxWidth);
    ssFrame2->Move(0, h - ssFrame2->Height(), w, ssFrame2->Height());
    split->Move(0, 1080, w, splitHeight);
    // Comes after the frame has moved, as it uses the frame's new width; a pane narrower than 150
    // gives 0 instead of a negative width.
    txtStatus->SetWidth(std::max(0, ssFrame2->Width() - 150));
}
