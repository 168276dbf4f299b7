// Cell Height: one number, written as the Height attribute of the table cell tag whose name "TD" the
// command selected left of the caret ("TD" becomes TD Height="40").
#pragma once

#include "assistants/markup/CellAttribute.h"

class frmHeight : public CellAttribute::Dialog, public vb::DefaultInstance<frmHeight> {
    Q_OBJECT
public:
    static const CellAttribute::Row kRow;
    frmHeight() : Dialog(kRow) {}
};
