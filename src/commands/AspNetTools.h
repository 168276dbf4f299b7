// The ASP.NET tools of the command bars (the ASP.Net menu and its popups, the ASP.Net Assistants, Web
// Controls, Code Blocks and DotNet Forms toolbars, File > New > ASP.Net Page and Code Behind Page): each
// runs the like-named node of the tag tree's ASP.NET root, or one of the frame's page commands. One
// route per tool; the dispatcher looks here after its own table.
#pragma once

#include "shell/CommandDispatch.h"

#include <QList>
#include <QString>

namespace vb {
class Node;
}

namespace AspNetTools {

// A tool and its route: a node of the ASP.NET root (its path below the root, "VB > Imports"; empty: the
// node whose text is the tool's caption or tooltip, "&" and blanks left out and case ignored), or a
// handler of the dispatcher with its menu index.
struct Tool {
    QString name;
    QString node;
    QString handler;
    int index;
    Tool(QString n, QString path = QString(), QString h = QString(), int i = -1)
        : name(std::move(n)), node(std::move(path)), handler(std::move(h)), index(i) {}
};
const QList<Tool>& Tools();
// The dispatcher's rows of these tools: a node tool runs "mdlTree.DoAspNetNode" with its place in Tools().
const QList<CommandDispatch::Row>& Rows();

// The node a tool runs; null for a command tool or one with no like-named node.
vb::Node NodeOf(const QString& tool);
// Runs the node of the tool at place index of Tools(), as a double-click on it would; nothing with no
// editor window open. What fails is reported.
void RunNode(int index);

} // namespace AspNetTools
