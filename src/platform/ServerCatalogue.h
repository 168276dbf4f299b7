// The server catalogue, shaped as the management objects the database dialogs use: a server object
// that logs in (a user login or a trusted one, with a login time-out), its databases by name, a
// database's tables (with owner), views and stored procedures, a table's columns in their order with
// the key and identity flags.
//
// A server name is an ODBC data source of that name when there is one, else a host ("host:port") or
// a socket folder reached through the PostgreSQL driver. A trusted login sends no user or password.
// The owner of a table is its schema; identity is the driver's auto-increment flag. Stored
// procedures are always asked for schema by schema, and "system" means the server's own schemas.
//
// Objects are references; nothing here touches a widget, so a listing can run off the user-interface
// thread (one server object on one thread at a time).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace vb::odbc {
class Link;
}

namespace vb::dmo {

struct ServerImpl;
struct DatabaseImpl;
struct TableImpl;

class Column {
public:
    QString Name() const { return m_name; }
    bool InPrimaryKey() const { return m_inPrimaryKey; }
    bool Identity() const { return m_identity; }
    QString Datatype() const { return m_datatype; } // the server's type name ("int4", "varchar")
    qint64 Length() const { return m_length; }
    int NumericPrecision() const { return m_precision; }
    int NumericScale() const { return m_scale; }
    QString Default() const { return m_default; }
    bool AllowNulls() const { return m_allowNulls; }
    bool IsRowGuidCol() const { return false; } // no server here has row-GUID columns
    int Ordinal() const { return m_ordinal; }

private:
    friend struct TableImpl;
    QString m_name;
    bool m_inPrimaryKey = false;
    bool m_identity = false;
    QString m_datatype;
    qint64 m_length = 0;
    int m_precision = 0;
    int m_scale = 0;
    QString m_default;
    bool m_allowNulls = true;
    int m_ordinal = 0;
};

class Table {
public:
    QString Name() const;
    QString Owner() const;
    QList<Column> Columns() const; // in column order, read once
    Column Columns(const QString& name) const;
    // The columns as the catalogue lists them (name, type, length, precision, default, nullability),
    // without asking for the key and identity flags: for listings of every table at once.
    QList<Column> CatalogueColumns() const;
    // The column names alone, in column order (what a listing of every table shows).
    QStringList ColumnNames() const;

private:
    friend struct DatabaseImpl;
    std::shared_ptr<TableImpl> d;
};

class View {
public:
    QString Name() const { return m_name; }
    QString Owner() const { return m_owner; }

private:
    friend struct DatabaseImpl;
    QString m_name;
    QString m_owner;
};

class StoredProcedure {
public:
    QString Name() const { return m_name; }
    QString Owner() const { return m_owner; }
    bool SystemObject() const { return m_system; }
    // The server's own definition of the procedure (its whole CREATE text); empty when the server
    // keeps none. dmoErrNotConnected when its database was closed.
    QString Script() const;

private:
    friend struct DatabaseImpl;
    QString m_name;
    QString m_owner;
    bool m_system = false;
    std::shared_ptr<odbc::Link> m_link;
};

class Database {
public:
    QString Name() const;
    QList<Table> Tables() const; // in the server's order, read once
    // By name (and owner when given); error dmoErrNotFound when missing.
    Table Tables(const QString& name, const QString& owner = QString()) const;
    QList<View> Views() const;
    // The functions and procedures of the database's own schemas (none of the server's).
    QList<StoredProcedure> StoredProcedures() const;
    // Those of one schema, system ones flagged.
    QList<StoredProcedure> StoredProceduresIn(const QString& schema) const;
    // Every procedure of every schema in one catalogue call, system ones flagged.
    QList<StoredProcedure> AllStoredProcedures() const;
    // One by name (the first the server lists); dmoErrNotFound when missing.
    StoredProcedure StoredProcedures(const QString& name) const;
    // Reads the columns of every table in one catalogue call, so that CatalogueColumns asks nothing more.
    void LoadAllColumns() const;
    // Reads the column names of every table in one query, so that ColumnNames asks nothing more.
    void LoadAllColumnNames() const;

private:
    friend class SQLServer;
    std::shared_ptr<DatabaseImpl> d;
};

class SQLServer {
public:
    SQLServer();

    bool LoginSecure() const;
    void SetLoginSecure(bool secure);
    int LoginTimeout() const; // seconds; 30 as a new object has it
    void SetLoginTimeout(int seconds);

    // Logs in; error dmoErrLoginFailed naming the server, with the driver's text, when the server
    // refuses or does not answer within LoginTimeout.
    void Connect(const QString& serverName = QString(), const QString& login = QString(),
                 const QString& password = QString());
    void DisConnect();
    bool Connected() const;
    QString Name() const;

    // The server's databases (PostgreSQL: its own list); error dmoErrNotConnected when not logged in.
    QStringList DatabaseNames() const;
    QList<Database> Databases() const;
    // One database by name (a connection of its own with the same login); dmoErrNotFound when
    // the server has none of that name.
    Database Databases(const QString& name) const;

private:
    std::shared_ptr<ServerImpl> d;
};

// The servers a user can pick: the data sources that are not files; with none, the registered
// server "localhost".
class Application {
public:
    static QStringList ListAvailableSQLServers();
    static QString RegisteredServerName();
};

} // namespace vb::dmo
