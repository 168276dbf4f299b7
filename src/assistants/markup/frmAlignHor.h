// Horizontal Cell Alignment: a list of alignments, written as the Align attribute of the table cell
// tag whose name "TD" the command selected ("TD" becomes TD Align="Left").
#pragma once

#include "assistants/markup/CellAttribute.h"

class frmAlignHor : public CellAttribute::Dialog, public vb::DefaultInstance<frmAlignHor> {
    Q_OBJECT
public:
    static const CellAttribute::Row kRow;
    frmAlignHor() : Dialog(kRow) {}
};
