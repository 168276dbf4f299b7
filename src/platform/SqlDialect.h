// What a connected driver says about its engine's SQL: the engine's name (SQL_DBMS_NAME), the
// character it quotes names with (SQL_IDENTIFIER_QUOTE_CHAR) and its own keywords (SQL_KEYWORDS).
// Each server the program logs in to is remembered by its name for the rest of the run, so that the
// code written for it later quotes names as that engine reads them.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vb::odbc {

class Link;

struct SqlDialect {
    QString dbms;         // "MariaDB", "PostgreSQL", "SQLite", "Microsoft SQL Server"
    QString quote;        // "`", "\"", "[" (empty when the driver does not quote names)
    QStringList keywords; // upper case
};

SqlDialect DialectOf(Link& link);

// Remembers the dialect of the server reached by that name (a data source or a host), compared
// without regard to case; thread-safe, since logins run off the user-interface thread.
void RememberDialect(const QString& server, const SqlDialect& dialect);
std::optional<SqlDialect> KnownDialect(const QString& server);

} // namespace vb::odbc
