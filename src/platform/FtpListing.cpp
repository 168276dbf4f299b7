#include "platform/FtpListing.h"

#include <QList>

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

namespace {

bool isDosDate(const QString& line) {
    return line.size() >= 6 && line[2] == QLatin1Char('-') && line[5] == QLatin1Char('-') &&
           line[0].isDigit();
}

bool asciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!asciiDigit(c)) return false;
    return true;
}

// The number that stands first in the text after the run-th run of blanks; -1 when none does.
qint64 numberAfterBlankRun(const QString& line, int run) {
    const QString rest = TrimBlanks(AfterBlankRun(line, run));
    const QString digits = rest.left(rest.indexOf(QLatin1Char(' ')));
    bool ok = allDigits(digits);
    const qint64 number = ok ? digits.toLongLong(&ok) : -1;
    return ok ? number : -1;
}

// One column of a Unix line: where it starts and where it ends (one past its last character).
struct Column {
    qsizetype from;
    qsizetype to;
};

QList<Column> columnsOf(const QString& line) {
    QList<Column> columns;
    for (qsizetype i = 0; i < line.size();) {
        if (line[i] == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        const qsizetype from = i;
        while (i < line.size() && line[i] != QLatin1Char(' '))
            ++i;
        columns.append({from, i});
    }
    return columns;
}

// A month as the servers' listings spell it in any language: letters, perhaps ending in a full stop
// ("Jan", "janv.", "Mär").
bool isMonth(QStringView s) {
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    if (s.isEmpty() || s.size() > 6) return false;
    for (QChar c : s)
        if (!c.isLetter()) return false;
    return true;
}

bool isDay(QStringView s) {
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    if (s.size() > 2 || !allDigits(s)) return false;
    const int day = s.toInt();
    return day >= 1 && day <= 31;
}

// "10:22", "9:05" or "10:22:07" (with a fraction of a second after it, as ISO listings give).
bool isTime(QStringView s) {
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        if (!allDigits(s.mid(dot + 1))) return false;
        s = s.left(dot);
    }
    const QList<QStringView> parts = s.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3 || parts[0].size() > 2 || !allDigits(parts[0])) return false;
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (parts[i].size() != 2 || !allDigits(parts[i])) return false;
    return true;
}

bool isYear(QStringView s) {
    return s.size() == 4 && allDigits(s);
}

bool isTimeOrYear(QStringView s) {
    return isTime(s) || isYear(s);
}

// "2003-03-03"
bool isIsoDate(QStringView s) {
    return s.size() == 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-') && allDigits(s.left(4)) &&
           allDigits(s.mid(5, 2)) && allDigits(s.mid(8, 2));
}

// "+0100"
bool isZone(QStringView s) {
    return s.size() == 5 && (s[0] == QLatin1Char('+') || s[0] == QLatin1Char('-')) && allDigits(s.mid(1));
}

// The permissions column of a Unix line: its type letter and nine permission characters (an access
// list or context mark may follow).
bool isPermissions(QStringView s) {
    if (s.size() < 10) return false;
    for (qsizetype i = 1; i < 10; ++i)
        if (!QStringLiteral("rwxsStTlL-").contains(s[i])) return false;
    return true;
}

// A Unix line's size column and the last column of the date after it: the first size (a number) that
// a date follows, as month day time-or-year, day month time-or-year, or ISO date and time (and zone);
// else the first column of any text that one follows (a size the server could not give).
struct DateFound {
    qsizetype size = -1; // the size column's index
    qsizetype last = -1; // the date's last column's index
};

DateFound findDate(const QString& line, const QList<Column>& c) {
    auto text = [&](qsizetype i) { return QStringView(line).mid(c[i].from, c[i].to - c[i].from); };
    const qsizetype n = c.size();
    for (const bool numberFirst : {true, false}) {
        for (qsizetype i = 1; i + 2 < n; ++i) {
            if (numberFirst && !allDigits(text(i))) continue;
            if (i + 3 < n) {
                if (isMonth(text(i + 1)) && isDay(text(i + 2)) && isTimeOrYear(text(i + 3)))
                    return {i, i + 3};
                if (isDay(text(i + 1)) && isMonth(text(i + 2)) && isTimeOrYear(text(i + 3)))
                    return {i, i + 3};
            }
            if (isIsoDate(text(i + 1)) && isTime(text(i + 2)))
                return {i, i + 3 < n && isZone(text(i + 3)) ? i + 3 : i + 2};
        }
    }
    return {};
}

std::optional<FtpListingRecord> splitUnixLine(const QString& line) {
    const QList<Column> columns = columnsOf(line);
    if (columns.isEmpty() || columns[0].from != 0) return std::nullopt;
    if (!isPermissions(QStringView(line).left(columns[0].to))) return std::nullopt;
    const QChar type = line[0];
    // Device files, pipes and sockets are no files a page could be.
    if (type != QLatin1Char('-') && type != QLatin1Char('d') && type != QLatin1Char('l')) return std::nullopt;
    const DateFound date = findDate(line, columns);
    if (date.size < 0) return std::nullopt;
    FtpListingRecord record;
    record.Type = QString(type);
    const Column size = columns[date.size];
    const QString digits = line.mid(size.from, size.to - size.from);
    bool ok = allDigits(digits);
    record.Size = ok ? digits.toLongLong(&ok) : -1;
    if (!ok) record.Size = -1;
    // The name starts after the one blank that ends the date: a blank more belongs to the name.
    record.Name = line.mid(columns[date.last].to + 1);
    if (type == QLatin1Char('l')) {
        const qsizetype arrow = record.Name.indexOf(QLatin1String(" -> "));
        if (arrow > 0) {
            record.LinkTarget = record.Name.mid(arrow + 4);
            record.Name.truncate(arrow);
        }
    }
    return record;
}

std::optional<FtpListingRecord> splitDosLine(const QString& line) {
    FtpListingRecord record;
    record.Dos = true;
    record.Name = TrimBlanks(AfterBlankRun(line, 3));
    record.Type = line.contains(QLatin1String("<DIR>")) ? QStringLiteral("d") : QStringLiteral("-");
    record.Size = numberAfterBlankRun(line, 2);
    return record;
}

} // namespace

std::optional<FtpListingRecord> SplitListingLine(const QString& line) {
    if (line.isEmpty()) return std::nullopt;
    std::optional<FtpListingRecord> record = isDosDate(line) ? splitDosLine(line) : splitUnixLine(line);
    // "." and ".." are the folder itself and its parent, not entries of it.
    if (!record || record->Name.isEmpty() || record->Name == QLatin1String(".") ||
        record->Name == QLatin1String(".."))
        return std::nullopt;
    return record;
}

} // namespace vb
