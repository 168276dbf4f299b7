// The document walks of the whole-document commands: every span from a "<" to the first ">" after it,
// and the upper-case test of a span's leading characters.
#pragma once

#include <QString>
#include <QStringView>

namespace TagSpans {

// Calls fn(a, b) for each span of text, from the start: a is the position of its "<", b of the first ">"
// after it (0-based); whatever stands between, quotes and line breaks included. The walk ends at a "<"
// with no ">" after it, whose position it returns; -1 when every "<" was closed.
template <class Fn> qsizetype ForEach(const QString& text, Fn&& fn) {
    for (qsizetype p = 0;;) {
        const qsizetype a = text.indexOf(QLatin1Char('<'), p);
        if (a < 0) return -1;
        const qsizetype b = text.indexOf(QLatin1Char('>'), a);
        if (b < 0) return a;
        fn(a, b);
        p = b + 1;
    }
}

// Whether span, upper-cased, begins with prefix (upper-case ASCII). Each character is upper-cased on its
// own, which for ASCII prefixes is what upper-casing the whole span gives.
inline bool StartsWithUpper(QStringView span, const char* prefix) {
    for (qsizetype i = 0; prefix[i]; ++i) {
        if (i >= span.size()) return false;
        const char16_t c = span[i].unicode();
        const char16_t upper = c < 128 ? (c >= 'a' && c <= 'z' ? c - 32 : c) : QChar::toUpper(c);
        if (upper != static_cast<char16_t>(prefix[i])) return false;
    }
    return true;
}

} // namespace TagSpans
