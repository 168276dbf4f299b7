// Create New SubRoutine: a VB Sub or a C# method around the editor's selection (its body), with the
// argument list of a general or a DataGrid event handler, none, or a typed one.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

#include <optional>

class frmSub : public vb::Form, public vb::DefaultInstance<frmSub> {
    Q_OBJECT
public:
    frmSub();

    vb::Label* lblLanguage;
    vb::ComboBox* cboLanguage; // "VB", "C#"; typed text accepted
    vb::Label* lblSubName;
    vb::TextBox* txtSubName;
    vb::Label* lblArguments;
    vb::ComboBox* cboArguments; // "None", "General", "DataGrid", or the argument list typed
    vb::CommandButton* cmdCancel;
    vb::CommandButton* cmdApply; // the default button

    // The sub-routine for a language ("VB" or "C#"), name, argument choice and body (empty: none), with
    // where the caret goes inside it (-1: after it); none for any other language.
    struct Skeleton {
        QString text;
        qsizetype caret = -1;
    };
    static std::optional<Skeleton> Compose(const QString& language, const QString& name,
                                           const QString& arguments, const QString& body);

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdApply_Click();
    void cmdCancel_Click();
};
