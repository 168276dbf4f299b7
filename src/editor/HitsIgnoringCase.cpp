#include "editor/HitsIgnoringCase.h"

#include <array>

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

} // namespace

std::vector<vb::RichTextBox::Stretch> HitsIgnoringCase(QStringView text, QStringView find) {
    // Each place is judged by its last character first, and the search moves on by how far that
    // character stands from the end of find (all of find when it has none): most of a page's characters
    // are never looked at, and those that are cost a subtraction when they are ASCII.
    std::vector<vb::RichTextBox::Stretch> hits;
    const qsizetype n = text.size(), m = find.size();
    if (m == 0 || m > n) return hits;
    const char16_t* t = text.utf16();
    std::vector<char16_t> folded(static_cast<size_t>(m));
    for (qsizetype j = 0; j < m; ++j)
        folded[size_t(j)] = foldedAt(find.utf16(), j, m);
    // Keyed by the folded character's low byte: characters that share it take the shortest move.
    std::array<qsizetype, 256> move;
    move.fill(m);
    for (qsizetype j = 0; j + 1 < m; ++j)
        move[folded[size_t(j)] & 0xFF] = m - 1 - j;
    const char16_t last = folded[size_t(m - 1)];
    for (qsizetype at = 0; at + m <= n;) {
        const char16_t c = foldedAt(t, at + m - 1, n);
        if (c == last) {
            qsizetype j = m - 2;
            while (j >= 0 && foldedAt(t, at + j, n) == folded[size_t(j)])
                --j;
            if (j < 0) {
                hits.push_back({at, m});
                at += m;
                continue;
            }
        }
        at += move[c & 0xFF];
    }
    return hits;
}
