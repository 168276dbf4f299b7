/*
 * Supplies the captions, tag, attribute and three choices that the shared CellAttribute::Dialog
 * works from.
 */
#include "assistants/markup/frmVert.h"

const CellAttribute::Row frmVert::kRow = {
    QStringLiteral("frmVert"),  QStringLiteral("Vertical Cell Alignment"),
    QStringLiteral("Vertical"), QStringLiteral("TD"),
    QStringLiteral("Valign"),   {QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom")}};
