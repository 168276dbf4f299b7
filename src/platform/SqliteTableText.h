// The columns a SQLite table's statement declares, read from the statement's text as the file keeps it
// (sqlite_master.sql), in their order and with the names the engine's own table_info gives them: quotes
// taken off, generated columns left out. A file's whole catalogue is then one read of its schema table
// instead of one table_info a table, which costs the engine a statement of its own each time.
//
// Only what this reading is sure of is read: a virtual table, a statement made some other way or any
// text it does not follow gives false, and the caller asks the engine for that table.
#pragma once

#include <QStringList>
#include <QStringView>

namespace vb::sqlite {

bool DeclaredColumns(QStringView statement, QStringList& names);

} // namespace vb::sqlite
