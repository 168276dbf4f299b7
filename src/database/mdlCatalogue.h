// The catalogue operations of the database dialogs: servers, databases, tables, fields and keys,
// listed into the calling dialog's own lists and trees, from a server (the server catalogue) or an
// Access-role file (the file catalogue). Each operation is here once; a dialog's copy of it is a call
// with its Settings (whether to clear the list and select its first entry, where the hourglass shows,
// the text its failures are reported with, key marking, the fields it leaves out).
//
// The catalogue is read off the user-interface thread (CatalogueWork); the lists and trees are filled
// on it afterwards, in one pass each, or part by part while the next tables are read (the builder's
// trees). When the user stops a long wait the operation ends there: nothing more is added or set and
// nothing is reported.
#pragma once

#include "platform/Controls.h"
#include "platform/DaoDatabase.h"
#include "platform/Dialogs.h"
#include "platform/ServerCatalogue.h"
#include "platform/TreeView.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CurrentConnection;

namespace mdlCatalogue {

// ---- What the catalogue gives

struct FieldInfo {
    QString name;
    int attributes = 0;        // Access-role fields: the attribute bits (17: a row id, fixed and counting)
    bool inPrimaryKey = false; // server columns
    bool identity = false;     // server columns: the server numbers it
};

struct TableInfo {
    QString name;
    QString owner; // server tables: the schema
    QList<FieldInfo> fields;
};

// A table with its field names alone, for listings that show no more.
struct TableFieldNames {
    QString name;
    QString owner; // server tables: the schema
    QStringList fields;
};

// The name filters, exact and case-sensitive: server tables beginning "dt" or "sys", Access tables
// beginning "MSys", are left out of every listing.
bool LeftOutOfServer(const QString& table);
bool LeftOutOfAccess(const QString& table);
// Key fields: an Access field whose attributes are exactly 17 (a plain counter, 16, is none); a server
// column that is an identity column or part of the primary key.
bool IsAccessKey(const FieldInfo& field);
bool IsServerKey(const FieldInfo& field);
// A server column whose value the engine gives when an INSERT leaves it out: an identity or
// auto-increment column, or a key with a default (a serial's sequence).
bool FilledByEngine(const vb::dmo::Column& column);

// Blocking reads for a job of CatalogueWork (they touch no widget): the tables the filter keeps, in
// catalogue order, with their fields in field order when asked; only the table named only when a
// name is given.
QList<TableInfo> ReadServerTables(const vb::dmo::Database& database, bool withFields,
                                  const QString& only = QString());
QList<TableInfo> ReadAccessTables(const vb::dao::Database& database, bool withFields,
                                  const QString& only = QString());
// The same with the fields, handed to part partSize tables at a time (for CatalogueWork::RunInParts).
void ReadServerTables(const vb::dmo::Database& database, int partSize,
                      const std::function<void(QList<TableInfo>)>& part);
void ReadAccessTables(const vb::dao::Database& database, int partSize,
                      const std::function<void(QList<TableInfo>)>& part);
// Every table the filter keeps with its field names alone (no attributes), handed over partSize tables
// at a time: the names of all come from one catalogue call that reads no more than a listing shows.
void ReadAccessFieldNames(const vb::dao::Database& database, int partSize,
                          const std::function<void(QList<TableFieldNames>)>& part);

// ---- A dialog's objects and controls

// The server objects a dialog owns from its load to its unload: the server it logs in with and its
// current database.
struct ServerObjects {
    vb::dmo::SQLServer server;
    vb::dmo::Database database;
};
// New, empty objects (frmSQL.CreateServerObjects and its copies).
void CreateServerObjects(ServerObjects& objects);

// A list an operation fills: a combo box or a list box.
class List {
public:
    List(vb::ComboBox& combo) : m_combo(&combo) {}
    List(vb::ListBox& list) : m_list(&list) {}
    void Clear() const;
    void AddItems(const QStringList& items) const;
    int ListCount() const;
    void SetListIndex(int index) const; // fires Click
    QString Text() const;

private:
    vb::ComboBox* m_combo = nullptr;
    vb::ListBox* m_list = nullptr;
};

// The lists a field listing touches: emptied first, filled in order, given their first entry (give all
// three: {{clear...}, {fill...}, {selectFirst...}}).
struct FieldLists {
    QList<List> clear;
    QList<List> fill;
    QList<List> selectFirst;
};

// What a login takes from the dialog: its user and password boxes, its "Use Trusted Connection?" box
// (none: always a user login), its servers and databases lists, and where the databases list's text is
// kept as the database name (gSqlDatabaseName, or the dialog's own).
struct Login {
    vb::TextBox& user;
    vb::TextBox& password;
    vb::CheckBox* trusted;
    vb::ComboBox& servers;
    vb::ComboBox& databases;
    QString& databaseName;
};

// How a dialog's copy of an operation behaves; set by chaining:
// Settings().NoClear().HourglassOn(this).Report(HTMLModule::Caller("frmX", "GetTables")).
struct Settings {
    bool clear = true;              // empty the list first
    bool selectFirst = true;        // select the first entry afterwards, when there is one
    QWidget* hourglassOn = nullptr; // the dialog that shows the hourglass; none: the whole screen
    QString report;                 // failures go to the error reporter with this text; empty: to the caller
    bool markKeys = true;           // data-field trees: key fields get keys beginning "PK"
    bool leaveOutKeys =
        false; // field lists leave out Access counters and the server columns the engine fills
    bool failureMessage = false; // database lists: "Unable to Connect or no Databases in Server" when empty
    bool connectQuietly = false; // a failed login gives False, without a message

    Settings& NoClear() { return clear = false, *this; }
    Settings& NoSelection() { return selectFirst = false, *this; }
    Settings& HourglassOn(QWidget* dialog) { return hourglassOn = dialog, *this; }
    Settings& Report(const QString& callerText) { return report = callerText, *this; }
    Settings& NoKeyMarks() { return markKeys = false, *this; }
    Settings& LeaveOutKeys() { return leaveOutKeys = true, *this; }
    Settings& FailureMessage() { return failureMessage = true, *this; }
    Settings& ConnectQuietly() { return connectQuietly = true, *this; }
};

// ---- The servers (the connection dialog, the INSERT builder, the form assistant, the generators)

// The servers a user can pick (with none on offer, the registered one) into the list.
void LoadSQLServers(List servers, const Settings& settings);
// Logs the dialog's server in: a blank user box without a trusted login becomes "sa"; a trusted login
// sends the server name alone, a user login the user and password, with a 30-second login time-out.
// True when connected. A failure raises, or gives False with connectQuietly.
bool ConnectToServer(ServerObjects& objects, const Login& login, const Settings& settings);
// The databases list emptied, the server logged in (ConnectToServer), its databases listed and the
// first selected.
void LoadSQLDatabases(ServerObjects& objects, const Login& login, const Settings& settings);
// The tables of the named database (it becomes the dialog's current database) into the list.
void GetSqlServerTables(List tables, ServerObjects& objects, const QString& database,
                        const Settings& settings);

// ---- The Access-role file

// The file-open dialog's filter for Access-role files (.mdb and the SQLite files).
QString AccessFileFilter();
// The open dialog for an Access-role file (the file must exist, no read-only box): the chosen full
// path, none when cancelled.
std::optional<QString> PickAccessFile(vb::CommonDialog& dialog, QWidget* owner = nullptr);
// The path of a chosen file relative to the active document's folder; an unsaved document gives the
// message "File must be saved to correctly evaluate the relative path" and the full path. None when no
// editor window is open.
std::optional<QString> RelativeToDocument(const QString& fullPath);
// The folder relative Access paths resolve against: the active document's, or the current folder when
// there is none.
QString DocumentFolder();
// Opens an Access-role file (not exclusive, not read-only, ";pwd=" + gDatabasePassword, enclosed where
// needed); a path that names no file (3044) opens fallback instead when one is given. Raises as the file
// catalogue does; none when the user stopped waiting.
std::optional<vb::dao::Database> OpenAccess(const QString& path, const QString& fallback = QString(),
                                            QWidget* hourglassOn = nullptr);
// The same opening as a step of a CatalogueWork job that goes on with the file: made on the
// user-interface thread, run on the worker.
std::function<vb::dao::Database()> AccessOpening(const QString& path, const QString& fallback = QString());
// The Access-role file opened last is kept open for the next listing of the same, unchanged file; this
// closes it (before the file is replaced, and in benchmarks that measure the first opening).
void ForgetOpenFile();
// The generators' Access table list: gPickedAccessDb opened, its tables into the list. The database
// opened is kept in keep when given.
void GetAccessTables(List tables, const Settings& settings, vb::dao::Database* keep = nullptr);
// The same for the file at path (opened with ";pwd=" + gDatabasePassword, enclosed where needed).
void ListAccessTables(List tables, const QString& path, const Settings& settings,
                      vb::dao::Database* keep = nullptr);

// ---- The "Data Fields" tree of the generators

// Root "Data" ("Data Fields", pictures "open" and "closed") with one child per field of the table the
// tables list names (key "PK" + table + "." + field for a key field, else table + "." + field, picture
// "file"). A tree built again replaces its "Data" branch; a table that is not there adds nothing.
// Failures are reported with settings.report, or the routine's name.
void DoAccessTree(vb::TreeView& tree, List tables, const Settings& settings,
                  vb::dao::Database* keep = nullptr);
void SQLServerTreeDb(vb::TreeView& tree, List tables, ServerObjects& objects, const QString& database,
                     const Settings& settings);

// ---- The SELECT builder's members (and the copies of the INSERT builder and the form assistant)

// Logs the server in with a current-connection set and nothing else (its database, a trusted login by
// the user "Trusted"). databaseName receives the set's database. False when the login failed: reported
// with settings.report when there is one, else without a message.
bool ConnectCurrentServer(ServerObjects& objects, const CurrentConnection& set, QString& databaseName,
                          const Settings& settings);
// Logs the server in as user (a trusted login when the user reads "Trusted") with the 30-second
// login time-out. Raises when the server refuses; False when the user stopped waiting.
bool LogIn(ServerObjects& objects, const QString& server, const QString& user, const QString& password,
           QWidget* hourglassOn = nullptr);
// Logs the server in with gConnServer, gConnUserId, gConnPassword (gConnTrusted) and takes the named
// database as the current one. Raises; False when the user stopped waiting.
bool DoConnection(ServerObjects& objects, const QString& databaseName);
// The columns of a table of the current database into the field lists (none when table is empty).
void GetSQLServerFields(const FieldLists& lists, ServerObjects& objects, const QString& table,
                        const Settings& settings);
// The fields of an Access table into the field lists (none when table is empty); the recordset opened
// on it is kept in keep when given.
void GetFields(const FieldLists& lists, const vb::dao::Database& database, const QString& table,
               const Settings& settings, vb::dao::Recordset* keep = nullptr);

// The builder's tree of tables and their fields (the tree is emptied, the table names are added to the
// list, which is not): Access roots keyed by table with fields keyed table + "." + field, pictures
// "closed"/"open" and "leaf".
void TreeDb(vb::TreeView& tree, List tables, const vb::dao::Database& database, const Settings& settings);
// The same for a server database (roots keyed owner + "." + table, columns owner + "." + table + "." +
// column, pictures "field"). When the server is not connected it logs in again with login (LogIn, whose
// failure goes to the caller) and fills the tree with "leaf" pictures.
void SQLServerTableTree(vb::TreeView& tree, List tables, ServerObjects& objects, const QString& database,
                        const CurrentConnection& login, const Settings& settings);
// Whether an Access field is in its table's "PrimaryKey" index (its name anywhere in the index's field
// text). A table without one, or another failure, is reported and gives False.
bool IsPrimaryKey(const vb::dao::Database& database, const vb::dao::Field& field, const Settings& settings);

// ---- Trees of any shape (the data-server tree)

using NodeSpec = vb::NewNode; // key, text, image, selected image
struct TreeShape {
    std::function<NodeSpec(const TableInfo&)> table;
    std::function<NodeSpec(const TableInfo&, const FieldInfo&)> field; // none: tables alone
};
// Adds each table under parent (none: as a root), made visible, with its fields, in one pass under the
// tree's update lock; the table names also go to names when given.
void AddTables(vb::TreeView& tree, const std::optional<vb::NodeRelative>& parent,
               const QList<TableInfo>& tables, const TreeShape& shape, const List* names = nullptr);

// The catalogue's pictures, by the keys the trees use ("open", "closed", "file", "leaf", "field",
// "table", "page", "item", "dbcylinder" and the rest), for a dialog's image list.
void FillImageList(vb::ImageList& images);

} // namespace mdlCatalogue
