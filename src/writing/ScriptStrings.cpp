/*
 * Builds the inside of VBScript, JavaScript and HTML literals from plain text, and reads the
 * VBScript form back. Contents and ServerContents double the quotes first and then add the joins,
 * whose own quotes must stay single. LiteralText undoes both steps in one pass from the left. The
 * identifier functions reduce names to characters a script variable may hold. No state is shared
 * between calls.
 */
#include "writing/ScriptStrings.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace ScriptStrings {

QString SqlText(const QString& expression) {
    return QStringLiteral("Replace(") + expression + QStringLiteral(", \"'\", \"''\")");
}

QString IdentifierPart(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')
            out += c;
    return out;
}

QStringList IdentifierParts(const QStringList& names) {
    QSet<QString> taken;
    // Names that are their own part are reserved before any other is numbered, so the order of the
    // list does not matter: for "a]b", "ab" the first becomes "ab2" and the second stays "ab".
    for (const QString& name : names)
        if (!name.isEmpty() && IdentifierPart(name) == name) taken.insert(name);
    QStringList parts;
    parts.reserve(names.size());
    for (const QString& name : names) {
        QString part = IdentifierPart(name);
        if (part.isEmpty() || part != name) {
            const QString stem = part.isEmpty() ? QStringLiteral("_") : part;
            // An empty part forces the first round, so "]]" gives "_1". Otherwise the loop runs
            // only while the part is taken, and numbering starts at 2.
            for (int n = part.isEmpty() ? 1 : 2; part.isEmpty() || taken.contains(part); ++n)
                part = stem + QString::number(n);
            taken.insert(part);
        }
        parts.append(part);
    }
    return parts;
}

QString Escape(const QString& text) {
    QString out = text;
    return out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
}

QString JoinLines(const QString& text) {
    // Each break as it is: a lone CR or LF (in a name from a database) is not a CR LF.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            out += QStringLiteral("\" & vbCrLf & \"");
            // Steps over the LF of the pair, which would otherwise add a vbLf join of its own.
            ++i;
        } else if (text.at(i) == u'\r') {
            out += QStringLiteral("\" & vbCr & \"");
        } else if (text.at(i) == u'\n') {
            out += QStringLiteral("\" & vbLf & \"");
        } else {
            out += text.at(i);
        }
    }
    return out;
}

QString Contents(const QString& text) {
    return JoinLines(Escape(text));
}

QString ServerContents(const QString& text) {
    return ServerLiteral(Escape(text));
}

QString LiteralText(const QString& contents) {
    // Read from the left as the script reads it, so that a doubled quote is taken before it can pass for
    // the end of a join (a name holding " & vbCrLf & " stays that text).
    static const std::pair<QString, QString> joins[] = {
        {QStringLiteral("\" & vbCrLf & \""), QStringLiteral("\r\n")},
        {QStringLiteral("\" & vbCr & \""), QStringLiteral("\r")},
        {QStringLiteral("\" & vbLf & \""), QStringLiteral("\n")}};
    static const QString splitEnd = QStringLiteral("%\" & \">");
    QString out;
    out.reserve(contents.size());
    for (qsizetype i = 0; i < contents.size();) {
        const QStringView rest = QStringView(contents).sliced(i);
        if (rest.startsWith(u"\"\"")) {
            out += QLatin1Char('"');
            i += 2;
        } else if (const auto join = std::find_if(std::begin(joins), std::end(joins),
                                                  [&](const auto& j) { return rest.startsWith(j.first); });
                   join != std::end(joins)) {
            out += join->second;
            i += join->first.size();
        } else if (rest.startsWith(splitEnd)) {
            out += QStringLiteral("%>");
            i += splitEnd.size();
        } else {
            // A quote that begins none of the forms above is copied as it stands, such as one that
            // closes the literal to join a script variable.
            out += contents.at(i++);
        }
    }
    return out;
}

QString ServerLiteral(const QString& contents) {
    // The split comes after any doubling of quotes: "a%>b" becomes a%" & ">b, and doubling those
    // two quotes would leave them inside the literal. Joining the lines first cannot bring a "%"
    // and a ">" together.
    return JoinLines(contents).replace(QStringLiteral("%>"), QStringLiteral("%\" & \">"));
}

QString JsContents(const QString& text, QChar quote) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Only the quote that delimits the literal is escaped; the other kind passes through
        // unchanged.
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

QString HtmlAttribute(const QString& text, QChar quote) {
    QString out = text;
    // Any quote other than an apostrophe is written as &quot;.
    return out.replace(quote, quote == u'\'' ? QStringLiteral("&#39;") : QStringLiteral("&quot;"));
}

} // namespace ScriptStrings
