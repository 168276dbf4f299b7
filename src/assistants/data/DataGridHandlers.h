// The DataGrid's edit, update, cancel and delete handlers in VB.NET, written into the page after the grid,
// with the event attributes they need added to the grid tag.
#pragma once

#include "assistants/data/PageEdit.h"
#include "database/SqlNames.h"

#include <QString>
#include <QStringList>

namespace DataGridHandlers {

// What the handlers read of the assistant and its data-source panel.
struct Source {
    QString id; // the grid's ID
    QString connVarName = QStringLiteral("MyConn");
    QString server, user, password;
    QString database;        // the databases box: a server database, or the Access file's path
    QString sqlDatabaseName; // the server database the delete handler connects to
    QString table;
    QString keyField;     // the key column's name
    QStringList fields;   // the chosen data fields that are no key, in order
    int keyColumnPos = 0; // 1-based position of the last read-only column, 0 for none
    bool sqlClient = false;
    bool oleDb = false;
    SqlNames::Quoting quoting = SqlNames::Quoting::Brackets; // how the database's SQL quotes names
};

// The provider flags made exclusive: SQL Server wins when both are set.
void Precedence(bool& sqlClient, bool& oleDb);

// The edit, cancel and update handlers before "</head>", the Page_Load and BindData skeleton when the
// page has no Page_Load, and the three event attributes after AutogenerateColumns.
void WriteEdit(DataPage::PageEdit& page, const Source& source);
// The delete handler in the page's first script block (opened before "</head>" when there is none), and
// the OnDeleteCommand and DataKeyField attributes after AutogenerateColumns.
void WriteDelete(DataPage::PageEdit& page, const Source& source);

// The script block's text of the edit writer (exposed for tests).
QString EditBlock(const Source& source, bool withPageLoad);
QString DeleteBlock(const Source& source);

} // namespace DataGridHandlers
