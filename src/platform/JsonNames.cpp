#include "platform/JsonNames.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vb::data {

namespace {

// The names of an array none of which holds an escape (a quote inside a name would be one) and with
// nothing between them but a comma: every quote then opens or closes a name. False for any other text.
bool plainNames(QStringView json, QStringList& names) {
    if (json.contains(QLatin1Char('\\')) || !json.startsWith(QLatin1Char('[')) ||
        !json.endsWith(QLatin1Char(']')))
        return false;
    QStringList found;
    qsizetype at = 1;
    const qsizetype end = json.size() - 1;
    while (at < end) {
        if (!found.isEmpty()) {
            if (json[at] != QLatin1Char(',')) return false;
            ++at;
        }
        if (at >= end || json[at] != QLatin1Char('"')) return false;
        const qsizetype close = json.indexOf(QLatin1Char('"'), at + 1);
        if (close < 0 || close >= end) return false;
        found.append(json.mid(at + 1, close - at - 1).toString());
        at = close + 1;
    }
    names = std::move(found);
    return true;
}

} // namespace

bool JsonNames(QStringView json, QStringList& names) {
    if (plainNames(json, names)) return true;
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isArray()) return false;
    QStringList found;
    const QJsonArray array = document.array();
    found.reserve(array.size());
    for (const QJsonValue& v : array) {
        if (!v.isString()) return false;
        found.append(v.toString());
    }
    names = std::move(found);
    return true;
}

} // namespace vb::data
