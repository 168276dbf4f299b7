#include "base/ReplacePasses.h"

#include <QStringView>
#include <bitset>

namespace ReplacePasses {

bool AnyOccurs(const QString& text, const std::vector<Pass>& passes) {
    if (passes.empty()) return false;
    const QStringView view(text);
    const qsizetype n = view.size();
    auto startsHere = [&](qsizetype i) {
        // Character by character: most places differ at once, and this walk meets many places.
        for (const Pass& p : passes) {
            const qsizetype m = p.pattern.size();
            if (i + m > n) continue;
            qsizetype k = 0;
            while (k < m && view[i + k] == p.pattern[k])
                ++k;
            if (k == m) return true;
        }
        return false;
    };
    // Patterns that all begin with one character: the walk jumps from one of those characters to the next.
    const QChar first = passes.front().pattern.front();
    bool oneFirst = true;
    for (const Pass& p : passes)
        oneFirst = oneFirst && p.pattern.front() == first;
    if (oneFirst) {
        for (qsizetype i = view.indexOf(first); i >= 0; i = view.indexOf(first, i + 1))
            if (startsHere(i)) return true;
        return false;
    }
    std::bitset<65536> firsts;
    for (const Pass& p : passes)
        firsts.set(p.pattern.front().unicode());
    for (qsizetype i = 0; i < n; ++i)
        if (firsts.test(view[i].unicode()) && startsHere(i)) return true;
    return false;
}

std::optional<QString> Apply(const QString& text, const std::vector<Pass>& passes) {
    if (!AnyOccurs(text, passes)) return std::nullopt;
    // Something changes: the passes run in turn, each over what the one before wrote.
    QString out = text;
    for (const Pass& p : passes)
        out.replace(p.pattern, p.replacement);
    return out;
}

} // namespace ReplacePasses
