#include "writing/ScriptStrings.h"

namespace ScriptStrings {

QString InQuotes(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return out;
}

} // namespace ScriptStrings
