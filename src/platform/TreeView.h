// The tree-view control with its image list: nodes with a key, a text, a tag and two pictures, added
// relative to another node, found by key or by 1-based index, their children sorted when asked.
//
// Keys are unique in the tree and compared with case; a node may have none (an empty key), and its text
// may be empty. A Node is a handle: a null one (no node) raises 91 on use, and one whose node was
// removed raises 35605. Nodes.Add raises 35602 for a key already in the tree, 35601 for a relative or a
// picture key that is not there and 35600 for an index outside the nodes or the pictures.
//
// Mouse and keys as the forms expect: a left press selects the node under the pointer, its release fires
// Click and then NodeClick (when it ends over the pressed node); a double-click selects the node under the
// pointer, opens or closes it (when it has children) and then fires DblClick, and its second release fires
// only MouseUp. A right
// press fires MouseDown and leaves the selection alone, so a pop-up menu belongs to the selected node.
// Keys that select another node fire NodeClick. Setting SelectedItem or Expanded from code fires no
// NodeClick; Expand and Collapse fire however a node opens or closes.
//
// Filling many nodes: hold a vb::ScopedUpdateLock on the tree (or its form) meanwhile; the tree is laid
// out once when the lock ends, also when nodes were expanded or made visible during the fill. A node
// gets its Qt item once its parent opens (or something needs the item), so the children of closed
// nodes cost only their own records; children given by their texts alone (NewNode::childTexts) get
// even their records only once something needs them, while the collection answers as if they were there.
#pragma once

#include "platform/Controls.h"
#include "platform/ImageList.h"

#include <QHash>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace vb {
struct TreeNodeData;
}
// A shared pointer moves as its bytes: the tree's list of nodes grows without copying each one.
Q_DECLARE_TYPEINFO(std::shared_ptr<vb::TreeNodeData>, Q_RELOCATABLE_TYPE);

namespace vb {

enum TreeRelationships { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };
enum TreeLineStyles { tvwTreeLines = 0, tvwRootLines = 1 };

class TreeView;
struct TreeNodeData;

// A node's picture: a key of the tree's image list, a 1-based index into it, or none.
class NodeImage {
public:
    NodeImage() = default;
    NodeImage(const QString& key) : m_key(key) {}
    NodeImage(const char* key) : m_key(QString::fromUtf8(key)) {}
    NodeImage(int index) : m_index(index) {}
    bool IsNone() const { return m_key.isEmpty() && m_index <= 0; }
    const QString& Key() const { return m_key; }
    int Index() const { return m_index; }

private:
    QString m_key;
    int m_index = 0;
};

// One node of a tree view.
class Node {
public:
    Node() = default;
    // No node at all (Nothing).
    bool IsNull() const { return !d; }
    // The node was removed from its tree (or the tree is gone).
    bool Removed() const;
    bool operator==(const Node& other) const { return d == other.d; }
    bool operator!=(const Node& other) const { return d != other.d; }

    QString Key() const;
    void SetKey(const QString& key); // 35602 when another node has it
    QString Text() const;
    void SetText(const QString& text);
    QVariant Tag() const;
    void SetTag(const QVariant& tag);
    // The picture as given: its key, or its index as text; empty for none.
    QString Image() const;
    void SetImage(const NodeImage& image);
    // The picture shown while the node is selected (none: the node's Image).
    QString SelectedImage() const;
    void SetSelectedImage(const NodeImage& image);

    Node Parent() const; // null for a root
    int Children() const;
    Node Child() const;    // the first child
    Node Next() const;     // the next sibling
    Node Previous() const; // the previous sibling

    bool Expanded() const;
    void SetExpanded(bool on);
    // Keeps the children sorted by text, case ignored; setting it sorts those already there. A child
    // whose text changes later keeps its place.
    bool Sorted() const;
    void SetSorted(bool on);
    // 1-based place among the tree's nodes, in the order they were added (removals close the gaps).
    int Index() const;
    bool Selected() const;
    void SetSelected(bool on);
    // Opens every ancestor and scrolls the node into view.
    void EnsureVisible();

    // The Qt item that shows the node (tests and the control itself), made now if it has none yet.
    QTreeWidgetItem* WidgetItem() const;

private:
    friend class TreeView;
    friend class TreeNodes;
    explicit Node(std::shared_ptr<TreeNodeData> data) : d(std::move(data)) {}
    TreeNodeData& live() const; // raises 91 or 35605
    std::shared_ptr<TreeNodeData> d;
};

// Where Nodes.Add puts a node: relative to a node given by handle, key or 1-based index; with none, last
// among the roots.
class NodeRelative {
public:
    NodeRelative() = default;
    NodeRelative(const Node& node) : m_node(node), m_kind(ByNode) {}
    NodeRelative(const QString& key) : m_key(key), m_kind(ByKey) {}
    NodeRelative(const char* key) : m_key(QString::fromUtf8(key)), m_kind(ByKey) {}
    NodeRelative(int index) : m_index(index), m_kind(ByIndex) {}

private:
    friend class TreeNodes;
    enum Kind { None, ByNode, ByKey, ByIndex };
    Node m_node;
    QString m_key;
    int m_index = 0;
    Kind m_kind = None;
};

// A node for TreeNodes::AddChildren, with the children it is to have.
struct NewNode {
    NewNode(QString k, QString t, NodeImage i = {}, NodeImage s = {})
        : key(std::move(k)), text(std::move(t)), image(std::move(i)), selectedImage(std::move(s)) {}
    QString key;
    QString text;
    NodeImage image;
    NodeImage selectedImage;
    std::vector<NewNode> children;
    // Children given by their texts alone, in place of children: each is keyed childKeys + its text, with
    // the picture childImage. With an OtherKey, they are made when first needed (the node opened, a child
    // or the place of a node asked for), and until then the tree answers as if they were there.
    QStringList childTexts;
    QString childKeys;
    NodeImage childImage;
};

// The tree's Nodes collection.
class TreeNodes {
public:
    explicit TreeNodes(TreeView* tree) : m_tree(tree) {}
    TreeNodes(const TreeNodes&) = delete;
    TreeNodes& operator=(const TreeNodes&) = delete;

    // relationship: tvwChild puts the node last under relative; tvwFirst, tvwLast, tvwNext and
    // tvwPrevious place it among relative's siblings. Under a sorted parent it takes its sorted place.
    Node Add(const NodeRelative& relative = {}, int relationship = tvwNext, const QString& key = {},
             const QString& text = {}, const NodeImage& image = {}, const NodeImage& selectedImage = {});
    // Adds the nodes as the last children of parent in one step, each with its own children, as Add
    // would one by one, each node before its children (under a sorted parent each takes its sorted place).
    // Nothing is added when a key is in the tree or given twice (35602) or a picture is not there (35601,
    // 35600). For fills of many nodes; gives the nodes added directly under parent.
    QList<Node> AddChildren(const Node& parent, const QList<NewNode>& children);
    // The same, where a key that the tree or the call already holds is given otherKey(key, 2), then
    // otherKey(key, 3) and so on, until one is free.
    using OtherKey = std::function<QString(const QString& key, int attempt)>;
    QList<Node> AddChildren(const Node& parent, const QList<NewNode>& children, const OtherKey& otherKey);
    int Count() const;
    Node Item(int index) const;          // 35600 outside 1..Count
    Node Item(const QString& key) const; // 35601 when no node has it
    Node operator()(int index) const { return Item(index); }
    Node operator()(const QString& key) const { return Item(key); }
    bool Exists(const QString& key) const;
    // Removes the node with all its descendants.
    void Remove(int index);
    void Remove(const QString& key);
    void Remove(const Node& node);
    void Clear();

private:
    TreeView* m_tree;
};

class TreeView : public Control<QTreeWidget> {
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    TreeNodes Nodes{this};

    // The selected node; null when none is selected.
    Node SelectedItem() const;
    // Selects the node (null: none); fires nothing.
    void SetSelectedItem(const Node& node);
    // The node at a point of the control (twips); null over blank space.
    Node HitTest(float x, float y) const;

    vb::ImageList* ImageList() const { return m_images; }
    void SetImageList(vb::ImageList* images);
    // Keeps the roots sorted by text, case ignored.
    bool Sorted() const { return m_sortedRoots; }
    void SetSorted(bool on);
    // tvwTreeLines: roots without the open and close buttons; tvwRootLines: with them.
    int LineStyle() const { return m_lineStyle; }
    void SetLineStyle(int style);
    // The indent of each level in twips; small values give the smallest indent the control draws.
    int Indentation() const { return PixelsToTwips(indentation()); }
    void SetIndentation(int twips);

    std::function<void(Node)> NodeClick, Expand, Collapse;

protected:
    bool viewportEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend class Node;
    friend class TreeNodes;
    Node nodeOf(QTreeWidgetItem* item) const;
    Node handleOf(TreeNodeData& node) const;
    bool isRoot(const TreeNodeData& node) const { return &node == m_root.get(); }
    // Children given by their texts, not made yet (NewNode::childTexts).
    bool keyTaken(const QString& key);            // by a node, or by a child not made yet
    TreeNodeData* laterOwner(const QString& key); // the node whose children to be made include key
    bool mayMakeLater(const QString& childKeys);  // no key made or to be made could be one of theirs
    void noteLater(TreeNodeData& node);
    void forgetLater(TreeNodeData& node);
    void makeLater(TreeNodeData& node);
    void makeAllLater();
    static qsizetype childCount(const TreeNodeData& node);
    void keyAdded(const QString& key);
    void keyRemoved(const QString& key);
    QTreeWidgetItem* itemOf(TreeNodeData& node);
    QTreeWidgetItem* makeItem(TreeNodeData& node);
    void showChildren(TreeNodeData& parent);
    void showDescendants(TreeNodeData& node);
    void showIndicator(TreeNodeData& node);
    std::shared_ptr<TreeNodeData> newNode(TreeNodeData& parent, const QString& key, const QString& text,
                                          const NodeImage& image, const NodeImage& selectedImage);
    int pictureOf(const NodeImage& image);
    void checkImage(const NodeImage& image) const;
    QIcon iconOf(const NodeImage& image) const;
    void showIcon(TreeNodeData& node, bool selected);
    void selectionMoved();
    void sortChildren(TreeNodeData& parent);
    int sortedPlace(const TreeNodeData& parent, const QString& text) const;
    bool isSortedParent(const TreeNodeData& parent) const;
    bool isExpanded(const TreeNodeData& node) const;
    void expand(TreeNodeData& node, bool on);
    void scheduleScrollTo(const std::shared_ptr<TreeNodeData>& node);
    void renumber() const;
    void removeNode(TreeNodeData& node);
    void forgetAll();

    QList<std::shared_ptr<TreeNodeData>> m_nodes; // in the order added
    std::unique_ptr<TreeNodeData> m_root;         // holds the roots; its item is the invisible root
    QHash<QString, TreeNodeData*> m_keys;
    // The nodes whose children are still to be made, by their children's key start (no start is the start
    // of another), the lengths of those starts, and how many children wait.
    std::map<QString, TreeNodeData*, std::less<>> m_laterByKeys;
    QHash<QStringView, TreeNodeData*> m_laterStarts; // the same, each start looked up at once
    std::map<qsizetype, int> m_laterKeyLengths;
    qsizetype m_laterCount = 0;
    // The keys in order, kept once children wait to be made (a key that starts theirs forbids waiting).
    std::set<QString, std::less<>> m_sortedKeys;
    bool m_keysSorted = false;
    QList<NodeImage> m_pictures{NodeImage()}; // the nodes' pictures, each once; 0 is none
    mutable bool m_indexDirty = false;
    vb::ImageList* m_images = nullptr;
    bool m_sortedRoots = false;
    int m_lineStyle = tvwTreeLines;
    std::weak_ptr<TreeNodeData> m_iconSelected; // the node showing its selected picture
    std::weak_ptr<TreeNodeData> m_pressed;      // the node a left press went down on
    std::weak_ptr<TreeNodeData> m_scrollTarget;
    bool m_scrollQueued = false;
};

} // namespace vb
