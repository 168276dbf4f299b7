// The tag tree's dispatcher: a double-clicked node goes to the action of the root it stands under, and
// afterwards the focus goes back to an open assistant or to the editor.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class frmTags;
namespace vb {
class Node;
}

namespace mdlTree {

struct RootAction {
    QString rootText;                // upper-cased, as the trimmed root text is compared
    void (*action)(const vb::Node&); // see NodeActions.h
};

// The roots and their actions, in the order they are compared; the first equal text wins. Tests may
// replace an action for the length of a case.
std::vector<RootAction>& RootActions();
// The assistants that take the focus back after an action, in the order they are tried.
const QStringList& RefocusForms();

// Runs the action of the pane's selected node: nothing with no editor window open; a root or a node
// under no known root runs none. An error escaping the action is reported (the dispatcher as caller)
// and goes no further. The focus then goes back (RefocusAssistant).
void DispatchTagNode(frmTags& pane);
// The text of the node's topmost ancestor; empty for a root itself.
QString TagNodeRootText(const vb::Node& node);
// Gives the focus to the first visible assistant of RefocusForms, else to the active editor with its
// completion list hidden.
void RefocusAssistant();

} // namespace mdlTree
