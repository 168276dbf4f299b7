#include "platform/DaoDatabase.h"

#include "platform/ConnectionString.h"
#include "platform/OdbcLink.h"
#include "platform/VbError.h"

#include <QHash>

#include <algorithm>

namespace vb::dao {

namespace {

int daoType(int sqlType) {
    switch (sqlType) {
    case SQL_BIT:
        return dbBoolean;
    case SQL_TINYINT:
        return dbByte;
    case SQL_SMALLINT:
        return dbInteger;
    case SQL_INTEGER:
        return dbLong;
    case SQL_BIGINT:
        return dbBigInt;
    case SQL_REAL:
        return dbSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return dbDouble;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return dbDecimal;
    case SQL_TYPE_DATE:
    case SQL_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return dbDate;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return dbTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
        return dbBinary;
    case SQL_LONGVARBINARY:
        return dbLongBinary;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        return dbMemo;
    case SQL_GUID:
        return dbGUID;
    default:
        return dbText;
    }
}

bool variableSize(int type) {
    return type == dbText || type == dbMemo || type == dbBinary || type == dbLongBinary;
}

// One row of SQLColumns, read by position.
struct ColumnRow {
    QString table;
    QString name;
    int sqlType = 0;
    QString typeName;
    qint64 size = 0;
    int ordinal = 0;
};

ColumnRow readColumnRow(odbc::Statement& s) {
    ColumnRow r;
    r.table = s.Text(3);
    r.name = s.Text(4);
    r.sqlType = int(s.Integer(5));
    r.typeName = s.Text(6).trimmed();
    r.size = s.Integer(7);
    if (s.ColumnCount() >= 17) r.ordinal = int(s.Integer(17)); // columns are read left to right
    return r;
}

[[noreturn]] void raiseCatalogue(const QList<odbc::Diagnostic>& error, const QString& context) {
    data::RaiseDriverError(data::Family::Dao, error, data::daoErrOdbcCallFailed, context);
}

} // namespace

struct TableDefImpl : std::enable_shared_from_this<TableDefImpl> {
    std::shared_ptr<odbc::Link> link;
    QString path; // the database file, for messages
    QString name;
    bool fieldsLoaded = false;
    QList<Field> fields;
    bool keysLoaded = false;
    QStringList primaryKey;

    void setFields(QList<ColumnRow> rows) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const ColumnRow& a, const ColumnRow& b) { return a.ordinal < b.ordinal; });
        fields.clear();
        for (const ColumnRow& r : rows) {
            Field f;
            f.m_name = r.name;
            f.m_type = daoType(r.sqlType);
            f.m_size = r.size;
            f.m_typeName = r.typeName;
            f.m_table = shared_from_this();
            fields.append(f);
        }
        fieldsLoaded = true;
    }

    void loadFields() {
        if (fieldsLoaded) return;
        if (!link || !link->Connected())
            Raise(data::daoErrOdbcCallFailed, QStringLiteral("The database \"%1\" is closed.").arg(path));
        odbc::Statement s(link);
        if (!s.Columns(QString(), link->ExactPattern(name)))
            raiseCatalogue(
                s.LastError(),
                QStringLiteral("Cannot read the fields of the table \"%1\" in \"%2\"").arg(name, path));
        QList<ColumnRow> rows;
        while (s.Fetch()) {
            ColumnRow r = readColumnRow(s);
            if (r.table == name) rows.append(r);
        }
        if (!s.LastError().isEmpty())
            raiseCatalogue(
                s.LastError(),
                QStringLiteral("Cannot read the fields of the table \"%1\" in \"%2\"").arg(name, path));
        setFields(rows);
    }

    void loadKeys() {
        if (keysLoaded) return;
        keysLoaded = true;
        primaryKey.clear();
        // The mdbtools driver knows no keys; asking would fail or worse.
        if (!link || !link->Connected() || !link->Supports(SQL_API_SQLPRIMARYKEYS)) return;
        odbc::Statement s(link);
        if (!s.PrimaryKeys(QString(), name)) return;
        QList<QPair<int, QString>> keys;
        while (s.Fetch()) {
            QString table = s.Text(3);
            QString column = s.Text(4);
            int sequence = int(s.Integer(5));
            if (table == name) keys.append({sequence, column});
        }
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& k : keys)
            primaryKey.append(k.second);
    }
};

struct DatabaseImpl {
    ado::Connection connection;
    QString path;
    QString connect;
    bool readOnly = false;
    bool tablesLoaded = false;
    QList<TableDef> tables;

    std::shared_ptr<odbc::Link> link() const {
        auto l = connection.Link();
        if (!l) Raise(data::daoErrOdbcCallFailed, QStringLiteral("The database \"%1\" is closed.").arg(path));
        return l;
    }

    void loadTables() {
        if (tablesLoaded) return;
        auto l = link();
        odbc::Statement s(l);
        if (!s.Tables(QString(), QString(), QStringLiteral("%"), QString()))
            raiseCatalogue(s.LastError(), QStringLiteral("Cannot list the tables of \"%1\"").arg(path));
        tables.clear();
        while (s.Fetch()) {
            QString name = s.Text(3);
            QString type = s.Text(4).trimmed();
            if (type != QLatin1String("TABLE") && type != QLatin1String("SYSTEM TABLE")) continue;
            if (name.startsWith(QLatin1String("sqlite_"))) continue; // the SQLite engine's own
            TableDef t;
            t.d = std::make_shared<TableDefImpl>();
            t.d->link = l;
            t.d->path = path;
            t.d->name = name;
            tables.append(t);
        }
        if (!s.LastError().isEmpty())
            raiseCatalogue(s.LastError(), QStringLiteral("Cannot list the tables of \"%1\"").arg(path));
        tablesLoaded = true;
    }
};

// ---- Field ----

int Field::Attributes() const {
    int attributes = variableSize(m_type) ? dbVariableField : dbFixedField;
    auto table = m_table.lock();
    if (!table) return attributes;
    // SQLite's row id: the one key field, declared INTEGER, numbers itself.
    if (table->link && table->link->Connected() && table->link->IsSqlite()) {
        table->loadKeys();
        if (table->primaryKey.size() == 1 && table->primaryKey.first() == m_name &&
            m_typeName.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            attributes |= dbAutoIncrField;
    }
    return attributes;
}

QString Field::SourceTable() const {
    auto table = m_table.lock();
    return table ? table->name : QString();
}

// ---- Index ----

QString Index::Fields() const {
    QStringList parts;
    for (const QString& f : m_fields)
        parts.append(QLatin1Char('+') + f);
    return parts.join(QLatin1Char(';'));
}

// ---- TableDef ----

QString TableDef::Name() const {
    return d ? d->name : QString();
}

QList<Field> TableDef::Fields() const {
    if (!d) return {};
    d->loadFields();
    return d->fields;
}

Field TableDef::Fields(const QString& name) const {
    for (const Field& f : Fields())
        if (f.Name().compare(name, Qt::CaseInsensitive) == 0) return f;
    Raise(data::daoErrItemNotFound,
          QStringLiteral("Item not found in this collection: the table \"%1\" has no field \"%2\".")
              .arg(Name(), name));
}

QList<Index> TableDef::Indexes() const {
    QList<Index> list;
    if (!d) return list;
    d->loadKeys();
    if (!d->primaryKey.isEmpty()) {
        Index i;
        i.m_name = QStringLiteral("PrimaryKey");
        i.m_primary = true;
        i.m_fields = d->primaryKey;
        list.append(i);
    }
    return list;
}

Index TableDef::Indexes(const QString& name) const {
    for (const Index& i : Indexes())
        if (i.Name().compare(name, Qt::CaseInsensitive) == 0) return i;
    Raise(data::daoErrItemNotFound,
          QStringLiteral("Item not found in this collection: the table \"%1\" has no index \"%2\".")
              .arg(Name(), name));
}

// ---- Database ----

QString Database::Name() const {
    return d ? d->path : QString();
}
QString Database::Connect() const {
    return d ? d->connect : QString();
}
bool Database::ReadOnly() const {
    return d && d->readOnly;
}
bool Database::IsOpen() const {
    return d && d->connection.State() == ado::adStateOpen;
}
ado::Connection Database::Connection() const {
    return d ? d->connection : ado::Connection();
}

QList<TableDef> Database::TableDefs() const {
    if (!d) Raise(errObjectNotSet);
    d->loadTables();
    return d->tables;
}

TableDef Database::TableDefs(const QString& name) const {
    for (const TableDef& t : TableDefs())
        if (t.Name() == name) return t;
    Raise(data::daoErrItemNotFound,
          QStringLiteral("Item not found in this collection: \"%1\" has no table \"%2\".").arg(Name(), name));
}

void Database::LoadAllFields() const {
    const QList<TableDef> tables = TableDefs();
    auto l = d->link();
    odbc::Statement s(l);
    if (!s.Columns(QString(), QStringLiteral("%")))
        raiseCatalogue(s.LastError(), QStringLiteral("Cannot read the fields of \"%1\"").arg(Name()));
    QHash<QString, QList<ColumnRow>> byTable;
    while (s.Fetch()) {
        ColumnRow r = readColumnRow(s);
        byTable[r.table].append(r);
    }
    if (!s.LastError().isEmpty())
        raiseCatalogue(s.LastError(), QStringLiteral("Cannot read the fields of \"%1\"").arg(Name()));
    // A driver that lists nothing for the pattern leaves those tables to be read one by one.
    for (const TableDef& t : tables) {
        auto it = byTable.constFind(t.d->name);
        if (it != byTable.constEnd() && !t.d->fieldsLoaded) t.d->setFields(*it);
    }
}

Recordset Database::OpenRecordset(const QString& name) const {
    bool found = false;
    for (const TableDef& t : TableDefs())
        if (t.Name().compare(name, Qt::CaseInsensitive) == 0) found = true;
    if (!found)
        Raise(data::daoErrNoInputTable,
              QStringLiteral("The database engine cannot find the input table or query '%1' in \"%2\".")
                  .arg(name, Name()));
    Recordset rs;
    try {
        rs.Open(name, d->connection, ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adCmdTable);
    } catch (const VbError& e) {
        Raise(e.Number() == data::adErrNoSuchTable ? int(data::daoErrNoInputTable)
                                                   : int(data::daoErrOdbcCallFailed),
              e.Description(), e.Source());
    }
    return rs;
}

void Database::Close() {
    if (d && d->connection.State() == ado::adStateOpen) d->connection.Close();
}

// ---- DBEngine ----

Database DBEngine::OpenDatabase(const QString& name, bool, bool, const QString& connect,
                                const QString& baseFolder) {
    const QString path = data::ResolveFilePath(name, baseFolder);
    const data::FileKind kind = data::SniffDatabaseFile(path);
    if (kind == data::FileKind::Missing)
        Raise(data::daoErrNotValidPath,
              QStringLiteral("'%1' isn't a valid path. Make sure that the path name is spelled "
                             "correctly and that the file exists.")
                  .arg(path.isEmpty() ? name : path));
    if (kind == data::FileKind::Other)
        Raise(data::daoErrUnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    const QString password =
        data::ConnectionValue(data::ParseConnectionString(connect), QStringLiteral("pwd"));
    Database db;
    db.d = std::make_shared<DatabaseImpl>();
    db.d->path = path;
    db.d->connect = connect;
    db.d->readOnly = kind == data::FileKind::Jet;
    try {
        db.d->connection.Open(data::FileOdbcString(path, kind, false, password));
    } catch (const VbError& e) {
        Raise(data::daoErrOdbcCallFailed, e.Description(), e.Source());
    }
    return db;
}

} // namespace vb::dao
