// The Select Case assistant: a VBScript Select Case block built case by case in a preview, or a bare
// framework of cases to fill in later, written at the caret in the server-code colour. It does not
// react to Escape.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/RichTextBox.h"

class frmSelectCase : public vb::Form, public vb::DefaultInstance<frmSelectCase> {
    Q_OBJECT
public:
    frmSelectCase();

    vb::Label* lblCase;
    vb::TextBox* txtCase; // the test expression
    vb::CommandButton* cmdEnter;
    vb::CheckBox* chkFramework; // "Just Enter Framework?"
    vb::Frame* frNum;           // "Number of Cases:", shown in framework mode
    vb::TextBox* txtNumber;
    vb::UpDown* UpDown1;
    vb::Frame* fraCase; // the case value, its code, ">>" and the preview
    vb::Label* lblChoice;
    vb::TextBox* txtChoice;
    vb::Label* lblCode;
    vb::TextBox* txtCode;
    vb::CommandButton* cmdPut;
    vb::RichTextBox* rtbSelectCase; // the block being built; the user may edit it
    vb::Frame* fraButtons;
    vb::CommandButton* cmdStartOver;
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply;

    // One case of the preview: the value written bare when it is numeric, else between double quotes.
    static QString CaseLines(const QString& value, const QString& code);
    // The number of cases of the framework Apply writes for the number box's text: a whole number of
    // the 16-bit range (a decimal rounded as the runtime rounds); any other text counts as 2.
    static int CaseCount(const QString& boxText);
    // The framework Apply writes: the Select line, count unnamed cases (none for 0 or less), End Select.
    static QString Framework(const QString& expression, int count);
    // The framework Enter writes in framework mode: three named cases.
    static QString NamedFramework(const QString& expression);

    // Empty box: red, "Data Must Be Entered", false.
    bool TestControl(vb::TextBox& box);
    void DoFrameWork();
    void doResize();

    void Form_Load() override;
    void Form_Resize() override;
    void chkFramework_Click();
    void cmdEnter_Click();
    void cmdPut_Click();
    void cmdApply_Click();
    void cmdStartOver_Click();
    void cmdCancel_Click();
};
