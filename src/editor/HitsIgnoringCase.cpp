#include "editor/HitsIgnoringCase.h"

#include "platform/UnitLanes.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {

// The folded UTF-16 unit at i: half of a surrogate pair is folded with its other half.
inline char16_t foldedAt(const char16_t* p, qsizetype i, qsizetype n) {
    const char16_t c = p[i];
    if (c < 0x80) return char16_t(c + ((unsigned(c - u'A') < 26u) << 5)); // most of a page
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
        return QChar::highSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(c, p[i + 1])));
    if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(p[i - 1]))
        return QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(p[i - 1], c)));
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// What the search does at a UTF-16 unit of the text that ends the place it judges, one byte a unit:
// the low bits how far it may move on, the high bit that the unit may be find's last (folded) character
// and the place is to be looked at closely.
constexpr quint8 kLookClosely = 0x80;
constexpr qsizetype kLongestMove = 0x7F;

std::vector<quint8> movesFor(const std::vector<char16_t>& folded) {
    const qsizetype m = qsizetype(folded.size());
    // By folded character first: how far it stands from find's end, its last character left out.
    std::vector<quint8> byFolded(65536, quint8(std::min(m, kLongestMove)));
    for (qsizetype j = 0; j + 1 < m; ++j)
        byFolded[folded[size_t(j)]] = quint8(std::min(m - 1 - j, kLongestMove));
    byFolded[folded[size_t(m - 1)]] |= kLookClosely;
    // Then by the text's own unit, folded as foldedAt folds it; half of a surrogate pair folds with its
    // other half, so it is always looked at closely and moves on by one.
    std::vector<quint8> moves(65536);
    for (char32_t c = 0; c < 65536; ++c) {
        const char16_t u = char16_t(c);
        moves[c] = QChar::isSurrogate(u) ? quint8(kLookClosely | 1) : byFolded[foldedAt(&u, 0, 1)];
    }
    return moves;
}

// The search for a find whose first and last characters are ASCII: sixteen places at a time, each looked
// at closely only where both its first and its last unit may fold to find's.
std::vector<vb::RichTextBox::Stretch> hitsByEnds(const char16_t* t, qsizetype n,
                                                 const std::vector<char16_t>& folded) {
    std::vector<vb::RichTextBox::Stretch> hits;
    const qsizetype m = qsizetype(folded.size());
    const char16_t first = folded[0], last = folded[size_t(m - 1)];
    const auto isHit = [&](qsizetype at) {
        for (qsizetype j = 0; j < m; ++j)
            if (foldedAt(t, at + j, n) != folded[size_t(j)]) return false;
        return true;
    };
    qsizetype at = 0, free = 0; // a hit begins at free or after it
    const auto look = [&](qsizetype p) {
        if (p >= free && isHit(p)) {
            hits.push_back({p, m});
            free = p + m;
        }
    };
    for (; n - (at + m - 1) >= vb::UnitLanes::kWidth; at += vb::UnitLanes::kWidth) {
        std::uint32_t bits = vb::UnitLanes::MayFoldTo(t + at, first);
        if (bits != 0) bits &= vb::UnitLanes::MayFoldTo(t + at + m - 1, last);
        for (; bits != 0; bits &= bits - 1)
            look(at + std::countr_zero(bits));
    }
    for (; at + m <= n; ++at)
        look(at);
    return hits;
}

} // namespace

std::vector<vb::RichTextBox::Stretch> HitsIgnoringCase(QStringView text, QStringView find) {
    // A find with ASCII at both ends is looked for sixteen places at a time (hitsByEnds). Else each place
    // is judged by its last character first, and the search moves on by how far that character stands
    // from the end of find (all of find when it has none): most of a page's characters are never looked
    // at, and those that are cost a look-up in a table made for find.
    std::vector<vb::RichTextBox::Stretch> hits;
    const qsizetype n = text.size(), m = find.size();
    if (m == 0 || m > n) return hits;
    const char16_t* t = text.utf16();
    std::vector<char16_t> folded(static_cast<size_t>(m));
    for (qsizetype j = 0; j < m; ++j)
        folded[size_t(j)] = foldedAt(find.utf16(), j, m);
    const char16_t first = folded[0], last = folded[size_t(m - 1)];
    if (first < 0x80 && last < 0x80) return hitsByEnds(t, n, folded);
    const std::vector<quint8> moves = movesFor(folded);
    for (qsizetype at = 0; at + m <= n;) {
        const quint8 move = moves[t[at + m - 1]];
        if (move & kLookClosely && foldedAt(t, at + m - 1, n) == last) {
            qsizetype j = m - 2;
            while (j >= 0 && foldedAt(t, at + j, n) == folded[size_t(j)])
                --j;
            if (j < 0) {
                hits.push_back({at, m});
                at += m;
                continue;
            }
        }
        at += move & kLongestMove;
    }
    return hits;
}
