// The tag tree as the user meets it: a node found by the texts on its path from its root, and a
// double-click on it (selected first, as the tree selects the node under the mouse).
#pragma once

#include "platform/TreeView.h"

#include <QString>
#include <QStringList>

class frmEdit;

namespace testenv {

// The node at the path ({"HTML", "Block", "<DIV>"}), or null.
vb::Node TagNode(const QStringList& path);
// The same for a path written "HTML > Block > <DIV>".
vb::Node TagNode(const QString& path);
// Selects the node at the path and double-clicks the tree; false when the tree has no such node.
bool DoubleClickTag(const QStringList& path);
bool DoubleClickTag(const QString& path);

// A row of a marked-text table (AddMarkedColumns) whose command is a node path: opens start,
// double-clicks the node, compares the editor with expected.
void RunTagRow(frmEdit** window = nullptr);

} // namespace testenv
