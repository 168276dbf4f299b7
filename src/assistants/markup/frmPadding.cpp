/*
 * Supplies the constant texts, among them the table tag and cellpadding attribute, handed to the
 * shared dialog.
 */
#include "assistants/markup/frmPadding.h"

const CellAttribute::Row frmPadding::kRow = {QStringLiteral("frmPadding"),   QStringLiteral("Cell Padding"),
                                             QStringLiteral("Cell Padding"), QStringLiteral("table"),
                                             QStringLiteral("cellpadding"),  {}};
