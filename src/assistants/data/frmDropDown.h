// The select list creator ("Select/Drop Down List Creator"): an HTML select with its options, or an
// ASP.NET drop-down list with its list items or bound to data fields, written at the caret. Its
// data-source panel shows while "Use DB Text and Value Fields" is ticked, and its Get buttons fill the
// dialog's DataTextField and DataValueField boxes.
#pragma once

#include "assistants/data/DataSourcePanel.h"
#include "assistants/data/SelectList.h"
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QMenu>
#include <memory>

class frmDropDown : public vb::Form, public vb::DefaultInstance<frmDropDown> {
    Q_OBJECT
public:
    frmDropDown();

    vb::Label* Label1;     // the title
    vb::CheckBox* chkPlus; // "ASP.Net"
    vb::Label* Label2;
    vb::TextBox* txtID;
    vb::Label* Label3;
    vb::TextBox* txtWidth;
    vb::Label* Label4;
    vb::TextBox* txtItem;
    vb::Label* Label6;
    vb::TextBox* txtValue;
    vb::CommandButton* cmdAdd;
    vb::Label* Label7;
    vb::ListBox* lstItem;
    vb::Label* Label8;
    vb::ListBox* lstValue;
    vb::CheckBox* chkData; // "Use DB Text and Value Fields"
    vb::Frame* fraFields;  // the data-field frame
    vb::TextBox* txtTextField;
    vb::TextBox* txtValueField;
    vb::CheckBox* chkSelected;
    vb::CommandButton* cmdCreate; // "&Apply"
    vb::CommandButton* cmdReset;
    vb::CommandButton* cmdExit; // "&Cancel"
    vb::Frame* SSFrame1;        // the data-source panel's frame
    std::unique_ptr<DataSourcePanel> panel;
    QMenu mnuVariables;
    QAction* mnuRemoveVariables;
    QAction* mnuRemove2;

    QString mDatabaseName;
    int mSelectedIndex = 0;
    QString mSelectedAttr;

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void chkPlus_Click();
    void chkData_Click();
    void cmdAdd_Click();
    void lstItem_DblClick();
    void mnuRemoveVariables_Click();
    void mnuRemove2_Click();
    void cmdReset_Click();
    void cmdExit_Click();
    void cmdCreate_Click();
    // The selection marker of the entry at the item list's current index.
    void IsSelected();
    // What the boxes and lists hold, for the markup.
    SelectList::Settings Settings() const;

private:
    void removeEntry(int index);
    void showPanel();
};
