// The file error prompt of a replace run: what failed on which file, and Continue, Stop or Exit, with
// "Log error" and "Don't prompt for this error again". The answer is left in Tag: the action letter ("c",
// "s", "x"), then the two boxes' values, e.g. "c10"; the caller reads it and unloads the prompt.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmGlobalError : public vb::Form, public vb::DefaultInstance<frmGlobalError> {
    Q_OBJECT
public:
    frmGlobalError();

    vb::Label* Label1;
    vb::Label* Label2;
    vb::CommandButton* cmdContinue;
    vb::CommandButton* cmdStop;
    vb::CommandButton* cmdExit;
    vb::CheckBox* chkLog;
    vb::CheckBox* chkDontPrompt;

    QString Tag;

    void Form_Load() override;
    void cmdContinue_Click() { answer(QStringLiteral("c")); }
    void cmdStop_Click() { answer(QStringLiteral("s")); }
    void cmdExit_Click() { answer(QStringLiteral("x")); }

private:
    void answer(const QString& letter);
};
