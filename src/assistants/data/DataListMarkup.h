// The DataList generator's markup: the asp:DataList tag with its main and style attributes and an item
// template of one data-binding line per chosen column.
#pragma once

#include "assistants/data/DataGridMarkup.h"

#include <QString>
#include <QStringList>

namespace DataListMarkup {

struct Settings {
    QString id = QStringLiteral("MyDataList");
    QString gridLines = QStringLiteral("Both");
    QString pad, space, columns;
    QString direction = QStringLiteral("Horizontal");
    DataGridMarkup::Style styles[3];
    bool alternating = false;
    QStringList selected;
};

// The attribute lines of the main attributes.
QString MainLines(const Settings& settings);
// The data-binding lines of the item template.
QString ColumnLines(const QStringList& columns);
QString Markup(const Settings& settings);

} // namespace DataListMarkup
