// Replacement passes over a text: each pass replaces every occurrence of its pattern (exact case, from
// the start, not overlapping) by its replacement, in the order given, each pass reading what the one
// before wrote. A text in which no pattern occurs is only read, in one walk, and nothing is copied.
#pragma once

#include <QString>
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
bool AnyOccurs(const QString& text, const std::vector<Pass>& passes);

} // namespace ReplacePasses
