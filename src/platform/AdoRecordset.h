// The recordset of the data-access classes, shaped as ADO's: Open with a statement (or a table name)
// and a connection, Eof/Bof, MoveFirst/MoveNext/MovePrevious/MoveLast, Fields by position or name
// (Name, Value, Type, DefinedSize), RecordCount where the cursor knows it, AddNew and Update on an
// updatable recordset, Close. Rows are fetched from the driver as the recordset moves onto them and
// kept, so it can move back. A Null value is an invalid QVariant (Field::IsNull), distinct from "".
//
// Objects are references: a copy names the same recordset.
#pragma once

#include "platform/AdoConnection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace vb::odbc {
class Statement;
}

namespace vb::ado {

struct RecordsetImpl;

class Field {
public:
    QString Name() const;
    // The current record's value; error 3021 when there is none (Eof or Bof).
    QVariant Value() const;
    bool IsNull() const { return !Value().isValid(); }
    // Sets the value of the record being added (AddNew); error 3251 on any other record.
    void SetValue(const QVariant& value) const;
    int Type() const;           // DataTypeEnum
    qint64 DefinedSize() const; // characters for text, bytes for numbers
    int Precision() const;
    int NumericScale() const;

private:
    friend class Recordset;
    friend class FieldCollection;
    Field(std::shared_ptr<RecordsetImpl> rs, int index) : m_rs(std::move(rs)), m_index(index) {}
    std::shared_ptr<RecordsetImpl> m_rs;
    int m_index;
};

class FieldCollection {
public:
    int Count() const;
    Field Item(int index) const;           // 0-based; error 3265 out of range
    Field Item(const QString& name) const; // without regard to case; error 3265 when missing
    Field operator[](int index) const { return Item(index); }
    Field operator[](const QString& name) const { return Item(name); }

private:
    friend class Recordset;
    explicit FieldCollection(std::shared_ptr<RecordsetImpl> rs) : m_rs(std::move(rs)) {}
    std::shared_ptr<RecordsetImpl> m_rs;
};

class Recordset {
public:
    Recordset(); // a new, closed recordset

    // Set before Open; -1 (unspecified) means forward-only and read-only.
    int CursorType() const;
    void SetCursorType(int type);
    int LockType() const;
    void SetLockType(int type);
    int CursorLocation() const;
    void SetCursorLocation(int location);

    // source: a statement, or a table name with options adCmdTable or adCmdTableDirect.
    void Open(const QString& source, const Connection& activeConnection, int cursorType = -1,
              int lockType = -1, int options = -1);
    void Close();
    int State() const;
    QString Source() const;
    Connection ActiveConnection() const;

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();     // error 3021 at Eof
    void MovePrevious(); // error 3021 at Bof
    void MoveLast();
    // The number of records: -1 for a forward-only server cursor, else all of them (fetching the rest).
    qint64 RecordCount();

    FieldCollection Fields() const;
    Field Fields(int index) const;
    Field Fields(const QString& name) const;
    QStringList FieldNames() const;

    // A new record of the recordset's one table; Field::SetValue fills it and Update writes it
    // (INSERT with bound values, so text is stored verbatim). Error 3251 when the recordset is
    // read-only or not over one table.
    void AddNew();
    void Update();
    void CancelUpdate();
    bool EditingNew() const;

    // For the data-access classes: a recordset over a statement that has run.
    static Recordset FromStatement(std::unique_ptr<odbc::Statement> statement, const Connection& connection,
                                   const QString& source, int cursorType, int lockType);

private:
    void requireOpen() const;
    std::shared_ptr<RecordsetImpl> d;
};

} // namespace vb::ado
