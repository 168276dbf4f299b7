// The ADO connection assistant ("ADO Connection Assistant"): writes classic-ASP data-access code at the
// caret: a connection through a system DSN or the connection dialog's DSN-less string, the statement
// typed here or written back by a SQL builder, then closing code, a select list or an HTML table. A
// table with "Add Delete/Edit" comes with its delete, edit and update pages, written to the TEMP folder,
// opened and offered to save. The data-server pane writes a table through OutsideOutput.
#pragma once

#include "assistants/data/AdoCode.h"
#include "database/CurrentConnection.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/RichTextBox.h"

#include <QStringList>

class frmEdit;

class frmADOConnect : public vb::Form, public vb::DefaultInstance<frmADOConnect> {
    Q_OBJECT
public:
    frmADOConnect();

    // ---- frame "Connection"
    vb::Frame* SSFrame2;
    vb::CommandButton* cmdRequest; // "&Enter Request Strings?"
    vb::TextBox* txtConnection;    // "Connection :"
    vb::TextBox* txtSQLName;       // "SQL String Name:"
    vb::TextBox* txtRecordset;     // "Recordset:"
    vb::ComboBox* cboDSNList;      // "DSN:", the system data sources
    vb::TextBox* txtDSN;           // hidden: the data-source name written into the code, or "DSN-Less"
    vb::TextBox* txtPWD;           // "Local DB PWD:", masked
    vb::CheckBox* chkDSNLess;      // "DSN-Less Connection?"
    vb::CheckBox* chkDotNet;       // "ASP.Net"
    // ---- frame "SQL Builder Assistants"
    vb::Frame* SSFrame1;
    vb::CommandButton* CMDsql;    // "&Select": the SELECT builder
    vb::CommandButton* cmdInsert; // "&Insert": the INSERT builder
    vb::CommandButton* cmdDelete; // "&Delete ": the DELETE builder
    // ---- frame "Output"
    vb::Frame* Frame1;
    vb::OptionButton* chkTable;  // "HTML Table"
    vb::OptionButton* chkSelect; // "Form-Select List"
    vb::OptionButton* chkNone;   // "None"
    // ---- frame "Table Contents"
    vb::Frame* SSFrame4;
    vb::CheckBox* chkDelete; // "Add Delete/Edit"
    vb::CheckBox* ChkEdit;   // hidden, follows chkDelete
    vb::Label* lblID;        // "ID/Pr Key"
    vb::ComboBox* cboID;     // the key field of the links (the SELECT builder fills it)
    vb::TextBox* txtTable;   // the statement's table (the SELECT builder sets it)
    // ---- frame "Enter SQL Here:"
    vb::Frame* SSFrame3;
    vb::RichTextBox* rtbSQL; // the statement
    vb::Label* lblEnterKey;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply;
    vb::ComboBox* cboFieldNames; // hidden: the table's field names (the SELECT builder fills it)

    // The names and statement in use, set by DoConnection, read by the output writers.
    QString strConnection;
    QString strSQLVariableName;
    QString strSQL;

    // The connection chosen in the connection dialog for this assistant (and the SQL builders).
    CurrentConnection ConnectionProps;
    // How the database of the table in txtTable quotes names (whoever sets the table sets it).
    SqlNames::Quoting TableQuoting = SqlNames::Quoting::Brackets;

    // ---- Composed without a window
    // The data-source list from the driver manager's names: blank names skipped, adjacent repeats once.
    static QStringList DsnEntries(const QStringList& names);
    // The names and statement the code is written with (after DoConnection).
    AdoCode::Names Names() const;

    // ---- Public operations
    // The connection block; its statement is table's "Select * from" when a table is handed over (the
    // data-server pane's), else the statement box's.
    void DoConnection(const QString& table = QString());
    void DoDSN();
    void GetDSNsAndDrivers();
    // The connection block and the HTML table for one table of the data-server pane, whatever the
    // output choice: table name, server, database, user, password.
    void OutsideOutput(QString table, QString server, QString database, QString user, QString password);
    void GetOutput();
    void MakeTable();
    void CloseIt();
    // The delete and edit page set after a table with "Add Delete/Edit" (nothing otherwise).
    void CheckForDelete();
    // What stops the page set, as a message naming it; empty when it can be made.
    QString PageSetProblem() const;
    // Why the connection line would not connect: "DSN-Less Connection?" is ticked but the connection
    // dialog applied no connection. Empty when the line connects.
    QString ConnectionProblem() const;
    // The database the assistant holds for the SQL builders: the connection the connection dialog applied
    // while "DSN-Less Connection?" is ticked, else none.
    CurrentConnection HeldDatabase() const;
    // Where the pages are written: $TEMP, else $TMPDIR, else the system's temporary folder.
    static QString PageFolder();

    // ---- Handlers
    void cboDSNList_Click();
    void chkDSNLess_Click();
    void chkDotNet_Click();
    void chkDelete_Click();
    void ChkEdit_Click();
    void chkTable_Click();
    void chkSelect_Click();
    void chkNone_Click();
    void cboID_Click();
    void rtbSQL_KeyPress(int& KeyAscii);
    void cmdRequest_Click();
    void cmdInsert_Click();
    void CMDsql_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void cmdApply_Click();

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void tableContentsEnabled(bool on);
    void showKeyBoxes(bool on);
    void writeNone();
    void writeSelectList();
    AdoCode::PageSet pageSet() const;
    // One page of the set: a new editor window captioned caption holding the skeleton and body, written
    // to the TEMP folder as file and offered in Save As preset to preset.
    frmEdit* makePage(const QString& caption, const Writing::Block& body, const QString& file,
                      const QString& preset);
    void savePage(frmEdit& window, const QString& file, const QString& preset);
};
