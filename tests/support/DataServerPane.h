// The Data Server pane as its tests take it: as the frame docked it, with no connection of earlier
// cases and the classic-ASP option, and a node right-clicked as a user does.
#pragma once

#include "platform/TreeView.h"

#include <QString>

class frmDataServer;

namespace testenv {

// The pane, its connections removed, nothing selected and "ASP" chosen.
frmDataServer& FreshDataServerPane();
// A right press where the node stands (made visible), its pop-up answered with entry.
void PopupOnNode(frmDataServer& pane, vb::Node node, const QString& entry);

} // namespace testenv
