// The names in a JSON array of strings, as a catalogue query aggregates a table's column names into one
// value (["id","name"]): one row a table rather than one a column, which is what a driver's copying of
// every value it returns makes worth it.
#pragma once

#include <QStringList>
#include <QStringView>

namespace vb::data {

// False for a text that is no such array (names are then left as they were).
bool JsonNames(QStringView json, QStringList& names);

} // namespace vb::data
