#include "platform/ViewUtf8Units.h"

#include "platform/ViewUtf8.h"

#include <cstring>

namespace vb::ViewUtf8 {

qsizetype AsciiEnd(QByteArrayView bytes, qsizetype from) {
    // Eight bytes at a time.
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = from;
    for (quint64 word; i + 8 <= n; i += 8) {
        std::memcpy(&word, p + i, sizeof word);
        if (word & 0x8080808080808080ULL) break;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    return i;
}

qsizetype UnitsOfBytes::operator()(qsizetype byte) {
    if (byte < m_byte) m_byte = m_unit = m_asciiTo = 0;
    if (byte <= m_asciiTo) {
        m_unit += byte - m_byte;
        m_byte = byte;
        return m_unit;
    }
    m_unit += m_asciiTo - m_byte + Units(m_bytes.sliced(m_asciiTo, byte - m_asciiTo));
    m_byte = byte;
    m_asciiTo = AsciiEnd(m_bytes, byte);
    return m_unit;
}

} // namespace vb::ViewUtf8
