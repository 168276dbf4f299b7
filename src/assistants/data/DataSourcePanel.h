// The data-source panel the ASP.NET data-control generators share: brand, SQL Server login, server,
// database or Access-role file, table; it lists what the catalogue offers and leaves the chosen table's
// fields as the "Data Fields" branch of the form's tree (DataGrid, DataList) or as a field list with two
// "Get" buttons (select list creator). It also sets the ASP.NET provider flags. One class; each form
// makes its own with the settings of its kind.
#pragma once

#include "database/mdlCatalogue.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/TreeView.h"

#include <QString>
#include <functional>

namespace vb {
class Form;
}

class DataSourcePanel {
public:
    enum class Kind { DataGrid, DropDown, DataList };

    // Places the controls on page (twips from its top left); the form's name is its error texts' form.
    DataSourcePanel(vb::Form* form, QWidget* page, Kind kind, QString& databaseName);

    vb::ComboBox* cboDB = nullptr;
    vb::TextBox* txtUID = nullptr;
    vb::TextBox* txtPWD = nullptr;
    vb::CommandButton* cmdServers = nullptr;
    vb::ComboBox* cboServers = nullptr;
    vb::CommandButton* cmdBrowse = nullptr;
    vb::ComboBox* cboDatabases = nullptr;
    vb::CommandButton* cmdChooseTable = nullptr;
    vb::ComboBox* cboTables = nullptr;
    vb::CommandButton* cmdApplyDSNLess = nullptr; // DataGrid and DataList
    vb::ListBox* lstFields = nullptr;             // select list creator
    vb::TextBox* txtDataTextField = nullptr;
    vb::CommandButton* cmdDataTextField = nullptr;
    vb::TextBox* txtDataValueField = nullptr;
    vb::CommandButton* cmdDataValueField = nullptr;
    vb::CommonDialog cdl; // the file-open dialog of DB Name

    // The form's tree of available columns (DataGrid, DataList), which the data Apply fills.
    vb::TreeView* tvColumns = nullptr;
    // After a data Apply: the tab the form brings up (-1: stays).
    std::function<void(int tab)> ShowTab;
    // DataGrid: each edit of the table box's text.
    std::function<void(const QString& table)> TableEdited;

    // The form's load: the brand list, "Access" chosen (its click runs), the table list emptied, the
    // server objects created.
    void Load();

    void cboDB_Click();
    void cboServers_Click();
    void BrowseDatabase();
    void cmdChooseTable_Click();
    void cboTables_Click();
    void cmdApplyDSNLess_Click();
    void cmdDataTextField_Click();
    void cmdDataValueField_Click();

    // The catalogue operations with this form's settings.
    void LoadSQLServers();
    void LoadSQLDatabases();
    void GetSqlServerTables();
    void GetTables(); // the Access table list
    void DoAccessTree();
    void SQLServerTreeDb();
    void GetSQLServerFields();

    mdlCatalogue::ServerObjects& Objects() { return m_objects; }

private:
    QString caller(const QString& proc) const;
    mdlCatalogue::Login login();

    vb::Form* m_form;
    Kind m_kind;
    QString& m_databaseName;
    mdlCatalogue::ServerObjects m_objects;
};
