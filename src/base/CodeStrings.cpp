/*
 * Makes user text fit between the quotes of generated JavaScript or HTML; the caller writes the
 * surrounding quotes itself.
 */
#include "base/CodeStrings.h"

namespace CodeStrings {

QString JsStringContents(const QString& text, QChar quote) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // With ' as quote, it's becomes it\'s, while a double quote passes unchanged.
        if (c == u'\\' || c == quote)
            out += QLatin1Char('\\') + QString(c);
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

QString HtmlAttributeValue(const QString& text, QChar quote) {
    QString out = text;
    out.replace(quote, quote == u'\'' ? QStringLiteral("&#39;") : QStringLiteral("&quot;"));
    return out;
}

} // namespace CodeStrings
