/*
 * Scans page and code text by hand, changing neither. Find locates the directive and passes what
 * stands between the word Page and the closing mark to attributes(), which splits it into names,
 * values and raw text. Declarations works on its own, as a keyword search through a code file.
 */
#include "assistants/aspnet/PageDirective.h"

#include "platform/VbStrings.h"

namespace PageDirective {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// The attributes of the directive's text between "Page" and "%>".
QList<Attribute> attributes(QStringView text) {
    QList<Attribute> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipSpace = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    while (true) {
        skipSpace();
        if (i >= n) break;
        const qsizetype start = i;
        // A stray "=" gives an empty name here but is consumed below, so every round of the loop
        // moves forward.
        while (i < n && !text[i].isSpace() && text[i] != u'=')
            ++i;
        Attribute a;
        a.name = text.mid(start, i - start).toString();
        // Marks where the raw text ends so far, before any blanks are skipped in search of "=".
        qsizetype end = i;
        skipSpace();
        if (i < n && text[i] == u'=') {
            ++i;
            // Blanks on either side of "=" are accepted and stay in raw: Language = "C#" gives the
            // name Language, the value C# and all of it as raw.
            skipSpace();
            if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
                const QChar quote = text[i];
                const qsizetype close = text.indexOf(quote, i + 1);
                // A quote that is never closed takes the rest of the text as its value.
                const qsizetype valueEnd = close < 0 ? n : close;
                a.value = text.mid(i + 1, valueEnd - i - 1).toString();
                i = close < 0 ? n : close + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !text[i].isSpace())
                    ++i;
                a.value = text.mid(valueStart, i - valueStart).toString();
            }
            end = i;
        } else {
            // Going back drops the skipped blanks from raw: in Debug Trace="true" the scan reaches
            // the T, finds no "=" and returns to just after Debug.
            i = end; // a name alone
        }
        a.raw = text.mid(start, end - start).toString();
        out << a;
    }
    return out;
}

} // namespace

std::optional<Found> Find(const QString& text) {
    const qsizetype open = text.indexOf(u'<');
    if (open < 0 || !QStringView(text).mid(open).startsWith(u"<%@")) return std::nullopt;
    qsizetype i = open + 3;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (!QStringView(text).mid(i).startsWith(u"Page", Qt::CaseInsensitive)) return std::nullopt;
    i += 4;
    // The word must end here, so a directive starting with "Pages" is not taken for a page
    // directive.
    if (i < text.size() && isWordChar(text[i])) return std::nullopt;
    const qsizetype close = text.indexOf(QStringLiteral("%>"), i);
    if (close < 0) return std::nullopt;
    // The length counts from the "<" and includes the two characters of the closing mark: with
    // open at 0 and close at 9 it is 11.
    return Found{open, close + 2 - open, attributes(QStringView(text).mid(i, close - i))};
}

QStringList Declarations(const QString& code, const QString& keyword) {
    QStringList out;
    qsizetype from = 0;
    while (true) {
        // The keyword must hold text, since the search moves on by its length.
        const qsizetype hit = code.indexOf(keyword, from, Qt::CaseInsensitive);
        if (hit < 0) break;
        const qsizetype start = hit + keyword.size();
        qsizetype end = start;
        // Everything up to the line's end is taken, so "public class Foo : Bar" searched for
        // "Class " gives "Foo : Bar".
        while (end < code.size() && code[end] != u'\r' && code[end] != u'\n')
            ++end;
        out << vb::Trim(code.mid(start, end - start));
        // On from right after the keyword, so that a declaration on the next line is found however short
        // this one's name is.
        from = start;
    }
    return out;
}

} // namespace PageDirective
