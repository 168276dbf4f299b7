#include "platform/VbColor.h"

#include "platform/VbError.h"
#include "platform/VbStrings.h"

namespace vb {

bool IsSystemColor(OleColor c) {
    return (static_cast<std::uint32_t>(c) & 0xFFFFFF00u) == 0x80000000u;
}

// The classic desktop scheme's system colours, as RGB.
static QColor systemColor(int index) {
    switch (index) {
    case 0x00:
        return QColor(0xD4, 0xD0, 0xC8); // scroll bars
    case 0x01:
        return QColor(0x3A, 0x6E, 0xA5); // desktop
    case 0x02:
        return QColor(0x0A, 0x24, 0x6A); // active title
    case 0x03:
        return QColor(0x80, 0x80, 0x80); // inactive title
    case 0x04:
        return QColor(0xD4, 0xD0, 0xC8); // menu bar
    case 0x05:
        return QColor(0xFF, 0xFF, 0xFF); // window background
    case 0x06:
        return QColor(0x00, 0x00, 0x00); // window frame
    case 0x07:
        return QColor(0x00, 0x00, 0x00); // menu text
    case 0x08:
        return QColor(0x00, 0x00, 0x00); // window text
    case 0x09:
        return QColor(0xFF, 0xFF, 0xFF); // active title text
    case 0x0C:
        return QColor(0x80, 0x80, 0x80); // application workspace
    case 0x0D:
        return QColor(0x0A, 0x24, 0x6A); // highlight
    case 0x0E:
        return QColor(0xFF, 0xFF, 0xFF); // highlight text
    case 0x0F:
        return QColor(0xD4, 0xD0, 0xC8); // button face
    case 0x10:
        return QColor(0x80, 0x80, 0x80); // button shadow
    case 0x11:
        return QColor(0x80, 0x80, 0x80); // grey text
    case 0x12:
        return QColor(0x00, 0x00, 0x00); // button text
    case 0x14:
        return QColor(0xFF, 0xFF, 0xFF); // button highlight
    case 0x15:
        return QColor(0x40, 0x40, 0x40); // 3-D dark shadow
    case 0x16:
        return QColor(0xD4, 0xD0, 0xC8); // 3-D light
    case 0x17:
        return QColor(0x00, 0x00, 0x00); // tooltip text
    case 0x18:
        return QColor(0xFF, 0xFF, 0xE1); // tooltip background
    default:
        return QColor(0xD4, 0xD0, 0xC8);
    }
}

QColor ToQColor(OleColor c) {
    if (IsSystemColor(c)) return systemColor(c & 0xFF);
    std::uint32_t v = static_cast<std::uint32_t>(c);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

OleColor FromQColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

OleColor ParseColor(const QString& text) {
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString digits = t.mid(2);
        if (digits.endsWith(QLatin1Char('&'))) digits.chop(1);
        bool ok = false;
        quint64 v = digits.toULongLong(&ok, 16);
        if (!ok || digits.isEmpty() || v > 0xFFFFFFFFull) Raise(errTypeMismatch);
        return static_cast<OleColor>(static_cast<std::uint32_t>(v));
    }
    return CLng(t);
}

} // namespace vb
