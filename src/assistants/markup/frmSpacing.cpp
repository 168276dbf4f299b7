/*
 * Supplies the constant texts, among them the table tag and cellspacing attribute, handed to the
 * shared dialog.
 */
#include "assistants/markup/frmSpacing.h"

const CellAttribute::Row frmSpacing::kRow = {QStringLiteral("frmSpacing"),  QStringLiteral("Cell Spacing"),
                                             QStringLiteral("CellSpacing"), QStringLiteral("table"),
                                             QStringLiteral("cellspacing"), {}};
