#include "assistants/data/frmADOConnect.h"

frmADOConnect::frmADOConnect() : vb::Form(QStringLiteral("frmADOConnect")) {
    SetCaption(QStringLiteral("ADO Connection Assistant"));
    txtDSN = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtDSN"), 1560, 1800, 2295, 285);
    txtDSN->SetVisible(false);
    txtPWD = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtPWD"), 1560, 2160, 2295, 285);
    txtPWD->SetPasswordChar(QStringLiteral("*"));
}
