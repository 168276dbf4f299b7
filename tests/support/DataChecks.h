// Checks shared by the data-access tests.
#pragma once

#include <QString>

#include <functional>

namespace vb::dmo {
class Database;
}

namespace testenv {

// Runs fn and returns the number of the run-time error it raises (0 when none), its description in
// *text when given.
int ErrorOf(const std::function<void()>& fn, QString* text = nullptr);

// Where the names-only listing of a database's tables (LoadAllColumnNames) differs from the full one
// (LoadAllColumns: the names of each table's catalogue columns, in order): one line a difference, empty
// when they agree.
QString NamesListingDiffers(const vb::dmo::Database& full, const vb::dmo::Database& names);

} // namespace testenv
