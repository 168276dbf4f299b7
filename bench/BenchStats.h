// What the benchmark tables share: a figure as its median with the spread of the runs, and the machine's
// load as /proc/loadavg gives it.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

struct Spread {
    double median = -1, low = -1, high = -1;
    int runs = 0;
    bool ok() const { return runs > 0; }
};

inline Spread SpreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.low = v.front();
    s.high = v.back();
    s.runs = int(n);
    return s;
}

// "12.3 ms (11.0-14.2)": the median, then the lowest and the highest run; "-" when nothing was measured.
inline QString Show(const Spread& s, const char* unit, int decimals = 1) {
    if (!s.ok()) return QStringLiteral("-");
    return QStringLiteral("%1%2 (%3-%4)")
        .arg(s.median, 0, 'f', decimals)
        .arg(*unit ? QLatin1Char(' ') + QLatin1String(unit) : QString())
        .arg(s.low, 0, 'f', decimals)
        .arg(s.high, 0, 'f', decimals);
}

// The value after a command-line option ("--runs 3"), empty when it is not given.
inline QString Option(const QStringList& args, const char* name) {
    const qsizetype at = args.indexOf(QLatin1String(name));
    return at > 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

// The machine's load: the 1, 5 and 15 minute averages and the running/all tasks.
inline QString LoadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 3);
}

// The rows of a figure beside Geany's (the lightest editor a web developer would pick instead, run in
// turn in the same run): the heading, then for each row the program's figure, Geany's, the ratio of the
// medians and the machine's load as the row's runs ended (load, the 1, 5 and 15 minute averages; now when
// not given).
inline void PrintBesideGeanyHeading(const char* what) {
    std::printf("\n%s beside Geany, fresh processes in turn, median (lowest-highest):\n", what);
    std::printf("| %-56s | %-24s | %-24s | %-6s | %-14s |\n", "row", "webrix", "Geany", "ratio", "load");
    std::printf("|%s|%s|%s|%s|%s|\n", QByteArray(58, '-').constData(), QByteArray(26, '-').constData(),
                QByteArray(26, '-').constData(), QByteArray(8, '-').constData(),
                QByteArray(16, '-').constData());
}

inline void PrintBesideGeany(const QString& row, const Spread& ours, const Spread& geany, const char* unit,
                             int decimals, const QString& load = {}) {
    const QString ratio = ours.ok() && geany.ok() && geany.median > 0
                              ? QString::number(ours.median / geany.median, 'f', 2)
                              : QStringLiteral("-");
    std::printf("| %-56s | %-24s | %-24s | %-6s | %-14s |\n", qPrintable(row),
                qPrintable(Show(ours, unit, decimals)), qPrintable(Show(geany, unit, decimals)),
                qPrintable(ratio),
                qPrintable((load.isEmpty() ? LoadAverage() : load).section(QLatin1Char(' '), 0, 2)));
    std::fflush(stdout);
}

} // namespace bench
