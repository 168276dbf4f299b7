// Vertical Cell Alignment: a list of alignments, written as the Valign attribute of the table cell tag
// whose name "TD" the command selected ("TD" becomes TD Valign="Top").
#pragma once

#include "assistants/markup/CellAttribute.h"

class frmVert : public CellAttribute::Dialog, public vb::DefaultInstance<frmVert> {
    Q_OBJECT
public:
    static const CellAttribute::Row kRow;
    frmVert() : Dialog(kRow) {}
};
