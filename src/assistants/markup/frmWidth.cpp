/*
 * Supplies the shared cell dialog's texts, tag and attribute, with no choices to list.
 */
#include "assistants/markup/frmWidth.h"

const CellAttribute::Row frmWidth::kRow = {QStringLiteral("frmWidth"),   QStringLiteral("Cell Width"),
                                           QStringLiteral("Cell Width"), QStringLiteral("TD"),
                                           QStringLiteral("Width"),      {}};
