// The SELECT builder's test run: the statement run against the chosen database and its rows shown in
// the builder's result list. A test never changes the database: the statement runs inside a
// transaction that is rolled back, and a Delete is run as the Select of the rows it would remove.
#pragma once

#include <QHash>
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
    QHash<QString, QString> values; // a sample value for each of JoinedValues(statement)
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

// What the page's script joins into the statement's literal (" & expression & "), each once, in order,
// as the value asked for: the variable itself for the builder's Replace(variable, "'", "''"), else the
// expression as written. Line breaks and split block ends are no such values.
QStringList JoinedValues(const QString& statement);

// The statement as the page sends it: the inside of the literal made text, each joined value taken
// from values (by JoinedValues' names; a missing one is empty), its apostrophes doubled where the page
// doubles them.
QString PageStatement(const QString& statement, const QHash<QString, QString>& values);

// The result of a run: the field names and, for each row, the text of every field, a Null as " ".
struct Result {
    QStringList names;
    QList<QStringList> rows;
};

// Runs the statement as the page would send it (PageStatement with the sample values), exactly so
// (blocking; raises the driver's error, which is the test's result). The
// connection opens with a 60-second time-out; whatever the statement does is rolled back before it closes.
Result Run(const Inputs& in);

// The builder's TestSQL: clears the list's headers and items, asks for a sample value of each value the
// page joins into the statement (the run stops when one is cancelled), runs the statement off the
// user-interface thread under the hourglass (the user may stop waiting), adds one header per field at its
// first width (a tenth of the list for the first field, 82 hundredths for the last of two or more, 4
// hundredths for those between), says "Sorry - no records in database" when there is no row, else adds the
// rows in one batch and gives every column an equal share of the list. An error is reported for "TestSQL" of
// frmSQL. Returns the field count (0 when the run failed before the fields were known).
int TestInto(vb::ListView& list, const Inputs& in, QWidget* window);

} // namespace SqlTestRun
