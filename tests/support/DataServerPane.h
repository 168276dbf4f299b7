// The Data Server pane as its tests take it and drive it as a user does: as the frame docked it, with no
// connection of earlier cases and the classic-ASP option; a file or a server database added through
// "Add New Connection"; a node right-clicked.
#pragma once

#include "platform/TreeView.h"

#include <QString>

class frmDataServer;

namespace testenv {

// The pane, its connections removed, nothing selected and "ASP" chosen.
frmDataServer& FreshDataServerPane();
// A right press where the node stands (made visible), its pop-up answered with entry.
void PopupOnNode(frmDataServer& pane, vb::Node node, const QString& entry);
// A right press where the selected node stands, as a user's right-click on it.
void RightPressSelected(frmDataServer& pane);
// Adds the file through "Add New Connection" > "MS Access".
void AddFileConnection(frmDataServer& pane, const QString& path);
// "Add New Connection" > "SQL Server" on the database "shop" of server, the dialog filled as a user would.
void AddServerConnection(frmDataServer& pane, const QString& server, const QString& user,
                         const QString& password, bool trusted);

} // namespace testenv
