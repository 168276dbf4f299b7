// The Data Server pane driven as a user drives it: emptied of its connections, a file or a server
// database added through "Add New Connection", a right-click on the selected node.
#pragma once

#include <QString>

class frmDataServer;

namespace testenv {

// The pane as the frame docked it, its connections removed and nothing selected.
frmDataServer& FreshDataServerPane();
// A right press where the selected node stands, as a user's right-click on it.
void RightPressSelected(frmDataServer& pane);
// Adds the file through "Add New Connection" > "MS Access".
void AddFileConnection(frmDataServer& pane, const QString& path);
// "Add New Connection" > "SQL Server" on the database "shop" of server, the dialog filled as a user would.
void AddServerConnection(frmDataServer& pane, const QString& server, const QString& user,
                         const QString& password, bool trusted);

} // namespace testenv
