#include "platform/ViewUtf8.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vb::ViewUtf8 {

namespace {
bool isNoncharacter(char32_t c) {
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The end of the run of ASCII units from p[i] on, before end: a page is mostly ASCII, looked at sixteen
// units at a time, then four.
constexpr std::uint64_t kHigh = 0xFF80FF80FF80FF80u;

qsizetype asciiRunEnd(const char16_t* p, qsizetype i, qsizetype end) {
    for (; end - i >= 16; i += 16) {
        std::uint64_t units[4];
        std::memcpy(units, p + i, sizeof units);
        if ((units[0] | units[1] | units[2] | units[3]) & kHigh) break;
    }
    for (; end - i >= 4; i += 4) {
        std::uint64_t units;
        std::memcpy(&units, p + i, sizeof units);
        if (units & kHigh) break;
    }
    while (i < end && p[i] < 0x80)
        ++i;
    return i;
}
// The ASCII units from p[i] on, before end, written at *o a byte each (*o moved past them); returns the
// end of the run. Sixteen units a step where the machine packs them at once.
qsizetype copyAscii(const char16_t* p, qsizetype i, qsizetype end, unsigned char** o) {
    unsigned char* out = *o;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; end - i >= 16; i += 16, out += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
        const __m128i wide = _mm_and_si128(_mm_or_si128(a, b), high);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, _mm_setzero_si128())) != 0xFFFF) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
    }
    // Eight at once, then one at a time: the short pieces of a Replace All's edits are mostly this.
    if (end - i >= 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(a, high), _mm_setzero_si128())) == 0xFFFF) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, a));
            i += 8;
            out += 8;
        }
    }
#endif
    for (; i < end && p[i] < 0x80; ++i)
        *out++ = static_cast<unsigned char>(p[i]);
    *o = out;
    return i;
}
// The UTF-8 of c (U+0800 and above) at o; returns the end of what was written.
unsigned char* putWide(char32_t c, unsigned char* o) {
    if (c > 0xFFFF) {
        *o++ = static_cast<unsigned char>(0xF0 | (c >> 18));
        *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    } else {
        *o++ = static_cast<unsigned char>(0xE0 | (c >> 12));
    }
    *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return o;
}
} // namespace

char* EncodeInto(QStringView text, char* out) {
    auto* o = reinterpret_cast<unsigned char*>(out);
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        i = copyAscii(p, i, n, &o);
        if (i == n) break;
        char32_t c = p[i];
        if (c < 0x800) {
            *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            continue;
        }
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
                c = QChar::surrogateToUcs4(char16_t(c), p[++i]);
                if (isNoncharacter(c)) c = (c & ~char32_t(0xFFFF)) | 0xFFFD; // U+nFFFD: four bytes as well
                o = putWide(c, o);
                continue;
            }
            c = 0xFFFD; // half a pair
        } else if (isNoncharacter(c)) {
            c = 0xFFFD;
        }
        o = putWide(c, o);
    }
    return reinterpret_cast<char*>(o);
}

QList<QByteArray> StandIns() {
    QList<QByteArray> standIns;
    for (char32_t plane = 0; plane <= 0x10; ++plane) {
        const char32_t c = (plane << 16) | 0xFFFD;
        standIns.append(QString::fromUcs4(&c, 1).toUtf8());
    }
    return standIns;
}

QByteArray Encode(QStringView text) {
    QByteArray bytes(3 * text.size(), Qt::Uninitialized);
    bytes.truncate(EncodeInto(text, bytes.data()) - bytes.constData());
    return bytes;
}

namespace {
// The view's bytes for the unit p[i] (not ASCII) of a text of n units.
qsizetype unitBytes(const char16_t* p, qsizetype i, qsizetype n) {
    const char16_t c = p[i];
    if (c < 0x800) return 2;
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) return 4;
    if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(p[i - 1]))
        return 0; // with its first half
    return 3;
}
} // namespace

qsizetype Length(QStringView text, qsizetype from, qsizetype to) {
    qsizetype bytes = 0;
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = from; i < to; ++i) {
        const qsizetype ascii = asciiRunEnd(p, i, to);
        bytes += ascii - i;
        i = ascii;
        if (i == to) break;
        bytes += unitBytes(p, i, n);
    }
    return bytes;
}

qsizetype LineLength(QStringView text, qsizetype from, qsizetype* end) {
    // Four units at a time while none is a line break or past ASCII: a unit below 0x0E or with a bit
    // above the low seven set is looked at alone.
    constexpr std::uint64_t kLanes = 0x0001000100010001u;
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype bytes = 0, i = from;
    for (;;) {
#if defined(__SSE2__)
        // Sixteen at a time first (compared as signed, a unit past 0x7FFF is below 0x0E too).
        const __m128i low = _mm_set1_epi16(0x0E), top = _mm_set1_epi16(0x7F);
        const auto stops = [&](__m128i u) {
            return _mm_or_si128(_mm_cmplt_epi16(u, low), _mm_cmpgt_epi16(u, top));
        };
        for (; n - i >= 16; i += 16, bytes += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
            if (_mm_movemask_epi8(_mm_or_si128(stops(a), stops(b))) != 0) break;
        }
#endif
        for (; n - i >= 4; i += 4) {
            std::uint64_t units;
            std::memcpy(&units, p + i, sizeof units);
            const std::uint64_t below = (units - 0x0E * kLanes) & ~units & 0x8000 * kLanes;
            if ((units & kHigh) | below) break;
            bytes += 4;
        }
        const qsizetype stop = std::min(n, i + 4);
        for (; i < stop; ++i) {
            const char16_t c = p[i];
            if (c == u'\r' || c == u'\n') {
                *end = i;
                return bytes;
            }
            bytes += c < 0x80 ? 1 : unitBytes(p, i, n);
        }
        if (i == n) {
            *end = n;
            return bytes;
        }
    }
}

std::vector<StandIn> StandInsOf(QStringView text) {
    std::vector<StandIn> standIns;
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype byte = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype ascii = asciiRunEnd(p, i, n);
        byte += ascii - i;
        i = ascii;
        if (i == n) break;
        const char16_t c = p[i];
        if (c < 0x800) {
            byte += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            const char32_t u = QChar::surrogateToUcs4(c, p[++i]);
            if (isNoncharacter(u)) standIns.push_back({byte, u});
            byte += 4;
        } else {
            if (QChar::isSurrogate(c) || isNoncharacter(c)) standIns.push_back({byte, c});
            byte += 3;
        }
    }
    return standIns;
}

Text EncodeJoined(const std::vector<QStringView>& pieces) {
    // Each piece encodes alone as it does within the whole, but for a surrogate pair parted between two.
    qsizetype units = 0;
    bool partsPair = false;
    char16_t lastUnit = 0;
    for (const QStringView piece : pieces) {
        if (piece.isEmpty()) continue;
        partsPair =
            partsPair || (QChar::isHighSurrogate(lastUnit) && QChar::isLowSurrogate(piece.front().unicode()));
        lastUnit = piece.back().unicode();
        units += piece.size();
    }
    Text text;
    if (partsPair) {
        QString whole;
        whole.reserve(units);
        for (const QStringView piece : pieces)
            whole += piece;
        text.bytes = Encode(whole);
        text.standIns = StandInsOf(whole);
        return text;
    }
    text.bytes = QByteArray(3 * units, Qt::Uninitialized);
    char* const start = text.bytes.data();
    char* out = start;
    for (const QStringView piece : pieces) {
        char* const at = out;
        out = EncodeInto(piece, out);
        if (out - at == piece.size()) continue; // ASCII alone: no stand-ins
        for (const StandIn& s : StandInsOf(piece))
            text.standIns.push_back({s.byte + (at - start), s.value});
    }
    text.bytes.truncate(out - start);
    return text;
}

bool Apply(Text& whole, Change change) {
    const qsizetype size = whole.bytes.size();
    if (change.before != size || change.from < 0 || change.keptAfter < 0 ||
        change.from + change.keptAfter > size)
        return false;
    const qsizetype end = size - change.keptAfter; // of what is replaced
    const qsizetype shift = change.text.bytes.size() - (end - change.from);
    whole.bytes.replace(change.from, end - change.from, change.text.bytes);
    std::vector<StandIn>& standIns = whole.standIns;
    const auto first = std::lower_bound(standIns.begin(), standIns.end(), change.from,
                                        [](const StandIn& s, qsizetype byte) { return s.byte < byte; });
    const auto last = std::lower_bound(first, standIns.end(), end,
                                       [](const StandIn& s, qsizetype byte) { return s.byte < byte; });
    for (auto it = last; it != standIns.end(); ++it)
        it->byte += shift;
    for (StandIn& s : change.text.standIns)
        s.byte += change.from;
    standIns.insert(standIns.erase(first, last), change.text.standIns.begin(), change.text.standIns.end());
    return true;
}

qsizetype Units(QByteArrayView bytes) {
    // One unit a character, two for one of four bytes: the lead bytes counted, continuations left out.
    // Eight bytes of ASCII (most of a page) are eight units, taken at once.
    auto unitsOf = [](const char* p, qsizetype n) {
        qsizetype units = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            units += (c & 0xC0) != 0x80;
            units += c >= 0xF0;
        }
        return units;
    };
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype units = 0, i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, sizeof word);
        units += (word & 0x8080808080808080ULL) ? unitsOf(p + i, 8) : 8;
    }
    return units + unitsOf(p + i, n - i);
}

QByteArray Utf8Of(Text text) {
    QByteArray& bytes = text.bytes;
    const auto isHalf = [](const StandIn& s) { return QChar::isSurrogate(s.value); };
    // A stand-in of the view's bytes fits the size of its noncharacter: that is written over it in place.
    // A half of a pair, one byte in the UTF-8 for three of its stand-in, makes the text anew.
    if (std::none_of(text.standIns.begin(), text.standIns.end(), isHalf)) {
        auto* o = reinterpret_cast<unsigned char*>(bytes.data());
        for (const StandIn& s : text.standIns)
            if (s.byte + (s.value > 0xFFFF ? 4 : 3) <= bytes.size()) putWide(s.value, o + s.byte);
        return std::move(bytes);
    }
    QByteArray utf8(bytes.size(), Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(utf8.data());
    qsizetype from = 0;
    for (const StandIn& s : text.standIns) {
        const qsizetype length = s.value > 0xFFFF ? 4 : 3;
        if (s.byte < from || s.byte + length > bytes.size()) continue;
        std::memcpy(o, bytes.constData() + from, size_t(s.byte - from));
        o += s.byte - from;
        if (isHalf(s))
            *o++ = '?';
        else
            o = putWide(s.value, o);
        from = s.byte + length;
    }
    std::memcpy(o, bytes.constData() + from, size_t(bytes.size() - from));
    o += bytes.size() - from;
    utf8.truncate(reinterpret_cast<char*>(o) - utf8.constData());
    return utf8;
}

} // namespace vb::ViewUtf8
