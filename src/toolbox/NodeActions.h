// The actions of the tag tree's roots. The dispatcher (TagDispatch.h) calls the one whose root text
// the double-clicked node stands under, with that node; an action reads the node's text (trimmed) and,
// where it needs it, its parent's. It writes through src/writing (WriteStep, InsertMoves, mdlTree),
// opens assistants through the frame's OpenAssistant, and may raise: the dispatcher reports what
// escapes and then gives the focus back. The dispatcher has made sure an editor window is open.
#pragma once

namespace vb {
class Node;
}

namespace mdlTree {

void DoAspNode(const vb::Node& node);
void DoHtmlNode(const vb::Node& node);
void DoJavascriptNode(const vb::Node& node);
// A user-defined combination runs its own entry (the number the node carries); "Create/Edit" opens
// the editor of the combinations.
void DoUserDefinedNode(const vb::Node& node);
void DoPhpNode(const vb::Node& node);
void DoStyleSheetsNode(const vb::Node& node);
void DoVBScriptNode(const vb::Node& node);
void DoXmlNode(const vb::Node& node);
void DoAspNetNode(const vb::Node& node);

// The wrap of user-defined entry 1 to 7: its left text, the selection and its right text as one write
// in the colour at the caret; the wrapped text is selected again by position, or with nothing selected
// the caret stands between the two texts.
void WrapUserDefined(int entry);

} // namespace mdlTree
