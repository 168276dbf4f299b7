// The columns a SQLite table's statement declares, read from the statement's text as the file keeps it
// (sqlite_master.sql), in their order and with the names the engine's own table_info gives them: quotes
// taken off, generated columns left out. A file's whole catalogue is then one read of its schema table
// instead of one table_info a table, which costs the engine a statement of its own each time.
//
// Only what this reading is sure of is read: a virtual table, a statement made some other way or any
// text it does not follow gives false, and the caller asks the engine for that table.
#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vb::sqlite {

// The names read so far in one listing: a name that comes again (the same columns in table after table)
// is handed out as the same shared text rather than copied anew.
class KnownNames {
public:
    QString Name(QByteArrayView utf8);

private:
    // Looked up by the bytes where they lie. The standard library's hash of a short name costs a fraction
    // of Qt's, which a catalogue of thousands of columns pays once a column.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_names;
};

bool DeclaredColumns(QStringView statement, QStringList& names);
// The same for the statement's UTF-8, as the file keeps it; its bare names are shared through known.
bool DeclaredColumns(QByteArrayView statement, QStringList& names, KnownNames& known);

} // namespace vb::sqlite
