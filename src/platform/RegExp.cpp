/*
 * Runs searches in a script dialect on Qt's QRegularExpression. Each search gets its expression
 * from compiled(), which rewrites the pattern with Translate and keeps the result in a cache
 * shared by all RegExp objects. Pattern and IgnoreCase are read anew at each call, so a change to
 * them takes effect at the next search. Hits are turned by toMatch into Match values that own
 * their strings. Replace is built on Execute and so obeys Global, which Test, FirstMatch and
 * MatchAt ignore.
 */
#include "platform/RegExp.h"

#include "platform/VbError.h"

#include <QHash>

namespace vb {

static bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// One pass from left to right, with inClass telling whether i stands inside "[...]". For example,
// "a.[.$]$" becomes "a[^\n][.$]\z": the same signs are rewritten outside the class and kept inside
// it.
QString RegExp::Translate(const QString& pattern) {
    QString out;
    out.reserve(pattern.size() + 16);
    const qsizetype n = pattern.size();
    bool inClass = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        // An escape is consumed as a pair, before the class tests, so that "\]" does not close a
        // class and "\$" or "\." stays literal. A lone backslash at the end falls through and is
        // copied.
        if (c == u'\\' && i + 1 < n) {
            const QChar e = pattern[i + 1];
            if (e == u'u' && i + 5 < n && isHex(pattern[i + 2]) && isHex(pattern[i + 3]) &&
                isHex(pattern[i + 4]) && isHex(pattern[i + 5])) {
                out += QStringLiteral("\\x{") + pattern.mid(i + 2, 4) + u'}';
                i += 5;
            } else {
                out += c;
                out += e;
                ++i;
            }
            continue;
        }
        // The first unescaped "]" ends the class; a "[" in here is an ordinary member and opens
        // nothing.
        if (inClass) {
            out += c;
            if (c == u']') inClass = false;
            continue;
        }
        if (c == u'[') {
            // The dialect's "[]" matches nothing and "[^]" any character; the engine would read the
            // "]" as a member.
            if (i + 1 < n && pattern[i + 1] == u']') {
                out += QStringLiteral("(?!)");
                ++i;
                continue;
            }
            if (i + 2 < n && pattern[i + 1] == u'^' && pattern[i + 2] == u']') {
                out += QStringLiteral("[\\s\\S]");
                i += 2;
                continue;
            }
            inClass = true;
            out += c;
            if (i + 1 < n && pattern[i + 1] == u'^') {
                out += u'^';
                ++i;
            }
            continue;
        }
        if (c == u'$')
            out += QStringLiteral("\\z"); // end of text, never before a final line break
        else if (c == u'.')
            out += QStringLiteral("[^\\n]");
        else
            out += c;
    }
    return out;
}

// The "-" is escaped too, so the result also holds inside a class. Translate copies each escaped
// pair unchanged: "a.b" gives "a\.b" and stays so.
QString RegExp::Escape(const QString& text) {
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}/-");
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        if (special.contains(c)) out += u'\\';
        out += c;
    }
    return out;
}

QRegularExpression RegExp::compiled() const {
    // Completion makes a fresh expression object for every search, as the script code did; the compiled
    // form is kept per pattern so that a key press does not pay for compiling it again.
    static QHash<QString, QRegularExpression> cache;
    // The prefix keeps the two case modes of one pattern apart: "i:abc" and "c:abc" are separate
    // entries.
    const QString key = (IgnoreCase ? QStringLiteral("i:") : QStringLiteral("c:")) + Pattern;
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (IgnoreCase) options |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression re(Translate(Pattern), options);
    if (!re.isValid())
        Raise(errRegExpSyntax, QStringLiteral("Syntax error in regular expression"),
              QStringLiteral("RegExp"));
    // Emptied before the insert, never after, so the new entry is still there to be returned. The
    // cache grows to 513 entries, and the next new pattern starts it again at one.
    if (cache.size() > 512) cache.clear();
    return *cache.insert(key, re);
}

// The copy returned shares its compiled data with the cached entry, so the work done here serves
// later searches.
void RegExp::Prepare() const {
    compiled().optimize();
}

static Match toMatch(const QRegularExpressionMatch& m) {
    Match r;
    r.FirstIndex = m.capturedStart(0);
    r.Length = m.capturedLength(0);
    r.Value = m.captured(0);
    // Counted from the pattern, not from the match, so SubMatches has the same size for every hit:
    // "(a)|(b)" on "a" gives "a" and "".
    const int groups = m.regularExpression().captureCount();
    for (int g = 1; g <= groups; ++g)
        r.SubMatches << m.captured(g);
    return r;
}

bool RegExp::Test(QStringView text) const {
    return compiled().match(text).hasMatch();
}

MatchCollection RegExp::Execute(QStringView text) const {
    MatchCollection out;
    const QRegularExpression re = compiled();
    if (!Global) {
        QRegularExpressionMatch m = re.match(text);
        if (m.hasMatch()) out << toMatch(m);
        return out;
    }
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext())
        out << toMatch(it.next());
    return out;
}

// The text before from still counts as context: "^a" does not match "ba" from 1.
Match RegExp::FirstMatch(QStringView text, qsizetype from) const {
    QRegularExpressionMatch m = compiled().match(text, from);
    if (!m.hasMatch()) {
        Match none;
        none.FirstIndex = -1;
        return none;
    }
    return toMatch(m);
}

Match RegExp::MatchAt(QStringView text, qsizetype offset) const {
    QRegularExpressionMatch m = compiled().match(text, offset, QRegularExpression::NormalMatch,
                                                 QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) {
        Match none;
        none.FirstIndex = -1;
        return none;
    }
    return toMatch(m);
}

static QString expand(const QString& with, const Match& m) {
    QString out;
    for (qsizetype i = 0; i < with.size(); ++i) {
        const QChar c = with[i];
        if (c == u'$' && i + 1 < with.size()) {
            const QChar d = with[i + 1];
            if (d == u'$') {
                out += u'$';
                ++i;
                continue;
            }
            if (d == u'&') {
                out += m.Value;
                ++i;
                continue;
            }
            // One digit is read: "$12" is group 1 followed by "2". A number beyond the pattern's
            // groups, or "$0", stays as written.
            if (d >= u'1' && d <= u'9' && d.digitValue() <= m.SubMatches.size()) {
                out += m.SubMatches[d.digitValue() - 1];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// All matches are found before anything is replaced, so inserted text is not searched. With "\d",
// Global and "<$&>", "a1b2" matches at 1 and 3, pos moves to 2 and then 4, and the result is
// "a<1>b<2>".
QString RegExp::Replace(QStringView text, const QString& with) const {
    QString out;
    qsizetype pos = 0;
    for (const Match& m : Execute(text)) {
        out += text.mid(pos, m.FirstIndex - pos);
        out += expand(with, m);
        pos = m.FirstIndex + m.Length;
    }
    out += text.mid(pos);
    return out;
}

} // namespace vb
