// The Data Server pane: the user's database connections as a tree (server databases with their tables,
// columns and stored procedures; Access-role files with their tables and fields), a pop-up menu by
// the kind of the selected node, and the code writers and viewer those menus reach. Nothing of the
// tree is saved: every run starts with the three roots.
//
// Each connection node keeps its connection as node data (DataServerKeys::Connection); the actions
// and the viewer read it from there. Table, column, field and procedure keys that another connection
// already uses get a "~2", "~3", ... suffix, so two connections may list the same names; the same
// connection added twice is refused with the duplicate-key report.
#pragma once

#include "database/DataServerKeys.h"
#include "database/mdlCatalogue.h"
#include "platform/Controls.h"
#include "platform/DaoDatabase.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/ServerCatalogue.h"
#include "platform/TreeView.h"

#include <QList>

class QAction;
class QMenu;

// What the viewer shows when it loads ("data" the rows, "sp" a procedure's text, empty the columns;
// cleared by the viewer's load), and whether its row query found no row.
extern QString gViewerMode;
extern bool gViewerNoRecords;

class frmDataServer : public vb::Form, public vb::DefaultInstance<frmDataServer> {
    Q_OBJECT
public:
    frmDataServer();

    vb::Frame* Frame1;
    vb::OptionButton* optASP;
    vb::OptionButton* optDotNet;
    vb::TreeView* tvwTest;
    vb::ImageList imlSmallIcons;
    vb::CommonDialog cdlEdit;
    vb::TextBox* txtDatabase; // hidden: the chosen file's full path
    vb::TextBox* txtDBTitle;  // hidden: its file title

    // The pop-up menus and their entries.
    QMenu* mnuDatabase;
    QMenu* mnuConn;
    QList<QAction*> mnuDB; // 0 "SQL Server", 1 "MS Access"
    QMenu* mnuFix;
    QAction* mnuConnect;
    QAction* mnuRemove;
    QMenu* mnuASP;
    QAction* mnuASPSelect;
    QMenu* mnuASPTable;
    QAction* mnuASPFields;
    QAction* mnuASPData;
    QMenu* mnuFunctions;
    QMenu* mnuCreate;
    QMenu* mnuUnderFunctions;       // item 0 "Select/SQL"
    QList<QAction*> mnuUnderSelect; // 0 "Binding Code Only", 1 "Binding W/Script/Sub"
    QAction* mnuInsert;
    QMenu* mnuTable;
    QAction* mnuFields;
    QAction* mnuShowData;
    QMenu* mnuView;
    QAction* mnuViewSP;
    QAction* mnuSProcFunction;
    QMenu* mnuFieldsOuput;
    QList<QAction*> mnuUnderFields; // 0 "Bound Column" .. 4 "DataValueField"

    // ---- The pane
    void Form_Load() override;
    void Form_Resize() override;
    void CreateServerObjects();
    void ResizeTree();
    bool HasUserID() const;
    // Copies the ADO assistant's current connection into the connection variables and logs the
    // management connection in (reported on failure).
    void ConnectCurrentServer();

    // ---- Tree events and pop-up entries
    void tvwTest_MouseDown(int Button, int Shift, float X, float Y);
    void tvwTest_DblClick();
    void mnuDB_Click(int Index);
    void mnuConnect_Click();
    void mnuRemove_Click();

    // ---- Loaders
    void SQLServerTreeDb();
    void prsLoadSP(const QList<vb::dmo::StoredProcedure>& procedures);
    void TreeDb();

    // ---- Code writers and the viewer
    void mnuUnderFields_Click(int Index);
    void mnuASPSelect_Click();
    void ViewFields();
    void ViewData();
    void mnuViewSP_Click();
    void mnuInsert_Click();
    void mnuUnderSelect_Click(int Index);
    // Writes the page script (Page_Load calling BindData) at the top of the document.
    void DoScript();

    // The current database name (the server database being loaded).
    QString CurrentDatabase() const { return m_databaseName; }
    // The second management connection (for the stored procedures), made on first use.
    vb::dmo::SQLServer& ProcedureServer();

private:
    enum class Kind { None, Root, Server, Access, Table, Field, Procedure, ProcedureList };
    Kind kindOf(const vb::Node& node) const;
    vb::Node selectedOrRaise() const;
    bool isAccessTable(const vb::Node& table) const;
    // The connection of a table or stored procedure node (its parent's).
    DataServerKeys::Connection parentConnection(const vb::Node& node) const;
    void addServer();
    void addAccess();
    void clearConnection();
    // Makes the pictures a fill of a server (or of a file) first shows ready while its catalogue is read.
    void preparePictures(bool server);
    void writeFieldReference(const vb::Node& node);
    void openViewer(const QString& mode);
    QString caller(const char* proc) const;

    QString m_databaseName;
    mdlCatalogue::ServerObjects m_server;
    std::optional<vb::dmo::SQLServer> m_procedureServer;
    vb::dao::Database m_accessDb;
};
