// The INSERT builder ("SQL Helper - Insert Statement"), shown by the ADO assistant's "&Insert": the
// database (an Access-role file, or the server database of the current connection), the table, then
// its fields and the script variables that give the values (found in the page's Request assignments, or
// typed). Enter writes the statement's head into the assistant's SQL box, Apply completes it there and
// picks the assistant's "None" output. The statement is the inside of a script string: each value is a
// script variable joined in between apostrophes, its own apostrophes doubled when the page runs.
#pragma once

#include "database/SqlNames.h"
#include "database/mdlCatalogue.h"
#include "platform/Controls.h"
#include "platform/DaoDatabase.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <QStringList>

class QMenu;
class QAction;

class frmInsert : public vb::Form, public vb::DefaultInstance<frmInsert> {
    Q_OBJECT
public:
    frmInsert();
    ~frmInsert() override;

    vb::CheckBox* chkSQL;           // "SQL Server"
    vb::Label* LabelDB;             // "Choose Database"
    vb::TextBox* txtDatabase;       // the Access file's title, or the server database
    vb::CommandButton* cmdDatabase; // "&Choose"
    vb::Frame* Frame1;              // "Part Two - Basic Insert - Choose Table"
    vb::ComboBox* cboTables;
    vb::CommandButton* cmdEnter; // "&Enter"
    vb::Frame* SSFrame2;         // "Part Three - Checking Data"
    vb::Label* Label8_2;         // "3"
    vb::Label* Label9;           // "Fields:"
    vb::Label* Label10;          // "Variables:"
    vb::ListBox* lstFields;
    vb::ListBox* lstVariables;
    vb::Label* Label4; // "Enter Fields Manually:"
    vb::TextBox* txtFields;
    vb::CommandButton* cmdInsertField; // "&Insert"
    vb::Label* Label5;                 // "Enter Variables Manually:"
    vb::TextBox* txtVariables;
    vb::CommandButton* cmdInsertVariable; // "I&nsert"
    vb::CommandButton* cmdExit;           // "&Cancel"
    vb::CommandButton* cmdApply;          // "&Apply", the default button
    vb::CommonDialog cdledit;
    QMenu* mnuList = nullptr;      // "List": Remove
    QMenu* mnuVariables = nullptr; // "Variables": Remove
    QAction* mnuRemoveField = nullptr;
    QAction* mnuRemoveVariables = nullptr;

    // The statement after Apply: head (what Enter wrote), the fields bracketed (a name that needs it
    // quoted as the database quotes names) as the inside of the script literal, the variables joined in
    // as values, each with its apostrophes doubled when the page runs.
    static QString Statement(const QString& head, const QStringList& fields, const QStringList& variables,
                             const SqlNames::Quoting& quoting = SqlNames::Quoting::Brackets);
    // The head Enter writes: "Insert into " and the table, as the inside of the script literal.
    static QString Head(const QString& table, const SqlNames::Quoting& quoting);

    void FromTest();
    void GetVariables();
    void DisableBoxes();
    void EnableBoxes();
    void GetFields();
    void ManualInsert();
    void GetTables();
    void DoEnable();
    void GetSqlServerTables();
    void GetSQLServerFields();

    void chkSQL_Click();
    void cmdDatabase_Click();
    void cboTables_Click();
    void cmdEnter_Click();
    void cmdInsertField_Click();
    void cmdInsertVariable_Click();
    void mnuRemoveField_Click();
    void mnuRemoveVariables_Click();
    void cmdApply_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;

private:
    void SetScreenValues();
    bool ConnectCurrentServer();
    void removeCurrent(vb::ListBox& list);
    // How the chosen database's SQL quotes names.
    SqlNames::Quoting nameQuoting() const;

    bool m_sqlServer = false;
    bool m_noTable = false;
    QString m_table;
    mdlCatalogue::ServerObjects m_server;
    vb::dao::Database m_database;
};
