// The SELECT builder ("SQL Helper - Select Statement"): one statement built step by step in its
// statement box from the tables and fields of an Access-role file or a server database: the fields or
// *, Distinct, from, an INNER JOIN, a WHERE clause against the page's Request variables and ORDER BY.
// The boxes' colours guide the user: red a missing or wrong choice, magenta the box to use next.
//
// Opened stand-alone from the command bar (gSqlStandAlone), from the ADO assistant for a SELECT or a
// DELETE (gSqlDeleteMode; Enter, Where and Order by then also write into its statement box), and preset
// by the data-server browser (OutsideLoad), the tag tree and the DataGrid assistant. Each opening is a
// flow of its own: the builder starts on the database its caller hands over (OpenFor), never on one an
// earlier flow, another form or the connection variables left behind.
#pragma once

#include "database/CurrentConnection.h"
#include "database/SqlNames.h"
#include "database/mdlCatalogue.h"
#include "platform/Controls.h"
#include "platform/DaoDatabase.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/ListView.h"
#include "platform/ServerCatalogue.h"
#include "platform/TreeView.h"

#include <functional>

class frmSQL : public vb::Form, public vb::DefaultInstance<frmSQL> {
    Q_OBJECT
public:
    frmSQL();
    ~frmSQL() override;

    // ---- step 1: the database
    vb::Label* Label7;              // "Select database from Local Copy:"
    vb::Label* LabelDB;             // "Choose Database"
    vb::TextBox* txtDatabase;       // the Access-role file relative to the page, or the server database
    vb::CommandButton* cmdDatabase; // "&Choose"
    vb::CommandButton* Command1;    // "Structure" / "Close": the table-and-field tree
    vb::CheckBox* chkSQL;           // "SQL Server"
    // ---- step 2: "Part Two - Basic Select"
    vb::Frame* Frame1;
    vb::CheckBox* chkAll;            // "Select All"
    vb::CheckBox* chkDistinct;       // "Distinct"
    vb::CheckBox* chkTableName;      // "Table.Field Format"
    vb::Label* Label1;               // "Select" ("Delete" in delete mode)
    vb::Label* Label2;               // "From"
    vb::ComboBox* cboSelect;         // the field to add
    vb::ComboBox* cboTables;         // the table
    vb::CommandButton* cmdField;     // "Add Field"
    vb::CommandButton* cmdFrom;      // "From"
    vb::TextBox* txtSQL;             // the statement
    vb::CommandButton* cmdInner;     // "Inner Join"
    vb::CommandButton* cmdAddTable;  // "Add Table"
    vb::CommandButton* cmdAddField1; // "Field 1"
    vb::CommandButton* cmdAddField2; // "Field 2"
    vb::CommandButton* cmdClear;     // "Clear (Start Over)"
    vb::CommandButton* cmdEnter;     // "&Enter"
    // ---- step 3: "Part Three - Selection Criteria"
    vb::Frame* SSFrame2;
    vb::ComboBox* cboField;    // "Where"
    vb::ComboBox* cboOperator; // "(Operator)"
    vb::ComboBox* cboRequest;  // "Variable Names:"
    vb::OptionButton* optNumeric;
    vb::OptionButton* optAlphabetic;
    vb::CommandButton* cmdWhere; // "Apply"
    // ---- step 4: "Part Three - Order Criteria"
    vb::Frame* SSFrame1;
    vb::ComboBox* cboFieldNames; // "Order by"
    vb::CheckBox* chkDESC;       // "Descending"
    vb::CommandButton* cmdApply; // "&Apply"
    // ---- beyond the right edge until Structure or Test widens the window
    vb::Frame* Frame3; // "Table and Fields"
    vb::TreeView* tvwTest;
    vb::Frame* Frame4; // "Results of SQL Statement"
    vb::ListView* ListView1;
    vb::ImageList ImageList1;
    // ---- the rest
    vb::CommandButton* cmdSyntax; // "SQL Syntax Help"
    vb::CheckBox* chkSQLvar;      // stand-alone only: gSqlVarName + "="
    vb::CommandButton* cmdCancel; // "&Cancel"
    vb::CommandButton* cmdExit;   // "Finalize SQL"
    vb::CommandButton* cmdTest;   // "&Test"
    vb::CommandButton* cmdAgain;  // "Test Again"
    vb::CommonDialog cdledit;

    // ---- State of the window (all empty or False when it loads)
    bool mbSqlServer = false; // server mode (chkSQL); False: an Access-role file
    QString msServerDatabase; // the server database the builder works on
    // The server login the builder works with: the one its caller handed over, or the one chosen with
    // Choose (the connection dialog's). Its tree reconnects with it, its test run and data code use it.
    CurrentConnection mConnection;
    QString msFieldTable;       // the table whose fields the three field lists hold
    QString msTableName;        // the table as written into the statement (DoTableSpaces)
    QString msWhereClause;      // the WHERE clause
    QString msOrderClause;      // the ORDER BY clause
    bool mbNoFields = false;    // an Order-by Apply met an empty field list
    bool mbNoStatement = false; // SelectTest: the statement box is empty
    int miResultColumns = 0;    // columns of the last test run

    // The catalogue objects held for the window's lifetime: the server object and its current database
    // (moServer, moDatabase), the table whose columns the lists hold (after GetSQLServerFields), the
    // open Access-role database and the recordset on the table of its field lists (after GetFields).
    mdlCatalogue::ServerObjects moServerObjects;
    vb::dmo::Table moTable;
    vb::dao::Database moAccessDb;
    vb::dao::Recordset moRecordset;

    // Told at Finalize SQL, once the data code is written and bound, the table the statement was
    // entered on (the caller's columns and handlers then read the same table as the data code).
    std::function<void(const QString& table)> TableChosen;

    // ---- How callers open it
    // Opens the builder through the assistants' line (a builder an earlier flow left open is closed
    // first, by the line's trait) and starts it on held, the database the caller holds as it opens it
    // (OpenOn). The builder, or none when the frame opened a stand-in in its place.
    static frmSQL* OpenFor(const QString& line, const CurrentConnection& held);
    // The builder just loaded starts on held: an Access-role file (type "Access", its path relative to
    // the page or full) is opened, a server database (type "SQL Server": the data source or host, the
    // database, the user, "Trusted" for a trusted login, a blank user logging in with the data
    // source's own) is logged in to; its tables fill the list and the tree and the first is chosen.
    // A set that holds no database (nothing chosen) leaves the builder empty. Failures are reported.
    void OpenOn(const CurrentConnection& held);

    // ---- Presets of the callers (run on the loaded window before it shows)
    // The command bar's: stand-alone, the statement written at the caret with the variable box shown.
    static void StandAlone();
    // The ADO assistant's "&Delete ": delete mode, label "Delete", an empty statement.
    static void DeleteStatement();
    // The tag tree's ASP.NET connector nodes (the data mode already set): the server box ticked for
    // SqlClient; for OleDb the server box cleared and locked, the database and table boxes emptied.
    static void Connector();

    // ---- Public operations
    void SelectTest();
    void DoTableSpaces();
    // Builds msOrderClause; False when the table box still reads "Select a Table" (it turns red).
    bool OrderByTest();
    void EnableBoxes();
    void DisableBoxes();
    void doListresize();
    bool HasUserID() const;
    // WHERE clause and the page's Request variables.
    void GetVariables();
    void WhereTest();
    void DoCleanWhere();
    // The catalogue: the server logged in with mConnection (True when connected; a refused login is
    // reported with the driver's message, and when the connection had no user, password or trusted
    // login the connection dialog is shown modeless), logged in again with the connection variables
    // (DoConnection), tables into the list and the tree (logging in again with mConnection when the
    // server dropped the login), fields into the three field lists.
    bool ConnectCurrentServer();
    void DoConnection();
    void SQLServerTreeDb();
    void GetSqlServerTables();
    void GetSQLServerFields();
    void GetTables();
    void TreeDb();
    void GetFields();
    bool IsPrimaryKey(const vb::dao::Field& field);
    // For the data-server browser: with chkSQL clear and txtDatabase holding the file's path (relative
    // to the page's folder), opens that file and lists its tables and tree, selecting the first table.
    // Does nothing in server mode. Raises: a file that cannot be opened, or one without tables.
    void OutsideLoad();
    // The test run: the statement's rows into ListView1 (the results frame).
    void TestSQL();
    // Finalize's ASP.NET data code for the statement, in the data mode the opener set.
    void DoDotNet();

    // ---- Handlers
    void chkAll_Click();
    void chkDistinct_Click();
    void chkSQL_Click();
    void cmdField_Click();
    void cmdFrom_Click();
    void cmdClear_Click();
    void cboSelect_Click();
    void cboTables_Click();
    void cboField_GotFocus();
    void cmdInner_Click();
    void cmdAddTable_Click();
    void cmdAddField1_Click();
    void cmdAddField2_Click();
    void cmdEnter_Click();
    void cmdWhere_Click();
    void cmdApply_Click();
    void Command1_Click();
    void tvwTest_DblClick();
    void cmdDatabase_Click();
    void cmdSyntax_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    void cmdTest_Click();
    void cmdAgain_Click();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void CreateServerObjects();
    void FillOperators();
    void CenterDialog();
    // The takeover of held (OpenOn), then the first entries chosen; at load nothing is held.
    void SetScreenValues(const CurrentConnection& held = CurrentConnection());
    // The variable box of stand-alone use: gSqlVarName + "=".
    void showVariableBox();
    // The three field lists (and the ADO assistant's) as the catalogue fills them.
    mdlCatalogue::FieldLists fieldLists() const;
    bool tableFormat() const;
    // How the chosen database's SQL quotes names; a name as the statement holds it: quoted for SQL
    // where it needs it (Bracketed: a plain name in square brackets), then made the inside of the
    // script literal the statement becomes.
    SqlNames::Quoting nameQuoting() const;
    QString statementName(const QString& name) const;
    QString statementBracketed(const QString& name) const;
    // What From, Field 2 and a chosen table leave behind in the join and table controls.
    void afterFrom();
};
