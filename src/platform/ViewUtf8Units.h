// Places in the view's bytes (platform/ViewUtf8) as the UTF-16 positions of the text they hold, for
// passes over a whole page's bytes that give what they find in the text's positions.
#pragma once

#include <QByteArrayView>

namespace vb::ViewUtf8 {

// Where the ASCII of bytes from `from` on ends: the first byte from there that is not ASCII, or the end.
qsizetype AsciiEnd(QByteArrayView bytes, qsizetype from);

// A walk along the view's bytes that keeps the last place it gave and the UTF-16 position of that place,
// so that places asked in ascending order are each counted from the last (a place before it: from the
// start again), a stretch of ASCII (most of a page) by its length.
class Walk {
public:
    explicit Walk(QByteArrayView bytes) : m_bytes(bytes) {}

protected:
    void restart() { m_byte = m_unit = m_asciiTo = 0; }

    QByteArrayView m_bytes;
    qsizetype m_byte = 0, m_unit = 0; // the last place, and its position
    qsizetype m_asciiTo = 0;          // [m_byte, m_asciiTo) is ASCII
};

// Places in the view's bytes as UTF-16 positions.
class UnitsOfBytes : Walk {
public:
    using Walk::Walk;
    qsizetype operator()(qsizetype byte);
};

// UTF-16 positions as places in the view's bytes, the other way; -1 for a position between the two units
// of a character of four bytes, or past the text.
class BytesOfUnits : Walk {
public:
    using Walk::Walk;
    qsizetype operator()(qsizetype unit);
};

} // namespace vb::ViewUtf8
