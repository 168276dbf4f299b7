/*
 * Walks the "<% ... %>" blocks of a page from left to right and, on top of that walk, gathers the
 * identifier that opens each block holding "=Request". RequestVariables hands ForEach a callback
 * that fills a list local to the call, so nothing is kept between calls.
 */
#include "writing/ScriptBlocks.h"

#include <QStringView>

namespace ScriptBlocks {

void ForEach(const QString& text, const std::function<void(qsizetype open, qsizetype close)>& visit) {
    const QString open = QStringLiteral("<%");
    const QString close = QStringLiteral("%>");
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype b = text.indexOf(open, from);
        if (b < 0) return;
        // Searching from after the "<%" keeps its own "%" from pairing with a following ">", as in
        // "<%>".
        const qsizetype e = text.indexOf(close, b + open.size());
        if (e < 0) return;
        visit(b, e);
        from = e + close.size();
    }
}

namespace {

bool identifierChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

QStringList RequestVariables(const QString& text) {
    const QString assign = QStringLiteral("=Request");
    QStringList names;
    ForEach(text, [&](qsizetype b, qsizetype e) {
        const QStringView inside = QStringView(text).mid(b + 2, e - b - 2);
        if (!inside.contains(assign, Qt::CaseInsensitive)) return;
        qsizetype i = 0;
        while (i < inside.size() && (inside.at(i) == u' ' || inside.at(i) == u'\t' || inside.at(i) == u'\r' ||
                                     inside.at(i) == u'\n'))
            ++i;
        const qsizetype start = i;
        while (i < inside.size() && identifierChar(inside.at(i)))
            ++i;
        // The run is empty when the block opens with another character: "<%=Request(1)%>" passes
        // the test above but adds no name.
        if (i > start) names.append(inside.mid(start, i - start).toString());
    });
    return names;
}

} // namespace ScriptBlocks
