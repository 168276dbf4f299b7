// Cell Width: one number, written as the Width attribute of the table cell tag whose name "TD" the
// command selected left of the caret ("TD" becomes TD Width="80").
#pragma once

#include "assistants/markup/CellAttribute.h"

class frmWidth : public CellAttribute::Dialog, public vb::DefaultInstance<frmWidth> {
    Q_OBJECT
public:
    static const CellAttribute::Row kRow;
    frmWidth() : Dialog(kRow) {}
};
