/*
 * Supplies only data: the captions, tag and attribute name that make the shared cell dialog set
 * heights.
 */
#include "assistants/markup/frmHeight.h"

const CellAttribute::Row frmHeight::kRow = {QStringLiteral("frmHeight"),   QStringLiteral("Cell Height"),
                                            QStringLiteral("Cell Height"), QStringLiteral("TD"),
                                            QStringLiteral("Height"),      {}};
