// The List Assistant: an ordered or unordered list, with an optional numbering or bullet type, of items
// the user adds one by one, written at the caret in one edit in the list colours.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "writing/Block.h"

class QMenu;
class QAction;

class frmList : public vb::Form, public vb::DefaultInstance<frmList> {
    Q_OBJECT
public:
    frmList();

    vb::Frame* fraStyle; // "Style"
    vb::OptionButton* optOrdered;
    vb::OptionButton* optUnordered;
    vb::Frame* fraType; // "Type"
    vb::ListBox* lstNum;
    vb::ListBox* lstBullet;
    vb::TextBox* txtList;
    vb::CommandButton* cmdAdd; // the default button: Enter adds the typed item
    vb::CommandButton* cmdDelete;
    vb::ListBox* lstList;
    vb::CommandButton* cmdApply;
    vb::CommandButton* cmdCancel;
    QMenu* mnuDelete;     // the items list's right-click menu
    QAction* mnuDeleteIt; // "&Delete"

    // The list of the items, ordered or not, with a type attribute when a type is given: the list tags in
    // the list colour, the item tags in the list-item colour, the items' texts in black, as typed.
    static Writing::Block Markup(bool ordered, const QString& type, const QStringList& items);

    void Form_Load() override;
    void Form_Activate() override;
    void optOrdered_Click();
    void optUnordered_Click();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void lstList_MouseDown(int Button, int Shift, float X, float Y);
    void cmdApply_Click();
    void cmdCancel_Click();

private:
    // The choice of the enabled type list, empty when none is chosen.
    QString chosenType() const;
    QStringList items() const;
};
