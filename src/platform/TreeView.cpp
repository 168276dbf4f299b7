#include "platform/TreeView.h"

#include "platform/VbError.h"

#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace vb {

// Children given by their texts, still to be made: each keyed keys + its text, with the picture image.
struct LaterChildren {
    QString keys;
    QStringList texts;
    int image = 0;
    std::shared_ptr<const TreeNodes::OtherKey> otherKey;
    enum class Texts { Unknown, Distinct, Repeated };
    Texts repeats = Texts::Unknown; // a text given twice makes the second another key

    bool repeated() {
        if (repeats == Texts::Unknown) {
            QStringList sorted = texts;
            std::sort(sorted.begin(), sorted.end());
            repeats = std::adjacent_find(sorted.cbegin(), sorted.cend()) == sorted.cend() ? Texts::Distinct
                                                                                          : Texts::Repeated;
        }
        return repeats == Texts::Repeated;
    }
};

// A node's record. Records are the tree: the Qt items mirror them for the nodes whose parent's
// children have been shown (every root's, and those of every node opened once).
struct TreeNodeData {
    TreeView* tree = nullptr;
    TreeNodeData* parent = nullptr;  // the tree's holder of the roots for a root
    QTreeWidgetItem* item = nullptr; // null until shown
    QList<TreeNodeData*> children;
    QString key;
    QString text;
    std::unique_ptr<QVariant> tag; // few nodes have one
    int image = 0;                 // in the tree's table of pictures
    int selectedImage = 0;
    int index = 0; // 0-based place in the tree's list, valid while the list is not dirty
    bool sorted = false;
    bool removed = false;
    bool childItems = false;              // the children have their items
    std::unique_ptr<LaterChildren> later; // children still to be made (then children is empty)
};

namespace {

bool textLess(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The item behind a shown node: its text lives in the node's record rather than in the item's own role
// table, which would cost a few allocations a node in a fill of thousands. It sorts by text, case
// ignored.
class TreeViewItem : public QTreeWidgetItem {
public:
    explicit TreeViewItem(TreeNodeData* data) : node(data) {}
    ~TreeViewItem() override { node->item = nullptr; }
    bool operator<(const QTreeWidgetItem& other) const override { return textLess(text(0), other.text(0)); }
    QVariant data(int column, int role) const override {
        if (column == 0) {
            if (role == Qt::DisplayRole || role == Qt::EditRole) return node->text;
            if (role == Qt::DecorationRole) return icon.isNull() ? QVariant() : QVariant(icon);
        }
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            if (value.toString() == node->text) return;
            node->text = value.toString();
            emitDataChanged();
        } else if (column == 0 && role == Qt::DecorationRole) {
            icon = value.value<QIcon>();
            emitDataChanged();
        } else {
            QTreeWidgetItem::setData(column, role, value);
        }
    }
    TreeNodeData* node;
    QIcon icon; // the picture shown now: the node's image, or its selected image while selected
};

TreeNodeData& recordOf(QTreeWidgetItem* item) {
    return *static_cast<TreeViewItem*>(item)->node;
}

// Room for more entries, grown as appending grows it, so that many small additions stay linear.
template <class Container> void makeRoom(Container& c, qsizetype more) {
    const qsizetype need = c.size() + more;
    if (need > c.capacity()) c.reserve(std::max(need, c.size() * 2));
}

// The nodes to be made: those given and all their descendants (those given by their texts may wait).
qsizetype countNodes(const NewNode* level, qsizetype n) {
    qsizetype count = n;
    for (qsizetype i = 0; i < n; ++i)
        count += countNodes(level[i].children.data(), qsizetype(level[i].children.size()));
    return count;
}

// The children given by their texts, as children given whole.
std::vector<NewNode> textChildren(const NewNode& node) {
    std::vector<NewNode> children;
    children.reserve(size_t(node.childTexts.size()));
    for (const QString& text : node.childTexts)
        children.emplace_back(node.childKeys + text, text, node.childImage);
    return children;
}

QString imageText(const NodeImage& image) {
    if (!image.Key().isEmpty()) return image.Key();
    return image.Index() > 0 ? QString::number(image.Index()) : QString();
}

} // namespace

// ---- Node

bool Node::Removed() const {
    return d && d->removed;
}

TreeNodeData& Node::live() const {
    if (!d) Raise(errObjectNotSet);
    if (d->removed) Raise(errControlDeleted);
    return *d;
}

QString Node::Key() const {
    return live().key;
}

void Node::SetKey(const QString& key) {
    TreeNodeData& n = live();
    if (key == n.key) return;
    TreeView& tree = *n.tree;
    if (!key.isEmpty() && tree.keyTaken(key)) Raise(errKeyNotUnique);
    if (!n.key.isEmpty()) {
        tree.m_keys.remove(n.key);
        tree.keyRemoved(n.key);
    }
    n.key = key;
    if (!key.isEmpty()) {
        tree.m_keys.insert(key, &n);
        tree.keyAdded(key);
    }
}

QString Node::Text() const {
    return live().text;
}

void Node::SetText(const QString& text) {
    TreeNodeData& n = live();
    if (n.item)
        n.item->setText(0, text);
    else
        n.text = text;
}

QVariant Node::Tag() const {
    const TreeNodeData& n = live();
    return n.tag ? *n.tag : QVariant();
}

void Node::SetTag(const QVariant& tag) {
    TreeNodeData& n = live();
    if (n.tag)
        *n.tag = tag;
    else
        n.tag = std::make_unique<QVariant>(tag);
}

QString Node::Image() const {
    TreeNodeData& n = live();
    return imageText(n.tree->m_pictures.at(n.image));
}

void Node::SetImage(const NodeImage& image) {
    TreeNodeData& n = live();
    n.tree->checkImage(image);
    n.image = n.tree->pictureOf(image);
    n.tree->showIcon(n, Selected());
}

QString Node::SelectedImage() const {
    TreeNodeData& n = live();
    return imageText(n.tree->m_pictures.at(n.selectedImage));
}

void Node::SetSelectedImage(const NodeImage& image) {
    TreeNodeData& n = live();
    n.tree->checkImage(image);
    n.selectedImage = n.tree->pictureOf(image);
    n.tree->showIcon(n, Selected());
}

Node Node::Parent() const {
    TreeNodeData& n = live();
    return n.tree->isRoot(*n.parent) ? Node() : n.tree->handleOf(*n.parent);
}

int Node::Children() const {
    return int(TreeView::childCount(live()));
}

Node Node::Child() const {
    TreeNodeData& n = live();
    n.tree->makeLater(n);
    return n.children.isEmpty() ? Node() : n.tree->handleOf(*n.children.first());
}

Node Node::Next() const {
    TreeNodeData& n = live();
    const QList<TreeNodeData*>& siblings = n.parent->children;
    const qsizetype at = siblings.indexOf(&n) + 1;
    return at < siblings.size() ? n.tree->handleOf(*siblings.at(at)) : Node();
}

Node Node::Previous() const {
    TreeNodeData& n = live();
    const QList<TreeNodeData*>& siblings = n.parent->children;
    const qsizetype at = siblings.indexOf(&n);
    return at > 0 ? n.tree->handleOf(*siblings.at(at - 1)) : Node();
}

bool Node::Expanded() const {
    TreeNodeData& n = live();
    return n.tree->isExpanded(n);
}

void Node::SetExpanded(bool on) {
    TreeNodeData& n = live();
    n.tree->expand(n, on);
}

bool Node::Sorted() const {
    return live().sorted;
}

void Node::SetSorted(bool on) {
    TreeNodeData& n = live();
    n.tree->makeLater(n);
    n.sorted = on;
    if (on) n.tree->sortChildren(n);
}

int Node::Index() const {
    TreeNodeData& n = live();
    n.tree->makeAllLater(); // their places come before those of the nodes after them
    n.tree->renumber();
    return n.index + 1;
}

bool Node::Selected() const {
    const TreeNodeData& n = live();
    return n.item && n.item->isSelected();
}

void Node::SetSelected(bool on) {
    live();
    if (on)
        d->tree->SetSelectedItem(*this);
    else if (Selected())
        d->tree->SetSelectedItem(Node());
}

void Node::EnsureVisible() {
    TreeNodeData& n = live();
    TreeView& tree = *n.tree;
    QList<TreeNodeData*> closed;
    for (TreeNodeData* up = n.parent; !tree.isRoot(*up); up = up->parent)
        if (!tree.isExpanded(*up)) closed.prepend(up);
    for (TreeNodeData* up : closed)
        tree.expand(*up, true);
    tree.scheduleScrollTo(d);
}

QTreeWidgetItem* Node::WidgetItem() const {
    return d && !d->removed ? d->tree->itemOf(*d) : nullptr;
}

// ---- TreeNodes

Node TreeNodes::Add(const NodeRelative& relative, int relationship, const QString& key, const QString& text,
                    const NodeImage& image, const NodeImage& selectedImage) {
    TreeView& tree = *m_tree;
    if (!key.isEmpty() && tree.keyTaken(key)) Raise(errKeyNotUnique);
    TreeNodeData* parent = tree.m_root.get();
    qsizetype place = parent->children.size();
    if (relative.m_kind != NodeRelative::None) {
        Node other = relative.m_kind == NodeRelative::ByNode  ? relative.m_node
                     : relative.m_kind == NodeRelative::ByKey ? Item(relative.m_key)
                                                              : Item(relative.m_index);
        TreeNodeData& at = other.live();
        if (at.tree != m_tree) Raise(errElementNotFound);
        if (relationship == tvwChild) {
            tree.makeLater(at); // the new child comes after those it already has
            parent = &at;
            place = at.children.size();
        } else {
            parent = at.parent;
            switch (relationship) {
            case tvwFirst:
                place = 0;
                break;
            case tvwLast:
                place = parent->children.size();
                break;
            case tvwNext:
                place = parent->children.indexOf(&at) + 1;
                break;
            case tvwPrevious:
                place = parent->children.indexOf(&at);
                break;
            default:
                Raise(errInvalidCall);
            }
        }
    }
    tree.checkImage(image);
    tree.checkImage(selectedImage);
    if (tree.isSortedParent(*parent)) place = tree.sortedPlace(*parent, text);

    std::shared_ptr<TreeNodeData> data = tree.newNode(*parent, key, text, image, selectedImage);
    parent->children.insert(place, data.get());
    if (parent->childItems)
        tree.itemOf(*parent)->insertChild(int(place), tree.makeItem(*data));
    else
        tree.showIndicator(*parent);
    return Node(data);
}

QList<Node> TreeNodes::AddChildren(const Node& parent, const QList<NewNode>& children) {
    return AddChildren(parent, children, OtherKey());
}

QList<Node> TreeNodes::AddChildren(const Node& parent, const QList<NewNode>& children,
                                   const OtherKey& otherKey) {
    TreeView& tree = *m_tree;
    TreeNodeData& p = parent.live();
    if (p.tree != m_tree) Raise(errElementNotFound);
    tree.makeLater(p); // the new children come after those it already has
    // A fill shows few pictures over and over: each is checked and looked up once.
    QList<std::pair<NodeImage, int>> pictures;
    auto picture = [&](const NodeImage& image) {
        for (const auto& known : std::as_const(pictures))
            if (known.first.Index() == image.Index() && known.first.Key() == image.Key()) return known.second;
        tree.checkImage(image);
        pictures.append({image, tree.pictureOf(image)});
        return pictures.last().second;
    };
    const bool sortedParent = tree.isSortedParent(p);
    // Children given by their texts wait to be made where they can: with another key at hand for a
    // clash, and under a parent that keeps no order of its own.
    std::shared_ptr<const OtherKey> sharedOtherKey;
    if (otherKey && !sortedParent) sharedOtherKey = std::make_shared<const OtherKey>(otherKey);
    // Every record is made and its key put in the tree's table (one look-up a key) before anything is
    // added, in the order Add would number them, each node followed by its children; a refusal takes
    // back the keys put in before it.
    const qsizetype count = countNodes(children.constData(), children.size());
    std::vector<std::shared_ptr<TreeNodeData>> made;
    made.reserve(size_t(count));
    makeRoom(tree.m_keys, count);
    auto giveBack = [&] {
        for (const std::shared_ptr<TreeNodeData>& n : made) {
            if (!n->key.isEmpty()) {
                tree.m_keys.remove(n->key);
                tree.keyRemoved(n->key);
            }
            if (n->later) tree.forgetLater(*n);
        }
        made.clear();
    };
    auto takeKey = [&](TreeNodeData& data, const QString& key) {
        data.key = key;
        for (int attempt = 2;; ++attempt) {
            if (!tree.m_laterCount || !tree.laterOwner(data.key)) {
                TreeNodeData*& slot = tree.m_keys[data.key];
                if (!slot) {
                    slot = &data;
                    tree.keyAdded(data.key);
                    return;
                }
            }
            if (!otherKey) Raise(errKeyNotUnique);
            data.key = otherKey(key, attempt);
        }
    };
    auto makeLevel = [&](auto& self, TreeNodeData* under, const NewNode* level, qsizetype n) -> void {
        for (qsizetype i = 0; i < n; ++i) {
            const NewNode& c = level[i];
            auto data = std::make_shared<TreeNodeData>();
            data->tree = &tree;
            data->parent = under ? under : &p;
            if (under) under->children.append(data.get());
            if (!c.key.isEmpty()) takeKey(*data, c.key);
            made.push_back(data);
            data->text = c.text;
            data->image = picture(c.image);
            data->selectedImage = picture(c.selectedImage);
            if (!c.children.empty() || c.childTexts.isEmpty()) {
                data->children.reserve(qsizetype(c.children.size()));
                self(self, data.get(), c.children.data(), qsizetype(c.children.size()));
            } else if (sharedOtherKey && tree.mayMakeLater(c.childKeys)) {
                data->later = std::make_unique<LaterChildren>(
                    LaterChildren{c.childKeys, c.childTexts, picture(c.childImage), sharedOtherKey});
                tree.noteLater(*data);
            } else {
                const std::vector<NewNode> given = textChildren(c);
                data->children.reserve(qsizetype(given.size()));
                self(self, data.get(), given.data(), qsizetype(given.size()));
            }
        }
    };
    try {
        makeLevel(makeLevel, nullptr, children.constData(), children.size());
    } catch (...) {
        giveBack();
        throw;
    }
    QList<Node> added;
    added.reserve(children.size());
    if (sortedParent) {
        // Each is added as Add adds it, with the key it was given, its own children in their order.
        QStringList keys;
        keys.reserve(qsizetype(made.size()));
        for (const std::shared_ptr<TreeNodeData>& n : made)
            keys.append(n->key);
        giveBack();
        qsizetype next = 0;
        auto addLevel = [&](auto& self, const Node& under, const NewNode* level, qsizetype n) -> void {
            for (qsizetype i = 0; i < n; ++i) {
                const NewNode& c = level[i];
                const Node node = Add(under, tvwChild, keys[next++], c.text, c.image, c.selectedImage);
                if (under == parent) added.append(node);
                const std::vector<NewNode> given = c.children.empty() ? textChildren(c) : c.children;
                self(self, node, given.data(), qsizetype(given.size()));
            }
        };
        addLevel(addLevel, parent, children.constData(), children.size());
        return added;
    }
    // Nodes are numbered as Add would number them. Only the nodes put under shown children get items;
    // the others wait for their parent to open.
    // The list of nodes grows as appending grows it: in place where it can, never copying each node.
    makeRoom(p.children, children.size());
    makeRoom(tree.m_nodes, qsizetype(made.size()));
    for (std::shared_ptr<TreeNodeData>& data : made) {
        data->index = int(tree.m_nodes.size());
        if (data->parent == &p) {
            p.children.append(data.get());
            added.append(Node(data));
        }
        tree.m_nodes.append(std::move(data));
    }
    if (p.childItems) {
        QList<QTreeWidgetItem*> items;
        items.reserve(added.size());
        for (const Node& n : std::as_const(added))
            items.append(tree.makeItem(n.live()));
        tree.itemOf(p)->addChildren(items);
    } else {
        tree.showIndicator(p);
    }
    return added;
}

int TreeNodes::Count() const {
    return static_cast<int>(m_tree->m_nodes.size() + m_tree->m_laterCount);
}

Node TreeNodes::Item(int index) const {
    if (index < 1 || index > Count()) Raise(errIndexOutOfBounds);
    m_tree->makeAllLater(); // each node in its place
    m_tree->renumber();
    return Node(m_tree->m_nodes.at(index - 1));
}

Node TreeNodes::Item(const QString& key) const {
    TreeNodeData* n = m_tree->m_keys.value(key);
    if (!n) {
        if (TreeNodeData* owner = m_tree->laterOwner(key)) {
            m_tree->makeLater(*owner);
            n = m_tree->m_keys.value(key);
        }
    }
    if (!n) Raise(errElementNotFound);
    return m_tree->handleOf(*n);
}

bool TreeNodes::Exists(const QString& key) const {
    return m_tree->keyTaken(key);
}

void TreeNodes::Remove(int index) {
    Remove(Item(index));
}

void TreeNodes::Remove(const QString& key) {
    Remove(Item(key));
}

void TreeNodes::Remove(const Node& node) {
    TreeNodeData& n = node.live();
    if (n.tree != m_tree) Raise(errElementNotFound);
    m_tree->removeNode(n);
}

void TreeNodes::Clear() {
    TreeView& tree = *m_tree;
    tree.forgetAll();
    tree.m_sortedKeys.clear();
    tree.m_keysSorted = false;
    tree.clear();
    tree.m_nodes.clear();
    tree.m_root->children.clear();
    tree.m_indexDirty = false;
}

// ---- TreeView

TreeView::TreeView(QWidget* parent) : Control<QTreeWidget>(parent), m_root(std::make_unique<TreeNodeData>()) {
    m_root->tree = this;
    m_root->childItems = true;
    setColumnCount(1);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false); // the double-click opens the node itself, before DblClick
    setAnimated(false);
    setRootIsDecorated(false);
    QObject::connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { selectionMoved(); });
    QObject::connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        showChildren(recordOf(item)); // opened by the user: its children get their items now
        if (Expand) Deliver(this, "Expand", [this, item] { Expand(nodeOf(item)); });
    });
    QObject::connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (Collapse) Deliver(this, "Collapse", [this, item] { Collapse(nodeOf(item)); });
    });
}

TreeView::~TreeView() {
    QObject::disconnect(this, nullptr, this, nullptr); // no events from a tree being taken apart
    forgetAll();
    clear();
}

void TreeView::forgetAll() {
    // Handles kept elsewhere see their nodes removed.
    for (const auto& n : std::as_const(m_nodes)) {
        n->removed = true;
        n->later.reset();
    }
    m_keys.clear();
    m_laterByKeys.clear();
    m_laterStarts.clear();
    m_laterKeyLengths.clear();
    m_laterCount = 0;
}

qsizetype TreeView::childCount(const TreeNodeData& node) {
    return node.later ? node.later->texts.size() : node.children.size();
}

void TreeView::keyAdded(const QString& key) {
    if (m_keysSorted) m_sortedKeys.insert(key);
}

void TreeView::keyRemoved(const QString& key) {
    if (m_keysSorted) m_sortedKeys.erase(key);
}

bool TreeView::keyTaken(const QString& key) {
    return m_keys.contains(key) || (m_laterCount && laterOwner(key));
}

TreeNodeData* TreeView::laterOwner(const QString& key) {
    for (const auto& [length, count] : m_laterKeyLengths) {
        if (length > key.size()) break;
        TreeNodeData* owner = m_laterStarts.value(QStringView(key).first(length));
        if (!owner) continue;
        if (owner->later->texts.contains(QStringView(key).sliced(length))) return owner;
        // Where a text comes twice, the second's key is another one: made, the children tell.
        if (!owner->later->repeated()) continue;
        makeLater(*owner);
        return m_keys.value(key) && m_keys.value(key)->parent == owner ? owner : laterOwner(key);
    }
    return nullptr;
}

bool TreeView::mayMakeLater(const QString& childKeys) {
    if (childKeys.isEmpty()) return false;
    if (!m_keysSorted) {
        m_sortedKeys.clear();
        for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
            m_sortedKeys.insert(it.key());
        m_keysSorted = true;
    }
    // No key starts as theirs do...
    const auto key = m_sortedKeys.lower_bound(childKeys);
    if (key != m_sortedKeys.end() && key->startsWith(childKeys)) return false;
    // ...and the keys of no other children to be made start as theirs or as a part of theirs.
    const auto other = m_laterByKeys.lower_bound(childKeys);
    if (other != m_laterByKeys.end() && other->first.startsWith(childKeys)) return false;
    for (const auto& [length, count] : m_laterKeyLengths) {
        if (length > childKeys.size()) break;
        if (m_laterStarts.contains(QStringView(childKeys).first(length))) return false;
    }
    return true;
}

void TreeView::noteLater(TreeNodeData& node) {
    m_laterByKeys.emplace(node.later->keys, &node);
    m_laterStarts.insert(QStringView(node.later->keys), &node);
    ++m_laterKeyLengths[node.later->keys.size()];
    m_laterCount += node.later->texts.size();
}

void TreeView::forgetLater(TreeNodeData& node) {
    const LaterChildren& later = *node.later;
    m_laterByKeys.erase(later.keys);
    m_laterStarts.remove(QStringView(later.keys));
    if (--m_laterKeyLengths[later.keys.size()] == 0) m_laterKeyLengths.erase(later.keys.size());
    m_laterCount -= later.texts.size();
    node.later.reset();
}

void TreeView::makeLater(TreeNodeData& node) {
    if (!node.later) return;
    const LaterChildren later = *node.later;
    forgetLater(node);
    // As they would have been made with the node: each with its key (another where one clashes, as
    // then), right after the node in the tree's order.
    QList<std::shared_ptr<TreeNodeData>> made;
    made.reserve(later.texts.size());
    node.children.reserve(later.texts.size());
    makeRoom(m_keys, later.texts.size());
    for (const QString& text : later.texts) {
        auto data = std::make_shared<TreeNodeData>();
        data->tree = this;
        data->parent = &node;
        data->key = later.keys + text;
        for (int attempt = 2; keyTaken(data->key); ++attempt)
            data->key = (*later.otherKey)(later.keys + text, attempt);
        m_keys.insert(data->key, data.get());
        keyAdded(data->key);
        data->text = text;
        data->image = later.image;
        node.children.append(data.get());
        made.append(std::move(data));
    }
    renumber();
    m_nodes.insert(node.index + 1, made.size(), nullptr);
    std::move(made.begin(), made.end(), m_nodes.begin() + node.index + 1);
    m_indexDirty = true;
}

void TreeView::makeAllLater() {
    while (!m_laterByKeys.empty())
        makeLater(*m_laterByKeys.begin()->second);
}

Node TreeView::nodeOf(QTreeWidgetItem* item) const {
    if (!item || item == invisibleRootItem()) return {};
    return handleOf(recordOf(item));
}

Node TreeView::handleOf(TreeNodeData& node) const {
    renumber();
    return Node(m_nodes.at(node.index));
}

QTreeWidgetItem* TreeView::itemOf(TreeNodeData& node) {
    if (isRoot(node)) return invisibleRootItem();
    if (!node.item) showChildren(*node.parent);
    return node.item;
}

QTreeWidgetItem* TreeView::makeItem(TreeNodeData& node) {
    auto* item = new TreeViewItem(&node);
    node.item = item;
    item->icon = iconOf(m_pictures.at(node.image));
    if (childCount(node) > 0) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

void TreeView::showChildren(TreeNodeData& parent) {
    if (parent.childItems) return;
    makeLater(parent);
    QTreeWidgetItem* item = itemOf(parent);
    QList<QTreeWidgetItem*> items;
    items.reserve(parent.children.size());
    for (TreeNodeData* child : std::as_const(parent.children))
        items.append(makeItem(*child));
    parent.childItems = true;
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    item->addChildren(items);
}

void TreeView::showDescendants(TreeNodeData& node) {
    showChildren(node);
    for (TreeNodeData* child : std::as_const(node.children))
        showDescendants(*child);
}

void TreeView::showIndicator(TreeNodeData& node) {
    // A node whose children have no items yet shows the open button all the same.
    if (node.childItems || !node.item) return;
    node.item->setChildIndicatorPolicy(childCount(node) == 0 ? QTreeWidgetItem::DontShowIndicatorWhenChildless
                                                             : QTreeWidgetItem::ShowIndicator);
}

std::shared_ptr<TreeNodeData> TreeView::newNode(TreeNodeData& parent, const QString& key, const QString& text,
                                                const NodeImage& image, const NodeImage& selectedImage) {
    auto data = std::make_shared<TreeNodeData>();
    data->tree = this;
    data->parent = &parent;
    data->key = key;
    data->text = text;
    data->image = pictureOf(image);
    data->selectedImage = pictureOf(selectedImage);
    data->index = int(m_nodes.size());
    m_nodes.append(data);
    if (!key.isEmpty()) {
        m_keys.insert(key, data.get());
        keyAdded(key);
    }
    return data;
}

int TreeView::pictureOf(const NodeImage& image) {
    if (image.IsNone()) return 0;
    for (qsizetype i = 1; i < m_pictures.size(); ++i)
        if (m_pictures[i].Key() == image.Key() && m_pictures[i].Index() == image.Index()) return int(i);
    m_pictures.append(image);
    return int(m_pictures.size() - 1);
}

Node TreeView::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? Node() : nodeOf(selected.first());
}

void TreeView::SetSelectedItem(const Node& node) {
    if (node.IsNull()) {
        clearSelection();
        return;
    }
    TreeNodeData& n = node.live();
    if (n.tree != this) Raise(errElementNotFound);
    setCurrentItem(itemOf(n));
}

Node TreeView::HitTest(float x, float y) const {
    return nodeOf(itemAt(TwipsToPixels(x), TwipsToPixels(y)));
}

void TreeView::SetImageList(vb::ImageList* images) {
    m_images = images;
    if (images) setIconSize(images->ImageSize);
    const Node selected = SelectedItem();
    for (const auto& n : std::as_const(m_nodes))
        showIcon(*n, n == selected.d);
}

void TreeView::SetSorted(bool on) {
    m_sortedRoots = on;
    if (on) sortChildren(*m_root);
}

void TreeView::SetLineStyle(int style) {
    m_lineStyle = style;
    setRootIsDecorated(style == tvwRootLines);
}

void TreeView::SetIndentation(int twips) {
    constexpr int smallest = 12; // pixels: room for the open and close buttons
    setIndentation(std::max(smallest, TwipsToPixels(twips)));
}

void TreeView::checkImage(const NodeImage& image) const {
    if (image.IsNone() || !m_images) return; // pictures without a list show once one is set
    if (!image.Key().isEmpty()) {
        if (!m_images->IndexOf(image.Key())) Raise(errElementNotFound);
    } else if (image.Index() > m_images->Count()) {
        Raise(errIndexOutOfBounds);
    }
}

QIcon TreeView::iconOf(const NodeImage& image) const {
    if (!m_images || image.IsNone()) return {};
    return image.Key().isEmpty() ? m_images->Item(image.Index()) : m_images->Item(image.Key());
}

void TreeView::showIcon(TreeNodeData& node, bool selected) {
    if (!node.item) return; // an item gets its picture when it is made
    const int picture = selected && node.selectedImage ? node.selectedImage : node.image;
    node.item->setIcon(0, iconOf(m_pictures.at(picture)));
}

void TreeView::selectionMoved() {
    if (auto before = m_iconSelected.lock(); before && !before->removed) showIcon(*before, false);
    m_iconSelected.reset();
    const Node now = SelectedItem();
    if (now.IsNull()) return;
    showIcon(*now.d, true);
    m_iconSelected = now.d;
}

bool TreeView::isSortedParent(const TreeNodeData& parent) const {
    return isRoot(parent) ? m_sortedRoots : parent.sorted;
}

int TreeView::sortedPlace(const TreeNodeData& parent, const QString& text) const {
    // After the last child that does not sort after text, so equal texts keep the order they came in.
    const auto& children = parent.children;
    return int(
        std::upper_bound(children.begin(), children.end(), text,
                         [](const QString& t, const TreeNodeData* c) { return textLess(t, c->text); }) -
        children.begin());
}

void TreeView::sortChildren(TreeNodeData& parent) {
    std::stable_sort(parent.children.begin(), parent.children.end(),
                     [](const TreeNodeData* a, const TreeNodeData* b) { return textLess(a->text, b->text); });
    // The model's own stable sort puts the items in the same order, keeping each node's expansion and
    // the selection.
    if (parent.childItems) itemOf(parent)->sortChildren(0, Qt::AscendingOrder);
}

bool TreeView::isExpanded(const TreeNodeData& node) const {
    return node.item && node.item->isExpanded(); // a node without an item has never been opened
}

void TreeView::expand(TreeNodeData& node, bool on) {
    if (on)
        showChildren(node);
    else if (!node.item)
        return;
    // While the tree is frozen a full layout is due anyway: the expansion is only noted, not laid out.
    if (!updatesEnabled()) scheduleDelayedItemsLayout();
    FromCode([&] { node.item->setExpanded(on); });
}

void TreeView::scheduleScrollTo(const std::shared_ptr<TreeNodeData>& node) {
    // Scrolling lays the tree out; done once, after the work that asked for it.
    m_scrollTarget = node;
    if (m_scrollQueued) return;
    m_scrollQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_scrollQueued = false;
        if (auto target = m_scrollTarget.lock(); target && !target->removed) scrollToItem(itemOf(*target));
    });
}

void TreeView::renumber() const {
    if (!m_indexDirty) return;
    for (int i = 0; i < m_nodes.size(); ++i)
        m_nodes[i]->index = i;
    m_indexDirty = false;
}

void TreeView::removeNode(TreeNodeData& node) {
    QList<TreeNodeData*> gone{&node};
    for (qsizetype i = 0; i < gone.size(); ++i) {
        TreeNodeData* n = gone[i];
        if (!n->key.isEmpty()) {
            m_keys.remove(n->key);
            keyRemoved(n->key);
        }
        if (n->later) forgetLater(*n);
        n->removed = true;
        gone.append(n->children);
    }
    TreeNodeData& parent = *node.parent;
    parent.children.removeOne(&node);
    delete node.item; // takes the descendants' items with it
    showIndicator(parent);
    m_nodes.removeIf([](const std::shared_ptr<TreeNodeData>& n) { return n->removed; });
    m_indexDirty = true;
}

bool TreeView::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        RouteInputEvent(*this, this, viewport(), e);
        m_pressed.reset();
        Node at = nodeOf(itemAt(me->position().toPoint()));
        // The selection stays for a right press (its pop-up menu belongs to the selected node) and for
        // a press on blank space.
        if (me->button() == Qt::RightButton || at.IsNull()) {
            setFocus(Qt::MouseFocusReason);
            return true;
        }
        // A press on the open and close button (left of the node's own rectangle) clicks no node.
        if (me->button() == Qt::LeftButton && me->position().x() >= visualItemRect(at.d->item).left())
            m_pressed = at.d;
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        const bool endsDoubleClick = afterDoubleClick;
        const bool handled = QTreeWidget::viewportEvent(e);
        RouteInputEvent(*this, this, viewport(), e);
        if (me->button() == Qt::LeftButton && !endsDoubleClick) {
            auto pressed = m_pressed.lock();
            m_pressed.reset();
            if (Click) Deliver(this, "Click", Click);
            Node at = nodeOf(itemAt(me->position().toPoint()));
            if (pressed && at.d == pressed && NodeClick)
                Deliver(this, "NodeClick", [this, at] { NodeClick(at); });
        }
        return handled;
    }
    case QEvent::MouseMove:
        RouteInputEvent(*this, this, viewport(), e);
        break;
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        const bool handled = QTreeWidget::viewportEvent(e);
        afterDoubleClick = true;
        if (me->button() == Qt::LeftButton) {
            QTreeWidgetItem* item = itemAt(me->position().toPoint());
            // The double-click acts on the node under the pointer, whatever the press before it did.
            if (item && !item->isSelected()) setCurrentItem(item);
            if (item && childCount(recordOf(item)) > 0)
                Deliver(this, "Expand", [&] { expand(recordOf(item), !item->isExpanded()); });
        }
        if (DblClick) Deliver(this, "DblClick", DblClick);
        return handled;
    }
    default:
        break;
    }
    return QTreeWidget::viewportEvent(e);
}

void TreeView::keyPressEvent(QKeyEvent* e) {
    const Node before = SelectedItem();
    // "*" opens the current node with everything under it: the view walks the items, so they are made first.
    if (e->key() == Qt::Key_Asterisk && currentItem()) showDescendants(recordOf(currentItem()));
    QTreeWidget::keyPressEvent(e);
    const Node after = SelectedItem();
    if (!after.IsNull() && after != before && NodeClick)
        Deliver(this, "NodeClick", [this, after] { NodeClick(after); });
}

} // namespace vb
