#include "platform/ViewUtf8.h"

namespace vb::ViewUtf8 {

namespace {
bool isNoncharacter(char32_t c) {
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}
} // namespace

char* EncodeInto(QStringView text, char* out) {
    auto* o = reinterpret_cast<unsigned char*>(out);
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i];
        if (c < 0x80) {
            *o++ = static_cast<unsigned char>(c);
            continue;
        }
        if (c < 0x800) {
            *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            continue;
        }
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
                c = QChar::surrogateToUcs4(char16_t(c), p[++i]);
                if (isNoncharacter(c)) c = (c & ~char32_t(0xFFFF)) | 0xFFFD; // U+nFFFD: four bytes as well
                *o++ = static_cast<unsigned char>(0xF0 | (c >> 18));
                *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
                *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
                continue;
            }
            c = 0xFFFD; // half a pair
        } else if (isNoncharacter(c)) {
            c = 0xFFFD;
        }
        *o++ = static_cast<unsigned char>(0xE0 | (c >> 12));
        *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    return reinterpret_cast<char*>(o);
}

QByteArray Encode(QStringView text) {
    QByteArray bytes(3 * text.size(), Qt::Uninitialized);
    bytes.truncate(EncodeInto(text, bytes.data()) - bytes.constData());
    return bytes;
}

qsizetype Length(QStringView text, qsizetype from, qsizetype to) {
    qsizetype bytes = 0;
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = p[i];
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
            bytes += 4;
        else if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(p[i - 1]))
            bytes += 0; // counted with its first half
        else
            bytes += 3;
    }
    return bytes;
}

} // namespace vb::ViewUtf8
