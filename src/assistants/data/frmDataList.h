// The DataList assistant ("DataList Assistant"): six tabs (Main, Header, Body, Alternating Item,
// Columns, Data), the style pages with their colour and font pickers and bold and italic markers, the
// column chooser and the data-source panel; Apply writes the asp:DataList tag with its item template at
// the caret.
#pragma once

#include "assistants/data/DataListMarkup.h"
#include "assistants/data/DataSourcePanel.h"
#include "assistants/data/StylePages.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/ImageList.h"
#include "platform/TreeView.h"

#include <memory>

class frmDataList : public vb::Form, public vb::DefaultInstance<frmDataList> {
    Q_OBJECT
public:
    frmDataList();

    vb::TabControl* SSTab1;
    vb::CheckBox* chkData; // "Data/Data Items"
    vb::CheckBox* chkAlt;  // "Include Alternating Item"
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply;
    vb::CommonDialog cdlDataList;
    vb::ImageList imlIcons;
    // Main
    vb::TextBox* txtID;
    vb::ComboBox* cboGridLines;
    vb::ComboBox* cboDirection;
    vb::TextBox* txtPad;
    vb::TextBox* txtSpace;
    vb::TextBox* txtColumns;
    vb::UpDown* updPad;
    vb::UpDown* updSpace;
    vb::UpDown* updColumns;
    // Header, Body, Alternating Item
    std::unique_ptr<StylePages> styles;
    // Columns
    vb::TreeView* tvColumns;
    vb::ListBox* lstSelected;
    vb::CommandButton* cmdSelect;
    vb::CommandButton* cmdUp;
    vb::CommandButton* cmdDown;
    vb::CommandButton* cmdDelete;
    // Data
    std::unique_ptr<DataSourcePanel> panel;
    vb::Frame* fraData;

    QString mDatabaseName;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdSelect_Click();
    void cmdDelete_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void chkAlt_Click();
    void chkData_Click();

    // The tag's attribute lines: the main ones, the header, item and alternating item styles.
    QString DoMain() const;
    QString DoHeader() const;
    QString DoBody() const;
    QString DoAlt() const;
    // The data-binding lines of the item template.
    QString DoColumns() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
    bool m_leftForForm = false;
};
