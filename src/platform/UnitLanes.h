// Sixteen UTF-16 units of a text looked at in one step (SSE2 where the machine has it): a search of a page
// that stops rarely goes over it sixteen units at a time, and only where the bits say.
#pragma once

#include <QStringView>
#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vb::UnitLanes {

inline constexpr qsizetype kWidth = 16;

// One bit a unit for the sixteen units from p on, the lowest for p[0]: set where the unit may fold to c,
// an ASCII character folded: c itself, its capital, or any unit past ASCII (the Kelvin sign folds to k).
inline std::uint32_t MayFoldTo(const char16_t* p, char16_t c) {
    const bool letter = c >= u'a' && c <= u'z';
#if defined(__SSE2__)
    const __m128i u0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i u1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    // A letter's capital differs from it in one bit alone.
    const __m128i caseBit = _mm_set1_epi16(letter ? 0x20 : 0), cs = _mm_set1_epi16(static_cast<short>(c));
    std::uint32_t bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(
        _mm_cmpeq_epi16(_mm_or_si128(u0, caseBit), cs), _mm_cmpeq_epi16(_mm_or_si128(u1, caseBit), cs))));
    // Any unit past ASCII may fold to c: its place is looked at closely.
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80)), zero = _mm_setzero_si128();
    const __m128i either = _mm_and_si128(_mm_or_si128(u0, u1), high);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(either, zero)) == 0xFFFF) return bits; // most of a page
    const __m128i ascii0 = _mm_cmpeq_epi16(_mm_and_si128(u0, high), zero);
    const __m128i ascii1 = _mm_cmpeq_epi16(_mm_and_si128(u1, high), zero);
    const std::uint32_t ascii =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(ascii0, ascii1)));
    return bits | (~ascii & 0xFFFF);
#else
    std::uint32_t bits = 0;
    for (int k = 0; k < kWidth; ++k)
        bits |= std::uint32_t(p[k] == c || (letter && p[k] == c - 0x20) || p[k] >= 0x80) << k;
    return bits;
#endif
}

// Whether any unit of text may fold to c, as MayFoldTo tells.
inline bool AnyMayFoldTo(QStringView text, char16_t c) {
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    if (n < kWidth) {
        const bool letter = c >= u'a' && c <= u'z';
        for (qsizetype k = 0; k < n; ++k)
            if (p[k] == c || (letter && p[k] == c - 0x20) || p[k] >= 0x80) return true;
        return false;
    }
    for (qsizetype i = 0; n - i > kWidth; i += kWidth)
        if (MayFoldTo(p + i, c) != 0) return true;
    return MayFoldTo(p + n - kWidth, c) != 0;
}

// One bit a unit for the sixteen units from p on, the lowest for p[0]: set where the unit is c.
inline std::uint32_t Equal(const char16_t* p, char16_t c) {
#if defined(__SSE2__)
    const __m128i cs = _mm_set1_epi16(static_cast<short>(c));
    const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), cs);
    const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), cs);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
#else
    std::uint32_t bits = 0;
    for (int k = 0; k < kWidth; ++k)
        bits |= std::uint32_t(p[k] == c) << k;
    return bits;
#endif
}

// The first place from `from` on of text that holds a or b; text's size when none does.
inline qsizetype FirstOf(QStringView text, qsizetype from, char16_t a, char16_t b) {
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = from;
    for (; n - i >= kWidth; i += kWidth)
        if (const std::uint32_t bits = Equal(p + i, a) | Equal(p + i, b)) return i + std::countr_zero(bits);
    while (i < n && p[i] != a && p[i] != b)
        ++i;
    return i;
}

// The first place from `from` on of text that holds c; text's size when none does. Inline: the many short
// searches of a Replace All's stretches cost no call into the library each.
inline qsizetype FirstOf(QStringView text, qsizetype from, char16_t c) {
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = std::max<qsizetype>(from, 0);
    for (; n - i >= kWidth; i += kWidth)
        if (const std::uint32_t bits = Equal(p + i, c)) return i + std::countr_zero(bits);
    while (i < n && p[i] != c)
        ++i;
    return i;
}

// The last place before `before` of text that holds a or b; -1 when none does.
inline qsizetype LastOf(QStringView text, qsizetype before, char16_t a, char16_t b) {
    const char16_t* p = text.utf16();
    qsizetype i = std::clamp<qsizetype>(before, 0, text.size());
    for (; i >= kWidth; i -= kWidth)
        if (const std::uint32_t bits = Equal(p + i - kWidth, a) | Equal(p + i - kWidth, b))
            return i - kWidth + (31 - std::countl_zero(bits));
    while (i > 0 && p[i - 1] != a && p[i - 1] != b)
        --i;
    return i - 1;
}

// Calls fn(i) for each place i of text that holds c, in order.
template <class Fn> void ForEachOf(QStringView text, char16_t c, Fn fn) {
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; n - i >= kWidth; i += kWidth)
        for (std::uint32_t bits = Equal(p + i, c); bits != 0; bits &= bits - 1)
            fn(i + std::countr_zero(bits));
    for (; i < n; ++i)
        if (p[i] == c) fn(i);
}

} // namespace vb::UnitLanes
