// The pieces the SELECT builder adds to its statement, composed without a window: the table as written
// into the statement, the WHERE and ORDER BY clauses, the operator list, and the names of the script
// variables the page fills from Request.
#pragma once

#include "database/SqlNames.h"

#include <QString>
#include <QStringList>

// The statement is the inside of a script string literal (its WHERE values are joined in as script
// expressions): a name of the database goes into it quoted for SQL where it needs it and then made the
// inside of the literal (ScriptStrings::ServerContents).
namespace SqlClauses {

// The table as the statement's SQL names it: as it is when plain, else quoted (in square brackets when
// its name holds a blank and no "]").
QString TableSpaces(const QString& table, const SqlNames::Quoting& quoting = SqlNames::Quoting::Brackets);

// The operators offered for a WHERE clause, in the order shown ("=>" stays as it always read).
QStringList Operators();

struct Where {
    QString field; // empty: no clause at all
    QString op;    // "Like" (exactly) compares inside '%...%'
    QString value; // a script expression, or "@name", or a number
    bool alphabetic = false;
    bool tableFormat = false;                                // Table.Field format: the field behind its table
    QString table;                                           // as TableSpaces gives it
    SqlNames::Quoting quoting = SqlNames::Quoting::Brackets; // how the database quotes the field's name
};
// The plain clause: " Where " + field + " " + op + " " + value + " ".
QString CleanWhere(const QString& field, const QString& op, const QString& value);
// The clause for the builder's controls. An alphabetic value is joined into the statement's string
// literal as a script expression whose apostrophes are doubled when the page runs; a value beginning
// "@" (a server parameter) is always written bare, without the table.
QString WhereClause(const Where& where);

// " Order by " + field (behind its table in Table.Field format) + " DESC" when descending; "" for no
// field.
QString OrderClause(const QString& field, const QString& table, bool tableFormat, bool descending,
                    const SqlNames::Quoting& quoting = SqlNames::Quoting::Brackets);

// The variables of the page's script blocks that take a Request value, in document order, repeats kept:
// for each block in which "=Request" (any case) comes before its "%>", the text from the second
// character after "<%" up to "=Request" (blanks kept, empty when "=Request" comes sooner).
QStringList RequestNames(const QString& page);

} // namespace SqlClauses
