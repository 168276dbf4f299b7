// The tab-order dialog. For now only its field list, which the form-field scan fills, and the end of the
// tab-order collection mode when it unloads; the dialog's own controls come with the form assistants.
#pragma once

#include "platform/Controls.h"
#include "platform/Form.h"

class frmFieldTabs : public vb::Form, public vb::DefaultInstance<frmFieldTabs> {
    Q_OBJECT
public:
    frmFieldTabs();

    vb::ListBox* lstFields; // the grabbed form-field names, unsorted, several may be selected

    void Form_Unload(int& Cancel) override;
};
