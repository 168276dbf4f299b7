// Table and column names as the generated SQL writes them. A plain name (ASCII letters, digits and "_",
// not beginning with a digit) is written as the writers always wrote it; any other name is quoted the
// way the data source's SQL quotes names, so that a blank, a quote or a bracket in it stays part of the
// name. Putting the SQL into a script's string literal is ScriptStrings' part, not this one.
#pragma once

#include <QString>

namespace SqlNames {

enum class Quoting {
    // [name], or "name" (its quotes doubled) when the name holds a "]": the Access-role files (whose
    // SQLite files refuse a doubled "]" in brackets) and SQL Server.
    Brackets,
    // "name", its quotes doubled: PostgreSQL.
    DoubleQuotes,
};

// A server as the connection layer reaches it: a data source of the PostgreSQL driver, or any name that
// is no data source (a host, which the PostgreSQL driver serves), quotes; a data source of another
// driver takes brackets.
Quoting OfServer(const QString& server);
// The connection kind as gConnKind holds it: "sql" is the server, any other kind an Access-role file.
Quoting Of(const QString& kind, const QString& server);

bool IsPlain(const QString& name);
// The name quoted, plain or not.
QString Quoted(const QString& name, Quoting quoting);
// A plain (or empty) name as it is, any other quoted.
QString Name(const QString& name, Quoting quoting);
// A plain name in square brackets (as the builders' field lists write every field), any other quoted.
QString Bracketed(const QString& name, Quoting quoting);

} // namespace SqlNames
