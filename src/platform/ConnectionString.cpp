/*
 * Turns a connection string, with a provider and login given beside it, into an ODBC string for
 * the drivers named here. TranslateConnectionString splits the text into pairs, then chooses by
 * provider and driver between a database file, a server, and an ODBC string that is passed on. A
 * file is recognised by its first bytes and goes to the SQLite or the MDB Tools driver; a SQL
 * Server login goes to a data source of that name or to the PostgreSQL driver. No state is kept
 * between calls: the ODBC string and the choices behind it are returned together in a
 * LocalConnection.
 */
#include "platform/ConnectionString.h"

#include "platform/OdbcDataSources.h"
#include "platform/OdbcLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vb::data {

// The ODBC driver manager looks a driver up by its registered name, so these names must match the
// registration exactly. isFileDriver also compares against this one and the MDB name.
QString SqliteDriverName() {
    return QStringLiteral("SQLite3");
}
QString MdbDriverName() {
    return QStringLiteral("MDBTools");
}
QString PostgresDriverName() {
    return QStringLiteral("PostgreSQL Unicode");
}
QString FreeTdsDriverName() {
    return QStringLiteral("FreeTDS");
}

// Pairs keep the order, spelling and duplicates of the text; ConnectionValue settles case and
// duplicates later. For example, Server=a;Database="x;y" gives (Server, a) and (Database, x;y),
// because a semicolon inside quotes does not end the value.
QList<QPair<QString, QString>> ParseConnectionString(const QString& text) {
    QList<QPair<QString, QString>> pairs;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        // key: up to "="; a ";" before it ends an empty entry
        int eq = i;
        while (eq < n && text.at(eq) != QLatin1Char('=') && text.at(eq) != QLatin1Char(';'))
            ++eq;
        QString key = text.mid(i, eq - i).trimmed();
        // A word without "=" is kept as a key with an empty value: Foo;A=1 gives (Foo, empty) and
        // (A, 1).
        if (eq >= n || text.at(eq) == QLatin1Char(';')) {
            if (!key.isEmpty()) pairs.append({key, QString(QLatin1String(""))});
            i = eq + 1;
            continue;
        }
        int j = eq + 1;
        // Blanks are skipped first so that an opening quote or brace after them is still seen as
        // one.
        while (j < n && text.at(j) == QLatin1Char(' '))
            ++j;
        QString value;
        if (j < n && (text.at(j) == QLatin1Char('"') || text.at(j) == QLatin1Char('\'') ||
                      text.at(j) == QLatin1Char('{'))) {
            const QChar open = text.at(j);
            const QChar close = open == QLatin1Char('{') ? QLatin1Char('}') : open;
            ++j;
            while (j < n) {
                if (text.at(j) == close) {
                    // a doubled closing character stands for itself
                    if (j + 1 < n && text.at(j + 1) == close) {
                        // In {a}}b} the pair of braces adds one "}" and the last brace ends the
                        // value, giving a}b. If no closing character comes, the value runs to the
                        // end of the text, semicolons included.
                        value += close;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text.at(j++);
            }
            // Text between the closing character and the next semicolon is dropped.
            while (j < n && text.at(j) != QLatin1Char(';'))
                ++j;
        } else {
            int end = j;
            while (end < n && text.at(end) != QLatin1Char(';'))
                ++end;
            value = text.mid(j, end - j).trimmed();
            j = end;
        }
        // A null string means "key not present" to ConnectionValue and its callers, so a value
        // that is present but empty must not be null.
        if (value.isNull()) value = QLatin1String("");
        if (!key.isEmpty()) pairs.append({key, value});
        i = j + 1;
    }
    return pairs;
}

// The first pair with the key wins. Null says the key is missing, while an empty string says it
// was given without a value.
QString ConnectionValue(const QList<QPair<QString, QString>>& pairs, const QString& key) {
    for (const auto& p : pairs)
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) return p.second;
    return QString();
}

// A blank path stays empty instead of turning into the base folder itself. With the base /app,
// data/a.db becomes /app/data/a.db and ../a.db becomes /a.db.
QString ResolveFilePath(const QString& path, const QString& baseFolder) {
    QString p = path.trimmed();
    if (p.isEmpty()) return p;
    if (QDir::isAbsolutePath(p)) return QDir::cleanPath(p);
    QString base = baseFolder.isEmpty() ? QDir::currentPath() : baseFolder;
    return QDir::cleanPath(QDir(base).absoluteFilePath(p));
}

// A folder counts as Missing, while a file that exists but cannot be opened is Other.
FileKind SniffDatabaseFile(const QString& path) {
    QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir()) return FileKind::Missing;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return FileKind::Other;
    QByteArray head = f.read(32);
    if (head.isEmpty()) return FileKind::Sqlite; // SQLite takes an empty file as an empty database
    if (head.startsWith(QByteArrayLiteral("SQLite format 3"))) return FileKind::Sqlite;
    // The Jet and ACE marks start after four leading bytes and are 15 characters long, so the 32
    // bytes read are enough. A shorter file just fails to match.
    if (head.mid(4, 15) == QByteArrayLiteral("Standard Jet DB") ||
        head.mid(4, 15) == QByteArrayLiteral("Standard ACE DB"))
        return FileKind::Jet;
    return FileKind::Other;
}

// Only Jet takes the MDB driver; each other kind falls through to SQLite. allowCreate and the
// password have no effect on the Jet string.
QString FileOdbcString(const QString& path, FileKind kind, bool allowCreate, const QString& password) {
    if (kind == FileKind::Jet)
        return odbc::OdbcAttribute(QStringLiteral("Driver"), MdbDriverName()) +
               odbc::OdbcAttribute(QStringLiteral("DBQ"), path);
    QString s = odbc::OdbcAttribute(QStringLiteral("Driver"), SqliteDriverName()) +
                odbc::OdbcAttribute(QStringLiteral("Database"), path);
    // Without this option the SQLite driver creates a file that does not exist. The spelling is
    // the driver's own.
    if (!allowCreate) s += QStringLiteral("NoCreat=1;");
    // The database password is handed on; the SQLite driver ignores it.
    if (!password.isEmpty()) s += odbc::OdbcAttribute(QStringLiteral("PWD"), password);
    return s;
}

// A server name known as a data source is used as a DSN, leaving driver and host to its
// definition. Otherwise the name is taken as a host, with an optional port.
QString ServerOdbcString(const ServerLogin& login) {
    QString s;
    const QString server = login.server.trimmed();
    if (!server.isEmpty() && odbc::IsServerDataSource(server)) {
        s = odbc::OdbcAttribute(QStringLiteral("DSN"), server);
        if (!login.database.isEmpty()) s += odbc::OdbcAttribute(QStringLiteral("Database"), login.database);
    } else {
        QString host = server.isEmpty() ? odbc::DefaultServerName() : server;
        QString port;
        // The port follows the last colon or, if there is no colon, the last comma. db1:5433 gives
        // host db1 and port 5433; db1:abc stays whole, since the tail is not a number.
        int colon = host.lastIndexOf(QLatin1Char(':'));
        if (colon < 0) colon = host.lastIndexOf(QLatin1Char(','));
        if (colon > 0) {
            bool ok = false;
            host.mid(colon + 1).toInt(&ok);
            if (ok) {
                port = host.mid(colon + 1);
                host = host.left(colon);
            }
        }
        s = odbc::OdbcAttribute(QStringLiteral("Driver"), PostgresDriverName()) +
            odbc::OdbcAttribute(QStringLiteral("Servername"), host);
        if (!port.isEmpty()) s += odbc::OdbcAttribute(QStringLiteral("Port"), port);
        // This branch always names a database, whereas the DSN branch leaves an unnamed one to the
        // data source.
        s += odbc::OdbcAttribute(QStringLiteral("Database"),
                                 login.database.isEmpty() ? QStringLiteral("postgres") : login.database);
    }
    // A trusted login sends neither user nor password, even when they are filled in.
    if (!login.trusted) {
        if (!login.user.isEmpty()) s += odbc::OdbcAttribute(QStringLiteral("UID"), login.user);
        if (!login.password.isEmpty()) s += odbc::OdbcAttribute(QStringLiteral("PWD"), login.password);
    }
    return s;
}

namespace {

bool isYes(const QString& v) {
    const QString t = v.trimmed();
    return t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("sspi"), Qt::CaseInsensitive) == 0;
}

// The order of keys decides, not the order in the string. A key present with an empty value ends
// the search: DBQ=;Database=a, asked for DBQ and then Database, gives an empty string.
QString firstOf(const QList<QPair<QString, QString>>& pairs, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        QString v = ConnectionValue(pairs, QLatin1String(k));
        if (!v.isNull()) return v;
    }
    return QString();
}

// Tested by prefix, so that a version ending such as .4.0 is accepted.
bool isJetProvider(const QString& provider) {
    return provider.startsWith(QLatin1String("Microsoft.Jet.OLEDB"), Qt::CaseInsensitive) ||
           provider.startsWith(QLatin1String("Microsoft.ACE.OLEDB"), Qt::CaseInsensitive);
}

bool isSqlServerProvider(const QString& provider) {
    return provider.compare(QLatin1String("SQLOLEDB"), Qt::CaseInsensitive) == 0 ||
           provider.startsWith(QLatin1String("SQLOLEDB."), Qt::CaseInsensitive) ||
           provider.startsWith(QLatin1String("SQLNCLI"), Qt::CaseInsensitive) ||
           provider.startsWith(QLatin1String("MSOLEDBSQL"), Qt::CaseInsensitive);
}

// The parser already removes braces that enclose a bare value; this handles those left inside
// quotes, as in Driver="{SQL Server}".
QString stripBraces(QString driver) {
    driver = driver.trimmed();
    if (driver.startsWith(QLatin1Char('{')) && driver.endsWith(QLatin1Char('}')))
        driver = driver.mid(1, driver.size() - 2);
    return driver;
}

bool isAccessDriver(const QString& driver) {
    return driver.contains(QLatin1String("Access Driver"), Qt::CaseInsensitive) ||
           driver.contains(QLatin1String("*.mdb"), Qt::CaseInsensitive);
}

bool isFileDriver(const QString& driver) {
    return driver.compare(SqliteDriverName(), Qt::CaseInsensitive) == 0 ||
           driver.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0 ||
           driver.compare(MdbDriverName(), Qt::CaseInsensitive) == 0;
}

// The last test leaves the middle open for a version, as in "ODBC Driver 17 for SQL Server".
bool isSqlServerDriver(const QString& driver) {
    return driver.compare(QLatin1String("SQL Server"), Qt::CaseInsensitive) == 0 ||
           driver.contains(QLatin1String("SQL Native Client"), Qt::CaseInsensitive) ||
           driver.contains(QLatin1String("SQL Server Native Client"), Qt::CaseInsensitive) ||
           (driver.startsWith(QLatin1String("ODBC Driver"), Qt::CaseInsensitive) &&
            driver.endsWith(QLatin1String("for SQL Server"), Qt::CaseInsensitive));
}

} // namespace

// The tests run in a fixed order and the first match returns: Jet provider, Access driver, file
// driver, SQL Server provider, SQL Server driver, then pass-through. A file driver therefore wins
// over a SQL Server provider in the same string.
LocalConnection TranslateConnectionString(const QString& text, const QString& provider, const QString& userId,
                                          const QString& password, const QString& baseFolder,
                                          bool allowCreate) {
    const auto pairs = ParseConnectionString(text);
    QString prov = ConnectionValue(pairs, QStringLiteral("Provider"));
    // A Provider key in the text wins over the argument, even when its value is empty.
    if (prov.isNull()) prov = provider;
    prov = prov.trimmed();
    const QString driver = stripBraces(ConnectionValue(pairs, QStringLiteral("Driver")));
    LocalConnection out;

    // For a missing file the string is built for SQLite, but out.fileKind stays Missing so the
    // caller can still tell.
    auto fileRole = [&](const QString& file, const QString& dbPassword) {
        out.accessRole = true;
        out.filePath = ResolveFilePath(file, baseFolder);
        out.fileKind = SniffDatabaseFile(out.filePath);
        FileKind kind = out.fileKind == FileKind::Missing ? FileKind::Sqlite : out.fileKind;
        out.odbcString = FileOdbcString(out.filePath, kind, allowCreate, dbPassword);
    };
    // The user and password arguments replace those from the text. login is a copy, and the merged
    // result is what out.server holds.
    auto serverRole = [&](ServerLogin login) {
        if (!userId.isEmpty()) login.user = userId;
        if (!password.isEmpty()) login.password = password;
        out.serverRole = true;
        out.server = login;
        out.odbcString = ServerOdbcString(login);
    };

    if (isJetProvider(prov)) {
        QString dbPassword = ConnectionValue(pairs, QStringLiteral("Jet OLEDB:Database Password"));
        // Here the password in the text comes first and the argument is the fallback; the two file
        // branches below do it the other way round.
        fileRole(firstOf(pairs, {"Data Source", "DBQ"}), dbPassword.isNull() ? password : dbPassword);
        return out;
    }
    if (isAccessDriver(driver)) {
        fileRole(firstOf(pairs, {"DBQ", "Database"}),
                 password.isEmpty() ? firstOf(pairs, {"PWD"}) : password);
        return out;
    }
    if (isFileDriver(driver)) {
        fileRole(firstOf(pairs, {"Database", "DBQ", "Data Source"}),
                 password.isEmpty() ? firstOf(pairs, {"PWD"}) : password);
        return out;
    }
    if (isSqlServerProvider(prov)) {
        ServerLogin login;
        login.server = firstOf(pairs, {"Data Source", "Server", "Address", "Addr"});
        login.database = firstOf(pairs, {"Database", "Initial Catalog"});
        login.user = firstOf(pairs, {"User ID", "UID"});
        login.password = firstOf(pairs, {"Password", "PWD"});
        login.trusted = isYes(firstOf(pairs, {"Trusted_Connection", "Integrated Security"}));
        serverRole(login);
        return out;
    }
    if (isSqlServerDriver(driver)) {
        ServerLogin login;
        login.server = firstOf(pairs, {"Server", "Address", "Addr"});
        login.database = firstOf(pairs, {"Database"});
        login.user = firstOf(pairs, {"UID"});
        login.password = firstOf(pairs, {"PWD"});
        login.trusted = isYes(firstOf(pairs, {"Trusted_Connection"}));
        serverRole(login);
        return out;
    }
    // A local ODBC string (a data source, or a driver of its own): passed on, with Open's login.
    QString s;
    bool hasDsn = !ConnectionValue(pairs, QStringLiteral("DSN")).isNull();
    // Provider is dropped because it is not an ODBC key. UID and PWD are left out only when an
    // argument replaces them after the loop, so the text's login otherwise stays. For example,
    // Data Source=Sales;UID=x with userId bob gives DSN Sales and UID bob.
    for (const auto& p : pairs) {
        if (p.first.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0) continue;
        if (!userId.isEmpty() && p.first.compare(QLatin1String("UID"), Qt::CaseInsensitive) == 0) continue;
        if (!password.isEmpty() && p.first.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0) continue;
        // Without a provider, "Data Source" names a data source.
        if (!hasDsn && driver.isEmpty() &&
            p.first.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0) {
            s += odbc::OdbcAttribute(QStringLiteral("DSN"), p.second);
            continue;
        }
        s += odbc::OdbcAttribute(p.first, p.second);
    }
    if (!userId.isEmpty()) s += odbc::OdbcAttribute(QStringLiteral("UID"), userId);
    if (!password.isEmpty()) s += odbc::OdbcAttribute(QStringLiteral("PWD"), password);
    out.odbcString = s;
    return out;
}

} // namespace vb::data
