#include "platform/TreeView.h"

#include "platform/VbError.h"

#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace vb {

struct TreeNodeData {
    TreeView* tree = nullptr;
    QTreeWidgetItem* item = nullptr; // null once the node is removed
    QString key;
    QVariant tag;
    NodeImage image;
    NodeImage selectedImage;
    QString text; // shown in column 0
    QIcon icon;   // the picture shown now: image, or selectedImage while selected
    bool sorted = false;
    int index = 0; // 0-based place in the tree's list, valid while the list is not dirty
};

namespace {

bool textLess(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The item behind every node: it holds the node's data, and sorts by text with case ignored. Its text
// and picture live in the node's data rather than in the item's own role table, which would cost a few
// allocations a node in a fill of thousands.
class TreeViewItem : public QTreeWidgetItem {
public:
    explicit TreeViewItem(std::shared_ptr<TreeNodeData> data) : node(std::move(data)) {}
    ~TreeViewItem() override { node->item = nullptr; }
    bool operator<(const QTreeWidgetItem& other) const override { return textLess(text(0), other.text(0)); }
    QVariant data(int column, int role) const override {
        if (column == 0) {
            if (role == Qt::DisplayRole || role == Qt::EditRole) return node->text;
            if (role == Qt::DecorationRole) return node->icon.isNull() ? QVariant() : QVariant(node->icon);
        }
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            if (value.toString() == node->text) return;
            node->text = value.toString();
            emitDataChanged();
        } else if (column == 0 && role == Qt::DecorationRole) {
            node->icon = value.value<QIcon>();
            emitDataChanged();
        } else {
            QTreeWidgetItem::setData(column, role, value);
        }
    }
    std::shared_ptr<TreeNodeData> node;
};

TreeViewItem* itemOf(QTreeWidgetItem* item) {
    return static_cast<TreeViewItem*>(item);
}

QString imageText(const NodeImage& image) {
    if (!image.Key().isEmpty()) return image.Key();
    return image.Index() > 0 ? QString::number(image.Index()) : QString();
}

} // namespace

// ---- Node

bool Node::Removed() const {
    return d && !d->item;
}

TreeNodeData& Node::live() const {
    if (!d) Raise(errObjectNotSet);
    if (!d->item) Raise(errControlDeleted);
    return *d;
}

QString Node::Key() const {
    return live().key;
}

void Node::SetKey(const QString& key) {
    TreeNodeData& n = live();
    if (key == n.key) return;
    auto& keys = n.tree->m_keys;
    if (!key.isEmpty() && keys.contains(key)) Raise(errKeyNotUnique);
    if (!n.key.isEmpty()) keys.remove(n.key);
    n.key = key;
    if (!key.isEmpty()) keys.insert(key, &n);
}

QString Node::Text() const {
    return live().item->text(0);
}

void Node::SetText(const QString& text) {
    live().item->setText(0, text);
}

QVariant Node::Tag() const {
    return live().tag;
}

void Node::SetTag(const QVariant& tag) {
    live().tag = tag;
}

QString Node::Image() const {
    return imageText(live().image);
}

void Node::SetImage(const NodeImage& image) {
    TreeNodeData& n = live();
    n.tree->checkImage(image);
    n.image = image;
    n.tree->showIcon(n, n.item->isSelected());
}

QString Node::SelectedImage() const {
    return imageText(live().selectedImage);
}

void Node::SetSelectedImage(const NodeImage& image) {
    TreeNodeData& n = live();
    n.tree->checkImage(image);
    n.selectedImage = image;
    n.tree->showIcon(n, n.item->isSelected());
}

Node Node::Parent() const {
    TreeNodeData& n = live();
    return n.tree->nodeOf(n.item->parent());
}

int Node::Children() const {
    return live().item->childCount();
}

Node Node::Child() const {
    TreeNodeData& n = live();
    return n.tree->nodeOf(n.item->child(0));
}

Node Node::Next() const {
    TreeNodeData& n = live();
    QTreeWidgetItem* parent = n.tree->parentItemOf(n.item);
    return n.tree->nodeOf(parent->child(parent->indexOfChild(n.item) + 1));
}

Node Node::Previous() const {
    TreeNodeData& n = live();
    QTreeWidgetItem* parent = n.tree->parentItemOf(n.item);
    const int at = parent->indexOfChild(n.item);
    return at > 0 ? n.tree->nodeOf(parent->child(at - 1)) : Node();
}

bool Node::Expanded() const {
    return live().item->isExpanded();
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
    n.sorted = on;
    if (on) n.tree->sortChildren(n.item);
}

int Node::Index() const {
    TreeNodeData& n = live();
    n.tree->renumber();
    return n.index + 1;
}

bool Node::Selected() const {
    return live().item->isSelected();
}

void Node::SetSelected(bool on) {
    TreeNodeData& n = live();
    if (on)
        n.tree->SetSelectedItem(*this);
    else if (n.item->isSelected())
        n.tree->SetSelectedItem(Node());
}

void Node::EnsureVisible() {
    TreeNodeData& n = live();
    QList<QTreeWidgetItem*> closed;
    for (QTreeWidgetItem* up = n.item->parent(); up; up = up->parent())
        if (!up->isExpanded()) closed.prepend(up);
    for (QTreeWidgetItem* up : closed)
        n.tree->expand(*itemOf(up)->node, true);
    n.tree->scheduleScrollTo(d);
}

QTreeWidgetItem* Node::WidgetItem() const {
    return d ? d->item : nullptr;
}

// ---- TreeNodes

Node TreeNodes::Add(const NodeRelative& relative, int relationship, const QString& key, const QString& text,
                    const NodeImage& image, const NodeImage& selectedImage) {
    TreeView& tree = *m_tree;
    if (!key.isEmpty() && tree.m_keys.contains(key)) Raise(errKeyNotUnique);
    QTreeWidgetItem* parent = tree.invisibleRootItem();
    int place = parent->childCount();
    if (relative.m_kind != NodeRelative::None) {
        Node other = relative.m_kind == NodeRelative::ByNode  ? relative.m_node
                     : relative.m_kind == NodeRelative::ByKey ? Item(relative.m_key)
                                                              : Item(relative.m_index);
        QTreeWidgetItem* at = other.live().item;
        if (other.d->tree != m_tree) Raise(errElementNotFound);
        if (relationship == tvwChild) {
            parent = at;
            place = at->childCount();
        } else {
            parent = tree.parentItemOf(at);
            switch (relationship) {
            case tvwFirst:
                place = 0;
                break;
            case tvwLast:
                place = parent->childCount();
                break;
            case tvwNext:
                place = parent->indexOfChild(at) + 1;
                break;
            case tvwPrevious:
                place = parent->indexOfChild(at);
                break;
            default:
                Raise(errInvalidCall);
            }
        }
    }
    tree.checkImage(image);
    tree.checkImage(selectedImage);
    if (tree.isSortedParent(parent)) place = tree.sortedPlace(parent, text);

    auto data = std::make_shared<TreeNodeData>();
    data->tree = m_tree;
    data->key = key;
    data->image = image;
    data->selectedImage = selectedImage;
    data->index = static_cast<int>(tree.m_nodes.size());
    auto* item = new TreeViewItem(data);
    data->item = item;
    item->setText(0, text);
    if (!image.IsNone()) item->setIcon(0, tree.iconOf(image));
    parent->insertChild(place, item);
    tree.m_nodes.append(data);
    if (!key.isEmpty()) tree.m_keys.insert(key, data.get());
    return Node(data);
}

QList<Node> TreeNodes::AddChildren(const Node& parent, const QList<NewNode>& children) {
    TreeView& tree = *m_tree;
    TreeNodeData& p = parent.live();
    if (p.tree != m_tree) Raise(errElementNotFound);
    // A fill shows few pictures over and over: each is checked and looked up once.
    struct Picture {
        NodeImage image;
        QIcon icon;
    };
    QList<Picture> pictures;
    auto pictureOf = [&](const NodeImage& image) -> const Picture& {
        for (const Picture& known : pictures)
            if (known.image.Key() == image.Key() && known.image.Index() == image.Index()) return known;
        tree.checkImage(image);
        pictures.append({image, tree.iconOf(image)});
        return pictures.last();
    };
    // Every level is checked before anything is added. Each key goes into the tree's table as it is
    // checked (one look-up a key, for large fills), and a refusal takes back those put in before it.
    using Visit = std::function<bool(const NewNode&)>;
    const std::function<bool(const NewNode*, qsizetype, const Visit&)> walkLevel =
        [&](const NewNode* level, qsizetype count, const Visit& visit) {
            for (qsizetype i = 0; i < count; ++i) {
                const NewNode& c = level[i];
                if (!visit(c)) return false;
                if (!walkLevel(c.children.data(), qsizetype(c.children.size()), visit)) return false;
            }
            return true;
        };
    auto walk = [&](const QList<NewNode>& level, const Visit& visit) {
        walkLevel(level.constData(), level.size(), visit);
    };
    qsizetype claimed = 0;
    auto giveBack = [&] {
        walk(children, [&](const NewNode& c) {
            if (c.key.isEmpty()) return true;
            if (claimed == 0) return false;
            tree.m_keys.remove(c.key);
            return --claimed > 0;
        });
    };
    try {
        walk(children, [&](const NewNode& c) {
            if (!c.key.isEmpty()) {
                const qsizetype before = tree.m_keys.size();
                tree.m_keys[c.key]; // a placeholder until the node is made
                if (tree.m_keys.size() == before) Raise(errKeyNotUnique);
                ++claimed;
            }
            pictureOf(c.image);
            pictureOf(c.selectedImage);
            return true;
        });
    } catch (...) {
        giveBack();
        throw;
    }
    QList<Node> added;
    added.reserve(children.size());
    if (tree.isSortedParent(p.item)) {
        giveBack();
        for (const NewNode& c : children) {
            added.append(Add(parent, tvwChild, c.key, c.text, c.image, c.selectedImage));
            if (!c.children.empty())
                AddChildren(added.last(), QList<NewNode>(c.children.begin(), c.children.end()));
        }
        return added;
    }
    auto make = [&](const NewNode& c) {
        auto data = std::make_shared<TreeNodeData>();
        data->tree = m_tree;
        data->key = c.key;
        data->image = c.image;
        data->selectedImage = c.selectedImage;
        data->index = static_cast<int>(tree.m_nodes.size());
        auto* item = new TreeViewItem(data);
        data->item = item;
        item->setText(0, c.text);
        if (!c.image.IsNone()) item->setIcon(0, pictureOf(c.image).icon);
        if (!c.key.isEmpty()) tree.m_keys.insert(c.key, data.get());
        tree.m_nodes.append(std::move(data));
        return item;
    };
    // Each node's children are put under it before it goes into the view, so that the view hears of one
    // insertion. Nodes are numbered as Add would number them added one after another, each followed by
    // its children.
    const std::function<QTreeWidgetItem*(const NewNode&)> build = [&](const NewNode& c) {
        QTreeWidgetItem* item = make(c);
        if (!c.children.empty()) {
            QList<QTreeWidgetItem*> under;
            under.reserve(qsizetype(c.children.size()));
            for (const NewNode& child : c.children)
                under.append(build(child));
            item->addChildren(under);
        }
        return item;
    };
    QList<QTreeWidgetItem*> items;
    items.reserve(children.size());
    for (const NewNode& c : children) {
        items.append(build(c));
        added.append(Node(itemOf(items.last())->node));
    }
    p.item->addChildren(items);
    return added;
}

int TreeNodes::Count() const {
    return static_cast<int>(m_tree->m_nodes.size());
}

Node TreeNodes::Item(int index) const {
    if (index < 1 || index > Count()) Raise(errIndexOutOfBounds);
    return Node(m_tree->m_nodes.at(index - 1));
}

Node TreeNodes::Item(const QString& key) const {
    TreeNodeData* n = m_tree->m_keys.value(key);
    if (!n) Raise(errElementNotFound);
    return Node(itemOf(n->item)->node);
}

bool TreeNodes::Exists(const QString& key) const {
    return m_tree->m_keys.contains(key);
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
    tree.m_keys.clear();
    tree.clear();
    tree.m_nodes.clear();
    tree.m_indexDirty = false;
}

// ---- TreeView

TreeView::TreeView(QWidget* parent) : Control<QTreeWidget>(parent) {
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
        if (Expand) Deliver(this, "Expand", [this, item] { Expand(nodeOf(item)); });
    });
    QObject::connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (Collapse) Deliver(this, "Collapse", [this, item] { Collapse(nodeOf(item)); });
    });
}

TreeView::~TreeView() {
    QObject::disconnect(this, nullptr, this, nullptr); // no events from a tree being taken apart
    m_keys.clear();
    clear();
}

Node TreeView::nodeOf(QTreeWidgetItem* item) const {
    if (!item || item == invisibleRootItem()) return {};
    return Node(itemOf(item)->node);
}

QTreeWidgetItem* TreeView::parentItemOf(QTreeWidgetItem* item) const {
    return item->parent() ? item->parent() : invisibleRootItem();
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
    setCurrentItem(n.item);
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
    if (on) sortChildren(invisibleRootItem());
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
    const NodeImage& image = selected && !node.selectedImage.IsNone() ? node.selectedImage : node.image;
    node.item->setIcon(0, iconOf(image));
}

void TreeView::selectionMoved() {
    if (auto before = m_iconSelected.lock(); before && before->item) showIcon(*before, false);
    m_iconSelected.reset();
    const Node now = SelectedItem();
    if (now.IsNull()) return;
    showIcon(*now.d, true);
    m_iconSelected = now.d;
}

bool TreeView::isSortedParent(QTreeWidgetItem* parent) const {
    return parent == invisibleRootItem() ? m_sortedRoots : itemOf(parent)->node->sorted;
}

int TreeView::sortedPlace(QTreeWidgetItem* parent, const QString& text) const {
    // After the last child that does not sort after text, so equal texts keep the order they came in.
    int low = 0, high = parent->childCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (textLess(text, parent->child(middle)->text(0)))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void TreeView::sortChildren(QTreeWidgetItem* parent) {
    // The model's own stable sort keeps each node's expansion and the selection.
    parent->sortChildren(0, Qt::AscendingOrder);
}

void TreeView::expand(TreeNodeData& node, bool on) {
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
        if (auto target = m_scrollTarget.lock(); target && target->item) scrollToItem(target->item);
    });
}

void TreeView::renumber() const {
    if (!m_indexDirty) return;
    for (int i = 0; i < m_nodes.size(); ++i)
        m_nodes[i]->index = i;
    m_indexDirty = false;
}

void TreeView::removeNode(TreeNodeData& node) {
    QList<QTreeWidgetItem*> pending{node.item};
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeLast();
        const QString& key = itemOf(item)->node->key;
        if (!key.isEmpty()) m_keys.remove(key);
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
    delete node.item; // takes the descendants with it; each item marks its node removed
    m_nodes.removeIf([](const std::shared_ptr<TreeNodeData>& n) { return !n->item; });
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
            if (item && item->childCount() > 0)
                Deliver(this, "Expand", [&] { expand(*itemOf(item)->node, !item->isExpanded()); });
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
    QTreeWidget::keyPressEvent(e);
    const Node after = SelectedItem();
    if (!after.IsNull() && after != before && NodeClick)
        Deliver(this, "NodeClick", [this, after] { NodeClick(after); });
}

} // namespace vb
