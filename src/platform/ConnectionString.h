// Connection strings: reading "key=value;" lists as the provider does, and turning the strings that
// generated pages carry (Jet and SQL Server providers, the Access and SQL Server ODBC drivers) into
// local ODBC strings for the drivers registered here:
//   Access role   an .mdb file through "MDBTools" (read-only), any other file through "SQLite3" with
//                 its no-create option (only an explicit create flag lets a missing file be made);
//                 a relative path resolves against a given base folder.
//   Server role   a server name that is an ODBC data source goes through it; any other name is a
//                 host (or a socket folder) of the PostgreSQL driver; a trusted login sends no user
//                 or password.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace vb::data {

// Driver names as registered with the driver manager.
QString SqliteDriverName();   // "SQLite3"
QString MdbDriverName();      // "MDBTools"
QString PostgresDriverName(); // "PostgreSQL Unicode"
QString FreeTdsDriverName();  // "FreeTDS"

// The pairs of a connection string in order, keys as written; values unquoted ("x", 'x', {x}).
QList<QPair<QString, QString>> ParseConnectionString(const QString& text);
// The value of key (compared without regard to case, blanks around it ignored); null when absent.
QString ConnectionValue(const QList<QPair<QString, QString>>& pairs, const QString& key);

// A file path made absolute: relative paths against baseFolder (the current folder when empty).
QString ResolveFilePath(const QString& path, const QString& baseFolder);

enum class FileKind { Missing, Sqlite, Jet, Other };
// What a file holds, by its first bytes: an empty file is an empty SQLite database.
FileKind SniffDatabaseFile(const QString& path);

// The ODBC string for a database file (path already absolute).
QString FileOdbcString(const QString& path, FileKind kind, bool allowCreate, const QString& password);

// What a server connection needs; server may be a data source name, a host, "host:port" or a
// socket folder.
struct ServerLogin {
    QString server;
    QString database; // empty: the data source's own, or the server's default database
    QString user;
    QString password;
    bool trusted = false;
};
QString ServerOdbcString(const ServerLogin& login);

// A connection string in any of the forms a page or the program uses, turned into a local ODBC
// string. provider is the connection's Provider property (used when the text names none); userId and
// password are Open's arguments (used when not empty). The file of an Access-role string is given back
// in filePath (absolute), its kind in fileKind; a server string fills server. Raises nothing: the
// caller checks filePath and fileKind.
struct LocalConnection {
    QString odbcString;
    QString filePath; // Access role: the resolved file
    FileKind fileKind = FileKind::Other;
    bool accessRole = false;
    bool serverRole = false;
    ServerLogin server; // server role
};
LocalConnection TranslateConnectionString(const QString& text, const QString& provider, const QString& userId,
                                          const QString& password, const QString& baseFolder,
                                          bool allowCreate);

} // namespace vb::data
