// The Code Librarian: lists the snippets of a chosen category (or those without one), shows a snippet's
// code, writes it at the caret, adds snippets (also from the editor's selection), edits a snippet's
// code and category, moves and deletes snippets, adds categories. Every change rebuilds the Code
// Library pane. Items are told apart by their ID, which each list entry carries.
#pragma once

#include "platform/AdoConnection.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <functional>

class QAction;
class QMenu;

class frmCodeLibrary : public vb::Form, public vb::DefaultInstance<frmCodeLibrary> {
    Q_OBJECT
public:
    frmCodeLibrary();

    static inline const QString kChooseCategory = QStringLiteral("--Choose Category--");
    static constexpr vb::OleColor kAddColor = 0xFFC0FF; // the Update button and name box in add mode

    vb::ListBox* List1; // names of the listed snippets, sorted; ItemData is the item's ID
    vb::Label* Label1;  // "Actual Code:"
    vb::TextBox* Text1; // the code of the chosen snippet
    vb::Frame* Frame2;  // "Code Items"
    vb::CheckBox* chkItem;
    vb::CheckBox* chkEdit;
    vb::Frame* fraCat;
    vb::ComboBox* cboCat;
    vb::CommandButton* cmdSelect;
    vb::CheckBox* Check1; // "Add New Category"
    vb::CommandButton* cmdChange;
    vb::Frame* fraItem; // "Insert New Item" or "Edit Item"
    vb::Label* lblName;
    vb::TextBox* txtItemName;
    vb::CommandButton* cmdDelete;
    vb::CommandButton* cmdUpdate; // "Insert" or "Update"
    vb::CommandButton* cmdCancel;
    vb::Frame* fraNewCat;
    vb::Label* Label3;
    vb::TextBox* txtCat;
    vb::CommandButton* cmdAddCat;
    vb::CommandButton* cmdHelp;
    vb::CommandButton* cmdClose;
    vb::CommandButton* cmdApply;
    QMenu* mnuOptions;
    QAction* mnuRemove;

    // Shows the Librarian modal, after prepare when given. When the library cannot be opened it has
    // said so as it loaded: it does not open, and the editor gets the focus back.
    static void ShowLibrarian(const std::function<void(frmCodeLibrary&)>& prepare = {});
    // True when the load could not open the library.
    bool LoadFailed() const { return m_loadFailed; }
    // The ID of the snippet whose code the dialog shows; -1 when none.
    qint64 CurrentItemId() const { return m_itemId; }

    void DoNew();
    void DoEdit();
    void DoConn();
    void AddCats();
    void doSetup();
    void FillListBox();
    void doCheckBoxes();
    void MakeTall();
    void MakeShort();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void List1_Click();
    void List1_DblClick();
    void List1_MouseDown(int Button, int Shift, float X, float Y);
    void cboCat_Click();
    void cmdSelect_Click();
    void chkItem_Click();
    void chkEdit_Click();
    void Check1_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdChange_Click();
    void cmdAddCat_Click();
    void mnuRemove_Click();
    void cmdHelp_Click();
    void cmdClose_Click();
    void cmdApply_Click();

private:
    bool showsCategory() const;
    void rebuildPane();
    vb::ado::Connection m_conn;
    bool m_loaded = false;
    bool m_adding = false;
    bool m_editing = false;
    bool m_loadFailed = false;
    qint64 m_itemId = -1;
};
