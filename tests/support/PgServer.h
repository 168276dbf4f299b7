// A PostgreSQL server of this test program, in a folder of its own under the system's temporary
// folder: initdb and pg_ctl run as the test's user, or as "postgres" through runuser when the tests
// run as root; it listens on a unix socket only (no TCP) and is stopped and removed at the end, also
// when the test program crashes or is killed.
//
// Logins: the test's own user logs in trusted (peer, no password); "webuser" with a password.
// The database "shop" (owned by webuser) holds serial, identity and composite keys, a view, a
// second schema "sales", "dt..."/"sys..." tables and functions; "archive" is a second database.
#pragma once

#include <QString>
#include <QStringList>

namespace testenv::pg {

// Starts the server once for this test program; false when it cannot run here. Reason() then tells
// why: tests skip (QSKIP) only when PostgreSQL is absent, and fail otherwise (see Absent()).
bool Start();
bool Absent();    // PostgreSQL is not installed (or there is no user to run it as)
QString Reason(); // why Start returned false
void Stop();      // also done at exit
// Stops the running server as its administrator's shutdown does (its clients' sessions cut at once),
// keeping its databases, and starts it again; false (with why in Reason()) when pg_ctl failed.
bool Halt();
bool Resume();

QString SocketFolder();   // the server name for a connection
QString TrustedUser();    // the test's own user (peer login)
QString PasswordUser();   // "webuser"
QString Password();       // its password
QString Database();       // "shop"
QString SecondDatabase(); // "archive"

// Runs SQL as the superuser on a database; false (with the output in output) on failure.
bool Psql(const QString& sql, const QString& database = QStringLiteral("shop"), QString* output = nullptr);

} // namespace testenv::pg

// Starts the server for the running test function, or ends that function: skipped, saying why, where
// PostgreSQL is not installed; failed where it is and did not start. Use it in the test function (or
// in init) itself, so the skip or failure ends that function.
#define REQUIRE_PG_SERVER()                                                                                  \
    do {                                                                                                     \
        if (!testenv::pg::Start()) {                                                                         \
            if (testenv::pg::Absent()) QSKIP(qPrintable("No PostgreSQL here: " + testenv::pg::Reason()));    \
            QFAIL(qPrintable("The PostgreSQL fixture did not start: " + testenv::pg::Reason()));             \
        }                                                                                                    \
    } while (false)
