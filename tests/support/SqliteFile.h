// SQLite files for data-access tests, made with the SQLite library itself (not through the layer
// under test).
#pragma once

#include <QString>

namespace testenv {

// Creates (or replaces) the file at path and runs sql in it; returns path. An SQL error leaves its
// message in *error when given.
QString MakeSqliteFile(const QString& path, const QString& sql, QString* error = nullptr);
// Runs sql on an existing file; empty on success, else the error text.
QString RunSqlite(const QString& path, const QString& sql);
// The first column of the first row of a query ("" when none).
QString QuerySqlite(const QString& path, const QString& sql);

} // namespace testenv
