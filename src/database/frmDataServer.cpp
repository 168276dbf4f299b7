/*
 * Builds the Data Server pane and turns clicks on its tree into menus, logins and calls of the
 * loaders. The constructor makes the controls and pop-up menus, Form_Load puts in the fixed roots,
 * and the mouse handlers sort a node by its key through kindOf before they choose a menu or an
 * action. Adding a connection fills the shared gConn variables and m_databaseName, or the hidden
 * text boxes, which SQLServerTreeDb or TreeDb then reads, so the filling has to come first. The
 * table or procedure clicked is left in gSelectedTable before its menu opens.
 */
#include "database/frmDataServer.h"

#include "assistants/data/frmADOConnect.h"
#include "assistants/data/frmDSNLess.h"
#include "base/HTMLModule.h"
#include "database/CatalogueWork.h"
#include "database/frmServerConnect.h"
#include "database/mdlConnection.h"
#include "editor/Extract.h"
#include "platform/EventGuard.h"
#include "platform/Menus.h"
#include "platform/Screen.h"
#include "platform/VbError.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

QString gViewerMode;
bool gViewerNoRecords = false;

namespace {

QAction* entry(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

// The name goes on the submenu and on its menuAction as well: the action is what stands in the
// parent menu, and it is the one tvwTest_MouseDown shows or hides.
QMenu* submenu(QMenu* menu, const QString& name, const QString& caption) {
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(name);
    sub->menuAction()->setObjectName(name);
    return sub;
}

// A top-level menu hangs on no other menu. The owner is its Qt parent, so it is deleted with the
// form.
QMenu* popup(QWidget* owner, const QString& name, const QString& caption) {
    auto* menu = new QMenu(caption, owner);
    menu->setObjectName(name);
    return menu;
}

} // namespace

frmDataServer::frmDataServer() : vb::Form(QStringLiteral("frmDataServer")) {
    SetCaption(QStringLiteral("Data Server"));
    SetBorderStyle(vb::vbBSNone);
    Frame1 = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("Frame1"), 705, -45, 2355, 510);
    optASP = vb::MakeControl<vb::OptionButton>(Frame1, QStringLiteral("optASP"), 135, 180, 1005, 240);
    optASP->SetCaption(QStringLiteral("ASP"));
    optDotNet = vb::MakeControl<vb::OptionButton>(Frame1, QStringLiteral("optDotNet"), 1320, 180, 1005, 240);
    optDotNet->SetCaption(QStringLiteral("ASP.Net"));
    tvwTest = vb::MakeControl<vb::TreeView>(Client(), QStringLiteral("tvwTest"), 45, 495, 3720, 4070);
    mdlCatalogue::FillImageList(imlSmallIcons);
    tvwTest->SetImageList(&imlSmallIcons);
    txtDatabase = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtDatabase"), 0, 0, 100, 285);
    txtDBTitle = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtDBTitle"), 0, 0, 100, 285);
    txtDatabase->SetVisible(false);
    txtDBTitle->SetVisible(false);
    tvwTest->MouseDown = [this](int button, int shift, float x, float y) {
        tvwTest_MouseDown(button, shift, x, y);
    };
    tvwTest->DblClick = [this] { tvwTest_DblClick(); };

    mnuDatabase = popup(this, QStringLiteral("mnuDatabase"), QStringLiteral("Database"));
    mnuConn = submenu(mnuDatabase, QStringLiteral("mnuConn"), QStringLiteral("Add New Connection"));
    const char* kinds[] = {"SQL Server", "MS Access"};
    for (int i = 0; i < 2; ++i) {
        mnuDB << entry(mnuConn, QStringLiteral("mnuDB(%1)").arg(i), QString::fromLatin1(kinds[i]));
        // The index is captured by value because the handler runs long after the loop has ended;
        // mnuDB_Click gets 0 for the server entry and 1 for the Access entry.
        vb::OnClick(mnuDB.last(), this, [this, i] { mnuDB_Click(i); });
    }
    mnuFix = popup(this, QStringLiteral("mnuFix"), QStringLiteral("Fix"));
    mnuConnect = entry(mnuFix, QStringLiteral("mnuConnect"), QStringLiteral("Connect"));
    // Disabled until tvwTest_MouseDown finds a connection node without children.
    mnuConnect->setEnabled(false);
    mnuRemove = entry(mnuFix, QStringLiteral("mnuRemove"), QStringLiteral("Remove Connection"));
    vb::OnClick(mnuConnect, this, [this] { mnuConnect_Click(); });
    vb::OnClick(mnuRemove, this, [this] { mnuRemove_Click(); });

    mnuASP = popup(this, QStringLiteral("mnuASP"), QStringLiteral("ASP"));
    mnuASPSelect = entry(mnuASP, QStringLiteral("mnuASPSelect"), QStringLiteral("SQL - Select"));
    mnuASPTable = submenu(mnuASP, QStringLiteral("mnuASPTable"), QStringLiteral("Table"));
    mnuASPFields = entry(mnuASPTable, QStringLiteral("mnuASPFields"), QStringLiteral("View Fields"));
    mnuASPData = entry(mnuASPTable, QStringLiteral("mnuASPData"), QStringLiteral("View Data"));
    vb::OnClick(mnuASPSelect, this, [this] { mnuASPSelect_Click(); });
    vb::OnClick(mnuASPFields, this, [this] { ViewFields(); });
    vb::OnClick(mnuASPData, this, [this] { ViewData(); });

    mnuFunctions = popup(this, QStringLiteral("mnuFunctions"), QStringLiteral("Functions"));
    mnuCreate = submenu(mnuFunctions, QStringLiteral("mnuCreate"), QStringLiteral("Create Functions"));
    mnuUnderFunctions =
        submenu(mnuCreate, QStringLiteral("mnuUnderFunctions(0)"), QStringLiteral("Select/SQL"));
    const char* bindings[] = {"Binding Code Only", "Binding W/Script/Sub"};
    for (int i = 0; i < 2; ++i) {
        mnuUnderSelect << entry(mnuUnderFunctions, QStringLiteral("mnuUnderSelect(%1)").arg(i),
                                QString::fromLatin1(bindings[i]));
        vb::OnClick(mnuUnderSelect.last(), this, [this, i] { mnuUnderSelect_Click(i); });
    }
    mnuInsert = entry(mnuCreate, QStringLiteral("mnuInsert"), QStringLiteral("Insert Form"));
    vb::OnClick(mnuInsert, this, [this] { mnuInsert_Click(); });
    mnuTable = submenu(mnuFunctions, QStringLiteral("mnuTable"), QStringLiteral("Table"));
    mnuFields = entry(mnuTable, QStringLiteral("mnuFields"), QStringLiteral("View Fields"));
    mnuShowData = entry(mnuTable, QStringLiteral("mnuShowData"), QStringLiteral("View Data"));
    vb::OnClick(mnuFields, this, [this] { ViewFields(); });
    vb::OnClick(mnuShowData, this, [this] { ViewData(); });

    mnuView = popup(this, QStringLiteral("mnuView"), QStringLiteral("View"));
    mnuViewSP = entry(mnuView, QStringLiteral("mnuViewSP"), QStringLiteral("View Stored Procedure"));
    mnuSProcFunction = entry(mnuView, QStringLiteral("mnuSProcFunction"), QStringLiteral("Create Function"));
    vb::OnClick(mnuViewSP, this, [this] { mnuViewSP_Click(); });

    mnuFieldsOuput = popup(this, QStringLiteral("mnuFieldsOuput"), QStringLiteral("Fields"));
    const char* snippets[] = {"Bound Column", "Container", "DataBinder", "DataTextField", "DataValueField"};
    for (int i = 0; i < 5; ++i) {
        mnuUnderFields << entry(mnuFieldsOuput, QStringLiteral("mnuUnderFields(%1)").arg(i),
                                QString::fromLatin1(snippets[i]));
        vb::OnClick(mnuUnderFields.last(), this, [this, i] { mnuUnderFields_Click(i); });
    }
    Move(0, 0, 3765, 4650);
}

QString frmDataServer::caller(const char* proc) const {
    return HTMLModule::Caller(QStringLiteral("frmDataServer"), QString::fromLatin1(proc));
}

// ---- The pane

void frmDataServer::Form_Load() {
    HTMLModule::Trap(caller("Form_Load"), [this] {
        CreateServerObjects();
        tvwTest->SetLineStyle(vb::tvwTreeLines);
        tvwTest->SetIndentation(2);
        tvwTest->Nodes.Clear();
        // "Data" has to be added first, since the two roots after it name it as their parent. The
        // keys "SQLServer" and "OleDb" are fixed: the loaders add connections under them, and
        // kindOf and tvwTest_DblClick compare against them.
        tvwTest->Nodes.Add({}, vb::tvwLast, QStringLiteral("Data"), QStringLiteral("Data"), "servergroup");
        tvwTest->Nodes.Add(QStringLiteral("Data"), vb::tvwChild, QStringLiteral("SQLServer"),
                           QStringLiteral("SQL Server"), "sql");
        tvwTest->Nodes.Add(QStringLiteral("Data"), vb::tvwChild, QStringLiteral("OleDb"),
                           QStringLiteral("OleDb"), "access");
        ResizeTree();
        optASP->SetValue(true);
    });
}

void frmDataServer::Form_Resize() {
    ResizeTree();
}

// Fills m_server, whose server object ConnectCurrentServer and SQLServerTreeDb use, so it has to
// run before a connection is added; Form_Load calls it first.
void frmDataServer::CreateServerObjects() {
    mdlCatalogue::CreateServerObjects(m_server);
}

// The reference points into the form's own member: later calls give the same object, and it must
// not be kept longer than the form.
vb::dmo::SQLServer& frmDataServer::ProcedureServer() {
    if (!m_procedureServer) m_procedureServer.emplace();
    return *m_procedureServer;
}

void frmDataServer::ResizeTree() {
    // A pane too small for the margins keeps the tree at its smallest.
    tvwTest->Move(45, 495, std::max(0, ScaleWidth() - 45), std::max(0, ScaleHeight() - 580));
    // Centres the frame over the tree. At the size the constructor sets, 3765 by 4650, the left
    // edge is (3765 - 2355) / 2 = 705 and the tree above comes to 3720 by 4070, the same figures
    // the controls are made with. In a pane narrower than the frame the left edge goes negative
    // and both sides are cut alike.
    Frame1->Move((ScaleWidth() - Frame1->Width()) / 2, -45, Frame1->Width(), Frame1->Height());
}

// Looking a picture up searches the icon theme's folders. Those a fill shows are looked up while the
// user-interface thread waits for the catalogue, rather than at the fill's first drawing after it.
void frmDataServer::preparePictures(bool server) {
    QStringList keys = {QStringLiteral("dbcylinder"), QStringLiteral("table")};
    if (server) keys.append(QStringLiteral("closed")); // its stored procedures
    // A zero timer puts the look-up off until the event loop next runs, so the caller can start
    // its job first. The keys are captured by value because the local list is gone by then, and
    // with the form as context the call is dropped if the form is destroyed before it.
    QTimer::singleShot(0, this, [this, keys] { imlSmallIcons.Prepare(keys); });
}

bool frmDataServer::HasUserID() const {
    return frmADOConnect::instance().ConnectionProps.HasUserID();
}

void frmDataServer::ConnectCurrentServer() {
    // These copies are made outside the Trap, so the connection variables and m_databaseName hold
    // the new connection even when the login below fails.
    const CurrentConnection& set = frmADOConnect::instance().ConnectionProps;
    gConnUserId = set.strUserIDProp;
    gConnPassword = set.strPasswordProp;
    gConnServer = set.strServerProp;
    m_databaseName = set.strDatabaseProp;
    preparePictures(true);
    HTMLModule::Trap(caller("ConnectCurrentServer"), [this] {
        // The job runs off the user-interface thread, so it works on local copies and reads
        // neither the form nor the global variables. SQLServerTreeDb goes on with m_server.server
        // without connecting again, so a login made through this copy has to hold for the member
        // too.
        vb::dmo::SQLServer server = m_server.server;
        const bool trusted = gConnTrusted;
        const QString name = gConnServer;
        const QString user = gConnUserId;
        const QString password = gConnPassword;
        CatalogueWork::Run(
            QStringLiteral("Connecting to the server \"%1\"...").arg(name),
            [=]() mutable {
                // An earlier login is ended first, and the login mode is set before Connect, which
                // in trusted mode is given no user or password.
                server.DisConnect();
                server.SetLoginSecure(trusted);
                server.SetLoginTimeout(30);
                if (trusted)
                    server.Connect(name);
                else
                    server.Connect(name, user, password);
            },
            this);
    });
}

// ---- Kinds of node

frmDataServer::Kind frmDataServer::kindOf(const vb::Node& node) const {
    if (node.IsNull()) return Kind::None;
    const QString key = node.Key();
    // The exact root keys must be tested before the prefixes: "OleDb" also begins with "Ole" and
    // would otherwise be taken for an Access file.
    if (key == QLatin1String("Data") || key == QLatin1String("SQLServer") || key == QLatin1String("OleDb"))
        return Kind::Root;
    if (key.left(3) == QLatin1String("svr")) return Kind::Server;
    if (key.left(3) == QLatin1String("Ole")) return Kind::Access;
    // Only the start of the key counts, so a "~2" suffix on a repeated key changes nothing. An
    // Access table Orders has the key "tbl.Orders" and is a Table; its field ID has
    // "fld.Orders.ID" and is a Field.
    if (key.left(3) == QLatin1String("tbl")) return Kind::Table;
    if (key.left(3) == QLatin1String("fld")) return Kind::Field;
    // The list node's key begins with "spList" and so passes the same test as a procedure's. Its
    // caption tells the two apart, so this text must stay equal to the one SQLServerTreeDb gives
    // the node.
    if (key.left(2) == QLatin1String("sp"))
        return node.Text() == QLatin1String("Stored Procedures") ? Kind::ProcedureList : Kind::Procedure;
    return Kind::None;
}

vb::Node frmDataServer::selectedOrRaise() const {
    vb::Node node = tvwTest->SelectedItem();
    // Error 91 is Visual Basic's number for an object that is not set. The click handlers that
    // call this do so inside Trap, which ends the action there.
    if (node.IsNull()) vb::Raise(91, QStringLiteral("No node of the Data Server tree is selected."));
    return node;
}

// A table's parent is its connection node, whose key begins with "Ole" for a file and "svr" for a
// server. A node without a parent counts as no Access table.
bool frmDataServer::isAccessTable(const vb::Node& table) const {
    const vb::Node parent = table.Parent();
    return !parent.IsNull() && parent.Key().left(3) == QLatin1String("Ole");
}

// Works for a table, whose parent is the connection node, and for a procedure, whose parent is the
// "Stored Procedures" node, because SQLServerTreeDb tags both parents with the connection. It does
// not suit a field: its parent is a table, which carries its owner as tag.
DataServerKeys::Connection frmDataServer::parentConnection(const vb::Node& node) const {
    const vb::Node parent = node.Parent();
    if (parent.IsNull())
        vb::Raise(91, QStringLiteral("The node \"%1\" has no connection above it.").arg(node.Text()));
    return DataServerKeys::Of(parent);
}

// ---- Tree events

void frmDataServer::tvwTest_MouseDown(int Button, int, float X, float Y) {
    if (Button != vb::vbRightButton) return;
    HTMLModule::Trap(caller("tvwTest_MouseDown"), [&] {
        // The menu is the one of the node clicked, which becomes the selected one; a click beside the
        // nodes offers the selected node's menu, and nothing when none is selected.
        vb::Node node = tvwTest->HitTest(X, Y);
        if (!node.IsNull())
            tvwTest->SetSelectedItem(node);
        else
            node = tvwTest->SelectedItem();
        if (node.IsNull()) return;
        // X and Y are relative to the tree, while a pop-up menu is placed in screen coordinates,
        // hence the cursor's own position.
        const QPoint at = QCursor::pos();
        switch (kindOf(node)) {
        case Kind::Server:
        case Kind::Access:
            // A server that was read to the end has at least its "Stored Procedures" node, so
            // Connect is then greyed.
            mnuConnect->setEnabled(node.Children() == 0);
            mnuRemove->setEnabled(true);
            vb::PopupMenu(*mnuFix, at);
            return;
        case Kind::Root:
            vb::PopupMenu(*mnuDatabase, at);
            return;
        case Kind::Table: {
            parentConnection(node); // a connection that cannot be read offers nothing
            // Set before the menu opens, because the entries' handlers get no node passed to them.
            // For a procedure the same variable takes the procedure's name.
            gSelectedTable = node.Text();
            const bool access = isAccessTable(node);
            if (optDotNet->Value()) {
                // The menu is shared by all tables, so the submenu's visibility is set at each
                // click; otherwise one click on an Access table would leave it hidden for server
                // tables too.
                mnuTable->menuAction()->setVisible(!access);
                vb::PopupMenu(*mnuFunctions, at);
            } else {
                mnuASPTable->menuAction()->setVisible(!access);
                vb::PopupMenu(*mnuASP, at);
            }
            return;
        }
        case Kind::Procedure:
            parentConnection(node);
            gSelectedTable = node.Text();
            vb::PopupMenu(*mnuView, at);
            return;
        case Kind::Field:
            if (optDotNet->Value() && Extract::IsFormVisible(QStringLiteral("frmedit")))
                vb::PopupMenu(*mnuFieldsOuput, at);
            return;
        default:
            return;
        }
    });
}

void frmDataServer::tvwTest_DblClick() {
    HTMLModule::Trap(caller("tvwTest_DblClick"), [this] {
        // The tree selects the node double-clicked; a double-click beside the nodes does nothing.
        const vb::Node node = tvwTest->SelectedItem();
        if (node.IsNull()) return;
        const Kind kind = kindOf(node);
        if (Extract::IsFormVisible(QStringLiteral("frmEdit")))
            writeFieldReference(kind == Kind::Field ? node : vb::Node());
        if (kind == Kind::Procedure) {
            // Called only for its error: when the connection cannot be read, the Trap ends the
            // action before gSelectedTable changes.
            parentConnection(node);
            gSelectedTable = node.Text();
            mnuViewSP_Click();
        } else if (node.Children() == 0 && node.Key() == QLatin1String("SQLServer")) {
            // Only a root that is still empty starts an add; once it has a connection below it, a
            // double-click adds nothing.
            mnuDB_Click(0);
        } else if (node.Children() == 0 && node.Key() == QLatin1String("OleDb")) {
            mnuDB_Click(1);
        }
    });
}

// ---- Adding and removing connections

void frmDataServer::mnuDB_Click(int Index) {
    if (Index == 0)
        addServer();
    else
        addAccess();
}

// The nodes already in the tree are not affected, as each carries its own copy of its connection.
// gConnTrusted and gConnKind are not reset here.
void frmDataServer::clearConnection() {
    gConnServer.clear();
    gConnUserId.clear();
    gConnPassword.clear();
    m_databaseName.clear();
    gConnDatabase.clear();
}

void frmDataServer::addServer() {
    // Failures end the add quietly; the connection variables then keep what they hold.
    const bool done = vb::CatchToErr([this] {
        frmDSNLess* dialog = nullptr;
        {
            // The inner block ends the hourglass before the modal dialog opens; the pointer to the
            // dialog is declared outside it for that reason.
            vb::ScopedHourglass hourglass;
            dialog = &frmDSNLess::instance();
            dialog->SQLServerSetup(QStringLiteral("frmAdoConnect"));
        }
        dialog->Show(vb::vbModal);
        // Show returns when the modal dialog closes. Leaving by the exit button, or giving neither
        // a user nor a trusted login, adds nothing.
        if (!frmDSNLess::ExitButton() && (HasUserID() || gConnTrusted)) {
            // The order matters: this call sets the server, the login and m_databaseName and logs
            // in, and the loader after it relies on them all.
            ConnectCurrentServer();
            SQLServerTreeDb();
        }
        // The check keeps the dialog from being made anew only to be unloaded.
        if (frmDSNLess::HasInstance()) vb::Unload(&frmDSNLess::instance());
    });
    vb::Err().Clear();
    // A dialog left by its exit button also counts as done, so the connection variables are
    // cleared in that case too.
    if (done) clearConnection();
}

void frmDataServer::addAccess() {
    const bool done = vb::CatchToErr([this] {
        gConnKind = QStringLiteral("ole");
        cdlEdit.Filter = mdlCatalogue::AccessFileFilter();
        cdlEdit.Flags = vb::cdlOFNFileMustExist | vb::cdlOFNHideReadOnly;
        cdlEdit.FileName.clear();
        // Cancelling the file dialog now raises an error, which leaves the block before the path
        // or the text boxes change.
        cdlEdit.CancelError = true;
        cdlEdit.ShowOpen(this);
        gAccessDbPath = cdlEdit.FileName;
        // The two hidden boxes hand the file over: TreeDb takes the path from this one and the
        // title from the next, so both are set before it is called.
        txtDatabase->SetText(cdlEdit.FileName);
        txtDBTitle->SetText(QFileInfo(cdlEdit.FileName).fileName());
        // TreeDb throws a failed opening on to here; done is then false and the connection
        // variables keep their values.
        TreeDb();
    });
    vb::Err().Clear();
    if (done) clearConnection();
}

void frmDataServer::mnuRemove_Click() {
    // Only the tree is changed; no connection is closed here.
    HTMLModule::Trap(caller("mnuRemove_Click"), [this] { tvwTest->Nodes.Remove(selectedOrRaise()); });
}

void frmDataServer::mnuConnect_Click() {
    HTMLModule::Trap(caller("mnuConnect_Click"), [this] {
        const vb::Node node = selectedOrRaise();
        // Only the part before the first dot is compared. The server, database and login come from
        // the node's data and not from the key, since a server name or password may itself contain
        // dots.
        if (node.Key().split(QLatin1Char('.')).first() == QLatin1String("svr")) {
            const DataServerKeys::Connection c = DataServerKeys::Of(node);
            gConnServer = c.server;
            gConnDatabase = c.database;
            gConnUserId = c.user;
            gConnPassword = c.password;
        }
        frmServerConnect& prompt = frmServerConnect::instance();
        prompt.lblServer->SetCaption(QStringLiteral("Server: ") + gConnServer);
        prompt.lblDatabase->SetCaption(QStringLiteral("DataBase: ") + gConnDatabase);
        prompt.txtUID->SetText(gConnUserId);
        // Modeless, so Show returns at once and the login is left to the prompt; its captions and
        // user name are therefore filled in beforehand, at each click.
        prompt.Show(vb::vbModeless);
    });
}
