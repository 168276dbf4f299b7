// The ASP.NET list-box dialog: one asp:ListBox tag with its ID and selection mode. Escape does not
// close it.
#pragma once

#include "assistants/aspnet/AspNetTagDialog.h"

class frmListBox : public AspNetTagDialog, public vb::DefaultInstance<frmListBox> {
    Q_OBJECT
public:
    frmListBox();
};
