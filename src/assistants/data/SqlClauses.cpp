#include "assistants/data/SqlClauses.h"

#include "writing/ScriptBlocks.h"
#include "writing/ScriptStrings.h"

#include <QStringView>

namespace SqlClauses {

namespace {

const QString Q = QStringLiteral("\"");

// A field as the statement holds it, behind its table (as TableSpaces gives it) when asked.
QString statementField(const QString& field, const SqlNames::Quoting& quoting, const QString& table) {
    const QString name = ScriptStrings::ServerContents(SqlNames::Name(field, quoting));
    return table.isEmpty() ? name : ScriptStrings::ServerContents(table) + QLatin1Char('.') + name;
}

} // namespace

QString TableSpaces(const QString& table, const SqlNames::Quoting& quoting) {
    return SqlNames::Name(table, quoting);
}

QStringList Operators() {
    return {QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral("<"),   QStringLiteral("<>"),
            QStringLiteral("<="), QStringLiteral("=>"), QStringLiteral("Like")};
}

QString CleanWhere(const QString& field, const QString& op, const QString& value) {
    return QStringLiteral(" Where ") + field + QLatin1Char(' ') + op + QLatin1Char(' ') + value +
           QLatin1Char(' ');
}

QString WhereClause(const Where& w) {
    if (w.field.isEmpty()) return QString();
    // Without a table there is no prefix: a field written ".Name" is no SQL.
    const QString field = statementField(w.field, w.quoting, w.tableFormat ? w.table : QString());
    if (!w.alphabetic) return CleanWhere(field, w.op, w.value);
    if (w.value.startsWith(QLatin1Char('@')))
        return CleanWhere(statementField(w.field, w.quoting, QString()), w.op, w.value);
    const bool like = w.op == QLatin1String("Like");
    const QString open = like ? QStringLiteral(" '%") : QStringLiteral(" '");
    const QString close = like ? QStringLiteral("%'") : QStringLiteral("'");
    return QStringLiteral(" Where ") + field + QLatin1Char(' ') + w.op + open + Q + QStringLiteral(" & ") +
           ScriptStrings::SqlText(w.value) + QStringLiteral(" & ") + Q + close;
}

QString OrderClause(const QString& field, const QString& table, bool tableFormat, bool descending,
                    const SqlNames::Quoting& quoting) {
    if (field.isEmpty()) return QString();
    return QStringLiteral(" Order by ") + statementField(field, quoting, tableFormat ? table : QString()) +
           (descending ? QStringLiteral(" DESC") : QString());
}

QStringList RequestNames(const QString& page) {
    const QString assign = QStringLiteral("=Request");
    QStringList names;
    ScriptBlocks::ForEach(page, [&](qsizetype open, qsizetype close) {
        // Searched inside the block alone, so the whole walk reads the page once.
        const qsizetype found =
            QStringView(page).mid(open, close - open).indexOf(assign, 0, Qt::CaseInsensitive);
        if (found < 0) return;
        const qsizetype at = open + found;
        // The character right after "<%" (normally a blank) is not part of the name.
        const qsizetype start = open + 3;
        names.append(at > start ? page.mid(start, at - start) : QString());
    });
    return names;
}

} // namespace SqlClauses
