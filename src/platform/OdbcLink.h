// The one way to the ODBC driver manager for the data-access classes: the process's environment, a
// driver connection (Link) and a statement over it, with wide-character text both ways. Catalogue
// results are read by column position (drivers misname some columns) and every buffer is cleared
// before the call that fills it (some drivers leave it untouched). Nothing here touches a widget, so a
// slow listing can run off the user-interface thread; one Link and its statements belong to one
// thread at a time.
#pragma once

#include "platform/DataErrors.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <set>
#include <vector>

#include <sql.h>
#include <sqlext.h>

namespace vb::odbc {

// The process's ODBC 3 environment, made on first use (thread-safe).
SQLHENV Environment();

// UTF-16 both ways: unixODBC's SQLWCHAR is a 16-bit unit.
QVector<SQLWCHAR> ToW(const QString& text); // zero-terminated
QString FromW(const SQLWCHAR* text, SQLLEN length = SQL_NTS);

using Diagnostic = data::DriverMessage;
QList<Diagnostic> Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

class Statement;

// One driver connection. Made by Connect; statements keep it alive; Disconnect frees their handles.
class Link : public std::enable_shared_from_this<Link> {
public:
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Connects through SQLDriverConnect with no prompt. On failure the diagnostics are returned in
    // failure and the result is empty.
    static std::shared_ptr<Link> Connect(const QString& odbcString, int loginTimeoutSeconds,
                                         QList<Diagnostic>& failure);

    SQLHDBC Handle() const { return m_dbc; }
    bool Connected() const { return m_connected; }
    void Disconnect();

    QString DbmsName();   // "SQLite", "PostgreSQL", "MDBTOOLS"
    QString DriverFile(); // the driver's library file
    bool IsSqlite() { return DbmsName().compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0; }
    bool IsMdbTools() { return DbmsName().startsWith(QLatin1String("MDBTOOLS"), Qt::CaseInsensitive); }
    bool IsPostgres() { return DbmsName().compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0; }
    // A MariaDB server, or a MySQL one reached through the same driver.
    bool IsMariaDb() {
        const QString dbms = DbmsName();
        return dbms.startsWith(QLatin1String("MariaDB"), Qt::CaseInsensitive) ||
               dbms.startsWith(QLatin1String("MySQL"), Qt::CaseInsensitive);
    }

    // What the driver says it supports (SQLGetFunctions, asked once).
    bool Supports(SQLUSMALLINT function);
    // SQLGetInfo text answers; empty when the driver does not answer.
    QString InfoText(SQLUSMALLINT infoType);
    // A catalogue pattern that matches name exactly (wildcards escaped where the driver can).
    QString ExactPattern(const QString& name);
    // name quoted by the driver's identifier quote ("a""b" for the SQLite and PostgreSQL drivers).
    QString QuoteIdentifier(const QString& name);
    // The words the driver lists as its engine's own keywords (SQL_KEYWORDS), upper case.
    QStringList Keywords();
    // The catalog that holds the tables of the database of that name: the name itself where the
    // engine's catalogs are its databases and one connection sees them all (MariaDB), else null (no
    // filter: a PostgreSQL or SQLite connection sees its own database only).
    QString CatalogOf(const QString& database);

    // Statement bookkeeping (Statement does this itself).
    void Attach(Statement* statement) { m_statements.insert(statement); }
    void Detach(Statement* statement) { m_statements.erase(statement); }

private:
    Link() = default;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_connected = false;
    bool m_functionsAsked = false;
    SQLUSMALLINT m_functions[SQL_API_ODBC3_ALL_FUNCTIONS_SIZE] = {};
    QString m_dbms;
    bool m_dbmsAsked = false;
    std::set<Statement*> m_statements;
};

// A statement handle over a link. The run functions return false on failure and keep the
// diagnostics in LastError(); callers decide which error number that becomes.
class Statement {
public:
    explicit Statement(std::shared_ptr<Link> link);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const std::shared_ptr<Link>& GetLink() const { return m_link; }
    SQLHSTMT Handle() const { return m_stmt; }
    bool Valid() const { return m_stmt != SQL_NULL_HSTMT; }
    const QList<Diagnostic>& LastError() const { return m_error; }

    // Catalogue calls; an empty argument is passed as NULL (no filter), as drivers expect.
    bool Tables(const QString& catalog, const QString& schema, const QString& table, const QString& types);
    bool Columns(const QString& schema, const QString& table, const QString& catalog = QString());
    bool PrimaryKeys(const QString& schema, const QString& table, const QString& catalog = QString());
    bool Procedures(const QString& schema, const QString& name);
    bool ExecDirect(const QString& sql);
    // Prepares sql, binds values to its "?" markers in order and runs it. A Null (invalid QVariant) is
    // sent as the given SQL type; text goes as wide characters, verbatim.
    struct Bound {
        QVariant value;
        SQLSMALLINT nullType = SQL_VARCHAR;
    };
    bool ExecuteWith(const QString& sql, const QList<Bound>& values);
    // The statement time-out in seconds (drivers that do not support it ignore it).
    void SetTimeout(int seconds);
    bool Prepare(const QString& sql);
    bool Execute();
    bool Check(SQLRETURN rc); // keeps the diagnostics of a failed call

    // Next row; false at the end or on failure (LastError tells which).
    bool Fetch();
    void CloseCursor();
    // The next result of a batch; false when there is none.
    bool MoreResults();
    SQLSMALLINT ColumnCount();
    SQLLEN RowCount();

    struct ColumnInfo {
        QString name;
        SQLSMALLINT sqlType = SQL_UNKNOWN_TYPE;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        bool nullable = true;
    };
    ColumnInfo Describe(SQLUSMALLINT column);
    // A numeric descriptor field of a result column (SQL_DESC_AUTO_UNIQUE_VALUE); fallback when the
    // driver does not answer.
    SQLLEN NumericAttribute(SQLUSMALLINT column, SQLUSMALLINT field, SQLLEN fallback = 0);

    // Column values of the current row, each column read once, left to right. isNull reports Null.
    QString Text(SQLUSMALLINT column, bool* isNull = nullptr);
    QByteArray Bytes(SQLUSMALLINT column, bool* isNull = nullptr);
    qlonglong Integer(SQLUSMALLINT column, bool* isNull = nullptr); // read as text, so every driver agrees
    // The value as the data-access classes hand it on: Null as an invalid QVariant, text as QString,
    // whole numbers as qlonglong, other numbers as double, dates and times as Qt types.
    QVariant Value(SQLUSMALLINT column, SQLSMALLINT sqlType);

    // The link went away: the handle is freed and every call fails from now on.
    void Invalidate();

private:
    std::shared_ptr<Link> m_link;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    QList<Diagnostic> m_error;
};

// Builds "key=value;" for an ODBC connection string, putting a value in braces when it holds a
// character that would end it.
QString OdbcAttribute(const QString& key, const QString& value);

// A result read a block of rows at a time into bound buffers: one driver call a block instead of one
// a value, for listings of many thousand rows. Text columns hold up to width - 1 units; a longer value
// marks the read Truncated, and the caller reads the result again value by value. Whole-number
// columns are read as numbers; skipped ones are not read at all. The statement is left unbound afterwards.
class RowBlocks {
public:
    // Utf8TextColumn: text the driver hands over as UTF-8 bytes (SQL_C_CHAR), which costs some drivers
    // far less than wide characters; only for a driver known to answer in UTF-8.
    enum Kind { TextColumn, IntegerColumn, Skipped, Utf8TextColumn };
    RowBlocks(Statement& statement, const QList<Kind>& columns, int width = 256, int rows = 256);
    ~RowBlocks();
    RowBlocks(const RowBlocks&) = delete;
    RowBlocks& operator=(const RowBlocks&) = delete;

    // The next row; false at the end, on failure (the statement's LastError) or on a truncated value.
    bool Next();
    bool Truncated() const { return m_truncated; }
    // Values of the current row, columns counted from 1. A Null reads as a null text or 0. The view of
    // a UTF-8 column holds until its next read.
    QStringView TextView(int column) const;
    QString Text(int column) const { return TextView(column).toString(); }
    // The bytes of a UTF-8 column's value as the driver gave them, undecoded; they hold until the next row.
    QByteArrayView Bytes(int column) const;
    qlonglong Integer(int column, bool* isNull = nullptr) const;

private:
    struct Buffer {
        Kind kind = TextColumn;
        std::vector<SQLWCHAR> text;
        std::vector<char> bytes;
        mutable QString decoded; // the current row's value of a UTF-8 column
        std::vector<SQLBIGINT> numbers;
        std::vector<SQLLEN> indicators;
    };
    bool fetchBlock();
    Statement& m_statement;
    int m_width;
    SQLULEN m_rows;
    std::vector<Buffer> m_columns;
    std::vector<SQLUSMALLINT> m_status;
    SQLULEN m_fetched = 0;
    SQLULEN m_at = 0;
    bool m_bound = false;
    bool m_done = false;
    bool m_truncated = false;
};

// Converts the text a driver gives for a column of sqlType into the value the classes hand on.
QVariant ValueFromText(const QString& text, SQLSMALLINT sqlType);

} // namespace vb::odbc
