// Keys as a user types them in the real program, timed until the X server has received the drawing they
// cause (bench/XWatch): a fresh `webrix` on the display is handed a page of 20 KB or 5 MB (the tools'
// generated classic ASP page) by a second start, as a file manager opens it; keys are pressed through the
// server's test extension as a keyboard would press them. Figures:
//   - the page handed over until its last drawing (what the program makes while it waits after the open
//     must not delay it);
//   - the first key, typed as soon as the page shows (its name in the title and the page drawn, in a
//     process of its own), until the drawing after which its line shows the key (the line's place and
//     look learnt from the same key typed in a settled window);
//   - a typed letter, until its first drawing, and whether a repaint of a twentieth of the window or more
//     follows within 400 ms, when and how large;
//   - a letter typed on the page's last line (the view scrolled to the end), until its first drawing, and
//     the area that drawing covers;
//   - the first "<" after opening, on a line of its own at the end of the page, until the last drawing of
//     the place its completion list takes;
//   - "<" on a line of its own at the end of the page, until the completion list is on screen: the list's
//     place and pixels are learnt from a first "<" (what differs once the window is quiet), and each timed
//     "<" ends at the first drawing after which that place shows those pixels (the list is closed with
//     Escape and the "<" removed with BackSpace between presses).
//   - the CPU time per typed key over 200 keys typed near the page's start at 10 keys a second, in words
//     (each word's letters 40 ms apart, its space followed by a pause of 340 ms), the work the program does
//     when typing pauses included (the page's size should not show in it: the 5 MB page's figure within
//     1.5 times the 20 KB page's);
// The peer, in turn with each run: a plain Qt text view holding the same page (bench/peer_window FILE),
// the same first key and letters; and Geany (the lightest of the editors a web developer would pick
// instead, its configuration folder the run's own), handed the same page by a second start and typed
// into as the program is (its completion lists aside). Each run is a fresh process; a figure is the median
// over the runs of each run's median, with the lowest and the highest run's median beside it.
//     bench/with_xvfb build/bench/bench_keys [--runs N] [--cpu] [--binary PROGRAM]
// --cpu times only the CPU per key on the 5 MB page, the program's runs and Geany's in turn.
// Geany shows the .asp page as plain text: its rows are given again on an HTML page of each size, which it
// colours (the program and Geany in turn).
// With BENCH_KEYS_DUMP set, every drawing after each key is printed to stderr (key, time, rectangle).
#include "BenchPage.h"
#include "BenchStats.h"
#include "RealProgram.h"
#include "XWatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr int kLetters = 16;
constexpr int kCompletions = 6;
constexpr int kAfterKeyMs = 400; // how long the drawings after a key are read

double ms(qint64 ns) {
    return double(ns) / 1e6;
}

// What one key caused: its first drawing, and the first repaint that came later than the first burst (a
// drawing 10 ms or more after the first, of at least a twentieth of the window: not a caret's or a letter's).
struct KeyDrawings {
    double firstMs = -1;
    QRect firstRect;       // where the first drawing drew
    double firstShare = 0; // the first burst's area over the window's
    double secondMs = -1;
    double secondShare = 0; // the later drawings' area over the window's
};

KeyDrawings pressAndRead(bench::XWatch& x, const QString& key) {
    x.Drain();
    const qint64 sent = x.Key(key);
    const QSize size = x.Size();
    const qint64 windowArea = size.isValid() ? qint64(size.width()) * size.height() : 0;
    KeyDrawings k;
    qint64 first = 0, burstEnd = 0, burstArea = 0, laterArea = 0;
    static const bool dump = qEnvironmentVariableIsSet("BENCH_KEYS_DUMP");
    x.Read(kAfterKeyMs, [&](const bench::Drawing& d) {
        if (dump)
            std::fprintf(stderr, "%s +%.2f ms %d,%d %dx%d\n", qPrintable(key), ms(d.ns - sent), d.rect.x(),
                         d.rect.y(), d.rect.width(), d.rect.height());
        if (!bench::XWatch::Counts(d)) return true;
        if (!first) {
            first = burstEnd = d.ns;
            k.firstRect = d.rect;
        }
        if (d.ns - burstEnd < 10000000) {
            burstEnd = d.ns;
            burstArea += qint64(d.rect.width()) * d.rect.height();
            return true;
        }
        // A repaint of a part of the window, not a caret's or a letter's.
        const qint64 area = qint64(d.rect.width()) * d.rect.height();
        if (area * 20 < windowArea) return true;
        if (k.secondMs < 0) k.secondMs = ms(d.ns - sent);
        laterArea += area;
        return true;
    });
    if (first) k.firstMs = ms(first - sent);
    if (windowArea > 0) {
        k.firstShare = double(burstArea) / double(windowArea);
        k.secondShare = double(laterArea) / double(windowArea);
    }
    return k;
}

// The first key after the page shows: the caret blinks until then, so the key is pressed just after a
// blink (which redraws the caret's line in some views) to keep the next one out of the key's drawing.
KeyDrawings firstKey(bench::XWatch& x) {
    x.Read(600, [](const bench::Drawing&) { return false; });
    return pressAndRead(x, QStringLiteral("x"));
}

// The figures of one run, each a list of the run's keys.
struct Run {
    std::vector<double> open, firstKey, letters, seconds, secondShares, lists, endLetters, endShares,
        firstList, cpuPerKey;
    int letterCount = 0, withSecond = 0, listsShown = 0, listsPressed = 0;
    QRect letterLine; // where a typed letter's line is drawn
};

// The line a first key is typed on, as it shows once the key is drawn: its place and its pixels.
struct KeyLine {
    QRect rect;
    QByteArray pixels;
};

// What the window shows once the first key has been drawn (a grab of all of it), and its width.
struct AfterFirstKey {
    QByteArray grab;
    int width = 0;
};

AfterFirstKey settleAfterFirstKey(bench::XWatch& x) {
    x.UntilQuiet(300, 10000);
    return {x.Pixels(QRect(QPoint(0, 0), x.Size())), x.Size().width()};
}

KeyLine keyLine(const AfterFirstKey& after, const QRect& letterLine) {
    return {letterLine, bench::PixelsIn(after.grab, after.width, letterLine)};
}

// Presses the first key now and reads until the drawing after which its line shows as `line` (a caret's
// blink aside): the ms from the key, -1 when it did not show within five seconds.
double firstKeyUntilShown(bench::XWatch& x, const KeyLine& line) {
    if (line.rect.isEmpty()) return -1;
    const qsizetype tolerance =
        std::max<qsizetype>(64, qsizetype(line.rect.width()) * line.rect.height() / 100);
    const qint64 sent = x.Key(QStringLiteral("x"));
    qint64 drawn = 0;
    x.Read(5000, [&](const bench::Drawing& d) {
        if (!bench::XWatch::Counts(d) || !d.rect.intersects(line.rect)) return true;
        if (bench::DifferingPixels(x.Pixels(line.rect), line.pixels) > tolerance) return true;
        drawn = d.ns;
        return false;
    });
    return drawn ? ms(drawn - sent) : -1;
}

// Reads until the next drawing of a sizable part of the window (a page, not a caret's blink).
void untilSizableDrawing(bench::XWatch& x, int timeoutMs) {
    x.Read(timeoutMs, [](const bench::Drawing& d) { return !bench::XWatch::Sizable(d); });
}

bool g_typingTimes = false;

// 200 keys typed at 10 keys a second, words and spaces, then the program left until it is idle: its CPU
// time over the keys, in ms per key.
double cpuPerTypedKey(bench::XWatch& x, qint64 pid) {
    // Typed as people type: a word's letters 40 ms apart, then its space and a pause of 340 ms before
    // the next word, 10 keys a second in all.
    constexpr int kKeys = 200;
    const QString words = QStringLiteral("page text with more ");
    const qint64 before = bench::CpuNs(pid);
    const qint64 typingFrom = bench::MonotonicNs();
    qint64 next = typingFrom;
    for (int i = 0; i < kKeys; ++i) {
        const QChar c = words[i % words.size()];
        x.Key(c == u' ' ? QStringLiteral("space") : QString(c));
        next += c == u' ' ? 340000000 : 40000000;
        x.Read(int(std::max<qint64>(0, next - bench::MonotonicNs()) / 1000000),
               [](const bench::Drawing&) { return true; });
    }
    // What the program does once typing pauses belongs to the keys: read on until a second passes with
    // (almost) no CPU used.
    qint64 used = bench::CpuNs(pid);
    for (int i = 0; i < 30; ++i) {
        x.Read(1000, [](const bench::Drawing&) { return true; });
        const qint64 now = bench::CpuNs(pid);
        const bool idle = now - used < 5000000;
        used = now;
        if (idle) break;
    }
    // With --cpu, where the typing lies on the monotonic clock (perf record -k CLOCK_MONOTONIC --time).
    if (g_typingTimes)
        std::fprintf(stderr, "typed from %.6f to %.6f s on the monotonic clock\n", double(typingFrom) / 1e9,
                     double(bench::MonotonicNs()) / 1e9);
    return double(used - before) / 1e6 / kKeys;
}

void typeLetters(bench::XWatch& x, Run& r) {
    for (int i = 0; i < kLetters; ++i) {
        const KeyDrawings k = pressAndRead(x, QString(QLatin1Char("word"[i % 4])));
        if (r.letterLine.isEmpty()) r.letterLine = k.firstRect;
        ++r.letterCount;
        if (k.firstMs >= 0) r.letters.push_back(k.firstMs);
        if (k.secondMs >= 0) {
            ++r.withSecond;
            r.seconds.push_back(k.secondMs);
            r.secondShares.push_back(k.secondShare * 100);
        }
    }
}

// Letters typed on the page's last line: what they draw, and how much of the window.
void typeAtEnd(bench::XWatch& x, Run& r) {
    x.Key(QStringLiteral("ctrl+End"));
    x.UntilQuiet(300, 10000);
    for (int i = 0; i < kLetters; ++i) {
        const KeyDrawings k = pressAndRead(x, QString(QLatin1Char("word"[i % 4])));
        if (k.firstMs < 0) continue;
        r.endLetters.push_back(k.firstMs);
        r.endShares.push_back(k.firstShare * 100);
    }
}

// Waits until the page names itself in the title and nothing is drawn for a second.
bool pageShown(bench::XWatch& x, const QString& name) {
    for (int i = 0; i < 600 && !x.Title().contains(name); ++i)
        x.UntilQuiet(100, 100);
    x.UntilQuiet(1000, 120000);
    return x.Title().contains(name);
}

// "<" on a line of its own at the end of the page, until the completion list is drawn.
void completions(bench::XWatch& x, Run& r) {
    x.Key(QStringLiteral("ctrl+End"));
    x.UntilQuiet(300, 10000);
    x.Key(QStringLiteral("Return"));
    x.UntilQuiet(300, 10000);
    const QSize size = x.Size();
    const QRect all(QPoint(0, 0), size);
    const QByteArray before = x.Pixels(all);
    x.Drain();
    const qint64 firstSent = x.Key(QStringLiteral("less"));
    const std::vector<bench::Drawing> firstDrawings = x.UntilQuiet(500, 10000);
    const QByteArray shown = x.Pixels(all);
    const QRect list = bench::DifferingBox(before, shown, size.width(), size.height());
    // The first "<" after opening: until the last drawing of the list's place it brought.
    qint64 firstListAt = 0;
    for (const bench::Drawing& d : firstDrawings)
        if (bench::XWatch::Counts(d) && d.rect.intersects(list)) firstListAt = d.ns;
    if (firstListAt) r.firstList.push_back(ms(firstListAt - firstSent));
    // What the list's place shows while the list is up: each timed "<" ends when it shows that again.
    const QByteArray listPixels = x.Pixels(list);
    x.Key(QStringLiteral("Escape"));
    x.Key(QStringLiteral("BackSpace"));
    x.UntilQuiet(300, 10000);
    // A list is far larger than the "<" it follows.
    if (list.width() < 40 || list.height() < 40) return;
    const qsizetype tolerance = qsizetype(list.width()) * list.height() / 100;
    for (int i = 0; i < kCompletions; ++i) {
        ++r.listsPressed;
        x.Drain();
        const qint64 sent = x.Key(QStringLiteral("less"));
        qint64 drawn = 0;
        x.Read(2000, [&](const bench::Drawing& d) {
            if (!bench::XWatch::Counts(d) || !d.rect.intersects(list)) return true;
            if (bench::DifferingPixels(x.Pixels(list), listPixels) > tolerance) return true;
            drawn = d.ns;
            return false;
        });
        if (drawn) {
            ++r.listsShown;
            r.lists.push_back(ms(drawn - sent));
        }
        x.UntilQuiet(300, 10000);
        x.Key(QStringLiteral("Escape"));
        x.Key(QStringLiteral("BackSpace"));
        x.UntilQuiet(300, 10000);
    }
}

// A run of the program, or of Geany with editor Geany (which has no completion rows).
std::optional<Run> editorRun(const QString& binary, bench::RealProgram::Editor editor, const QString& file,
                             KeyLine* line, QString* why, bool cpuOnly = false) {
    bench::XWatch x;
    bench::RealProgram program(binary, editor);
    if (!program.Start(x, {}, why)) return std::nullopt;
    x.MovePointer(1279, 1023); // the pointer off the window, so that no hover is drawn
    Run r;
    const double open = program.ShowPage(x, file, why);
    if (open < 0) return std::nullopt;
    r.open.push_back(open);
    if (!pageShown(x, QFileInfo(file).fileName())) {
        *why = QStringLiteral("the page's name never showed in the title");
        return std::nullopt;
    }
    firstKey(x);
    const AfterFirstKey afterFirst = settleAfterFirstKey(x);
    typeLetters(x, r);
    *line = keyLine(afterFirst, r.letterLine);
    r.cpuPerKey.push_back(cpuPerTypedKey(x, program.Pid()));
    if (cpuOnly) return r;
    if (editor == bench::RealProgram::Editor::Webrix) completions(x, r);
    typeAtEnd(x, r);
    return r;
}

// The first key typed as soon as the handed page shows, in a program of its own.
double ourFirstKeyAtOnce(const QString& binary, const QString& file, const KeyLine& line) {
    bench::XWatch x;
    bench::RealProgram program(binary);
    QString why;
    if (!program.Start(x, {}, &why)) return -1;
    x.MovePointer(1279, 1023);
    if (!program.HandOff(file)) return -1;
    const QString name = QFileInfo(file).fileName();
    for (int i = 0; i < 6000 && !x.Title().contains(name); ++i)
        x.Read(20, [](const bench::Drawing&) { return true; });
    untilSizableDrawing(x, 60000);
    return firstKeyUntilShown(x, line);
}

std::optional<Run> peerRun(const QString& peer, const QString& file, KeyLine* line, QString* why) {
    bench::XWatch x;
    if (!x.Ok()) {
        *why = x.Error();
        return std::nullopt;
    }
    // The peer is no `webrix`: its window is found by its own title.
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    p.start(peer, {file});
    if (!p.waitForStarted(10000)) return std::nullopt;
    const unsigned long w = x.WindowOf(p.processId(), QStringLiteral("Peer"), 60000);
    if (!w) {
        *why = QStringLiteral("the peer's window did not show");
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    x.Watch(w);
    x.Activate(w);
    x.MovePointer(1279, 1023);
    x.UntilQuiet(1000, 60000);
    Run r;
    firstKey(x);
    const AfterFirstKey afterFirst = settleAfterFirstKey(x);
    typeLetters(x, r);
    *line = keyLine(afterFirst, r.letterLine);
    r.cpuPerKey.push_back(cpuPerTypedKey(x, p.processId()));
    typeAtEnd(x, r);
    p.kill();
    p.waitForFinished();
    return r;
}

// The peer's first key typed as soon as its window shows the page.
double peerFirstKeyAtOnce(const QString& peer, const QString& file, const KeyLine& line) {
    bench::XWatch x;
    if (!x.Ok()) return -1;
    x.MovePointer(1279, 1023);
    x.WatchNewWindows();
    QProcess p;
    p.start(peer, {file});
    if (!p.waitForStarted(10000)) return -1;
    unsigned long w = 0;
    x.ReadWindows(60000, [&](unsigned long drawnOn, const bench::Drawing& d) {
        if (!bench::XWatch::Sizable(d) || !x.IsWindowOf(drawnOn, p.processId(), QStringLiteral("Peer")))
            return true;
        w = drawnOn;
        return false;
    });
    double firstMs = -1;
    if (w) {
        x.Watch(w);
        firstMs = firstKeyUntilShown(x, line);
    }
    p.kill();
    p.waitForFinished();
    return firstMs;
}

// The runs of one side: each run's median of each figure, and the counts of all runs.
struct Totals {
    std::map<std::string, std::vector<double>> medians;
    int letters = 0, withSecond = 0, shown = 0, pressed = 0;

    void Add(const Run& r) {
        const std::pair<const char*, const std::vector<double>*> figures[] = {
            {"open", &r.open},      {"first", &r.firstKey},     {"letter", &r.letters},
            {"second", &r.seconds}, {"share", &r.secondShares}, {"list", &r.lists},
            {"end", &r.endLetters}, {"endShare", &r.endShares}, {"firstList", &r.firstList},
            {"cpu", &r.cpuPerKey}};
        for (const auto& [name, values] : figures)
            if (!values->empty()) medians[name].push_back(bench::SpreadOf(*values).median);
        letters += r.letterCount;
        withSecond += r.withSecond;
        shown += r.listsShown;
        pressed += r.listsPressed;
    }
};

void printRow(const char* page, const QString& figure, const QString& ours, const QString& peer,
              const char* goal) {
    std::printf("| %-6s | %-46s | %-30s | %-30s | %-22s |\n", page, qPrintable(figure), qPrintable(ours),
                qPrintable(peer), goal);
}

// --cpu: the CPU per key on the 5 MB page alone, the program's runs and Geany's (no peers, no other rows),
// each run's figure printed as it ends: for a profiler wrapped around the binary, or binaries in turn.
int cpuOnly(const QString& binary, const QString& dir, int runs) {
    g_typingTimes = true;
    const QString file = dir + QStringLiteral("/keys-cpu.asp");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(bench::MakeLargePage(5 * 1024 * 1024).toUtf8()) < 0)
        return 1;
    f.close();
    // Geany, when installed, typed into in turn with each run.
    const QString geany = bench::GeanyBinary();
    std::vector<double> figures, geanys;
    for (int i = 0; i < runs; ++i) {
        QString why;
        KeyLine line;
        const std::optional<Run> r =
            editorRun(binary, bench::RealProgram::Editor::Webrix, file, &line, &why, true);
        if (!r) {
            std::fprintf(stderr, "a run failed: %s\n", qPrintable(why));
            continue;
        }
        figures.push_back(r->cpuPerKey.front());
        std::printf("run %d: CPU per key %.2f ms (load %s)\n", i + 1, figures.back(),
                    qPrintable(bench::LoadAverage()));
        std::fflush(stdout);
        if (geany.isEmpty()) continue;
        if (const std::optional<Run> g =
                editorRun(geany, bench::RealProgram::Editor::Geany, file, &line, &why, true)) {
            geanys.push_back(g->cpuPerKey.front());
            std::printf("run %d: Geany's CPU per key %.2f ms (load %s)\n", i + 1, geanys.back(),
                        qPrintable(bench::LoadAverage()));
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "a run of Geany failed: %s\n", qPrintable(why));
        }
    }
    if (figures.empty()) return 1;
    std::printf("CPU per key, 5 MB, median (lowest-highest): %s\n",
                qPrintable(bench::Show(bench::SpreadOf(figures), "ms", 2)));
    if (!geanys.empty())
        std::printf("Geany's CPU per key, 5 MB, median (lowest-highest): %s\n",
                    qPrintable(bench::Show(bench::SpreadOf(geanys), "ms", 2)));
    return 0;
}

bool writePage(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<bench::Programs> programs = bench::ProgramsFor(args, argv[0]);
    if (!programs) return 1;
    const int runs = programs->runs;
    const QString &binary = programs->binary, &peer = programs->peer;
    QTemporaryDir dir;
    if (args.contains(QStringLiteral("--cpu"))) return cpuOnly(binary, dir.path(), runs);
    std::printf("Keys in the real program on the display %s, until the X server has the drawing: median "
                "(lowest-highest) over %d fresh processes of each one's median; load %s\n",
                qgetenv("DISPLAY").constData(), runs, qPrintable(bench::LoadAverage()));
    printRow("page", QStringLiteral("figure"), QStringLiteral("webrix"),
             QStringLiteral("peer (plain Qt text view)"), "goal");
    std::printf("|--------|%s|%s|%s|%s|\n", QByteArray(48, '-').constData(), QByteArray(32, '-').constData(),
                QByteArray(32, '-').constData(), QByteArray(24, '-').constData());
    const struct {
        const char* label;
        qsizetype bytes;
    } sizes[] = {{"20 KB", 20 * 1024}, {"5 MB", 5 * 1024 * 1024}};
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>>
        figures; // CPU per key, ours and the peer's
    const QString geany = bench::GeanyBinary();
    std::map<std::string, Totals> ourTotals, geanyTotals;
    std::map<std::string, QString> loads; // as each page's runs ended
    for (const auto& size : sizes) {
        const QString file = dir.path() + QStringLiteral("/keys-%1.asp").arg(size.bytes);
        if (!writePage(file, bench::MakeLargePage(size.bytes).toUtf8())) return 1;
        Totals ours, theirs, &geanys = geanyTotals[size.label];
        QString failure;
        for (int i = 0; i < runs; ++i) {
            QString why;
            KeyLine ourLine, peerLine;
            if (std::optional<Run> r =
                    editorRun(binary, bench::RealProgram::Editor::Webrix, file, &ourLine, &why)) {
                if (const double first = ourFirstKeyAtOnce(binary, file, ourLine); first >= 0)
                    r->firstKey.push_back(first);
                ours.Add(*r);
            } else {
                failure = why;
            }
            if (std::optional<Run> r = peerRun(peer, file, &peerLine, &why)) {
                if (const double first = peerFirstKeyAtOnce(peer, file, peerLine); first >= 0)
                    r->firstKey.push_back(first);
                theirs.Add(*r);
            }
            KeyLine geanyLine;
            if (geany.isEmpty()) continue;
            if (std::optional<Run> r =
                    editorRun(geany, bench::RealProgram::Editor::Geany, file, &geanyLine, &why))
                geanys.Add(*r);
            else
                std::fprintf(stderr, "a run of Geany on %s failed: %s\n", size.label, qPrintable(why));
        }
        loads[size.label] = bench::LoadAverage();
        figures[size.label] = {ours.medians["cpu"], theirs.medians["cpu"]};
        ourTotals[size.label] = ours;
        if (!failure.isEmpty())
            std::fprintf(stderr, "a run of %s failed: %s\n", size.label, qPrintable(failure));
        auto show = [](Totals& t, const char* name, const char* unit, int decimals = 1) {
            return bench::Show(bench::SpreadOf(t.medians[name]), unit, decimals);
        };
        printRow(size.label, QStringLiteral("page handed over, until drawn"), show(ours, "open", "ms"),
                 QStringLiteral("-"), "-");
        printRow(size.label, QStringLiteral("first key as soon as the page shows, until drawn"),
                 show(ours, "first", "ms"), show(theirs, "first", "ms"), "<= 8 ms");
        printRow(size.label, QStringLiteral("CPU per key, 200 keys at 10 a second"),
                 show(ours, "cpu", "ms", 2), show(theirs, "cpu", "ms", 2), "5 MB <= 1.5x 20 KB");
        printRow(size.label, QStringLiteral("typed letter, until drawn"), show(ours, "letter", "ms"),
                 show(theirs, "letter", "ms"), "<= 4 ms");
        printRow(size.label, QStringLiteral("letters repainted again within 400 ms"),
                 QStringLiteral("%1 of %2").arg(ours.withSecond).arg(ours.letters),
                 QStringLiteral("%1 of %2").arg(theirs.withSecond).arg(theirs.letters), "none");
        printRow(size.label, QStringLiteral("  that drawing, after the key"), show(ours, "second", "ms"),
                 show(theirs, "second", "ms"), "-");
        printRow(size.label, QStringLiteral("  its area, share of the window"), show(ours, "share", "%"),
                 show(theirs, "share", "%"), "-");
        printRow(size.label, QStringLiteral("letter typed at the page's end, until drawn"),
                 show(ours, "end", "ms"), show(theirs, "end", "ms"), "<= 4 ms");
        printRow(size.label, QStringLiteral("  the area it draws, share of the window"),
                 show(ours, "endShare", "%"), show(theirs, "endShare", "%"), "-");
        printRow(size.label, QStringLiteral("first \"<\" after opening, until its list is drawn"),
                 show(ours, "firstList", "ms"), QStringLiteral("-"), "<= 8 ms");
        printRow(size.label, QStringLiteral("\"<\" until the completion list is drawn"),
                 show(ours, "list", "ms"), QStringLiteral("-"), "<= 8 ms");
        printRow(size.label, QStringLiteral("completion list drawn on \"<\""),
                 QStringLiteral("%1 of %2").arg(ours.shown).arg(ours.pressed), QStringLiteral("-"), "all");
    }
    const auto ratio = [&](int side) {
        const bench::Spread big = bench::SpreadOf(side ? figures["5 MB"].second : figures["5 MB"].first),
                            small = bench::SpreadOf(side ? figures["20 KB"].second : figures["20 KB"].first);
        return big.ok() && small.ok() && small.median > 0
                   ? QStringLiteral("%1x").arg(big.median / small.median, 0, 'f', 2)
                   : QStringLiteral("-");
    };
    printRow("both", QStringLiteral("CPU per key, 5 MB page over 20 KB page"), ratio(0), ratio(1), "<= 1.5x");
    std::printf("load at the end: %s\n", qPrintable(bench::LoadAverage()));
    bench::PrintBesideGeanyHeading("Keys");
    for (const auto& size : sizes) {
        const auto row = [&](const char* figure, const char* name, const char* unit, int decimals) {
            bench::PrintBesideGeany(
                QStringLiteral("%1: %2").arg(QLatin1String(size.label), QLatin1String(figure)),
                bench::SpreadOf(ourTotals[size.label].medians[name]),
                bench::SpreadOf(geanyTotals[size.label].medians[name]), unit, decimals, loads[size.label]);
        };
        row("CPU per key, 200 keys at 10 a second", "cpu", "ms", 2);
        row("typed letter, until drawn", "letter", "ms", 1);
        row("letter typed at the page's end, until drawn", "end", "ms", 1);
        row("page handed over, until drawn", "open", "ms", 0);
    }
    // Geany shows an .asp page as plain text: the same rows on an HTML page, which it colours too.
    for (const auto& size : sizes) {
        const QString file = dir.path() + QStringLiteral("/keys-%1.html").arg(size.bytes);
        if (geany.isEmpty() || !writePage(file, bench::MakeManualPage(size.bytes))) break;
        Totals ours, theirs;
        for (int i = 0; i < runs; ++i) { // in turn, so that both meet the same load
            QString why;
            KeyLine line;
            if (std::optional<Run> r =
                    editorRun(binary, bench::RealProgram::Editor::Webrix, file, &line, &why))
                ours.Add(*r);
            else
                std::fprintf(stderr, "a run on the HTML %s page failed: %s\n", size.label, qPrintable(why));
            if (std::optional<Run> r = editorRun(geany, bench::RealProgram::Editor::Geany, file, &line, &why))
                theirs.Add(*r);
            else
                std::fprintf(stderr, "a run of Geany on the HTML %s page failed: %s\n", size.label,
                             qPrintable(why));
        }
        const QString load = bench::LoadAverage();
        const auto row = [&](const char* figure, const char* name, const char* unit, int decimals) {
            bench::PrintBesideGeany(
                QStringLiteral("HTML %1: %2").arg(QLatin1String(size.label), QLatin1String(figure)),
                bench::SpreadOf(ours.medians[name]), bench::SpreadOf(theirs.medians[name]), unit, decimals,
                load);
        };
        row("CPU per key, 200 keys at 10 a second", "cpu", "ms", 2);
        row("typed letter, until drawn", "letter", "ms", 1);
        row("letter typed at the page's end, until drawn", "end", "ms", 1);
        row("page handed over, until drawn", "open", "ms", 0);
    }
    return 0;
}
