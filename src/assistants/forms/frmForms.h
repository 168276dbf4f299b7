// The form assistant: writes a post, get or ASP.NET form around the editor's selection, optionally laid
// out as a two-column table, leaves the caret inside it and opens the form contents assistant there.
// Its current-connection property set is written by the connection dialog when the assistant opens it
// ("frmforms").
#pragma once

#include "database/CurrentConnection.h"
#include "platform/Controls.h"
#include "platform/Form.h"

// The form being written is an ASP.NET form (only True inside an Apply).
extern bool gAspNetForm;
// "Auto Create Input Form" is ticked.
extern bool gFormDatabaseMode;

class frmForms : public vb::Form, public vb::DefaultInstance<frmForms> {
    Q_OBJECT
public:
    frmForms();

    vb::Label* lblURL;
    vb::TextBox* txtURL;
    vb::Label* lblFormName;
    vb::TextBox* txtFormName;
    vb::Frame* fraXfer;
    vb::OptionButton* optPost;
    vb::OptionButton* optGet;
    vb::Label* lblTarget;
    vb::ComboBox* txtTarget;
    vb::CheckBox* chkTable;
    vb::CheckBox* chkRunat;
    vb::CheckBox* chkValidate;
    vb::CommandButton* cmdApply;
    vb::CommandButton* cmdCancel;

    QString strformNameString;
    QString strTargetAttr;
    QString strRunatAttr;
    bool bValidate = false;

    // The SQL Server connection chosen in the connection dialog for this assistant.
    CurrentConnection ConnectionProps;

    void DoApply();
    void GetFormName();
    void GetTarget();
    void GetRunat();
    void MakeBasic();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdApply_Click();
    void cmdCancel_Click();
    void chkTable_Click();
    void chkRunat_Click();
    void txtURL_Change();
};
