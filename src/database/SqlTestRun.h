// The SELECT builder's test run: the statement run against the chosen database and its rows shown in
// the builder's result list. A test never changes the database: the statement runs inside a
// transaction that is rolled back, and a Delete is run as the Select of the rows it would remove.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
namespace vb {
class ListView;
}

namespace SqlTestRun {

// What a run reads: the statement and the database box, the connection kind ("odbc", "ole" or "sql"),
// the server login of the connection dialog, and the folder a relative database path resolves against
// (the active document's).
struct Inputs {
    QString statement;
    QString database;
    QString kind;
    QString server;
    QString user;
    QString password;
    bool trusted = false;
    QString baseFolder;
};

// The connection string for the kind; empty for any other kind (the open then fails and is reported).
QString ConnectionString(const Inputs& in);

// A Delete statement as the Select of the rows it would remove ("Delete * from T where x" ->
// "Select * from T where x"); any other statement unchanged.
QString SelectOfDelete(const QString& statement);

// Bracketed names outside quoted text in double quotes, as the PostgreSQL driver reads names
// ("[Order Details]" -> "\"Order Details\""); quoted text ('...' and "...") is left as written.
QString BracketsToQuotes(const QString& statement);

// The result of a run: the field names and, for each row, the text of every field, a Null as " ".
struct Result {
    QStringList names;
    QList<QStringList> rows;
};

// Runs the statement as the page would send it (the statement box holds the inside of the page's
// string literal: its doubled quotes one, its split "%>" whole) (blocking; raises the driver's error). The
// connection opens with a 60-second time-out; whatever the statement does is rolled back before it closes.
Result Run(const Inputs& in);

// The builder's TestSQL: clears the list's headers and items, runs the statement off the user-interface
// thread under the hourglass (the user may stop waiting), adds one header per field at its first width
// (a tenth of the list for the first field, 82 hundredths for the last of two or more, 4 hundredths for
// those between), says "Sorry - no records in database" when there is no row, else adds the rows in one
// batch and gives every column an equal share of the list. An error is reported for "TestSQL" of
// frmSQL. Returns the field count (0 when the run failed before the fields were known).
int TestInto(vb::ListView& list, const Inputs& in, QWidget* window);

} // namespace SqlTestRun
