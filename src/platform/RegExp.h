// The script runtime's regular expression object: a pattern in the script dialect, IgnoreCase and
// Global, Test, Execute (matches with their index, length, value and submatches) and Replace.
// Never multi-line: "^" and "$" match only at the start and the end of the searched text.
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace vb {

struct Match {
    qsizetype FirstIndex = 0; // 0-based, within the searched text
    qsizetype Length = 0;
    QString Value;
    QStringList SubMatches; // "" for a group that took no part
};

using MatchCollection = QList<Match>;

// Error number of a pattern that does not compile ("Syntax error in regular expression").
inline constexpr int errRegExpSyntax = 5017;

class RegExp {
public:
    QString Pattern;
    bool IgnoreCase = false;
    bool Global = false;

    // True when the pattern matches somewhere in text.
    bool Test(QStringView text) const;
    // The first match, or every non-overlapping match from left to right when Global is set.
    MatchCollection Execute(QStringView text) const;
    // text with the first match (every match when Global) replaced; "$1".."$9" and "$&" in with
    // stand for the groups and the whole match, "$$" for "$".
    QString Replace(QStringView text, const QString& with) const;

    // The first match at or after from (index relative to text); FirstIndex -1 when none.
    Match FirstMatch(QStringView text, qsizetype from = 0) const;
    // The match that begins exactly at offset, or FirstIndex -1.
    Match MatchAt(QStringView text, qsizetype offset) const;

    // Compiles the pattern now, so that the first search with it does not pay for that.
    void Prepare() const;

    // text with every character that the dialect reads as an operator escaped, so that a name put
    // into a pattern matches itself.
    static QString Escape(const QString& text);
    // The pattern rewritten for the engine underneath ("$" becomes end of text, "." any character but
    // a line feed, "\uXXXX" a code point). Exposed for tests.
    static QString Translate(const QString& pattern);

private:
    QRegularExpression compiled() const;
};

} // namespace vb
