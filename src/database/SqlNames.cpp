#include "database/SqlNames.h"

#include "platform/OdbcDataSources.h"

namespace SqlNames {

namespace {

bool asciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QString doubleQuoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

Quoting OfServer(const QString& server) {
    const QString name = server.trimmed();
    if (name.isEmpty() || !vb::odbc::IsServerDataSource(name)) return Quoting::DoubleQuotes;
    for (const vb::odbc::DataSource& source : vb::odbc::DataSources())
        if (source.name.compare(name, Qt::CaseInsensitive) == 0)
            return source.driver.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)
                       ? Quoting::DoubleQuotes
                       : Quoting::Brackets;
    return Quoting::Brackets;
}

Quoting Of(const QString& kind, const QString& server) {
    return kind == QLatin1String("sql") ? OfServer(server) : Quoting::Brackets;
}

bool IsPlain(const QString& name) {
    if (name.isEmpty() || name.at(0).isDigit()) return false;
    for (QChar c : name)
        if (!asciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'_') return false;
    return true;
}

QString Quoted(const QString& name, Quoting quoting) {
    if (quoting == Quoting::Brackets && !name.contains(QLatin1Char(']')))
        return QLatin1Char('[') + name + QLatin1Char(']');
    return doubleQuoted(name);
}

QString Name(const QString& name, Quoting quoting) {
    return name.isEmpty() || IsPlain(name) ? name : Quoted(name, quoting);
}

QString Bracketed(const QString& name, Quoting quoting) {
    return IsPlain(name) ? QLatin1Char('[') + name + QLatin1Char(']') : Quoted(name, quoting);
}

} // namespace SqlNames
