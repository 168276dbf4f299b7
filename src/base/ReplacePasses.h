// Replacement passes over a text: each pass replaces every occurrence of its pattern (exact case, from
// the start, not overlapping) by its replacement, in the order given, each pass reading what the one
// before wrote. A text in which no pattern occurs is only read, in one walk, and nothing is copied; when
// no pass can meet what another wrote or would take (no pattern overlaps another, or a replacement written
// before it), the changes are found in that one walk too.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace ReplacePasses {

struct Pass {
    QString pattern; // not empty
    QString replacement;
};

// The text after all the passes, or nothing when no pattern occurs in it (the text stays as it is).
std::optional<QString> Apply(const QString& text, const std::vector<Pass>& passes);

// What the passes change, as stretches of the text they are given: each [start, start + length) becomes
// `with`; ascending, not overlapping. Writing them over the text gives what Apply gives, so that a page
// can be changed where it changes rather than written again whole. Nothing when no pattern occurs.
struct Change {
    qsizetype start = 0;
    qsizetype length = 0;
    QString with;
};
std::optional<std::vector<Change>> Changes(const QString& text, const std::vector<Pass>& passes);

// Whether any pattern occurs in text: one walk over it.
bool AnyOccurs(QStringView text, const std::vector<Pass>& passes);
// The same for a text given as UTF-8 (an editor's view's bytes), whose patterns are all ASCII (a byte a
// character, never a part of another character's bytes); none when a pattern is not.
std::optional<bool> AnyOccursInUtf8(QByteArrayView bytes, const std::vector<Pass>& passes);
// Changes for a text given as UTF-8 in one walk over its bytes, each stretch's start and length counted
// in bytes (the stretches are all ASCII: as many characters as bytes): a page's changes found with no
// UTF-16 copy of it. An empty list when no pattern occurs; none when it cannot be told so (a pattern is
// not ASCII, or the passes in turn could change what one walk finds): then Changes over the text tells.
std::optional<std::vector<Change>> ChangesInUtf8(QByteArrayView bytes, const std::vector<Pass>& passes);

// The passes' patterns made ready for many searches (a walk over a page, or over many stretches of it).
class Finder {
public:
    explicit Finder(const std::vector<Pass>& passes);
    // The first place at or after from where a pattern begins, -1 when there is none; which (when given)
    // takes the first such pattern in the passes' order.
    qsizetype Next(QStringView text, qsizetype from, size_t* which = nullptr) const;
    bool AnyIn(QStringView text) const { return Next(text, 0) >= 0; }

private:
    bool startsAt(QStringView text, qsizetype i, size_t* which) const;
    std::vector<Pass> m_passes;
    bool m_oneFirst = true;  // every pattern begins with m_first
    bool m_allLonger = true; // every pattern is longer than two characters
    QChar m_first;
    // With one first character: the low bytes of the second and third characters of the patterns;
    // else the first characters.
    std::vector<bool> m_seen;
};

} // namespace ReplacePasses
