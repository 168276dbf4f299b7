// Cell Padding: one number, written as the cellpadding attribute of the table tag whose name the
// command selected ("TABLE" becomes table cellpadding="4").
#pragma once

#include "assistants/markup/CellAttribute.h"

class frmPadding : public CellAttribute::Dialog, public vb::DefaultInstance<frmPadding> {
    Q_OBJECT
public:
    static const CellAttribute::Row kRow;
    frmPadding() : Dialog(kRow) {}
};
