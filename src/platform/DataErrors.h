// Error numbers of the data-access classes, as the forms compare them, and the one place that turns a
// driver's diagnostics into a vb::VbError (vb::Raise). Where a driver gives no text the description
// names the file, table or server the call was about.
#pragma once

#include <QList>
#include <QString>

namespace vb::data {

// The connection and recordset classes (ADO's numbers).
enum AdoError : int {
    adErrUnspecified = -2147467259,   // &H80004005: the provider failed (connect, most driver errors)
    adErrNoSuchTable = -2147217865,   // &H80040E37: the table does not exist
    adErrCommandFailed = -2147217900, // &H80040E14: the statement was refused (syntax, permission)
    adErrIntegrity = -2147217873,     // &H80040E2F: a key or constraint refused the change
    adErrTimeout = -2147217871,       // &H80040E31: the time-out expired
    adErrNoCurrentRecord = 3021,      // BOF or EOF is True, or the record was deleted
    adErrFeatureNotAvailable = 3251,  // the recordset does not allow this (AddNew on a read-only one)
    adErrItemNotFound = 3265,         // no field or parameter of that name or position
    adErrObjectClosed = 3704,         // the object is closed
    adErrObjectOpen = 3705,           // the object is open
    adErrInvalidConnection = 3709,    // the command has no open connection
};

// The file catalogue (DAO's numbers).
enum DaoError : int {
    daoErrNotValidPath = 3044,       // the path does not name an existing file
    daoErrItemNotFound = 3265,       // no table, field or index of that name
    daoErrReadOnly = 3027,           // the database is read-only
    daoErrNoInputTable = 3078,       // a recordset on a table that does not exist
    daoErrOdbcCallFailed = 3146,     // the driver refused a call
    daoErrUnrecognizedFormat = 3343, // the file is not a database
};

// The server catalogue (the management objects' numbers).
enum DmoError : int {
    dmoErrNotConnected = -2147201022, // &H80045002: the server object is not connected
    dmoErrLoginFailed = -2147203048,  // &H80044818: the server refused the login or did not answer
    dmoErrNotFound = -2147199728,     // &H80045510: no database or table of that name
    dmoErrDriverFailed = -2147203071, // &H80044801: the server refused a catalogue call
};

// One diagnostic record of a driver call (the ODBC layer's Diagnostic).
struct DriverMessage {
    QString state;  // SQLSTATE, "HY000"
    int native = 0; // the driver's own number
    QString text;   // the driver's text
};

// Where a failure came from, so the right family of numbers is used.
enum class Family { Ado, Dao, Dmo };

// Raises the failure of a driver call. The number comes from the diagnostics (a missing table, a
// time-out, a refused key) or is fallbackNumber; the description is the driver's text, prefixed by
// context when given ("Cannot connect to the server \"x\""), or when the driver said nothing,
// context alone.
[[noreturn]] void RaiseDriverError(Family family, const QList<DriverMessage>& messages, int fallbackNumber,
                                   const QString& context);

// The number a family gives to a failure with these messages (fallbackNumber when nothing special).
int ErrorNumberFor(Family family, const QList<DriverMessage>& messages, int fallbackNumber);

} // namespace vb::data
