// The Request assistant: classic ASP lines that read request values into script variables (one form
// field, every grabbed field at once, a server variable), optionally followed by a line that doubles the
// single quotes of the variable. Its combo box cboFormField is also the program-wide list of the grabbed
// form-field names, so the dialog stays loaded for the whole run: Exit, Escape and the close box only
// hide it.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmRequest : public vb::Form, public vb::DefaultInstance<frmRequest> {
    Q_OBJECT
public:
    frmRequest();

    vb::Frame* fraType;
    vb::OptionButton* optForm;        // "Request.Form", selected
    vb::OptionButton* optQueryString; // "Request.QueryString"
    vb::Frame* fraAuto;
    vb::CommandButton* cmdAuto; // "Auto Create Variables": a line for every grabbed field
    vb::CheckBox* chkAutoReplace;
    vb::Frame* fraManual;
    vb::Label* lblVariable;
    vb::TextBox* txtVariable; // V of the manual line
    vb::Label* lblFormField;
    vb::ComboBox* cboFormField; // F of the manual line; the grabbed form-field names, unsorted
    vb::CheckBox* chkReplace;
    vb::CommandButton* CmdApply; // the default button
    vb::Frame* fraServer;
    vb::ComboBox* cboServer; // S: the server variable
    vb::Label* lblServerHint;
    vb::Label* lblVariable2;
    vb::TextBox* txtVariable2; // W: the optional variable of the server-variable line
    vb::CommandButton* cmdServer;
    vb::CommandButton* cmdExit;

    // The parts of the line being built.
    QString strvariablename;
    QString strFormFieldName;
    QString strReplaceSyntax;

    // The lines, composed from the boxes' texts. A double quote of a field or server-variable name is
    // doubled inside the script's string.
    enum class Kind { Form, QueryString };
    static QString EscapingLine(const QString& variable);
    static QString ManualLine(Kind kind, const QString& variable, const QString& field, bool escaping);
    static QString AutomaticLine(Kind kind, const QString& variable, const QString& field, bool escaping);
    static QString ServerLine(const QString& serverVariable, const QString& variable);
    // The 28 server variables of the list, in its order.
    static const QStringList& ServerVariables();

    void VariableTest();
    void FormFieldTest();
    void GetReplaceSyntax();
    void GetVariables();
    void Replace();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void CmdApply_Click();
    void cmdAuto_Click();
    void cmdServer_Click();
    void cmdExit_Click();
    void txtVariable_GotFocus();
    void txtVariable_LostFocus();
    void cboFormField_GotFocus();

private:
    Kind kind() const { return optQueryString->Value() ? Kind::QueryString : Kind::Form; }
    bool m_variableMissing = false;
    bool m_fieldMissing = false;
};
