// Sixteen UTF-16 units of a text looked at in one step (SSE2 where the machine has it): a search of a page
// that stops rarely goes over it sixteen units at a time, and only where the bits say.
#pragma once

#include <QStringView>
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
