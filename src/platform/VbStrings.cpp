/*
 * String functions and conversions with Basic semantics on top of QString, holding no state of
 * their own. Positions are counted from 1 and 0 means not found, so the searches shift to Qt's
 * zero-based indexes and back. Text becomes a number through parseNumber, which reports failure by
 * its result; CDbl turns that into error 13, and CSng, CLng and CInt go through CDbl and add their
 * own range check with error 6. Val instead cuts out the leading part that reads as a number and
 * gives 0 when there is none.
 */
#include "platform/VbStrings.h"

#include "platform/VbError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vb {

static Qt::CaseSensitivity cs(CompareMode mode) {
    return mode == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

qsizetype InStr(qsizetype start, const QString& text, const QString& find, CompareMode mode) {
    if (start < 1) Raise(errInvalidCall);
    // An empty find matches where the search starts, even just past the end: in "ab" start 3 gives
    // 3, start 4 gives 0.
    if (find.isEmpty()) return start <= text.size() + 1 ? start : 0;
    if (start > text.size()) return 0;
    qsizetype p = text.indexOf(find, start - 1, cs(mode));
    return p < 0 ? 0 : p + 1;
}

// The result counts from the front although the search runs backwards; start -1 stands for the end
// of text.
qsizetype InStrRev(const QString& text, const QString& find, qsizetype start, CompareMode mode) {
    if (start == 0 || start < -1) Raise(errInvalidCall);
    if (start == -1) start = text.size();
    if (start > text.size()) return 0;
    if (find.isEmpty()) return start;
    // The whole of find must end at or before position start.
    qsizetype from = start - find.size();
    // Qt takes a negative index as counted from the end, so it must not reach lastIndexOf. With
    // "abcabc", find "abc" and start 5, from is 2, the match is at 0 and the result is 1.
    if (from < 0) return 0;
    qsizetype p = text.lastIndexOf(find, from, cs(mode));
    return p < 0 ? 0 : p + 1;
}

// A length of -1 means the rest of the text; a start past the end gives an empty string, not an
// error.
QString Mid(const QString& text, qsizetype start, qsizetype length) {
    if (start < 1 || length < -1) Raise(errInvalidCall);
    if (start > text.size()) return {};
    return length < 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

QString Left(const QString& text, qsizetype length) {
    // Qt's left and right return the whole string for a negative length, so it is refused first.
    if (length < 0) Raise(errInvalidCall);
    return text.left(length);
}

QString Right(const QString& text, qsizetype length) {
    if (length < 0) Raise(errInvalidCall);
    return text.right(length);
}

// Strips the space character alone, unlike QString::trimmed: tabs and line breaks stay.
QString LTrim(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString RTrim(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString Trim(const QString& text) {
    return LTrim(RTrim(text));
}
QString UCase(const QString& text) {
    return text.toUpper();
}
QString LCase(const QString& text) {
    return text.toLower();
}

// The result begins at start and what stood before it is dropped: "abcabc" with "b" to "x" from 3
// gives "caxc". A count of -1 replaces every match.
QString Replace(const QString& text, const QString& find, const QString& with, qsizetype start,
                qsizetype count, CompareMode mode) {
    if (start < 1 || count < -1) Raise(errInvalidCall);
    QString rest = start > text.size() ? QString() : text.mid(start - 1);
    if (find.isEmpty() || count == 0) return rest;
    QString out;
    qsizetype pos = 0, done = 0;
    while (count < 0 || done < count) {
        qsizetype p = rest.indexOf(find, pos, cs(mode));
        if (p < 0) break;
        out += QStringView(rest).mid(pos, p - pos);
        out += with;
        // The search goes on behind the match in the source text, so inserted text is never
        // searched again and replacing "a" with "aa" ends.
        pos = p + find.size();
        ++done;
    }
    out += QStringView(rest).mid(pos);
    return out;
}

QString Chr(int code) {
    if (code < 0 || code > 0xFFFF) Raise(errInvalidCall);
    return QString(QChar(code));
}

int Asc(const QString& text) {
    if (text.isEmpty()) Raise(errInvalidCall);
    return text.at(0).unicode();
}

QString Space(qsizetype n) {
    return QString(n, QLatin1Char(' '));
}
QString String(qsizetype n, QChar c) {
    return QString(n, c);
}

// Parses a whole text as a number the way the runtime's conversions do: blanks around, "&H"/"&O" prefixes,
// a sign, digits, a decimal point and an exponent.
static bool parseNumber(const QString& raw, double& out) {
    QString t = raw.trimmed();
    if (t.isEmpty()) return false;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        bool hex = t[1].toUpper() == QLatin1Char('H');
        QString digits = t.mid(2);
        if (digits.endsWith(QLatin1Char('&'))) digits.chop(1);
        if (digits.isEmpty() || digits.size() > (hex ? 8 : 11)) return false;
        bool ok = false;
        quint64 v = digits.toULongLong(&ok, hex ? 16 : 8);
        // Eleven octal digits can hold 33 bits, so the length test alone is not enough:
        // &O37777777777 passes and becomes -1, &O40000000000 fails.
        if (!ok || v > 0xFFFFFFFFull) return false;
        // Up to four hex digits are a 16-bit integer, more a 32-bit one: both keep their sign bit.
        if (hex && digits.size() <= 4 && v <= 0xFFFF)
            out = static_cast<qint16>(v);
        else
            out = static_cast<qint32>(static_cast<quint32>(v));
        return true;
    }
    // The words the C library reads as numbers ("nan", "inf") are no numbers to the runtime.
    if (std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); })) return false;
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok) return false;
    out = v;
    return true;
}

double Val(const QString& text) {
    // Val ignores blanks and tabs anywhere and reads as far as the text forms a number.
    QString t;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            t += c;
    // The longest run of hex digits after the prefix is handed to parseNumber, so "&H1FG" gives
    // 31; no digits, or more than eight, give 0.
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        qsizetype i = 2;
        while (i < t.size() && QStringLiteral("0123456789abcdefABCDEF").contains(t[i]))
            ++i;
        double v = 0;
        return parseNumber(t.left(i), v) ? v : 0;
    }
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit())
            ++i;
    }
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        // The exponent is taken only when a digit follows it, so j looks ahead and i stays put
        // otherwise: "12e" reads as 12, "1e+5" as 100000.
        qsizetype j = i + 1;
        if (j < t.size() && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-'))) ++j;
        if (j < t.size() && t[j].isDigit()) {
            while (j < t.size() && t[j].isDigit())
                ++j;
            i = j;
        }
    }
    bool ok = false;
    double v = t.left(i).toDouble(&ok);
    return ok ? v : 0;
}

bool IsNumeric(const QString& text) {
    double v;
    return parseNumber(text, v);
}

// The number is tested unrounded, so "0.1" is True.
bool CBool(const QString& text) {
    QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    double v;
    if (!parseNumber(t, v)) Raise(errTypeMismatch);
    return v != 0;
}

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
static double roundBankers(double v) {
    return std::nearbyint(v);
}

qint32 CLng(double value) {
    double r = roundBankers(value);
    // The range is tested after rounding and before the cast, which is undefined for a value that
    // does not fit: 2147483647.4 passes, 2147483647.5 rounds up and overflows.
    if (!std::isfinite(r) || r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        Raise(errOverflow);
    return static_cast<qint32>(r);
}

qint16 CInt(double value) {
    double r = roundBankers(value);
    if (!std::isfinite(r) || r < -32768 || r > 32767) Raise(errOverflow);
    return static_cast<qint16>(r);
}

double CDbl(const QString& text) {
    double v;
    if (!parseNumber(text, v)) Raise(errTypeMismatch);
    return v;
}

float CSng(const QString& text) {
    double v = CDbl(text);
    // Tested before narrowing, so "1e39" raises an overflow.
    if (std::fabs(v) > std::numeric_limits<float>::max()) Raise(errOverflow);
    return static_cast<float>(v);
}

qint32 CLng(const QString& text) {
    return CLng(CDbl(text));
}
qint16 CInt(const QString& text) {
    return CInt(CDbl(text));
}

QString CStr(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString CStr(double value) {
    // The bound keeps infinity, which equals its own floor, away from the integer cast.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
    return QString::number(value, 'g', 15);
}

QString Hex(qint64 value) {
    // Negative values show as 32-bit two's complement, so -1 gives FFFFFFFF; positive ones keep
    // all their digits.
    if (value < 0) value &= 0xFFFFFFFF;
    return QString::number(value, 16).toUpper();
}

} // namespace vb
