// The roots whose node actions are still to come: until then a double-click on their nodes writes
// nothing (the dispatcher still gives the focus back).
#include "toolbox/NodeActions.h"

#include "platform/TreeView.h"
#include "shell/frmMain.h"

namespace mdlTree {

void DoAspNode(const vb::Node&) {}
void DoHtmlNode(const vb::Node&) {}
void DoJavascriptNode(const vb::Node&) {}
void DoPhpNode(const vb::Node&) {}
void DoStyleSheetsNode(const vb::Node&) {}
void DoVBScriptNode(const vb::Node&) {}
void DoXmlNode(const vb::Node&) {}
// The data-control generators open from their nodes; the other ASP.NET nodes are still to come.
void DoAspNetNode(const vb::Node& node) {
    if (node.Text() == QLatin1String("DataGrid()"))
        frmMain::instance().OpenAssistant(QStringLiteral("frmDataGrid"));
    else if (node.Text() == QLatin1String("DataList()"))
        frmMain::instance().OpenAssistant(QStringLiteral("frmDataList"));
}

} // namespace mdlTree
