// The DataGrid assistant ("DataGrid Assistant"): the grid's id, lines, spacing, colour and sorting, the
// header, item and alternating item styles, paging, the column list and the data source; Apply writes
// the server form with the grid, its procedures and its edit and delete handlers into the page.
#pragma once

#include "assistants/data/DataGridMarkup.h"
#include "assistants/data/DataSourcePanel.h"
#include "assistants/data/StylePages.h"
#include "database/CurrentConnection.h"
#include "database/mdlConnection.h"
#include "platform/ControlArray.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/TreeView.h"

#include <memory>

class frmSQL;

class frmDataGrid : public vb::Form, public vb::DefaultInstance<frmDataGrid> {
    Q_OBJECT
public:
    frmDataGrid();

    vb::TabControl* SSTab1;
    vb::CheckBox* chkData; // "Data/Columns"
    vb::CheckBox* chkAlt;  // "Include Alternating Item"
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply;
    vb::CommonDialog cdlDataGrid;
    vb::ImageList imlIcons;
    // Main
    vb::TextBox* txtID;
    vb::ComboBox* cboGridLines;
    vb::ComboBox* cboGridColor;
    vb::TextBox* txtPad;
    vb::TextBox* txtSpace;
    vb::UpDown* updPad;
    vb::UpDown* updSpace;
    vb::OptionButton* optSortYes;
    vb::OptionButton* optSortNo;
    vb::Label* lblSub;
    vb::TextBox* txtSub;
    vb::Label* lblSortWarn;
    // Header, Body, Alternating Item
    std::unique_ptr<StylePages> styles;
    // Paging
    vb::Frame* fraPaging;
    vb::OptionButton* optPageYes;
    vb::OptionButton* optPageNo;
    vb::Frame* fraPagerStyle;
    vb::TextBox* txtPageSize;
    vb::Label* Label20;
    vb::TextBox* txtPageButtonCount;
    vb::ComboBox* cboPagerPosition;
    vb::ComboBox* cboPagerAlign;
    vb::ComboBox* cboPageStyle;
    vb::ControlArray<vb::Label> LabelNext{"LabelNext"};
    vb::TextBox* txtNext;
    vb::TextBox* txtPrev;
    // Columns
    vb::TreeView* tvColumns;
    vb::ListBox* lstSelected; // check-box style: the tick marks a read-only key column
    vb::CommandButton* cmdSelect;
    vb::CommandButton* cmdUp;
    vb::CommandButton* cmdDown;
    vb::CommandButton* cmdDelete;
    vb::Label* Label24;
    vb::Label* Label25; // the key field's name
    vb::ListBox* lst2;  // the chosen data fields that are no key
    // Data
    std::unique_ptr<DataSourcePanel> panel;
    vb::Frame* fraData;
    vb::ComboBox* cboDataMember;

    bool mPagingOn = false;
    bool mHasEditColumn = false;
    bool mHasDeleteColumn = false;
    int mKeyColumnPos = 0;
    // The SELECT builder was opened from the Columns tab, and has since closed: a statement is chosen,
    // and the tab is the user's to use.
    bool mBuilderOpened = false;
    bool mStatementChosen = false;
    // What the builder opened from the Columns tab finished on: its table (the grid's columns and
    // handlers read it too) and the control its data code binds (the grid's ID has to be that one).
    QString mBuilderTable;
    QString mBoundId;
    // The ASP.NET providers and data style before the assistant set its own, given back when it closes.
    mdlConnection::DotNetMode mSavedMode;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdSelect_Click();
    void cmdDelete_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void optSortYes_Click();
    void optSortNo_Click();
    void optPageYes_Click();
    void optPageNo_Click();
    void cboPageStyle_Click();
    void chkAlt_Click();
    void chkData_Click();
    void SSTab1_Click(int PreviousTab);

    // What the boxes hold, for the generator.
    DataGridMarkup::Settings Settings() const;
    // The database the Data tab holds, for the SELECT builder: its file, or its server (a data source or
    // host) with the database and the login typed; none while the tab names no database.
    CurrentConnection DataTabDatabase() const;

private:
    // The builder's table taken as the grid's: the Data tab's table box and its "Data Fields".
    void takeBuilderTable();
    // The Data tab's table chosen in the builder the Columns tab opened on the Data tab's database.
    void chooseDataTabTable(frmSQL& builder);
    // What stops Apply, as a message naming it; empty when the grid can be written.
    QString applyProblem() const;
};
