#include "assistants/markup/CellAttribute.h"

namespace CellAttribute {

std::optional<int> Number(const QString& boxText) {
    int value = 0;
    for (QChar c : boxText) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 32767) return std::nullopt;
    }
    return value;
}

QString Markup(const QString& tagName, const QString& attribute, const QString& value) {
    return tagName + QLatin1Char(' ') + attribute + QStringLiteral("=\"") + value + QLatin1Char('"');
}

} // namespace CellAttribute
