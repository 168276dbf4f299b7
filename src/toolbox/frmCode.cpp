/*
 * Shows the code library as a tree and writes a double-clicked snippet into the active editor. The
 * tree is filled by one function from two lists, categorised and loose items, whether these were
 * read ahead during the start or are read now through a connection. Loading takes the read-ahead
 * contents if they are ready and otherwise waits until the main window has been drawn. Each item
 * node carries the item's id in its Tag, and the double-click reads the text afresh by that id.
 */
#include "toolbox/frmCode.h"

#include "base/HTMLModule.h"
#include "platform/DataErrors.h"
#include "platform/Dialogs.h"
#include "platform/FirstDrawing.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "shell/frmMain.h"
#include "toolbox/CodeLibrary.h"
#include "toolbox/CodeLibraryReadAhead.h"
#include "toolbox/TreeImages.h"
#include "toolbox/frmCodeLibrary.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"

#include <algorithm>

frmCode::frmCode() : vb::Form(QStringLiteral("frmCode")) {
    SetCaption(QStringLiteral("Code Library"));
    SetBorderStyle(vb::vbBSNone);
    tvwCode = vb::MakeControl<vb::TreeView>(Client(), QStringLiteral("tvwCode"), 0, 0, 3200, 3000);
    // The list is filled before the tree gets it. It is a member of the form, as the tree keeps
    // working with its address.
    TreeImages::FillCodeImages(imlSmallIcons);
    tvwCode->SetImageList(&imlSmallIcons);
    tvwCode->DblClick = [this] { tvwCode_DblClick(); };
}

void frmCode::Form_Load() {
    HTMLModule::Trap(QStringLiteral("frmCode - Form_Load"), [this] {
        tvwCode->SetLineStyle(vb::tvwRootLines);
        tvwCode->SetIndentation(3);
    });
    // A library read while the program started shows in the frame's first drawing; one still being read,
    // or not read ahead, is read through its driver once the main window has been drawn.
    if (CodeLibrary::ReadAheadDone())
        if (std::optional<CodeLibrary::Contents> ahead = CodeLibrary::TakeReadAhead(CodeLibrary::Path())) {
            HTMLModule::Trap(QStringLiteral("frmCode - LoadTree"), [&] {
                tvwCode->Nodes.Clear();
                fillTree(ahead->categorised, ahead->uncategorised);
            });
            // Leaves without scheduling LoadTree, which would read the library a second time.
            return;
        }
    vb::FirstDrawing::After(
        this, [this] { HTMLModule::Trap(QStringLiteral("frmCode - Form_Load"), [this] { LoadTree(); }); });
}

void frmCode::Form_Resize() {
    doResize();
}

void frmCode::doResize() {
    // A pane lower than 180 twips would give a negative height: 100 less 180 is -80, and the tree
    // gets 0.
    tvwCode->Move(0, 0, ScaleWidth(), std::max(0, ScaleHeight() - 180));
}

void frmCode::doSetup() {
    // A failed upgrade is not reported here. buildTree then runs again without leave to upgrade,
    // and the library's error comes out there.
    vb::CatchToErr([] { CodeLibrary::Upgrade(CodeLibrary::Open()); });
    vb::Err().Clear();
}

void frmCode::LoadTree() {
    // A library without categories is upgraded once and built again; a second failure is reported.
    if (!buildTree(true)) buildTree(false);
}

// Rows of one category must follow each other, since a new category node starts whenever the id
// changes. Ids 3, 3, 5 give two nodes; 3, 5, 3 would ask for the key "Category3" twice.
void frmCode::fillTree(const QList<CodeLibrary::CategorisedItem>& rows,
                       const QList<CodeLibrary::Item>& loose) {
    vb::TreeNodes& nodes = tvwCode->Nodes;
    // Item 42 gets the key "Item42" and the Tag 42. The prefix keeps item keys apart from category
    // keys with the same number; the Tag is what the double-click uses.
    auto addItem = [&](const vb::NodeRelative& parent, int relationship, qint64 id, const QString& name) {
        nodes.Add(parent, relationship, QStringLiteral("Item%1").arg(id), name, "leaf", "leaf").SetTag(id);
    };
    auto addPlaceholder = [&] {
        nodes.Add({}, vb::tvwLast, QStringLiteral("whatever"), kPlaceholderText, "cylinder", "cylinder");
    };
    // With no categorised rows the placeholder comes last and is shown even in an empty library.
    // With categories it stands between them and the loose items, and is left out when there are
    // none of these.
    if (rows.isEmpty()) {
        for (const CodeLibrary::Item& item : loose)
            addItem({}, vb::tvwLast, item.id, item.name);
        addPlaceholder();
    } else {
        qint32 current = 0;
        vb::Node category;
        for (const CodeLibrary::CategorisedItem& row : rows) {
            // The null test makes the first row open a category even if its id is 0, the starting
            // value of current.
            if (category.IsNull() || row.categoryId != current) {
                current = row.categoryId;
                category = nodes.Add({}, vb::tvwLast, QStringLiteral("Category%1").arg(current),
                                     row.categoryName, "closed", "open");
            }
            addItem(category, vb::tvwChild, row.itemId, row.itemName);
        }
        if (!loose.isEmpty()) addPlaceholder();
        for (const CodeLibrary::Item& item : loose)
            addItem({}, vb::tvwLast, item.id, item.name);
    }
}

// Returns false just when an upgrade was tried, which tells LoadTree to build again. The other
// ways out, a reported error or a locked library included, return true, so they are not repeated.
bool frmCode::buildTree(bool mayUpgrade) {
    tvwCode->Nodes.Clear();
    bool upgraded = false;
    HTMLModule::Trap(QStringLiteral("frmCode - LoadTree"), [&] {
        // What was read while the program started is shown as it is; anything else is read now.
        if (std::optional<CodeLibrary::Contents> ahead = CodeLibrary::TakeReadAhead(CodeLibrary::Path())) {
            fillTree(ahead->categorised, ahead->uncategorised);
            return;
        }
        vb::ado::Connection conn = CodeLibrary::Open();
        vb::ScopedHourglass hourglass;
        QList<CodeLibrary::CategorisedItem> rows;
        QList<CodeLibrary::Item> loose;
        try {
            rows = CodeLibrary::CategorisedItems(conn);
            loose = CodeLibrary::UncategorisedItems(conn);
        } catch (const vb::VbError& e) {
            if (e.Number() == vb::data::adErrTimeout) {
                // Another program holds the library locked: said at once, the tree stays empty.
                vb::MsgBox(QStringLiteral("The code library \"%1\" is in use by another program. Open the "
                                          "Code Library again when that program has finished with it.")
                               .arg(CodeLibrary::Path()),
                           vb::vbExclamation | vb::vbOKOnly, QString());
                return;
            }
            // Without leave to upgrade, a missing table is an error like any other; this keeps the
            // second pass from looping.
            if (e.Number() != vb::data::adErrNoSuchTable || !mayUpgrade) throw;
            // Closed before the upgrade, which opens a connection of its own to the same library.
            conn.Close();
            doSetup();
            upgraded = true;
            return;
        }
        fillTree(rows, loose);
        conn.Close();
    });
    return !upgraded;
}

void frmCode::tvwCode_DblClick() {
    // Without an editor even the node that opens the librarian does nothing.
    if (!Writing::EditorOrNull()) return;
    const vb::Node node = tvwCode->SelectedItem();
    if (node.IsNull()) return;
    // Compares the first ten characters of kPlaceholderText, so a change to the start of that text
    // must be made here too.
    if (node.Text().left(10) == QLatin1String("(Open Code")) {
        frmCodeLibrary::ShowLibrarian();
        return;
    }
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmCode"), QStringLiteral("tvwCode_DblClick")), [&] {
        // A category has no code to write, so a double-click on it goes straight to the
        // recolouring.
        if (!node.Key().startsWith(QLatin1String("Category"))) {
            const std::optional<CodeLibrary::Item> item =
                CodeLibrary::ItemById(CodeLibrary::Open(), node.Tag().toLongLong());
            if (!item) {
                vb::MsgBox(QStringLiteral("The snippet \"%1\" is no longer in the code library \"%2\".")
                               .arg(node.Text(), CodeLibrary::Path()),
                           vb::vbExclamation | vb::vbOKOnly, QString());
                return;
            }
            // The step ends with this block, before the document is recoloured.
            Writing::WriteStep step;
            step.Write(item->text);
        }
        frmMain::instance().RecolorDocument();
    });
}
