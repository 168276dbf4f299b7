// The connection variables the database tools share. One copy for the whole program; the dialogs read
// and write them by name.
#pragma once

#include <QString>

// The Access-role database: the file picked last (relative to the current document, or as typed).
extern QString gPickedAccessDb;

// Generated ASP.NET data code: SqlClient (server) or OleDb (Access) classes, "dataset" or
// "dataReader" style.
extern bool gDotNetSqlClient;
extern bool gDotNetOleDb;
extern QString gDotNetDataStyle;
