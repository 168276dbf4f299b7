// The DataList generator's markup: the asp:DataList tag around its attribute lines (main, header, item
// and alternating item styles) and an item template of one data-binding line per chosen column.
#pragma once

#include <QString>
#include <QStringList>

namespace DataListMarkup {

// The boxes of the Main tab, as their texts.
struct Main {
    QString id, gridLines, pad, space, columns, direction;
};

// The six main attribute lines, always, in their order; an empty box gives an empty value.
QString MainLines(const Main& main);
// The data-binding lines of the item template, first to last.
QString ColumnLines(const QStringList& columns);
// The whole tag: its opening on a new line, the attribute lines, the item template with the column
// lines, the closing tag.
QString Tag(const QString& attributeLines, const QString& columnLines);

} // namespace DataListMarkup
