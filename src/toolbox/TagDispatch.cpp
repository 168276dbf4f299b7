/*
 * Runs the action that belongs to the root above the selected node, then hands the focus on.
 * DispatchTagNode gives up when there is no editor or no selected node; otherwise it climbs to the
 * root, normalises its text and looks it up in RootActions. The action runs inside Trap, so that
 * RefocusAssistant is reached after a failure too.
 */
#include "toolbox/TagDispatch.h"

#include "base/HTMLModule.h"
#include "editor/Extract.h"
#include "platform/Form.h"
#include "platform/TreeView.h"
#include "toolbox/NodeActions.h"
#include "toolbox/frmTags.h"
#include "writing/ActiveEditor.h"

namespace mdlTree {

// The table is built on the first call and shared by reference, so a change made by a caller
// lasts. Root texts must be in capitals, since the dispatcher upper-cases the node's text and then
// compares exactly.
std::vector<RootAction>& RootActions() {
    static std::vector<RootAction> actions = {
        {QStringLiteral("ASP"), DoAspNode},
        {QStringLiteral("HTML"), DoHtmlNode},
        {QStringLiteral("JAVASCRIPT"), DoJavascriptNode},
        {QStringLiteral("USERDEFINED"), DoUserDefinedNode},
        {QStringLiteral("PHP"), DoPhpNode},
        {QStringLiteral("STYLESHEETS"), DoStyleSheetsNode},
        {QStringLiteral("VBSCRIPT"), DoVBScriptNode},
        {QStringLiteral("XML"), DoXmlNode},
        {QStringLiteral("ASP.NET"), DoAspNetNode},
    };
    return actions;
}

// The order decides: the first visible form in it takes the focus.
const QStringList& RefocusForms() {
    static const QStringList forms = {"frmADOConnect", "frmForms",      "frmFrames2", "frmTableWizard",
                                      "frmContents",   "frmMeta",       "frmRequest", "frmDate",
                                      "frmObject",     "frmFontFormat", "frmUDC",     "frmStyleSheet",
                                      "frmReplace",    "frmDataGrid",   "frmDataList"};
    return forms;
}

QString TagNodeRootText(const vb::Node& node) {
    // A root itself yields an empty text, which equals none of the built-in entries, so selecting
    // a root only moves the focus.
    if (node.Parent().IsNull()) return QString();
    vb::Node top = node;
    while (!top.Parent().IsNull())
        top = top.Parent();
    return top.Text();
}

void DispatchTagNode(frmTags& pane) {
    if (!Writing::EditorOrNull()) return;
    const vb::Node node = pane.TreeTag->SelectedItem();
    if (node.IsNull()) return;
    const QString root = TagNodeRootText(node).toUpper().trimmed();
    for (const RootAction& r : RootActions()) {
        if (r.rootText != root) continue;
        // What escapes an action is reported here and ends only that action; its write steps have
        // released the insertion flag and the editor's lock on the way out.
        HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("mdlTree"), QStringLiteral("DispatchTagNode")),
                         [&] { r.action(node); });
        break;
    }
    RefocusAssistant();
}

void RefocusAssistant() {
    for (const QString& name : RefocusForms()) {
        if (!Extract::IsFormVisible(name)) continue;
        vb::FindForm(name)->SetFocus();
        return;
    }
    frmTags::FocusEditor();
}

} // namespace mdlTree
