// Cell Spacing: one number, written as the cellspacing attribute of the table tag whose name the
// command selected ("TABLE" becomes table cellspacing="4").
#pragma once

#include "assistants/markup/CellAttribute.h"

class frmSpacing : public CellAttribute::Dialog, public vb::DefaultInstance<frmSpacing> {
    Q_OBJECT
public:
    static const CellAttribute::Row kRow;
    frmSpacing() : Dialog(kRow) {}
};
