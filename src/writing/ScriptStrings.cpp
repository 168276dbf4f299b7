#include "writing/ScriptStrings.h"

namespace ScriptStrings {

QString JavaScriptString(const QString& text, QChar quote) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\' || c == quote) out += u'\\';
        out += c;
    }
    return out;
}

} // namespace ScriptStrings
