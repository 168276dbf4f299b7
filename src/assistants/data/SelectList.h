// The select list creator's markup: an HTML select with its options, or an ASP.NET drop-down list with its
// list items or its data fields, as one coloured block.
#pragma once

#include "writing/Block.h"

#include <QList>
#include <QString>

namespace SelectList {

struct Entry {
    QString item, value;
};

struct Settings {
    bool aspNet = false;
    bool dataBound = false; // ASP.NET mode: DataTextField and DataValueField instead of entries
    QString id, width, textField, valueField;
    QList<Entry> entries;
    int selectedIndex = 0; // the entry that carries the selection marker
};

// The selection marker of entry i.
QString SelectedAttr(const Settings& settings, int i);
Writing::Block Markup(const Settings& settings);

} // namespace SelectList
