#include "writing/ScriptStrings.h"

namespace ScriptStrings {

QString JavaScriptString(const QString& text, QChar quote) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\' || c == quote) out += u'\\';
        out += c;
    }
    return out;
}

QString AttributeValue(const QString& text) {
    QString out = text;
    return out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
}

} // namespace ScriptStrings
