// SQLite files for data-access tests, made with the SQLite library itself (not through the layer
// under test).
#pragma once

#include <QString>

struct sqlite3;

namespace testenv {

// Creates (or replaces) the file at path and runs sql in it; returns path. An SQL error leaves its
// message in *error when given.
QString MakeSqliteFile(const QString& path, const QString& sql, QString* error = nullptr);
// Runs sql on an existing file; empty on success, else the error text.
QString RunSqlite(const QString& path, const QString& sql);
// The first column of the first row of a query ("" when none).
QString QuerySqlite(const QString& path, const QString& sql);

// Another program's hold on a file: an exclusive lock (BEGIN EXCLUSIVE) kept until Release or the end of
// the object, so that nobody else reads or writes the file meanwhile.
class SqliteLock {
public:
    explicit SqliteLock(const QString& path);
    ~SqliteLock() { Release(); }
    SqliteLock(const SqliteLock&) = delete;
    SqliteLock& operator=(const SqliteLock&) = delete;
    bool Held() const { return m_db != nullptr; }
    void Release();

private:
    sqlite3* m_db = nullptr;
};

} // namespace testenv
