// The ODBC set-up of a test program: a folder of this run holding odbcinst.ini (the SQLite3,
// MDBTools, PostgreSQL Unicode, FreeTDS and MariaDB Unicode drivers, found from the system's
// /etc/odbcinst.ini or at Debian's library paths) and odbc.ini (data sources the test adds), with ODBCSYSINI
// pointing at it and ODBCINI at an empty user file, so the user's own data sources never show.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace testenv::odbc {

// Call from initTestCase, after testenv::Init and before the first ODBC call.
void Init();
QString Folder();

// Adds (or replaces) the system data source name with its driver and attributes.
void AddDataSource(const QString& name, const QString& driver,
                   const QList<QPair<QString, QString>>& attributes = {});
void RemoveDataSource(const QString& name);
void RemoveAllDataSources();

// The driver's library as written into odbcinst.ini, empty when the system has none.
QString DriverLibrary(const QString& driver);

} // namespace testenv::odbc
