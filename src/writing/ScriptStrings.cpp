#include "writing/ScriptStrings.h"

#include <QRegularExpression>

namespace ScriptStrings {

QString Escape(const QString& text) {
    QString out = text;
    return out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
}

QString JoinLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString out = text;
    return out.replace(lineBreak, QStringLiteral("\" & vbCrLf & \""));
}

QString Contents(const QString& text) {
    return JoinLines(Escape(text));
}

} // namespace ScriptStrings
