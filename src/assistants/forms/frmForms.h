// The form assistant: writes a post, get or ASP.NET form around the editor's selection, optionally laid
// out as a two-column table, leaves the caret inside it and opens the form contents assistant there. In
// database mode ("Auto Create Input Form") it writes one input row for every insertable field of a
// table instead, from an Access-role file (Browse) or a server database (SQL Server), and for an ASP.NET
// form an insert procedure for them. Its current-connection property set is written by the connection
// dialog when the assistant opens it ("frmforms").
//
// The data-server tree drives it loaded and never shown:
//   frmForms& f = frmForms::instance();
//   f.txtFormName->SetText("form1"); f.chkAuto->SetValue(vbChecked); f.chkTable->SetValue(vbChecked);
//   gFormTableLayout = true; f.chkRunat->SetValue(vbChecked);
//   server table:  gConnDatabase = database; f.ExtSQLConnect(server, database, table, user, password);
//                  (it applies by itself; user "Trusted" logs in trusted)
//   Access table:  gDataServerTable = table; f.txtDatabase->SetText(fullPath);
//                  if (f.doExtOleDbTables()) { f.cboTables->SetText(table); f.DoFields(); f.DoApply(); }
// Each entry that fails reports the failure with its own name and unloads the dialog (it then returns
// false); DoApply always unloads it.
#pragma once

#include "database/CurrentConnection.h"
#include "database/mdlCatalogue.h"
#include "platform/Controls.h"
#include "platform/DaoDatabase.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

// The form being written is an ASP.NET form (only True inside an Apply).
extern bool gAspNetForm;
// "Auto Create Input Form" is ticked.
extern bool gFormDatabaseMode;

class frmForms : public vb::Form, public vb::DefaultInstance<frmForms> {
    Q_OBJECT
public:
    frmForms();

    vb::Label* lblURL;
    vb::TextBox* txtURL;
    vb::Label* lblFormName;
    vb::TextBox* txtFormName;
    vb::Frame* fraXfer;
    vb::OptionButton* optPost;
    vb::OptionButton* optGet;
    vb::Label* lblTarget;
    vb::ComboBox* txtTarget;
    vb::CheckBox* chkAuto;
    vb::CheckBox* chkTable;
    vb::CheckBox* chkRunat;
    vb::CheckBox* chkValidate;
    vb::CommandButton* cmdApply;
    vb::CommandButton* cmdCancel;

    // "Database Information"
    vb::Frame* Frame1;
    vb::Label* lblDatabase;
    vb::TextBox*
        txtDatabase; // the Access file's title (Browse) or path (data server), or the server database
    vb::CommandButton* cmdDBBrowse;
    vb::CommandButton* cmdSQLServer;
    vb::CommandButton* cmdClear;
    vb::Label* lblTables;
    vb::ComboBox* cboTables;
    vb::Label* lblFormItems;
    vb::ComboBox* cboFormItems; // "text", "checkbox", "radio"
    vb::Label* lblWidth;
    vb::TextBox* txtWidth;
    vb::Label* lblFieldNames;    // never shown
    vb::ComboBox* cboFieldNames; // never shown: the insertable fields of the chosen table
    vb::CommonDialog cdlForm;

    QString strformNameString;
    QString strTargetAttr;
    QString strRunatAttr;
    bool bValidate = false;
    bool bSQLServerMode = false; // the fields come from a server, not from an Access-role file
    QString strTableName;
    QString strItemType;
    QString strSizeAttr;

    // The SQL Server connection chosen in the connection dialog for this assistant.
    CurrentConnection ConnectionProps;
    void ClearConnectionProperties();

    void DoApply();
    void GetFormName();
    void GetTarget();
    void GetRunat();
    void MakeBasic();
    // The client's size in twips: its controls and a margin around them (the buttons end at 2205 and the
    // database frame, below the fold, begins at 2280 and ends at 3855; the boxes end at 5535 across).
    static constexpr int kClientWidth = 5655;
    static constexpr int kFoldedHeight = 2265;
    static constexpr int kExpandedHeight = 3975;
    void Expandform();

    // The database side.
    void DoRows();
    void DoWidth();
    void DoTables();
    void DoFields();
    void GetFields();
    void GetSqlServerTables();
    void GetSQLServerFields();
    // The data-server tree's entries (see the top of this file). False when the login, the database or
    // the table failed: reported, and the dialog is unloaded.
    bool ExtSQLConnect(const QString& server, const QString& database, const QString& table,
                       const QString& userId, const QString& password);
    bool doExtOleDbTables();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;
    void cmdApply_Click();
    void cmdCancel_Click();
    void chkAuto_Click();
    void chkTable_Click();
    void chkRunat_Click();
    void cboFormItems_Click();
    void txtURL_Change();
    void cmdDBBrowse_Click();
    void cmdSQLServer_Click();
    void cmdClear_Click();
    void cboTables_Click();

private:
    bool ConnectCurrentServer();
    void doDotnetInsert();
    void selectFirstTableAndItem();

    mdlCatalogue::ServerObjects m_server;
    QString m_accessFile; // the full path of the Access-role file opened
    vb::dao::Database m_database;
    // The login the fields came from (the connection dialog's choice, or the data server's), for the
    // insert procedure's connection string.
    QString m_loginServer;
    QString m_loginUser;
    QString m_loginPassword;
};
