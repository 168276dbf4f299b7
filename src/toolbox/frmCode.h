// The Code Library pane: the user's snippets as a tree, one node per category with its items, the items
// without a category at the top level, and a node that opens the Code Librarian. A double-click on an
// item writes its code at the caret of the active editor window.
#pragma once

#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/TreeView.h"
#include "toolbox/CodeLibrary.h"

class frmCode : public vb::Form, public vb::DefaultInstance<frmCode> {
    Q_OBJECT
public:
    frmCode();

    vb::TreeView* tvwCode;
    vb::ImageList imlSmallIcons;

    // The node that opens the Code Librarian.
    static inline const QString kPlaceholderText =
        QStringLiteral("(Open Code Librarian (F6) to Create Code Categories)");

    // Clears the tree and builds it again from the library (upgrading a library without categories
    // first). An error is reported; the nodes added before it stay.
    void LoadTree();
    // The library's upgrade (see CodeLibrary::Upgrade) over a connection of its own.
    void doSetup();
    // The tree fills the pane's width and its height less 180 twips.
    void doResize();

    void Form_Load() override;
    void Form_Resize() override;
    void tvwCode_DblClick();

private:
    bool buildTree(bool mayUpgrade);
    void fillTree(const QList<CodeLibrary::CategorisedItem>& rows, const QList<CodeLibrary::Item>& loose);
};
