// Places in the view's bytes (platform/ViewUtf8) as the UTF-16 positions of the text they hold, for
// passes over a whole page's bytes that give what they find in the text's positions.
#pragma once

#include <QByteArrayView>

namespace vb::ViewUtf8 {

// Where the ASCII of bytes from `from` on ends: the first byte from there that is not ASCII, or the end.
qsizetype AsciiEnd(QByteArrayView bytes, qsizetype from);

// Places in the view's bytes as UTF-16 positions, asked in ascending order (a place before the last one
// asked is counted from the start again): each byte is counted once, and a stretch of ASCII (most of a
// page) is counted by its length.
class UnitsOfBytes {
public:
    explicit UnitsOfBytes(QByteArrayView bytes) : m_bytes(bytes) {}
    qsizetype operator()(qsizetype byte);

private:
    QByteArrayView m_bytes;
    qsizetype m_byte = 0, m_unit = 0; // the last place asked, and its position
    qsizetype m_asciiTo = 0;          // [m_byte, m_asciiTo) is ASCII
};

// UTF-16 positions as places in the view's bytes, the other way, asked in ascending order too; -1 for a
// position between the two units of a character of four bytes, or past the text.
class BytesOfUnits {
public:
    explicit BytesOfUnits(QByteArrayView bytes) : m_bytes(bytes) {}
    qsizetype operator()(qsizetype unit);

private:
    QByteArrayView m_bytes;
    qsizetype m_byte = 0, m_unit = 0; // the last place given, and its position
    qsizetype m_asciiTo = 0;          // [m_byte, m_asciiTo) is ASCII
};

} // namespace vb::ViewUtf8
