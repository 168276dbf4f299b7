// The nodes of the tag tree: the fixed roots with their groups and leaves, the user's seven tag
// combinations under "UserDefined", and the ASP.NET branch. The node actions go by the texts, to the
// letter; keys only attach children while the tree is built and find the roots.
#pragma once

#include <QString>

namespace vb {
class TreeView;
}

namespace TagTreeNodes {

// The roots in the order they stand.
inline constexpr const char* kRoots[] = {"HTML",        "ASP",         "VBScript", "Javascript", "PHP",
                                         "StyleSheets", "UserDefined", "XML",      "ASP.NET"};

// Clears tree and adds every node: the fixed roots, "UserDefined" with "Create/Edit" and one child per
// entry of names (indices 1 to 7; the child's Tag holds the entry number), "XML", "ASP.NET"; then sorts
// the children of "VBScript", "Javascript", "ASP" and "PHP".
void Build(vb::TreeView& tree, const QString (&names)[8]);

// The parts of Build, in the order it runs them.
void AddFixedRoots(vb::TreeView& tree); // "HTML" to "StyleSheets"
void AddUserDefined(vb::TreeView& tree, const QString (&names)[8]);
void AddXml(vb::TreeView& tree);
void AddAspNet(vb::TreeView& tree);

} // namespace TagTreeNodes
