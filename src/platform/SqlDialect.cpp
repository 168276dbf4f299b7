/*
 * Reads an engine's naming rules off an open link and keeps the latest per server name in one
 * mutex-guarded table, so that a lookup needs no link.
 */
#include "platform/SqlDialect.h"

#include "platform/OdbcLink.h"

#include <QHash>
#include <QMutex>

namespace vb::odbc {

namespace {

QMutex g_lock;
QHash<QString, SqlDialect>& known() {
    static QHash<QString, SqlDialect> dialects;
    return dialects;
}

} // namespace

SqlDialect DialectOf(Link& link) {
    SqlDialect d;
    d.dbms = link.DbmsName();
    d.quote = link.InfoText(SQL_IDENTIFIER_QUOTE_CHAR).trimmed();
    d.keywords = link.Keywords();
    return d;
}

void RememberDialect(const QString& server, const SqlDialect& dialect) {
    const QString key = server.trimmed().toLower();
    // A blank name is never stored, so looking one up gives nullopt.
    if (key.isEmpty()) return;
    QMutexLocker lock(&g_lock);
    known().insert(key, dialect);
}

std::optional<SqlDialect> KnownDialect(const QString& server) {
    const QString key = server.trimmed().toLower();
    QMutexLocker lock(&g_lock);
    const auto it = known().constFind(key);
    if (it == known().constEnd()) return std::nullopt;
    // Copied out before the lock is released, as a later insert may move or overwrite the entry.
    return *it;
}

} // namespace vb::odbc
