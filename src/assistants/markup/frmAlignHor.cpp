/*
 * Supplies the row for the alignment dialog; its items make the shared form show a list, not a
 * number box.
 */
#include "assistants/markup/frmAlignHor.h"

const CellAttribute::Row frmAlignHor::kRow = {
    QStringLiteral("frmAlignHor"),
    QStringLiteral("Horizontal Cell Alignment"),
    QStringLiteral("Horizontal"),
    QStringLiteral("TD"),
    QStringLiteral("Align"),
    {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}};
