#include "platform/FtpListing.h"

namespace vb {

QString AfterBlankRun(const QString& line, int run) {
    int count = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QLatin1Char(' ') || (i > 0 && line[i - 1] == QLatin1Char(' '))) continue;
        if (++count == run) return line.mid(i + 1);
    }
    return QString();
}

QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

static bool isDosDate(const QString& line) {
    return line.size() >= 6 && line[2] == QLatin1Char('-') && line[5] == QLatin1Char('-') &&
           line[0].isDigit();
}

// The number that stands first in the text after the run-th run of blanks; -1 when none does.
static qint64 numberAfterBlankRun(const QString& line, int run) {
    const QString rest = TrimBlanks(AfterBlankRun(line, run));
    const QString digits = rest.left(rest.indexOf(QLatin1Char(' ')));
    bool ok = !digits.isEmpty();
    for (QChar c : digits)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const qint64 number = ok ? digits.toLongLong(&ok) : -1;
    return ok ? number : -1;
}

std::optional<FtpListingRecord> SplitListingLine(const QString& line) {
    if (line.isEmpty()) return std::nullopt;
    FtpListingRecord record;
    QString rest;
    if (QStringLiteral("-dlbcps").contains(line[0]) && line.size() >= 10 && line[1] != QLatin1Char(' ')) {
        rest = AfterBlankRun(line, 8);
        record.Type = line.left(1);
        record.Size = numberAfterBlankRun(line, 4);
    } else if (isDosDate(line)) {
        rest = AfterBlankRun(line, 3);
        record.Type = line.contains(QLatin1String("<DIR>")) ? QStringLiteral("d") : QStringLiteral("-");
        record.Size = numberAfterBlankRun(line, 2);
    }
    record.Name = TrimBlanks(rest);
    if (record.Type == QLatin1String("l")) {
        const qsizetype arrow = record.Name.indexOf(QLatin1String(" -> "));
        if (arrow > 0) record.Name.truncate(arrow);
    }
    if (record.Name.isEmpty()) return std::nullopt;
    return record;
}

} // namespace vb
