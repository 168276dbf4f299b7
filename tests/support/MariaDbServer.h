// A MariaDB server of this test program, in a folder of its own under /tmp: its data folder, its
// socket and its log there, listening on a free port of 127.0.0.1 besides. It reads no option file of
// the machine (so a server the system may run, started when the package was installed, is neither
// used nor disturbed), runs as the test's own user, and is stopped and removed at the end, also when
// the test program crashes or is killed.
//
// Logins: the test's own user through the socket (the server's administrator); "webuser" with a
// password over TCP, owner of the databases "shop" and "archive".
#pragma once

#include <QString>

namespace testenv::maria {

// Starts the server once for this test program; false when it cannot run here, Reason() saying why:
// tests skip only when MariaDB is not installed (Absent()), and fail otherwise.
bool Start();
bool Absent();
QString Reason();
void Stop(); // also done at exit

QString Host(); // "127.0.0.1"
int Port();
QString PasswordUser(); // "webuser"
QString Password();
QString Database();       // "shop"
QString SecondDatabase(); // "archive"
// The driver's name as the test's odbcinst.ini registers it ("MariaDB Unicode").
QString DriverName();

// Runs SQL as the administrator on a database; false (with the output in output) on failure.
bool Sql(const QString& sql, const QString& database = QStringLiteral("shop"), QString* output = nullptr);
// The rows of a query, each row's values joined by tabs, the rows by "\n".
bool Query(const QString& sql, QString* rows, const QString& database = QStringLiteral("shop"));

} // namespace testenv::maria

#define REQUIRE_MARIADB_SERVER()                                                                             \
    do {                                                                                                     \
        if (!testenv::maria::Start()) {                                                                      \
            if (testenv::maria::Absent()) QSKIP(qPrintable("No MariaDB here: " + testenv::maria::Reason())); \
            QFAIL(qPrintable("The MariaDB fixture did not start: " + testenv::maria::Reason()));             \
        }                                                                                                    \
    } while (false)
