// Start-up as a user meets it: the real program started as a fresh process on the X display, timed from
// its start until the X server has the drawing after which its frame shows what it shows once it has
// settled (every window the program makes is watched from the moment it is made, bench/XWatch). Beside
// it, in turn in the same run, its peer: a plain Qt window (bench/peer_window) started and timed the same
// way, and Geany (the lightest of the editors a web developer would pick instead; its configuration folder
// the run's own). The splash screen's fixed wait (its timer, which the program reports with
// WEBRIX_STARTUP_TIMES set) is left out of the first row; the program's own mark of its first drawing is
// shown for comparison. The very first start, which seeds the program folder, has a column of its own. Memory
// is the peak resident size, CPU user + system time, both until the frame has settled.
//     bench/with_xvfb build/bench/bench_startup [--runs N]
#include "BenchStats.h"
#include "RealProgram.h"
#include "XWatch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// One start: the figures in seconds (-1 where the program reported nothing) and MB.
struct Start {
    double drawn = 0;    // from the start to the frame's settled drawing at the X server
    double wait = 0;     // the splash's fixed wait
    double ownMark = -1; // from the start to the program's own mark of its first drawing
    double peakMb = 0, cpu = 0;
};

// Starts binary with args (its window's title starting or ending with title) and reads the drawings of every
// window it makes until its window has settled: no drawing for a second and (almost) no CPU used for half a
// second.
std::optional<Start> startOnce(const QString& binary, const QStringList& args, const QString& title,
                               const QProcessEnvironment& env, QString* why) {
    bench::XWatch x;
    if (!x.Ok()) {
        *why = x.Error();
        return std::nullopt;
    }
    x.WatchNewWindows();
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardErrorFile(QProcess::nullDevice());
    const qint64 started = bench::MonotonicNs();
    p.start(binary, args);
    if (!p.waitForStarted(10000)) {
        *why = binary + QStringLiteral(" did not start");
        return std::nullopt;
    }
    const qint64 pid = p.processId();
    unsigned long frame = 0;
    // The window's pixels after each burst of its drawings (a burst ends after 20 ms without one).
    std::vector<std::pair<qint64, QByteArray>> looks;
    qint64 lastDrawn = 0, burstOpen = 0, ticks = bench::CpuTicks(pid), ticksSince = bench::MonotonicNs();
    const qint64 end = started + 60000000000LL;
    for (;;) {
        x.ReadWindows(20, [&](unsigned long w, const bench::Drawing& d) {
            if (!frame && x.IsWindowOf(w, pid, title)) frame = w;
            if (w != frame || !bench::XWatch::Counts(d)) return true;
            burstOpen = d.ns;
            // A caret's blink (a drawing within a box of a few letters, or of the caret's line in some
            // views) does not keep the window from settling.
            if (bench::XWatch::Sizable(d)) lastDrawn = d.ns;
            return true;
        });
        const qint64 now = bench::MonotonicNs();
        if (burstOpen && now - burstOpen >= 20000000) {
            looks.emplace_back(burstOpen, x.PixelsOf(frame, nullptr));
            burstOpen = 0;
        }
        const qint64 used = bench::CpuTicks(pid);
        if (used > ticks + 2) {
            ticks = used;
            ticksSince = now;
        }
        if (frame && !burstOpen && now - lastDrawn > 1000000000LL && now - ticksSince > 500000000LL) break;
        if (now > end || p.state() != QProcess::Running) {
            *why = QStringLiteral("%1 showed no settled window within a minute").arg(binary);
            p.kill();
            p.waitForFinished();
            return std::nullopt;
        }
    }
    Start s;
    QSize size;
    const QByteArray last = x.PixelsOf(frame, &size);
    const qsizetype tolerance = qsizetype(size.width()) * size.height() / 1000;
    for (auto it = looks.rbegin(); it != looks.rend(); ++it) {
        if (bench::DifferingPixels(it->second, last) > tolerance) break;
        s.drawn = double(it->first - started) / 1e9;
    }
    s.peakMb = double(bench::StatusKb(pid, "VmHWM:")) / 1024.0;
    s.cpu = double(bench::CpuTicks(pid)) / double(sysconf(_SC_CLK_TCK));
    // Ended as a session's end ends it (its layout saved for the next start, as a user's would be).
    p.terminate();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
    }
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("webrix-startup ")) continue;
        qint64 begins = 0, ends = 0, mark = 0;
        for (const QByteArray& field : line.split(' ')) {
            const QList<QByteArray> kv = field.split('=');
            if (kv.size() != 2) continue;
            if (kv[0] == "wait-begins") begins = kv[1].toLongLong();
            if (kv[0] == "wait-ends") ends = kv[1].toLongLong();
            if (kv[0] == "drawn") mark = kv[1].toLongLong();
        }
        s.wait = double(ends - begins) / 1e9;
        if (mark) s.ownMark = double(mark - started) / 1e9;
    }
    return s;
}

void printRow(const char* figure, const QString& ours, const QString& peer, const QString& first,
              const char* goal) {
    std::printf("| %-50s | %-24s | %-24s | %-12s | %-22s |\n", figure, qPrintable(ours), qPrintable(peer),
                qPrintable(first), goal);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::optional<bench::Programs> programs = bench::ProgramsFor(app.arguments(), argv[0]);
    if (!programs) return 1;
    const QString& binary = programs->binary;
    const bench::RealProgram folders(binary); // the program's folders, kept over the runs
    QProcessEnvironment env = folders.Environment();
    env.insert(QStringLiteral("WEBRIX_STARTUP_TIMES"), QStringLiteral("1"));
    // Geany with a configuration folder of the run's own, kept over its runs as the program's are.
    const QString geany = bench::GeanyBinary();
    const bench::RealProgram geanyFolders(geany, bench::RealProgram::Editor::Geany);
    const QStringList geanyArgs = geanyFolders.Arguments({});
    const QProcessEnvironment geanyEnv = geanyFolders.Environment();
    const QString load = bench::LoadAverage();
    QString why;
    const std::optional<Start> first = startOnce(binary, {}, QStringLiteral("Webrix"), env, &why);
    if (!first) {
        std::fprintf(stderr, "the first start failed: %s\n", qPrintable(why));
        return 1;
    }
    const std::optional<Start> geanyFirst =
        geany.isEmpty() ? std::nullopt : startOnce(geany, geanyArgs, QStringLiteral("Geany"), geanyEnv, &why);
    std::vector<Start> ours, peers, geanys;
    for (int i = 0; i < programs->runs; ++i) { // in turn, so that all meet the same load
        if (const std::optional<Start> s = startOnce(binary, {}, QStringLiteral("Webrix"), env, &why))
            ours.push_back(*s);
        else
            std::fprintf(stderr, "a start failed: %s\n", qPrintable(why));
        if (const std::optional<Start> s = startOnce(programs->peer, {}, QStringLiteral("Peer"), env, &why))
            peers.push_back(*s);
        else
            std::fprintf(stderr, "a start of the peer failed: %s\n", qPrintable(why));
        if (geany.isEmpty()) continue;
        if (const std::optional<Start> s =
                startOnce(geany, geanyArgs, QStringLiteral("Geany"), geanyEnv, &why))
            geanys.push_back(*s);
        else
            std::fprintf(stderr, "a start of Geany failed: %s\n", qPrintable(why));
    }
    auto spread = [](const std::vector<Start>& starts, const std::function<double(const Start&)>& figure) {
        std::vector<double> v;
        for (const Start& s : starts)
            if (figure(s) >= 0) v.push_back(figure(s));
        return bench::SpreadOf(v);
    };
    auto show = [&](const std::vector<Start>& starts, const std::function<double(const Start&)>& figure,
                    const char* unit,
                    int decimals) { return bench::Show(spread(starts, figure), unit, decimals); };
    auto single = [](double v, const char* unit, int decimals) {
        return v < 0 ? QStringLiteral("-")
                     : QStringLiteral("%1 %2").arg(v, 0, 'f', decimals).arg(QLatin1String(unit));
    };
    const auto withoutWait = [](const Start& s) { return s.drawn - s.wait; };
    const bench::Spread ourFigure = spread(ours, withoutWait), peerFigure = spread(peers, withoutWait);
    std::printf("Start-up of the real program on the display %s, until the X server has its frame's drawing "
                "as the frame stays: median (lowest-highest) of %d fresh processes, each beside the peer (a "
                "plain Qt window) in turn; load %s\n",
                qgetenv("DISPLAY").constData(), programs->runs, qPrintable(load));
    printRow("figure", QStringLiteral("webrix"), QStringLiteral("peer (plain Qt window)"),
             QStringLiteral("first start"), "goal");
    std::printf("|%s|%s|%s|%s|%s|\n", QByteArray(52, '-').constData(), QByteArray(26, '-').constData(),
                QByteArray(26, '-').constData(), QByteArray(14, '-').constData(),
                QByteArray(24, '-').constData());
    printRow("to the frame drawn, the splash's wait left out", show(ours, withoutWait, "s", 3),
             show(peers, withoutWait, "s", 3), single(withoutWait(*first), "s", 3),
             "<= 0.6 s, <= 2x the peer");
    // The very first start (folders made, the program folder seeded) against the same plain window.
    const auto overPeer = [&peerFigure](double seconds) {
        return peerFigure.ok() && peerFigure.median > 0 && seconds >= 0
                   ? QStringLiteral("%1x").arg(seconds / peerFigure.median, 0, 'f', 2)
                   : QStringLiteral("-");
    };
    printRow("  over the peer", ourFigure.ok() ? overPeer(ourFigure.median) : QStringLiteral("-"),
             QStringLiteral("-"), overPeer(withoutWait(*first)), "<= 2x");
    printRow("to the frame drawn, all of it",
             show(
                 ours, [](const Start& s) { return s.drawn; }, "s", 3),
             show(
                 peers, [](const Start& s) { return s.drawn; }, "s", 3),
             single(first->drawn, "s", 3), "-");
    printRow("  the splash's own wait",
             show(
                 ours, [](const Start& s) { return s.wait; }, "s", 3),
             QStringLiteral("-"), single(first->wait, "s", 3), "-");
    printRow("  the program's own mark of its drawing",
             show(
                 ours, [](const Start& s) { return s.ownMark; }, "s", 3),
             QStringLiteral("-"), single(first->ownMark, "s", 3), "-");
    printRow("peak memory",
             show(
                 ours, [](const Start& s) { return s.peakMb; }, "MB", 0),
             show(
                 peers, [](const Start& s) { return s.peakMb; }, "MB", 0),
             single(first->peakMb, "MB", 0), "<= 80 MB");
    printRow("CPU (user + system)",
             show(
                 ours, [](const Start& s) { return s.cpu; }, "s", 3),
             show(
                 peers, [](const Start& s) { return s.cpu; }, "s", 3),
             single(first->cpu, "s", 3), "-");
    std::printf("load at the end: %s\n", qPrintable(bench::LoadAverage()));
    bench::PrintBesideGeanyHeading("Start-up");
    bench::PrintBesideGeany(QStringLiteral("start-up, until the frame's first drawing as it stays"),
                            ourFigure, spread(geanys, withoutWait), "s", 3);
    bench::PrintBesideGeany(
        QStringLiteral("  the very first start (one run)"), bench::SpreadOf({withoutWait(*first)}),
        geanyFirst ? bench::SpreadOf({withoutWait(*geanyFirst)}) : bench::Spread(), "s", 3);
    bench::PrintBesideGeany(QStringLiteral("start-up peak memory"),
                            spread(ours, [](const Start& s) { return s.peakMb; }),
                            spread(geanys, [](const Start& s) { return s.peakMb; }), "MB", 0);
    bench::PrintBesideGeany(QStringLiteral("start-up CPU (user + system)"),
                            spread(ours, [](const Start& s) { return s.cpu; }),
                            spread(geanys, [](const Start& s) { return s.cpu; }), "s", 3);
    return ours.empty() || peers.empty() ? 1 : 0;
}
