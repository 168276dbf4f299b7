#include "assistants/forms/frmFieldTabs.h"

#include "base/Globals.h"

frmFieldTabs::frmFieldTabs() : vb::Form(QStringLiteral("frmFieldTabs")) {
    SetCaption(QStringLiteral("Set Form Field Tab Index"));
    lstFields = vb::MakeControl<vb::ListBox>(Client(), QStringLiteral("lstFields"), 120, 360, 2895, 2010);
    lstFields->SetMultiSelect(1);
}

void frmFieldTabs::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel)
    gFieldTabIndexMode = false;
}
