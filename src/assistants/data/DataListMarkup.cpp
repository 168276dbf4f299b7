#include "assistants/data/DataListMarkup.h"

namespace DataListMarkup {

using DataGridMarkup::AttributeLine;

QString MainLines(const Settings& in) {
    return AttributeLine(QStringLiteral("Id="), in.id) +
           AttributeLine(QStringLiteral("GridLines="), in.gridLines) +
           AttributeLine(QStringLiteral("cellpadding="), in.pad) +
           AttributeLine(QStringLiteral("cellspacing="), in.space) +
           AttributeLine(QStringLiteral("RepeatColumns="), in.columns) +
           AttributeLine(QStringLiteral("RepeatDirection="), in.direction);
}

QString ColumnLines(const QStringList& columns) {
    QString out;
    for (const QString& c : columns)
        out += QStringLiteral("\r\n\t\t<%# Container.DataItem(\"") + c + QStringLiteral("\")%>");
    return out;
}

QString Markup(const Settings& in) {
    QString s = QStringLiteral("\r\n<asp:DataList Runat=\"server\"") + MainLines(in);
    s += DataGridMarkup::StyleLines(in.styles[0], 0) + DataGridMarkup::StyleLines(in.styles[1], 1);
    if (in.alternating) s += DataGridMarkup::StyleLines(in.styles[2], 2);
    s += QStringLiteral(">\r\n\t<ItemTemplate>") + ColumnLines(in.selected) +
         QStringLiteral("\r\n\t</ItemTemplate>\r\n</ASP:DataList>");
    return s;
}

} // namespace DataListMarkup
