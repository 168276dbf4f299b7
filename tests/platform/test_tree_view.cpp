// The tree view: nodes added by relationship with unique keys, found by key and index, sorted children,
// removal, pictures by key, and the events a user's mouse and keys fire, in their order.
#include "Helpers.h"
#include "platform/Screen.h"
#include "platform/TreeView.h"
#include "platform/VbError.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using namespace vb;

namespace {

// The texts of a node's children (or of the roots), separated by "|".
QString childTexts(TreeView& tree, const QString& parentKey = {}) {
    // For the roots the walk starts at the node with index 1, which is the first one added and
    // need not stand first once the roots are sorted. An empty tree gives a null node and so an
    // empty string.
    QStringList texts;
    Node n =
        parentKey.isEmpty() ? (tree.Nodes.Count() ? tree.Nodes(1) : Node()) : tree.Nodes(parentKey).Child();
    // Stepping back to the first root is what makes the list complete. After the roots VBScript
    // and HTML are sorted, index 1 is still VBScript, and without this loop HTML, now in front of
    // it, would be left out.
    if (parentKey.isEmpty())
        while (!n.IsNull() && !n.Previous().IsNull())
            n = n.Previous();
    for (; !n.IsNull(); n = n.Next())
        texts << n.Text();
    return texts.join('|');
}

QIcon coloured(Qt::GlobalColor c) {
    QPixmap p(16, 16);
    p.fill(c);
    return QIcon(p);
}

// The pictures made by coloured() are one solid colour, so a single pixel near the middle stands
// for the whole icon.
QColor iconColour(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

// What the view shows under a node: each child's text and picture colour, "text:colour", by "|".
QString shownChildren(Node node) {
    // This reads the widget's items, not the Nodes collection, so a child that has no item yet is
    // missing from the result. That is how a test can tell whether waiting children were really
    // made. A blue picture comes out as "id:#0000ff".
    QStringList shown;
    QTreeWidgetItem* item = node.WidgetItem();
    for (int i = 0; i < item->childCount(); ++i)
        shown << item->child(i)->text(0) + ":" + iconColour(item->child(i)->icon(0)).name();
    return shown.join('|');
}

// Whether the view offers to open the node (its open button).
bool opens(TreeView& tree, Node node) {
    // The model is asked and not the item's child count, because a closed node may have children
    // that wait to be made. The view goes by the same answer when it draws the open button.
    return tree.model()->hasChildren(tree.indexFromItem(node.WidgetItem()));
}

// A tree with an image list of the given pictures, by key.
struct PicturedTree {
    // The pictures go in before the list is handed to the tree, in the order given, and each key
    // must be different because a repeated picture key is refused.
    explicit PicturedTree(const QList<QPair<QString, Qt::GlobalColor>>& pictures) {
        for (const auto& [key, colour] : pictures)
            images.Add(coloured(colour), key);
        tree.SetImageList(&images);
    }
    // The tree is given the address of this list, so the list has to outlive it. Members are
    // destroyed in reverse order of declaration, which is why images stands before tree.
    ImageList images;
    TreeView tree;
};

// A table node with its fields: given whole, or by their texts (made when first needed).
NewNode table(const QString& key, const QString& text, const QStringList& fields, const QString& fieldKeys,
              bool byTexts) {
    // Both forms must describe the same nodes. A field's key is fieldKeys followed by its text, so
    // "fld.Orders." and "id" give "fld.Orders.id". The tree's image list needs pictures with the
    // keys "t" and "f".
    NewNode t(key, text, "t");
    if (byTexts) {
        t.childTexts = fields;
        t.childKeys = fieldKeys;
        t.childImage = "f";
    } else {
        for (const QString& f : fields)
            t.children.emplace_back(fieldKeys + f, f, "f");
    }
    return t;
}

// The first attempt number the tree passes is 2, so a taken "fld.t.a" becomes "fld.t.a~2". The
// tree calls again with a further attempt if that key is taken too.
QString otherKey(const QString& key, int attempt) {
    return key + "~" + QString::number(attempt);
}

// Every node in the order of the tree's places: parent > key | text | picture | selected picture.
QString everyNode(TreeView& tree) {
    // One row for each index from 1 to Count, so a difference in numbering, parent, key, text or
    // picture between two trees shows up as a different string. A root's row has no "parent > " in
    // front.
    QStringList rows;
    for (int i = 1; i <= tree.Nodes.Count(); ++i) {
        const Node n = tree.Nodes(i);
        rows << (n.Parent().IsNull() ? QString() : n.Parent().Key() + " > ") + n.Key() + " | " + n.Text() +
                    " | " + n.Image() + " | " + n.SelectedImage();
    }
    return rows.join('\n');
}

} // namespace

// Each test builds its own tree, so no test relies on nodes left by another. Refusals are checked
// by error number through ErrorNumberOf, and mostly followed by a check that the tree is
// unchanged. Tests that need rows on the screen, for mouse clicks or positions, show the tree
// first.
class TestTreeView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    // QtTest runs init before each test function and again before each data row, while
    // initTestCase runs once for the whole class.
    void init() { testenv::ResetCase(); }

    void nodesByKeyIndexAndFamily() {
        TreeView tree;
        // An empty relative makes the node a root. With a relative, tvwChild puts the new node
        // under it and the other relationships put it among the relative's siblings.
        tree.Nodes.Add({}, tvwLast, "Data", "Data");
        tree.Nodes.Add("Data", tvwChild, "SQLServer", "SQL Server");
        tree.Nodes.Add("Data", tvwChild, "OleDb", "OleDb");
        // The uniqueness rule leaves empty keys out: two nodes may both have none. Such nodes are
        // then reached by index or by the Node that Add returned.
        Node blank1 = tree.Nodes.Add("Data", tvwChild, "", "");
        Node blank2 = tree.Nodes.Add("Data", tvwChild, "", ""); // several nodes without a key or a text
        QCOMPARE(tree.Nodes.Count(), 5);

        Node data = tree.Nodes("Data");
        QVERIFY(data.Parent().IsNull());
        QCOMPARE(data.Children(), 4);
        QCOMPARE(data.Child().Text(), QString("SQL Server"));
        QCOMPARE(data.Child().Next().Key(), QString("OleDb"));
        QVERIFY(data.Child().Previous().IsNull());
        // The two blank nodes have the same key and text, so this comparison holds only if Node
        // compares which node it refers to.
        QCOMPARE(blank2.Previous(), blank1);
        QVERIFY(blank2.Next().IsNull());
        QCOMPARE(tree.Nodes("OleDb").Parent().Text(), QString("Data"));
        QCOMPARE(blank1.Text(), QString());
        QCOMPARE(blank1.Key(), QString());
        QCOMPARE(tree.Nodes(3).Key(), QString("OleDb"));
        // Indexes start at 1 and follow the order added: Data is 1, SQLServer 2, OleDb 3 and the
        // two blank nodes 4 and 5.
        QCOMPARE(tree.Nodes("OleDb").Index(), 3);
        QVERIFY(tree.Nodes.Exists("SQLServer"));
        QVERIFY(!tree.Nodes.Exists("sqlserver")); // keys keep their case

        blank1.SetTag(QStringLiteral("server;db;user"));
        // The tag was set through blank1 and is read through Nodes(4): both refer to one node in
        // the tree, not to copies of it.
        QCOMPARE(tree.Nodes(4).Tag().toString(), QString("server;db;user"));
        // A node added without a key can be given one later and is then found by it. The new key
        // has to be free, as with Add, so "Data" is refused below.
        blank1.SetKey("svr.x");
        QCOMPARE(tree.Nodes("svr.x"), blank1);
        QCOMPARE(ErrorNumberOf([&] { blank2.SetKey("Data"); }), 35602);
    }

    void relationships_data() {
        QTest::addColumn<int>("relationship");
        QTest::addColumn<QString>("order");
        // The new node is placed relative to "b" in a|b|c. First and last mean the ends of b's row
        // of siblings, next and previous the places beside b. In none of the four does it go under
        // b.
        QTest::newRow("first") << int(tvwFirst) << "new|a|b|c";
        QTest::newRow("last") << int(tvwLast) << "a|b|c|new";
        QTest::newRow("next") << int(tvwNext) << "a|b|new|c";
        QTest::newRow("previous") << int(tvwPrevious) << "a|new|b|c";
    }
    void relationships() {
        QFETCH(int, relationship);
        QFETCH(QString, order);
        TreeView tree;
        tree.Nodes.Add({}, tvwLast, "root", "root");
        for (const char* t : {"a", "b", "c"})
            tree.Nodes.Add("root", tvwChild, t, t);
        tree.Nodes.Add("b", relationship, "new", "new");
        QCOMPARE(childTexts(tree, "root"), order);
        QCOMPARE(tree.Nodes("new").Parent().Key(), QString("root"));
        // The index is 5 in all four rows, wherever the node stands among its siblings: root is 1,
        // a, b and c are 2 to 4.
        QCOMPARE(tree.Nodes("new").Index(), 5); // the index counts in the order added
    }

    void refusalsLeaveTheTreeAsItWas() {
        TreeView tree;
        tree.Nodes.Add({}, tvwLast, "Ole./db/a.sqlite", "a");
        // The refusals differ by cause: 35602 for a key already in the tree, 35601 for a key that
        // is not found, 35600 for an index outside 1 to Count.
        QCOMPARE(ErrorNumberOf([&] { tree.Nodes.Add({}, tvwLast, "Ole./db/a.sqlite", "again"); }), 35602);
        QCOMPARE(ErrorNumberOf([&] { tree.Nodes.Add("nowhere", tvwChild, "k", "t"); }), 35601);
        QCOMPARE(ErrorNumberOf([&] { tree.Nodes.Add(7, tvwChild, "k", "t"); }), 35600);
        // Both the Nodes collection and the widget's own items are counted, since a refused Add
        // must leave nothing behind in either.
        QCOMPARE(tree.Nodes.Count(), 1);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(ErrorNumberOf([&] { tree.Nodes("missing"); }), 35601);
        // With one node in the tree, 0 lies just below the valid range and 2 just above it.
        QCOMPARE(ErrorNumberOf([&] { tree.Nodes(0); }), 35600);
        QCOMPARE(ErrorNumberOf([&] { tree.Nodes(2); }), 35600);
        // A default Node refers to nothing, and asking it for its text raises error 91 instead of
        // returning an empty string.
        QCOMPARE(ErrorNumberOf([&] { Node().Text(); }), 91);
        VbError e(35602);
        QCOMPARE(e.Description(), QString("Key is not unique in collection"));
    }

    // Many children in one step, as Add would one by one; a refused key or picture adds none.
    void addingManyChildren() {
        TreeView tree;
        ImageList images;
        images.Add(coloured(Qt::red), "leaf");
        tree.SetImageList(&images);
        tree.Nodes.Add({}, tvwLast, "t", "t");
        // Each entry gives key, text, picture and selected picture. The nodes are returned in the
        // order given, which is also their order under the parent, and "t.b" gets index 2 right
        // after "t".
        QList<Node> added =
            tree.Nodes.AddChildren(tree.Nodes("t"), {{"t.b", "b", "leaf", "leaf"}, {"", "a", {}, {}}});
        QCOMPARE(added.size(), 2);
        QCOMPARE(childTexts(tree, "t"), QString("b|a"));
        QCOMPARE(added[0].Image(), QString("leaf"));
        QCOMPARE(added[0].Index(), 2);
        QCOMPARE(tree.Nodes("t.b").Parent().Key(), QString("t"));
        QCOMPARE(ErrorNumberOf([&] {
                     // The good entry stands before the bad one on purpose. If entries were added
                     // while they were being checked, "t.c" would already be in the tree when
                     // "t.b" is refused, and the count of 3 below would be wrong.
                     tree.Nodes.AddChildren(tree.Nodes("t"), {{"t.c", "c"}, {"t.b", "b again"}});
                 }),
                 35602);
        QCOMPARE(ErrorNumberOf([&] {
                     // Neither key is in the tree here. The clash is between two entries of the
                     // same call, so a check against the tree alone would miss it.
                     tree.Nodes.AddChildren(tree.Nodes("t"), {{"t.c", "c"}, {"t.c", "c"}});
                 }),
                 35602);
        QCOMPARE(ErrorNumberOf([&] {
                     tree.Nodes.AddChildren(tree.Nodes("t"), {{"t.c", "c", "nothing"}});
                 }),
                 35601);
        QCOMPARE(tree.Nodes.Count(), 3);
        // A null parent is refused even when there is nothing to add.
        QCOMPARE(ErrorNumberOf([&] { tree.Nodes.AddChildren(Node(), {}); }), 91);
        // A sorted parent sorts them in.
        tree.Nodes("t").SetSorted(true);
        // Turning sorting on has already changed b|a into a|b. The two new nodes then take their
        // places around them, which gives 0|a|b|C with case ignored.
        tree.Nodes.AddChildren(tree.Nodes("t"), {{"t.c", "C"}, {"t.0", "0"}});
        QCOMPARE(childTexts(tree, "t"), QString("0|a|b|C"));
    }

    // Children given with their own children: one step, numbered each before its children, all keys
    // checked first.
    void addingNestedChildren() {
        PicturedTree pictured({{"table", Qt::red}, {"field", Qt::blue}});
        TreeView& tree = pictured.tree;
        tree.Nodes.Add({}, tvwLast, "db", "db");
        // This root takes the key "x.b" in advance, so that a later call clashes at its very last
        // field, after y, y.a, x and x.a have all been found free.
        tree.Nodes.Add({}, tvwLast, "x.b", "taken");
        // Within this test the lambda hides the helper of the same name above. It makes the fields
        // as whole nodes and uses the keys "table" and "field" for the pictures.
        auto table = [](const QString& key, const QStringList& fields) {
            NewNode n(key, key, "table");
            for (const QString& f : fields)
                n.children.emplace_back(key + "." + f, f, "field");
            return n;
        };
        // A clash anywhere, in the tree or in the call, adds nothing and leaves every key free.
        QCOMPARE(ErrorNumberOf([&] {
                     tree.Nodes.AddChildren(tree.Nodes("db"), {table("y", {"a"}), table("x", {"a", "b"})});
                 }),
                 35602);
        QCOMPARE(ErrorNumberOf([&] {
                     tree.Nodes.AddChildren(tree.Nodes("db"), {table("y", {"a", "a"})});
                 }),
                 35602);
        QCOMPARE(ErrorNumberOf([&] {
                     // An unknown picture deep in the call has to stop it just as a taken key
                     // does. The bad node comes last, after a table and a field that could have
                     // been added.
                     NewNode bad = table("y", {"a"});
                     bad.children.emplace_back("y.z", "z", "nothing");
                     tree.Nodes.AddChildren(tree.Nodes("db"), {bad});
                 }),
                 35601);
        QCOMPARE(tree.Nodes.Count(), 2);
        // The refused calls must not keep hold of the keys they had looked at: y, y.a and x are
        // used again in the call that succeeds below.
        QVERIFY(!tree.Nodes.Exists("y") && !tree.Nodes.Exists("y.a") && !tree.Nodes.Exists("x"));
        // Removing the root frees "x.b", without which the next call would be refused again.
        tree.Nodes.Remove("x.b");

        NewNode deep = table("x", {"a", "b"});
        deep.children[0].children.emplace_back("x.a.1", "1");
        QList<Node> added = tree.Nodes.AddChildren(tree.Nodes("db"), {table("y", {"a"}), deep});
        // The returned list holds the nodes directly under the parent, y and x, and not their
        // fields.
        QCOMPARE(added.size(), 2);
        QCOMPARE(added[1].Key(), QString("x"));
        QCOMPARE(childTexts(tree, "db"), QString("y|x"));
        QCOMPARE(childTexts(tree, "x"), QString("a|b"));
        QCOMPARE(tree.Nodes("x.a.1").Parent().Key(), QString("x.a"));
        QCOMPARE(tree.Nodes("x.b").Image(), QString("field"));
        QCOMPARE(iconColour(tree.Nodes("x.b").WidgetItem()->icon(0)), QColor(Qt::blue));
        QStringList order;
        for (int i = 1; i <= tree.Nodes.Count(); ++i)
            order << tree.Nodes(i).Key();
        // Each node is numbered before its children and its children before its next sibling: db
        // 1, y 2, y.a 3, x 4, x.a 5, x.a.1 6, x.b 7.
        QCOMPARE(order.join('|'), QString("db|y|y.a|x|x.a|x.a.1|x.b"));
        // The view shows them: expanding the table shows its fields.
        tree.resize(300, 300);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        // Both levels have to be open before the field has a row. visualItemRect gives an invalid
        // rectangle for an item under a closed one, which is what the check below relies on.
        tree.Nodes("db").SetExpanded(true);
        tree.Nodes("x").SetExpanded(true);
        QVERIFY(tree.visualItemRect(tree.Nodes("x.b").WidgetItem()).isValid());
        // Under a sorted parent the children are sorted in, their own children kept in order.
        tree.Nodes("db").SetSorted(true);
        const int before = tree.Nodes.Count();
        tree.Nodes.AddChildren(tree.Nodes("db"), {table("c", {"z", "a"}), table("b", {"q"})});
        QCOMPARE(childTexts(tree, "db"), QString("b|c|x|y"));
        QCOMPARE(childTexts(tree, "c"), QString("z|a"));
        // Numbers follow the order in the call, not the sorted places. With 7 nodes before, c is
        // 8, c.z 9, c.a 10 and b 11, although b now stands before c.
        QCOMPARE(tree.Nodes("c.z").Index(), before + 2);
        QCOMPARE(tree.Nodes("b").Index(), before + 4);
    }

    // Keys that clash, with the tree or within the call, are given another key from the caller, tried
    // until one is free; under a sorted parent too.
    void clashingKeysGetAnother_data() {
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("in order") << false << "t|w|v";
        QTest::newRow("sorted parent") << true << "t|v|w";
    }
    void clashingKeysGetAnother() {
        QFETCH(bool, sorted);
        QFETCH(QString, shown);
        TreeView tree;
        tree.Nodes.Add({}, tvwLast, "db", "db");
        tree.Nodes.Add(tree.Nodes("db"), tvwChild, "t", "t");
        tree.Nodes.Add(tree.Nodes("t"), tvwChild, "t.a", "a");
        tree.Nodes("db").SetSorted(sorted);
        // Both "t" and "t.a" are in the tree already, while "t.b" is free. A key is changed only
        // where it clashes, so this node becomes "t~2" with the fields "t.a~2" and "t.b".
        NewNode second("t", "w");
        second.children.emplace_back("t.a", "a");
        second.children.emplace_back("t.b", "b");
        NewNode third("t~2", "v"); // taken by the second before it: takes the next free one
        third.children.emplace_back("t~2.c", "c");
        const QList<Node> added =
            tree.Nodes.AddChildren(tree.Nodes("db"), {second, third}, [](const QString& key, int attempt) {
                return key + "~" + QString::number(attempt);
            });
        QStringList keys;
        for (const Node& n : added)
            keys << n.Key();
        // The third node asked for "t~2", which the second has just been given. Another key is
        // made from the one asked for, not from its root "t", hence "t~2~2".
        QCOMPARE(keys, (QStringList{"t~2", "t~2~2"}));
        QStringList all;
        for (int i = 1; i <= tree.Nodes.Count(); ++i)
            all << tree.Nodes(i).Key();
        // The numbering is the same in both data rows; sorting changes where nodes stand, as the
        // next check shows, and not their index.
        QCOMPARE(all.join('|'), QString("db|t|t.a|t~2|t.a~2|t.b|t~2~2|t~2.c"));
        QCOMPARE(childTexts(tree, "db"), shown);
        QCOMPARE(tree.Nodes("t.a~2").Parent().Key(), QString("t~2"));
        // A child stays with the node it was given to. "t~2.c" reads like a field of the node now
        // called "t~2", but its parent is "t~2~2".
        QCOMPARE(tree.Nodes("t~2.c").Parent().Key(), QString("t~2~2"));
    }

    // A new caption or picture reaches the view's model, and the view is told.
    void renamingAndNewPicturesReachTheView() {
        PicturedTree pictured({{"a", Qt::red}, {"b", Qt::green}});
        TreeView& tree = pictured.tree;
        Node n = tree.Nodes.Add({}, tvwLast, "k", "before", "a");
        // A plain QModelIndex is good enough here because no row is added or removed after it is
        // taken.
        const QModelIndex index = tree.model()->index(0, 0);
        // The spy is made after the node is added, so it counts changes to the caption and picture
        // and nothing from the adding.
        QSignalSpy changed(tree.model(), &QAbstractItemModel::dataChanged);
        n.SetText("after");
        QCOMPARE(tree.model()->data(index).toString(), QString("after"));
        QCOMPARE(changed.count(), 1);
        n.SetText("after"); // the same caption: nothing to tell
        QCOMPARE(changed.count(), 1);
        n.SetImage("b");
        QCOMPARE(iconColour(tree.model()->data(index, Qt::DecorationRole).value<QIcon>()), QColor(Qt::green));
        QCOMPARE(changed.count(), 2);
        n.SetImage(NodeImage());
        // An empty NodeImage takes the picture away, and the model then holds no icon at all,
        // which is not the same as holding an empty one.
        QVERIFY(!tree.model()->data(index, Qt::DecorationRole).isValid());
    }

    // A closed node's children appear when it opens, however it opens: in order, with their pictures,
    // and there before Expand runs; the open button shows while they wait.
    void childrenOfAClosedNodeAppearWhenItOpens_data() {
        QTest::addColumn<QString>("how");
        // One row for each way a user or the code can open a node. The children must be made
        // whichever way is taken, so a path that skips this step fails under its own name.
        for (const char* how :
             {"code", "ensure visible", "double-click", "open button", "right key", "star key"})
            QTest::newRow(how) << QString(how);
    }
    void childrenOfAClosedNodeAppearWhenItOpens() {
        QFETCH(QString, how);
        PicturedTree pictured({{"table", Qt::red}, {"field", Qt::blue}, {"open", Qt::green}});
        TreeView& tree = pictured.tree;
        tree.resize(300, 400);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.Nodes.Add({}, tvwLast, "db", "db");
        NewNode table("t", "orders", "table");
        for (const char* f : {"id", "Customer", "amount"})
            table.children.emplace_back(QString("t.") + f, f, "field", "open");
        // Customer gets a child of its own, so that the test can see a waiting node which itself
        // has children waiting below it.
        table.children[1].children.emplace_back("t.Customer.name", "name", "field");
        tree.Nodes.AddChildren(tree.Nodes("db"), {table});
        // Opening db gives the table a row to click on. The table itself stays closed, and the
        // Expand handler is set later, so db's opening is not recorded.
        tree.Nodes("db").SetExpanded(true);
        QCoreApplication::processEvents();
        Node t = tree.Nodes("t");
        QVERIFY(opens(tree, t));
        QStringList expanded;
        // The children are read from the view while the event is running. If they were made after
        // Expand, the recorded string would be just "t " with nothing behind it.
        tree.Expand = [&](Node n) { expanded << n.Key() + " " + shownChildren(n); };

        const QRect row = tree.visualItemRect(t.WidgetItem());
        if (how == "code") {
            t.SetExpanded(true);
        } else if (how == "ensure visible") {
            // Asking for a child to be seen has to open the closed table above it.
            tree.Nodes("t.amount").EnsureVisible();
        } else if (how == "double-click") {
            DoubleClick(tree.viewport(), row.center());
        } else if (how == "open button") {
            // The row's rectangle starts after the indentation, and the open button is drawn
            // inside that space, so the click goes half an indentation to the left of it.
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                              QPoint(row.left() - tree.indentation() / 2, row.center().y()));
        } else {
            // The keys act on the current node of the view, so the tree needs the focus and the
            // table has to be selected first.
            tree.setFocus();
            tree.SetSelectedItem(t);
            QTest::keyClick(&tree, how == "right key" ? Qt::Key_Right : Qt::Key_Asterisk);
        }
        QCoreApplication::processEvents();
        QVERIFY(t.Expanded());
        // The check is for one entry and not the whole list, because the star key also opens
        // Customer and so records more than the table.
        QVERIFY(expanded.contains("t id:#0000ff|Customer:#0000ff|amount:#0000ff"));
        // The user finds each child where the view shows it, by its key.
        QStringList keys;
        for (Node child = t.Child(); !child.IsNull(); child = child.Next()) {
            // The rectangle is in pixels while HitTest takes twips, so the point is converted both
            // ways across.
            const QPoint at = tree.visualItemRect(child.WidgetItem()).center();
            keys << tree.HitTest(PixelsToTwips(at.x()), PixelsToTwips(at.y())).Key();
        }
        QCOMPARE(keys, QStringList({"t.id", "t.Customer", "t.amount"}));
        Node customer = tree.Nodes("t.Customer");
        QVERIFY(opens(tree, customer));
        QCOMPARE(customer.Expanded(), how == "star key"); // "*" opens everything under the node
        // The child is counted from the tree's own nodes, whether Customer has been opened or is
        // still closed.
        QCOMPARE(customer.Children(), 1);
        // A click selects a lazily made node and shows its selected picture.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                          tree.visualItemRect(customer.WidgetItem()).center());
        QCOMPARE(tree.SelectedItem(), customer);
        // The fields were given "open" as their selected picture, which is the green one;
        // unselected, Customer was blue.
        QCOMPARE(iconColour(customer.WidgetItem()->icon(0)), QColor(Qt::green));
    }

    // What is done to the children of a closed node is what the view shows once it opens.
    void aClosedNodesChildrenChangeBeforeItOpens() {
        PicturedTree pictured({{"table", Qt::red}, {"field", Qt::blue}});
        TreeView& tree = pictured.tree;
        tree.Nodes.Add({}, tvwLast, "t", "t", "table");
        NewNode fields("f", "fields");
        for (const char* f : {"delta", "Bravo", "alpha", "charlie"})
            fields.children.emplace_back(QString("f.") + f, f, "field");
        Node f = tree.Nodes.AddChildren(tree.Nodes("t"), {fields}).first();
        // This opens the parent so that f has a row, while f stays closed with its four children
        // waiting. The changes that follow are made in that state.
        tree.Nodes("t").SetExpanded(true);
        QVERIFY(opens(tree, f));
        f.SetSorted(true);
        // f is sorted by now, so Echo is placed by its text, after delta.
        tree.Nodes.Add(f, tvwChild, "f.echo", "Echo", "table");
        tree.Nodes.Remove("f.charlie");
        // A new caption does not sort the node again. It stays where delta was, before Echo,
        // although "zulu" would come last.
        tree.Nodes("f.delta").SetText("zulu"); // keeps its place
        tree.Nodes("f.alpha").SetImage("table");
        tree.Nodes("f.Bravo").SetTag(QStringLiteral("kept"));
        // The nodes were numbered t 1, f 2, delta 3, Bravo 4, alpha 5, charlie 6 and echo 7.
        // Removing charlie closes the gap, so echo is 6, all without f having been opened.
        QCOMPARE(tree.Nodes("f.echo").Index(), 6);
        f.SetExpanded(true);
        // Red marks the two nodes with the "table" picture: alpha was changed to it and Echo was
        // added with it. The other two keep the blue they were given.
        QCOMPARE(shownChildren(f), QString("alpha:#ff0000|Bravo:#0000ff|zulu:#0000ff|Echo:#ff0000"));
        QCOMPARE(tree.Nodes("f.Bravo").Tag().toString(), QString("kept"));
        QCOMPARE(tree.Nodes("f.Bravo").Parent(), f);

        // A closed node whose children all go offers nothing to open.
        Node g = tree.Nodes.Add("t", tvwChild, "g", "g");
        tree.Nodes.Add(g, tvwChild, "g.1", "1");
        QVERIFY(opens(tree, g));
        Node only = tree.Nodes("g.1");
        tree.Nodes.Remove(only);
        // A Node held by the caller outlives the removal and can still be asked whether its node
        // is gone.
        QVERIFY(only.Removed());
        QVERIFY(!opens(tree, g));
        // Seven are left: t, f, the four children of f after charlie went and echo came, and g.
        QCOMPARE(tree.Nodes.Count(), 7);
    }

    void sortedChildrenIgnoreCase() {
        TreeView tree;
        tree.Nodes.Add({}, tvwLast, "VBScript", "VBScript");
        tree.Nodes.Add({}, tvwLast, "HTML", "HTML");
        for (const char* t : {"Option Explicit", "On Error Resume Next", "Constants", "ASCII Character Code"})
            tree.Nodes.Add("VBScript", tvwChild, t, t);
        for (const char* t : {"Block", "Document", "Lists"})
            tree.Nodes.Add("HTML", tvwChild, t, t);
        tree.Nodes.Add("Constants", tvwChild, "z", "z"); // grandchildren keep their order
        tree.Nodes.Add("Constants", tvwChild, "a", "a");
        tree.Nodes("Constants").SetExpanded(true);
        tree.SetSelectedItem(tree.Nodes("Constants"));

        // Sorting puts the children already there in order as well as the ones added later.
        tree.Nodes("VBScript").SetSorted(true);
        QCOMPARE(childTexts(tree, "VBScript"),
                 QString("ASCII Character Code|Constants|On Error Resume Next|Option Explicit"));
        QVERIFY(tree.Nodes("Constants").Expanded()); // sorting keeps what was open and selected
        QCOMPARE(tree.SelectedItem().Key(), QString("Constants"));
        QCOMPARE(childTexts(tree, "Constants"), QString("z|a"));

        // Later children take their sorted place, case ignored, equal texts in the order added.
        tree.Nodes.Add("Constants", tvwFirst, "format", "format");
        // The relationship asked for gives way to the sorting: "format" was to be first and
        // "functions" right after the ASCII node, but both land between Constants and "On Error
        // Resume Next". Compared with case, lower-case texts would follow the upper-case ones.
        tree.Nodes.Add("ASCII Character Code", tvwNext, "Functions", "functions");
        tree.Nodes.Add("VBScript", tvwChild, "", "Constants");
        QCOMPARE(childTexts(tree, "VBScript"),
                 QString("ASCII Character Code|Constants|Constants|format|functions|On Error Resume Next|"
                         "Option Explicit"));
        // The second "Constants" was added without a key. An empty key on the next sibling
        // therefore shows that the older node stands before the newer one of the same text.
        QCOMPARE(tree.Nodes("Constants").Next().Key(), QString());
        QCOMPARE(childTexts(tree, "HTML"), QString("Block|Document|Lists")); // other parents unsorted

        tree.SetSorted(true); // the roots
        QCOMPARE(childTexts(tree), QString("HTML|VBScript"));
        // tvwLast is overruled for roots too, and ASP goes to the front.
        tree.Nodes.Add({}, tvwLast, "ASP", "ASP");
        QCOMPARE(childTexts(tree), QString("ASP|HTML|VBScript"));
    }

    void removingTakesTheDescendants() {
        TreeView tree;
        tree.Nodes.Add({}, tvwLast, "site", "site");
        tree.Nodes.Add("site", tvwChild, "f1", "images");
        tree.Nodes.Add("f1", tvwChild, "f2", "small");
        tree.Nodes.Add("site", tvwChild, "f3", "pages");
        // Nodes are held from before the removal, one inside the removed branch and one beside it,
        // to see what becomes of each.
        Node small = tree.Nodes("f2");
        Node pages = tree.Nodes("f3");
        tree.Nodes.Remove("f1");
        QCOMPARE(tree.Nodes.Count(), 2);
        QVERIFY(small.Removed());
        // A removed node refuses changes with its own error number, 35605, and not the one for an
        // unknown picture.
        QCOMPARE(ErrorNumberOf([&] { small.SetImage("Folder"); }), 35605);
        // The nodes were site 1, f1 2, f2 3 and f3 4. With f1 and its child gone, f3 moves from 4
        // to 2.
        QCOMPARE(pages.Index(), 2); // the gap is closed
        QCOMPARE(tree.Nodes(2), pages);
        tree.Nodes.Add("site", tvwChild, "f2", "again"); // a removed node's key is free again
        QCOMPARE(tree.Nodes("f2").Text(), QString("again"));

        // Removing every child, noting each one before stepping to the next sibling.
        Node site = tree.Nodes("site");
        // The count is taken once before the loop, because Children() gets smaller with each
        // removal.
        const int count = site.Children();
        Node child = site.Child();
        for (int i = 0; i < count; ++i) {
            // The index must be read anew each time round. The children are at 2 and 3; once the
            // first is removed, the second has moved to 2.
            const int index = child.Index();
            child = child.Next();
            tree.Nodes.Remove(index);
        }
        QCOMPARE(site.Children(), 0);
        QCOMPARE(tree.Nodes.Count(), 1);

        tree.Nodes.Clear();
        QCOMPARE(tree.Nodes.Count(), 0);
        QVERIFY(site.Removed());
        QVERIFY(tree.SelectedItem().IsNull());
        // Clearing frees the keys as well, so "site" can be added again without error 35602.
        tree.Nodes.Add({}, tvwLast, "site", "site");
    }

    void picturesByKey() {
        ImageList images;
        images.Add(coloured(Qt::red), "closed");
        images.Add(coloured(Qt::green), "open");
        images.Add(coloured(Qt::blue), "leaf");
        // Picture keys must be unique like node keys. The refused picture is not added, so the
        // list stays at three, which the refusal of number 4 below depends on.
        QCOMPARE(ErrorNumberOf([&] { images.Add(coloured(Qt::black), "open"); }), 35602);
        TreeView tree;
        tree.SetImageList(&images);
        Node group = tree.Nodes.Add({}, tvwLast, "Block", "Block", "closed", "open");
        // A picture can be named by its place in the image list, counted from 1. Number 3 is
        // "leaf", the blue one.
        Node leaf = tree.Nodes.Add("Block", tvwChild, "", "<DIV>", 3);
        tree.Nodes.Add("Block", tvwChild, "", "no picture");
        QCOMPARE(group.Image(), QString("closed"));
        QCOMPARE(group.SelectedImage(), QString("open"));
        QCOMPARE(iconColour(group.WidgetItem()->icon(0)), QColor(Qt::red));
        QCOMPARE(iconColour(leaf.WidgetItem()->icon(0)), QColor(Qt::blue));

        tree.SetSelectedItem(group); // the selected picture while selected
        QCOMPARE(iconColour(group.WidgetItem()->icon(0)), QColor(Qt::green));
        tree.SetSelectedItem(leaf); // no selected picture: the node's own
        // The selected picture lasts as long as the selection: when it moves to the leaf, the
        // group goes back to red.
        QCOMPARE(iconColour(group.WidgetItem()->icon(0)), QColor(Qt::red));
        QCOMPARE(iconColour(leaf.WidgetItem()->icon(0)), QColor(Qt::blue));

        leaf.SetImage("open");
        QCOMPARE(leaf.Image(), QString("open"));
        // The new picture shows at once, although the leaf is selected, because it has no selected
        // picture to show in its place.
        QCOMPARE(iconColour(leaf.WidgetItem()->icon(0)), QColor(Qt::green));
        QCOMPARE(ErrorNumberOf([&] { leaf.SetImage("FTPSITE"); }), 35601);
        QCOMPARE(ErrorNumberOf([&] { tree.Nodes.Add({}, tvwLast, "x", "x", "nothing"); }), 35601);
        // An unknown picture key gives 35601 and a number past the end of the list gives 35600,
        // the same split as for nodes.
        QCOMPARE(ErrorNumberOf([&] { tree.Nodes.Add({}, tvwLast, "x", "x", 4); }), 35600);
        // The refused picture leaves the one set before it, and the refused Add calls leave no
        // node "x" behind.
        QCOMPARE(leaf.Image(), QString("open"));
        QVERIFY(!tree.Nodes.Exists("x"));
    }

    void mouseEventsInOrder() {
        TreeView tree;
        tree.Nodes.Add({}, tvwLast, "Data", "Data");
        tree.Nodes.Add("Data", tvwChild, "SQLServer", "SQL Server");
        tree.Nodes.Add({}, tvwLast, "Other", "Other");
        tree.resize(300, 300);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QStringList events;
        // Buttons are reported as 1 for the left and 2 for the right. All handlers write to one
        // list, so the comparisons below check the order across events as well as the events
        // themselves.
        tree.MouseDown = [&](int button, int, float, float) { events << QString("down %1").arg(button); };
        tree.MouseUp = [&](int button, int, float, float) { events << QString("up %1").arg(button); };
        tree.Click = [&] { events << "click"; };
        tree.NodeClick = [&](Node n) { events << "node " + n.Text(); };
        // The entry records the selection and whether Data is open at the moment DblClick runs,
        // with 1 for open and 0 for closed. This shows what a handler would see at that point.
        tree.DblClick = [&] {
            events << QString("dbl %1 %2").arg(tree.SelectedItem().Text()).arg(tree.Nodes("Data").Expanded());
        };
        tree.Expand = [&](Node n) { events << "expand " + n.Text(); };
        tree.Collapse = [&](Node n) { events << "collapse " + n.Text(); };
        // The position is worked out on each call because rows move: Other slides down when Data
        // opens.
        auto centre = [&](const QString& key) {
            return tree.visualItemRect(tree.Nodes(key).WidgetItem()).center();
        };

        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, centre("Other"));
        QCOMPARE(events, QStringList({"down 1", "up 1", "click", "node Other"}));
        QCOMPARE(tree.SelectedItem().Key(), QString("Other"));

        events.clear(); // the right button leaves the selection for the pop-up menu
        QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, centre("Data"));
        QCOMPARE(events, QStringList({"down 2", "up 2"}));
        QCOMPARE(tree.SelectedItem().Key(), QString("Other"));
        QCOMPARE(tree.HitTest(PixelsToTwips(centre("Data").x()), PixelsToTwips(centre("Data").y())).Key(),
                 QString("Data"));

        events.clear(); // a double-click opens the node before DblClick runs
        DoubleClick(tree.viewport(), centre("Data"));
        // The first press and release give the ordinary click events. The second press opens the
        // node and then runs DblClick, so the handler already sees "Data 1", and the last release
        // fires no second click.
        QCOMPARE(events, QStringList({"down 1", "up 1", "click", "node Data", "down 1", "expand Data",
                                      "dbl Data 1", "up 1"}));
        events.clear();
        // Data is open now, so the same double-click closes it.
        DoubleClick(tree.viewport(), centre("Data"));
        QVERIFY(events.contains("collapse Data"));
        QVERIFY(!tree.Nodes("Data").Expanded());

        events.clear(); // on blank space: DblClick with the selection unchanged, no NodeClick
        // With Data closed the tree shows just two rows at the top, so a point at 280 in a window
        // 300 high lies below both.
        DoubleClick(tree.viewport(), QPoint(150, 280));
        QCOMPARE(events, QStringList({"down 1", "up 1", "click", "down 1", "dbl Data 0", "up 1"}));

        // A double-click whose press selected nothing (the press went elsewhere, or a node another one
        // was selected under): DblClick acts on the node under the pointer.
        events.clear();
        tree.SetSelectedItem(Node());
        const QPoint other = centre("Other");
        // The event is sent by itself, because a simulated double-click would begin with a press,
        // and that press would select the node.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, other, tree.viewport()->mapToGlobal(other),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &dbl);
        // The node under the pointer is selected before DblClick runs, so the handler can read it.
        // No button or NodeClick events are fired; the 0 is Data, still closed.
        QCOMPARE(events, QStringList({"dbl Other 0"}));
        QCOMPARE(tree.SelectedItem().Key(), QString("Other"));
    }

    void keysSelectAndReachTheHandlers() {
        TreeView tree;
        tree.Nodes.Add({}, tvwLast, "a", "alpha");
        tree.Nodes.Add({}, tvwLast, "b", "beta");
        tree.resize(200, 200);
        tree.show();
        tree.setFocus();
        // The starting node is selected before the handlers are set, so the first entry in the
        // list comes from the Down key.
        tree.SetSelectedItem(tree.Nodes("a"));
        QStringList clicked;
        int typed = 0;
        tree.NodeClick = [&](Node n) { clicked << n.Key(); };
        tree.KeyPress = [&](int& ascii) { typed = ascii; };
        // Moving the selection by key fires NodeClick just as a click on the node does.
        QTest::keyClick(&tree, Qt::Key_Down);
        QCOMPARE(clicked, QStringList({"b"}));
        QCOMPARE(tree.SelectedItem().Key(), QString("b"));
        QTest::keyClick(&tree, Qt::Key_Return);
        QCOMPARE(typed, 13);
        tree.SetSelectedItem(tree.Nodes("a")); // code fires nothing
        QCOMPARE(clicked, QStringList({"b"}));
        // Deselecting a node that is not selected changes nothing. Only when the selected node
        // itself is deselected does the tree end with no selection.
        tree.Nodes("b").SetSelected(false);
        QCOMPARE(tree.SelectedItem().Key(), QString("a"));
        tree.Nodes("a").SetSelected(false);
        QVERIFY(tree.SelectedItem().IsNull());
    }

    void expandingFromCodeAndEnsureVisible() {
        TreeView tree;
        // The window is far too low for a hundred rows, so the last node can be seen only if
        // EnsureVisible also scrolls to it.
        tree.resize(200, 120);
        tree.show();
        QStringList events;
        tree.Expand = [&](Node n) { events << "expand " + n.Key(); };
        tree.Collapse = [&](Node n) { events << "collapse " + n.Key(); };
        tree.Nodes.Add({}, tvwLast, "svr", "server");
        for (int i = 0; i < 100; ++i)
            tree.Nodes.Add("svr", tvwChild, QString("tbl%1").arg(i), QString("table %1").arg(i));
        // The field sits two closed levels down, under the last table, so both have to be opened
        // on the way to it.
        Node last = tree.Nodes.Add("tbl99", tvwChild, "fld", "field");
        last.EnsureVisible();
        QCOMPARE(events, QStringList({"expand svr", "expand tbl99"})); // from the top down
        QCoreApplication::processEvents();
        QVERIFY(tree.viewport()->rect().contains(tree.visualItemRect(last.WidgetItem()).center()));
        tree.Nodes("svr").SetExpanded(false);
        QCOMPARE(events.last(), QString("collapse svr"));
        QVERIFY(tree.Nodes("tbl99").Expanded()); // kept for the next opening
    }

    // Children given by their texts wait to be made, and the tree answers every question as it does for
    // the same children given whole: counts, keys found or refused, clashing keys given another, places,
    // parents, children, the view once opened, and the nodes after all of it.
    void childrenByTheirTextsAnswerAsIfMade_data() {
        QTest::addColumn<QString>("story");
        // Each row is run twice on separate trees, once with whole children and once with texts,
        // and the two records must be the same.
        for (const char* story : {"asked", "refilled", "dotted names", "refused keys", "added under",
                                  "removed", "opened", "sorted", "same text twice", "cleared", "renamed"})
            QTest::newRow(story) << QString::fromLatin1(story);
    }
    void childrenByTheirTextsAnswerAsIfMade() {
        QFETCH(QString, story);
        // Runs the story on a fresh tree and returns everything it saw as one string. The stories
        // write down answers instead of checking them, so the tree with whole children supplies
        // the expected values.
        auto tell = [&](bool byTexts) {
            PicturedTree pictured({{"db", Qt::blue}, {"t", Qt::red}, {"f", Qt::green}});
            TreeView& tree = pictured.tree;
            QStringList told;
            auto fill = [&](const QString& db, const QList<QPair<QString, QStringList>>& tables) {
                // The root is added when it is missing, so a story can fill the same root again,
                // and one that has cleared the tree gets a new one.
                if (!tree.Nodes.Exists(db)) tree.Nodes.Add({}, tvwLast, db, db, "db");
                QList<NewNode> nodes;
                // A table "Orders" gets the key "tbl.Orders" and its field "id" the key
                // "fld.Orders.id". The second root's tables ask for the same keys, so filling
                // twice makes them clash.
                for (const auto& [name, fields] : tables)
                    nodes.append(table("tbl." + name, name, fields, "fld." + name + ".", byTexts));
                QStringList keys;
                for (const Node& n : tree.Nodes.AddChildren(tree.Nodes(db), nodes, otherKey))
                    keys << n.Key();
                told << "added " + keys.join(',') + " count " + QString::number(tree.Nodes.Count());
            };
            // Asks whether a key exists and then which node it belongs to. For waiting children
            // both have to be answered before any item for them is in the view.
            auto ask = [&](const QString& key) {
                const bool exists = tree.Nodes.Exists(key);
                told << key + (exists ? " under " + tree.Nodes(key).Parent().Key() : QString(" missing"));
            };
            const QList<QPair<QString, QStringList>> shop = {{"Customers", {"id", "name", "city"}},
                                                             {"Orders", {"id"}},
                                                             {"Empty", {}},
                                                             {"Lines", {"qty", "note"}}};
            // The sorted story needs its root to exist and be sorted before the first fill, so it
            // skips the common one and does its own further down.
            if (story == "sorted") tree.Nodes.Add({}, tvwLast, "shop", "shop", "db");
            if (story == "sorted") tree.Nodes("shop").SetSorted(true);
            if (story != "sorted") fill("shop", shop);
            if (story == "asked") {
                told << QString::number(tree.Nodes("tbl.Customers").Children()) +
                            QString::number(tree.Nodes("tbl.Empty").Children());
                ask("fld.Lines.note");
                // A key with the beginning of a real table's fields but no such field must be
                // reported as missing.
                ask("fld.Lines.nothing");
                told << tree.Nodes("tbl.Orders").Child().Key();
                // Waiting fields take up numbers too: shop 1, Customers 2 with three fields to 5,
                // Orders 6 and its field 7, Empty 8, so Lines is 9.
                told << QString::number(tree.Nodes("tbl.Lines").Index());
            } else if (story == "refilled") {
                fill("second", shop);
                ask("fld.Customers.city~2");
                // By the third fill both the plain keys and those ending in "~2" are taken, so the
                // search has to go past its first attempt.
                fill("third", {{"Customers", {"id", "city"}}});
            } else if (story == "dotted names") {
                // Different tables can lead to the same field key: "a" with "b.c" and "a.b" with
                // "c" both give "fld.a.b.c". The table cannot be told by cutting the key at a dot,
                // and the second field has to get another key.
                fill("one", {{"a", {"b.c", "d"}}, {"a.b", {"c"}}});
                // The same clash with the longer table name first, so that neither order is taken
                // for granted.
                fill("two", {{"x.y", {"z"}}, {"x", {"y.z"}}});
                ask("fld.a.b.c~2");
                ask("fld.x.y.z~2");
            } else if (story == "refused keys") {
                told << QString::number(
                    ErrorNumberOf([&] { tree.Nodes.Add("shop", tvwChild, "fld.Orders.id"); }));
                // No function for other keys is passed here, so the clash with a waiting field is
                // refused and not renamed.
                told << QString::number(ErrorNumberOf(
                    [&] { tree.Nodes.AddChildren(tree.Nodes("shop"), {NewNode("fld.Lines.qty", "x")}); }));
                told << QString::number(tree.Nodes.Count());
            } else if (story == "added under") {
                tree.Nodes.Add("tbl.Customers", tvwChild, "extra", "extra");
                // tvwFirst places the node among the siblings of Orders, at the front of shop,
                // while the one before it goes under Customers, behind its three fields.
                tree.Nodes.Add("tbl.Orders", tvwFirst, "first", "first");
                told << childTexts(tree, "tbl.Customers");
            } else if (story == "removed") {
                tree.Nodes.Remove("tbl.Customers");
                // Removing the table has to take its waiting fields along. Their keys must be free
                // again, so that the new Customers in the fill below gets "fld.Customers.id"
                // without a "~2".
                ask("fld.Customers.id");
                told << QString::number(tree.Nodes.Count());
                fill("again", {{"Customers", {"id"}}});
                ask("fld.Customers.id");
            } else if (story == "opened") {
                tree.Nodes("tbl.Lines").SetExpanded(true);
                told << shownChildren(tree.Nodes("tbl.Lines"));
                // Customers is still closed but has fields waiting, so it offers to open; Empty
                // has none and does not.
                told << QString::number(opens(tree, tree.Nodes("tbl.Customers"))) +
                            QString::number(opens(tree, tree.Nodes("tbl.Empty")));
                // This asks for Orders to be seen, not to be opened, so what is read next is the
                // state of a node with a waiting field after the tree has opened around it.
                tree.Nodes("tbl.Orders").EnsureVisible();
                told << shownChildren(tree.Nodes("tbl.Orders"));
            } else if (story == "sorted") {
                fill("shop", shop);
                // The tables are sorted under shop, but their fields keep the order given: qty
                // before note.
                told << childTexts(tree, "shop") + " / " + childTexts(tree, "tbl.Lines");
            } else if (story == "same text twice") {
                // Two fields with one text lead to one key within a single table, so the second
                // must become "fld.t.a~2".
                fill("twice", {{"t", {"a", "a", "b"}}});
                ask("fld.t.a~2");
            } else if (story == "cleared") {
                tree.Nodes.Clear();
                told << QString::number(tree.Nodes.Count());
                fill("shop", shop);
            } else if (story == "renamed") {
                // The key belongs to a field that may still be waiting, and renaming a node must
                // run into it as adding one does.
                told << QString::number(
                    ErrorNumberOf([&] { tree.Nodes("tbl.Orders").SetKey("fld.Lines.qty"); }));
                tree.Nodes("tbl.Lines").SetKey("tbl.Renamed");
                // The field's key was made from the table's old name. This records whether it is
                // still found by it and which parent key it then gives.
                ask("fld.Lines.qty");
            }
            // The full listing comes last because it goes through every node. Placed earlier, it
            // could cause the waiting ones to be made and so hide differences in the answers
            // above.
            told << everyNode(tree);
            return told.join('\n');
        };
        const QString whole = tell(false);
        QCOMPARE(tell(true), whole);
        // Two empty records would also be equal, so this makes sure that there were fields to
        // compare.
        QVERIFY(whole.contains("fld.")); // the story has fields at all
    }

    void aFrozenFillIsLaidOutOnceItEnds() {
        TreeView tree;
        tree.SetLineStyle(tvwRootLines);
        tree.resize(300, 300);
        tree.show();
        {
            // The lock lives until the closing brace, so the whole fill runs with updates off and
            // the layout is checked after they are on again.
            ScopedUpdateLock lock(&tree);
            for (int t = 0; t < 200; ++t) {
                Node table = tree.Nodes.Add({}, tvwLast, QString("t%1").arg(t), QString("table %1").arg(t));
                for (int c = 0; c < 100; ++c)
                    tree.Nodes.Add(table, tvwChild, QString("t%1.c%2").arg(t).arg(c),
                                   QString("column %1").arg(c));
                // Every other table is opened while the view is frozen, so both states have to
                // come out right afterwards: t198 open and t199 closed.
                if (t % 2 == 0) table.SetExpanded(true);
            }
        }
        // 200 tables, each with 100 columns, make 200 * 101 = 20200 nodes.
        QCOMPARE(tree.Nodes.Count(), 20200);
        QVERIFY(tree.updatesEnabled());
        QVERIFY(tree.Nodes("t198").Expanded());
        QVERIFY(!tree.Nodes("t199").Expanded());
        // Opened nodes show their children right below them.
        const QRect table = tree.visualItemRect(tree.Nodes("t0").WidgetItem());
        const QRect column = tree.visualItemRect(tree.Nodes("t0.c0").WidgetItem());
        // QRect's bottom is the last pixel row inside the rectangle, so the row directly beneath
        // starts one further down.
        QCOMPARE(column.top(), table.bottom() + 1);
        // The 150 tables before t150 take 101 numbers each, 15150 in all. The table itself is
        // 15151, and its hundredth column is 15251.
        QCOMPARE(tree.Nodes("t150.c99").Index(), 150 * 101 + 101);
    }
};

// The macro supplies main with a QApplication, which the widgets need. The .moc file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestTreeView)
#include "test_tree_view.moc"
