// Replace All as a user waits for it, in the real program: a fresh `webrix` on the display opens the
// generated 5 MB classic ASP page (coloured), the Find & Replace dialog is opened with Ctrl+H and filled in
// with keys pressed through the server's test extension, and Replace All is pressed with its access key
// (Alt+A). Timed from that key until the X server has drawn the "N replacements were made." box, with
// whether the view showed the new text (outside the dialog and the box) by then; then the box is closed,
// the dialog cancelled, and Ctrl+Z timed until the window is still again. The peer, in turn with each run:
// `sed -i` making the same replacement, ignoring case, in a copy of the same file. Every drawing on the
// screen is read (the Damage extension on the root window), each stamped as it arrives. Beside each
// time, the pages of new memory the program touched first meanwhile (its minor faults, counted by the
// kernel): on a virtual machine each such page can cost more than a short edit.
//     bench/with_xvfb build/bench/bench_replace_all [--runs N] [--binary PATH]
// (--binary times another build of the program, such as the one before a change.)
#include "BenchPage.h"
#include "BenchStats.h"
#include "RealProgram.h"
#include "XWatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

const QString kFind = QStringLiteral("MyRs");
const QString kWith = QStringLiteral("rsOrders");

double ms(qint64 ns) {
    return double(ns) / 1e6;
}

void typeText(bench::XWatch& x, const QString& text) {
    for (const QChar c : text)
        x.Key(QString(c));
}

// Whether two grabs of area differ outside the rectangles left out (screen coordinates).
bool differsOutside(const QByteArray& a, const QByteArray& b, const QRect& area,
                    const std::vector<QRect>& out) {
    if (a.size() != b.size() || a.size() != qsizetype(area.width()) * area.height() * 4) return true;
    const auto* p = reinterpret_cast<const quint32*>(a.constData());
    const auto* q = reinterpret_cast<const quint32*>(b.constData());
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const qsizetype i = qsizetype(y) * area.width() + x;
            if ((p[i] & 0xFFFFFF) == (q[i] & 0xFFFFFF)) continue;
            const QPoint at = area.topLeft() + QPoint(x, y);
            if (std::none_of(out.begin(), out.end(), [&](const QRect& r) { return r.contains(at); }))
                return true;
        }
    return false;
}

// The screen's pixels with those within `ticking` blanked.
QByteArray screenWithout(const bench::XWatch& x, const QRect& screen, const QRect& ticking) {
    QByteArray grab = x.Pixels(screen);
    if (grab.size() != qsizetype(screen.width()) * screen.height() * 4) return grab;
    auto* p = reinterpret_cast<quint32*>(grab.data());
    const QRect blank = ticking.intersected(screen);
    for (int y = blank.top(); y <= blank.bottom(); ++y)
        std::fill_n(p + qsizetype(y) * screen.width() + blank.left(), blank.width(), 0u);
    return grab;
}

// The screen's drawings until nothing has changed on it for a second and process pid has used (almost)
// no CPU for half a second (timeoutMs at most). Drawings within `ticking` (the status bar, whose clock
// redraws every second) neither count nor keep the wait going, and nor do a caret's blinks: a burst of
// small drawings counts only when the screen (outside `ticking`) changed wider than a caret, which a
// grab after it tells; a sizable drawing counts at once, and the screen is read after it only once
// nothing has been drawn for a tenth of a second (the drawings timed are not held up by grabs).
std::vector<bench::Drawing> drawingsUntilIdle(bench::XWatch& x, qint64 pid, const QRect& ticking,
                                              int timeoutMs) {
    const QRect screen = x.Geometry(x.Root());
    QByteArray shown; // read after the first small burst, not while the key's drawings may be coming
    std::vector<bench::Drawing> seen;
    const qint64 end = bench::MonotonicNs() + qint64(timeoutMs) * 1000000;
    qint64 lastDrawn = bench::MonotonicNs(), ticks = bench::CpuTicks(pid), ticksSince = bench::MonotonicNs();
    while (bench::MonotonicNs() < end) {
        std::vector<bench::Drawing> burst;
        bool sizable = false;
        x.Read(20, [&](const bench::Drawing& d) {
            if (!bench::XWatch::Counts(d) || ticking.contains(d.rect)) return true;
            burst.push_back(d);
            sizable = sizable || bench::XWatch::Sizable(d);
            return true;
        });
        if (!burst.empty() && !sizable) {
            // Against the screen as the last small burst left it; before the first and after a sizable
            // one there is none to compare with, and the burst counts.
            QByteArray now = screenWithout(x, screen, ticking);
            const bool known = !shown.isEmpty();
            const QRect changed = bench::DifferingBox(shown, now, screen.width(), screen.height());
            shown = std::move(now);
            if (known && changed.width() < 4) burst.clear();
        } else if (sizable) {
            shown.clear();
        }
        if (!burst.empty()) {
            seen.insert(seen.end(), burst.begin(), burst.end());
            lastDrawn = burst.back().ns;
        } else if (shown.isEmpty() && !seen.empty() && bench::MonotonicNs() - lastDrawn > 100000000LL) {
            // Quiet for a tenth of a second after a sizable drawing: the screen as it left it, so
            // that a caret's next blink is told from a drawing that changes what is shown.
            shown = screenWithout(x, screen, ticking);
        }
        const qint64 now = bench::MonotonicNs(), used = bench::CpuTicks(pid);
        if (used > ticks + 2) {
            ticks = used;
            ticksSince = now;
        }
        if (now - lastDrawn > 1000000000LL && now - ticksSince > 500000000LL) break;
    }
    return seen;
}

struct Run {
    double replaceMs = -1;  // Alt+A until the box is drawn
    bool viewFirst = false; // the view showed the new text when the box was drawn
    double undoMs = -1;
    // The program's pages of new memory first touched (minor faults) from Alt+A until it is still, and
    // from Ctrl+Z: each costs a trap, and on a virtual machine whose host hands out a page only when it
    // is first touched, several microseconds.
    qint64 replaceFaults = -1, undoFaults = -1;
};

std::optional<Run> runOnce(const QString& binary, const QString& file, QString* why) {
    bench::XWatch x;
    bench::RealProgram program(binary);
    if (program.StartWithPage(x, file, why) < 0) return std::nullopt;
    const qint64 pid = program.Pid();
    const unsigned long frame = x.Watched();
    x.MovePointer(0, 0);
    x.Key(QStringLiteral("ctrl+h"));
    const unsigned long dialog = x.WindowOf(pid, QStringLiteral("Find & Replace"), 20000);
    if (!dialog) {
        *why = QStringLiteral("Ctrl+H showed no Find & Replace dialog");
        return std::nullopt;
    }
    x.Activate(dialog);
    typeText(x, kFind);
    x.Key(QStringLiteral("Tab"));
    typeText(x, kWith);
    x.Watch(x.Root());
    // The window's status bar (its clock) is left out of every wait and comparison.
    constexpr int kStatusBar = 40;
    const QRect frameArea = x.Geometry(frame), dialogArea = x.Geometry(dialog);
    const QRect statusBar(frameArea.left(), frameArea.bottom() - kStatusBar, frameArea.width(),
                          kStatusBar + 1);
    drawingsUntilIdle(x, pid, statusBar, 20000);
    const QByteArray before = x.Pixels(frameArea);

    Run r;
    x.Drain();
    const qint64 faultsBefore = bench::MinorFaults(pid);
    const qint64 sent = x.Key(QStringLiteral("alt+a"));
    const std::vector<bench::Drawing> drawings = drawingsUntilIdle(x, pid, statusBar, 600000);
    const qint64 faultsAfter = bench::MinorFaults(pid);
    if (faultsBefore >= 0 && faultsAfter >= 0) r.replaceFaults = faultsAfter - faultsBefore;
    const unsigned long box = x.WindowOf(pid, QStringLiteral("Editor"), 10000);
    if (!box) {
        *why = QStringLiteral("Replace All showed no box");
        return std::nullopt;
    }
    const QRect boxArea = x.Geometry(box);
    qint64 boxDrawn = 0;
    for (const bench::Drawing& d : drawings)
        if (d.rect.intersects(boxArea)) boxDrawn = d.ns;
    r.replaceMs = boxDrawn ? ms(boxDrawn - sent) : -1;
    // What stood under the dialog and the box (and their frames) is left out of the view's comparison.
    constexpr int kFrameMargin = 40;
    const std::vector<QRect> covered{
        dialogArea.adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin),
        boxArea.adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin), statusBar};
    const QByteArray atBox = x.Pixels(frameArea);
    // The box closed: the window as the new text leaves it, which it must have shown by then already.
    x.Key(QStringLiteral("Return"));
    drawingsUntilIdle(x, pid, statusBar, 20000);
    const QByteArray after = x.Pixels(frameArea);
    r.viewFirst = differsOutside(before, after, frameArea, covered) &&
                  !differsOutside(atBox, after, frameArea, covered);

    // The dialog cancelled (the editor takes the focus), then the replacement taken back: until the last
    // drawing of the window above its status bar (whose clock ticks by itself).
    x.Key(QStringLiteral("alt+c"));
    drawingsUntilIdle(x, pid, statusBar, 20000);
    x.Drain();
    const qint64 undoFaultsBefore = bench::MinorFaults(pid);
    const qint64 undoSent = x.Key(QStringLiteral("ctrl+z"));
    qint64 undone = 0;
    for (const bench::Drawing& d : drawingsUntilIdle(x, pid, statusBar, 600000))
        if (d.rect.intersects(frameArea.adjusted(0, 0, 0, -kStatusBar))) undone = d.ns;
    r.undoMs = undone ? ms(undone - undoSent) : -1;
    const qint64 undoFaultsAfter = bench::MinorFaults(pid);
    if (undoFaultsBefore >= 0 && undoFaultsAfter >= 0) r.undoFaults = undoFaultsAfter - undoFaultsBefore;
    return r;
}

double sedMs(const QString& file, const QString& copy) {
    QFile::remove(copy);
    QFile::copy(file, copy);
    QProcess p;
    const qint64 start = bench::MonotonicNs();
    p.start(QStringLiteral("sed"),
            {QStringLiteral("-i"), QStringLiteral("s/%1/%2/gI").arg(kFind, kWith), copy});
    const bool ok = p.waitForFinished(600000) && p.exitCode() == 0;
    const qint64 end = bench::MonotonicNs();
    QFile::remove(copy);
    return ok ? ms(end - start) : -1;
}

void printRow(const QString& figure, const QString& ours, const QString& peer, const QString& ratio,
              const QString& goal) {
    std::printf("| %-10s | %-50s | %-22s | %-24s | %-16s | %-7s |\n", "ASP 5 MB", qPrintable(figure),
                qPrintable(ours), qPrintable(peer), qPrintable(ratio), qPrintable(goal));
}

QString ratioOf(const bench::Spread& a, const bench::Spread& b, const std::vector<double>& pairs) {
    if (!a.ok() || !b.ok() || b.median <= 0) return QStringLiteral("-");
    const bench::Spread p = bench::SpreadOf(pairs);
    return QStringLiteral("%1 (%2-%3)")
        .arg(a.median / b.median, 0, 'f', 2)
        .arg(p.low, 0, 'f', 2)
        .arg(p.high, 0, 'f', 2);
}

qsizetype hitsIn(const QString& text) {
    qsizetype n = 0;
    for (qsizetype i = text.indexOf(kFind, 0, Qt::CaseInsensitive); i >= 0;
         i = text.indexOf(kFind, i + kFind.size(), Qt::CaseInsensitive))
        ++n;
    return n;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString runsGiven = bench::Option(args, "--runs");
    const int runs = runsGiven.isEmpty() ? 5 : std::max(1, runsGiven.toInt());
    const QString binary = bench::RealProgram::FromArguments(args);
    if (binary.isEmpty() || !bench::OnDesktop(argv[0])) return 1;
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/page.asp");
    const QString page = bench::MakeLargePage(5 * 1024 * 1024);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(page.toUtf8()) < 0) return 1;
    }
    std::printf("Replace All in %s on the display %s (fresh processes, each beside sed -i in turn; median "
                "(lowest-highest) of %d runs; load %s)\n\n",
                qPrintable(QFileInfo(binary).canonicalFilePath()), qgetenv("DISPLAY").constData(), runs,
                qPrintable(bench::LoadAverage()));
    printRow(QStringLiteral("figure"), QStringLiteral("webrix"), QStringLiteral("peer"),
             QStringLiteral("ratio"), QStringLiteral("goal"));
    std::printf("|%s|%s|%s|%s|%s|%s|\n", QByteArray(12, '-').constData(), QByteArray(52, '-').constData(),
                QByteArray(24, '-').constData(), QByteArray(26, '-').constData(),
                QByteArray(18, '-').constData(), QByteArray(9, '-').constData());
    std::vector<double> replace, undo, peer, replaceRatios, undoRatios, replaceFaults, undoFaults;
    int viewFirst = 0, measured = 0;
    QString failure;
    for (int i = 0; i < runs; ++i) {
        QString why;
        const std::optional<Run> r = runOnce(binary, file, &why);
        const double sed = sedMs(file, dir.path() + QStringLiteral("/sed-copy.asp"));
        if (sed > 0) peer.push_back(sed);
        if (!r) {
            failure = why;
            continue;
        }
        ++measured;
        viewFirst += r->viewFirst;
        if (r->replaceFaults >= 0) replaceFaults.push_back(double(r->replaceFaults));
        if (r->undoFaults >= 0) undoFaults.push_back(double(r->undoFaults));
        if (r->replaceMs > 0) {
            replace.push_back(r->replaceMs);
            if (sed > 0) replaceRatios.push_back(r->replaceMs / sed);
        }
        if (r->undoMs > 0) {
            undo.push_back(r->undoMs);
            if (sed > 0) undoRatios.push_back(r->undoMs / sed);
        }
    }
    const bench::Spread ours = bench::SpreadOf(replace), back = bench::SpreadOf(undo),
                        sed = bench::SpreadOf(peer);
    const QString sedText = QStringLiteral("sed -i: %1").arg(bench::Show(sed, "ms", 0));
    printRow(QStringLiteral("Alt+A, %1 hits, until the box is drawn").arg(hitsIn(page)),
             measured ? bench::Show(ours, "ms", 0) : QStringLiteral("failed"), sedText,
             ratioOf(ours, sed, replaceRatios), QStringLiteral("<= 1.5"));
    printRow(QStringLiteral("  the view showed the new text by then"),
             QStringLiteral("%1 of %2").arg(viewFirst).arg(measured), QStringLiteral("-"),
             QStringLiteral("-"), QStringLiteral("all"));
    printRow(QStringLiteral("  minor page faults until still"),
             bench::Show(bench::SpreadOf(replaceFaults), "", 0), QStringLiteral("-"), QStringLiteral("-"),
             QStringLiteral("-"));
    printRow(QStringLiteral("Ctrl+Z of that Replace All, until drawn"), bench::Show(back, "ms", 0), sedText,
             ratioOf(back, sed, undoRatios), QStringLiteral("<= 1.5"));
    printRow(QStringLiteral("  minor page faults until still"),
             bench::Show(bench::SpreadOf(undoFaults), "", 0), QStringLiteral("-"), QStringLiteral("-"),
             QStringLiteral("-"));
    if (!failure.isEmpty()) std::printf("\na run failed: %s\n", qPrintable(failure));
    std::printf("\nload at the end: %s\n", qPrintable(bench::LoadAverage()));
    return measured ? 0 : 1;
}
