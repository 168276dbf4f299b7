#include "support/AspNetCodeChecks.h"

#include <QRegularExpression>

namespace testenv {

QStringList UsedBeforeDeclared(const QString& page, const QStringList& names) {
    QStringList out;
    for (const QString& name : names) {
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
                                      QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch first = word.match(page);
        if (!first.hasMatch()) continue;
        const qsizetype lineStart = page.lastIndexOf(QLatin1Char('\n'), first.capturedStart()) + 1;
        const QString before = page.mid(lineStart, first.capturedStart() - lineStart).trimmed();
        if (before.compare(QLatin1String("Dim"), Qt::CaseInsensitive) != 0 &&
            before.compare(QLatin1String("Protected"), Qt::CaseInsensitive) != 0)
            out << name;
    }
    return out;
}

QStringList DataCodeFaults(const QString& page, const QStringList& names, const QStringList& mustHave) {
    QStringList faults;
    for (const QString& name : UsedBeforeDeclared(page, names))
        faults << QStringLiteral("used before it is declared: ") + name;
    // The server script blocks of the page, where the code must stand.
    static const QRegularExpression open(QStringLiteral("<script[^>]*runat\\s*=\\s*\"?server\"?[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<std::pair<qsizetype, qsizetype>> blocks;
    for (auto it = open.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        const qsizetype close =
            page.indexOf(QLatin1String("</script>"), m.capturedEnd(), Qt::CaseInsensitive);
        blocks.append({m.capturedEnd(), close < 0 ? page.size() : close});
    }
    for (const QString& line : mustHave) {
        const qsizetype at = page.indexOf(line + QLatin1String("\r\n"));
        if (at < 0) {
            faults << QStringLiteral("missing: ") + line;
            continue;
        }
        bool inBlock = false;
        for (const auto& [from, to] : blocks)
            inBlock |= at >= from && at < to;
        if (!inBlock) faults << QStringLiteral("outside server script: ") + line;
    }
    return faults;
}

} // namespace testenv
