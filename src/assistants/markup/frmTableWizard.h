// The Table Assistant: writes a whole HTML table, or an ASP.NET table server control, at the caret in one
// edit, and keeps a live preview of it in its own browser, shown or hidden with a button.
#pragma once

#include "assistants/markup/TableMarkup.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/WebBrowser.h"

class QTimer;

class frmTableWizard : public vb::Form, public vb::DefaultInstance<frmTableWizard> {
    Q_OBJECT
public:
    frmTableWizard();

    vb::Frame* SSPanel1; // holds every control
    vb::Frame* SSFrame2; // "Insert Table"
    vb::Label *Label2, *Label3;
    vb::TextBox* txtRows;
    vb::UpDown* UpDown1;
    vb::TextBox* txtCols;
    vb::UpDown* UpDown2;
    vb::CheckBox* optBorder;
    vb::TextBox* txtBorder;
    vb::UpDown* UpDown5;
    vb::Frame* SSFrame1; // "Initial Cell Contents"
    vb::OptionButton *OptTab, *optSpace, *OptNbsp, *OptNothing;
    vb::Frame* SSFrame3; // "Cell Contents Alignment"
    vb::Label *Label7, *Label8, *Label5, *Label6;
    vb::TextBox* txtPad;
    vb::UpDown* UpDown3;
    vb::TextBox* txtSpace;
    vb::UpDown* UpDown4;
    vb::ComboBox* Combo1; // horizontal alignment
    vb::ComboBox* combo2; // vertical alignment
    vb::CheckBox* chkRunat;
    vb::Label* lblID;
    vb::TextBox* txtID;
    vb::CommandButton* cmdShow;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdClose; // "&Apply", the default button
    vb::WebBrowser* brwWebBrowser;

    // The preview page's file in the product's temporary folder.
    static QString PreviewFile();
    // Whether a change is waiting for the preview to be rebuilt (a burst of changes rebuilds it once).
    bool PreviewPending() const;

    // The table into the editor, with and without a border.
    void BorderYes();
    void BorderNo();
    // The cell filler from the content options; the run-at attribute, mode and id box; the id.
    void GetBetween();
    void CheckRunat();
    void CheckDotNet();
    // Rebuilds the preview page now, saves it and shows it in the browser.
    void CreateTable();
    void centerMe();
    void doResize();

    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;
    void cmdClose_Click();
    void cmdCancel_Click();
    void cmdShow_Click();
    void optBorder_Click();
    void UpDown1_Change();

private:
    // Reads the boxes into the working values; false (with the message where the user must be told) when
    // the counts cannot make a table.
    bool readValues(bool applying);
    void writeTable();
    void schedulePreview();

    TableMarkup::Values m_values;
    vb::OleColor m_tagColor = 0;
    QTimer* m_previewTimer;
    bool m_resizing = false;
};
