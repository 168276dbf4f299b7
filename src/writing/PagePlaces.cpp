#include "writing/PagePlaces.h"

#include <QRegularExpression>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace PagePlaces {

namespace {

bool startsAt(const QString& text, qsizetype at, QLatin1String what) {
    return QStringView(text).mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Whether a tag's name ends at position at: the end of the text, a blank, ">" or "/".
bool nameEndsAt(const QString& text, qsizetype at) {
    if (at >= text.size()) return true;
    const QChar c = text.at(at);
    return c.isSpace() || c == u'>' || c == u'/';
}

// Just after the end marker searched from at, or the end of the text.
qsizetype skipPast(const QString& text, qsizetype at, QLatin1String end) {
    const qsizetype e = text.indexOf(end, at, Qt::CaseInsensitive);
    return e < 0 ? text.size() : e + end.size();
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

bool isBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

bool runsOnServer(QStringView tag) {
    static const QRegularExpression runat(QStringLiteral("\\srunat\\s*=\\s*([\"']?)server\\1(?![\\w-])"),
                                          QRegularExpression::CaseInsensitiveOption);
    return runat.match(tag.toString()).hasMatch();
}

} // namespace

qsizetype NextTag(const QString& text, const QString& tag, qsizetype from) {
    // Elements whose text is not markup: a tag written inside them is not a tag of the page.
    static const QLatin1String rawText[] = {QLatin1String("title"), QLatin1String("textarea"),
                                            QLatin1String("script"), QLatin1String("style")};
    qsizetype i = text.indexOf(u'<', std::max<qsizetype>(from, 0));
    while (i >= 0) {
        qsizetype next = i + 1;
        if (QStringView(text).mid(i, tag.size()).compare(tag, Qt::CaseInsensitive) == 0 &&
            nameEndsAt(text, i + tag.size()))
            return i;
        if (startsAt(text, i, QLatin1String("<!--"))) {
            next = skipPast(text, i + 4, QLatin1String("-->"));
        } else if (startsAt(text, i, QLatin1String("<%"))) {
            next = skipPast(text, i + 2, QLatin1String("%>"));
        } else {
            for (QLatin1String name : rawText) {
                if (startsAt(text, i + 1, name) && nameEndsAt(text, i + 1 + name.size())) {
                    const QString close = QLatin1String("</") + name;
                    const qsizetype e = text.indexOf(close, i + 1, Qt::CaseInsensitive);
                    next = e < 0 ? text.size() : e + close.size();
                    break;
                }
            }
        }
        i = text.indexOf(u'<', next);
    }
    return -1;
}

qsizetype TagEnd(const QString& text, qsizetype open) {
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'>') return i;
        if (c == u'"' || c == u'\'') {
            const qsizetype closing = text.indexOf(c, i + 1);
            // An unbalanced quote: the tag ends at its first ">", as a browser would give up.
            if (closing < 0) return text.indexOf(u'>', i + 1);
            i = closing;
        }
    }
    return -1;
}

std::optional<ScriptBlock> FirstServerScript(const QString& text) {
    return NextServerScript(text, 0);
}

std::optional<ScriptBlock> NextServerScript(const QString& text, qsizetype from) {
    const QString tag = QStringLiteral("<script");
    const QLatin1String endTag("</script");
    while (true) {
        const qsizetype open = NextTag(text, tag, from);
        if (open < 0) return std::nullopt;
        const qsizetype end = TagEnd(text, open);
        if (end < 0) return std::nullopt;
        const qsizetype close = text.indexOf(endTag, end + 1, Qt::CaseInsensitive);
        if (runsOnServer(QStringView(text).mid(open, end + 1 - open)))
            return ScriptBlock{open, end + 1, close < 0 ? text.size() : close};
        if (close < 0) return std::nullopt;
        from = close + endTag.size();
    }
}

namespace {

// The "<% %>" code block around pos: the "<" of its "<%" and just after its "%>" (the end of the text
// when it is not closed); none when pos stands outside one.
std::optional<std::pair<qsizetype, qsizetype>> codeBlockAround(const QString& text, qsizetype pos) {
    if (pos < 2) return std::nullopt;
    const qsizetype open = text.lastIndexOf(QLatin1String("<%"), pos - 2);
    if (open < 0) return std::nullopt;
    const qsizetype close = text.indexOf(QLatin1String("%>"), open + 2);
    if (close >= 0 && close + 2 <= pos) return std::nullopt;
    const QChar kind = open + 2 < text.size() ? text.at(open + 2) : QChar();
    if (kind == u'@' || kind == u'=' || kind == u'#' || startsAt(text, open, QLatin1String("<%--")))
        return std::nullopt;
    return std::make_pair(open, close < 0 ? text.size() : close + 2);
}

// The server script block whose tags hold pos (inside either tag or between them), and just after its
// closing tag.
std::optional<std::pair<ScriptBlock, qsizetype>> scriptBlockAround(const QString& text, qsizetype pos) {
    for (auto block = FirstServerScript(text); block && block->open < pos;
         block = NextServerScript(text, block->close + 1)) {
        const qsizetype closeEnd = block->close >= text.size() ? text.size() : TagEnd(text, block->close);
        const qsizetype after = closeEnd < 0 ? text.size() : std::min(closeEnd + 1, text.size());
        if (pos < after) return std::make_pair(*block, after);
        if (block->close >= text.size()) break;
    }
    return std::nullopt;
}

} // namespace

bool ServerCodeAt(const QString& text, qsizetype pos) {
    if (const auto around = scriptBlockAround(text, pos))
        return pos >= around->first.bodyStart && pos <= around->first.close;
    return codeBlockAround(text, pos).has_value();
}

qsizetype MarkupPlace(const QString& text, qsizetype caret) {
    if (const auto around = scriptBlockAround(text, caret)) return around->second;
    if (const auto code = codeBlockAround(text, caret)) return code->second;
    // Markup in front of the body (in the head, above the <html> tag) shows nowhere, or in the wrong place.
    const qsizetype body = NextTag(text, QStringLiteral("<body"));
    const qsizetype bodyEnd = body < 0 ? -1 : TagEnd(text, body);
    return bodyEnd >= 0 && caret <= bodyEnd ? bodyEnd + 1 : caret;
}

Place BlockTop(const QString& text, const ScriptBlock& block) {
    qsizetype i = block.bodyStart;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    if (i == text.size()) return {i, true};
    if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') return {i + 2, false};
    if (isBreak(text.at(i))) return {i + 1, false};
    // Code on the tag's own line stays where it is, after the new lines.
    return {block.bodyStart, true};
}

Place LineBefore(const QString& text, qsizetype pos) {
    qsizetype start = pos;
    while (start > 0 && isBlank(text.at(start - 1)))
        --start;
    if (start == 0 || isBreak(text.at(start - 1))) return {start, false};
    return {pos, true};
}

qsizetype AfterTagName(const QString& text, qsizetype open, qsizetype nameLength) {
    const qsizetype after = open + nameLength;
    return after < text.size() && isBlank(text.at(after)) ? after + 1 : after;
}

qsizetype AfterAttributeValue(const QString& text, qsizetype nameAt, qsizetype nameLength) {
    qsizetype i = nameAt + nameLength;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    if (i < text.size() && (text.at(i) == u'"' || text.at(i) == u'\'')) {
        const qsizetype closing = text.indexOf(text.at(i), i + 1);
        if (closing >= 0) return closing + 1;
    }
    while (i < text.size() && !text.at(i).isSpace() && text.at(i) != u'>' &&
           !(text.at(i) == u'/' && i + 1 < text.size() && text.at(i + 1) == u'>'))
        ++i;
    return i;
}

} // namespace PagePlaces
