/*
 * Composes the text of an ASP.NET DataList from plain strings, without touching a page. The
 * results of MainLines and ColumnLines are meant as the two inputs of Tag, which sets them into
 * the opening tag and the item template.
 */
#include "assistants/data/DataListMarkup.h"

#include "assistants/data/DataGridMarkup.h"

namespace DataListMarkup {

using DataGridMarkup::AttributeLine;

QString MainLines(const Main& in) {
    return AttributeLine(QStringLiteral("Id="), in.id) +
           AttributeLine(QStringLiteral("GridLines="), in.gridLines) +
           AttributeLine(QStringLiteral("cellpadding="), in.pad) +
           AttributeLine(QStringLiteral("cellspacing="), in.space) +
           AttributeLine(QStringLiteral("RepeatColumns="), in.columns) +
           AttributeLine(QStringLiteral("RepeatDirection="), in.direction);
}

// A column Name becomes a line binding Container.DataItem("Name"); an empty list leaves the
// template without lines.
QString ColumnLines(const QStringList& columns) {
    QString out;
    for (const QString& c : columns)
        out += QStringLiteral("\r\n\t\t<%# Container.DataItem(\"") + c + QStringLiteral("\")%>");
    return out;
}

QString Tag(const QString& attributeLines, const QString& columnLines) {
    return QStringLiteral("\r\n<asp:DataList Runat=\"server\"") + attributeLines +
           QStringLiteral(">\r\n\t<ItemTemplate>") + columnLines +
           QStringLiteral("\r\n\t</ItemTemplate>\r\n</ASP:DataList>");
}

} // namespace DataListMarkup
