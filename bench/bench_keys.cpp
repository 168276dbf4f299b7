// Keys as a user types them in the real program, timed until the X server has received the drawing they
// cause (bench/XWatch): a fresh `webrix` on the display is handed a page of 20 KB or 5 MB (the tools'
// generated classic ASP page) by a second start, as a file manager opens it; keys are pressed through the
// server's test extension as a keyboard would press them. Figures:
//   - the page handed over until its last drawing (what the program makes while it waits after the open
//     must not delay it);
//   - the first key after the page is shown, until its drawing;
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
// The peer, in turn with each run: a plain Qt text view holding the same page (bench/peer_window FILE),
// the same first key and letters. Each run is a fresh process; a figure is the median over the runs of each
// run's median, with the lowest and the highest run's median beside it.
//     bench/with_xvfb build/bench/bench_keys [--runs N]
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
        if (!first) first = burstEnd = d.ns;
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
        firstList;
    int letterCount = 0, withSecond = 0, listsShown = 0, listsPressed = 0;
};

void typeLetters(bench::XWatch& x, Run& r) {
    for (int i = 0; i < kLetters; ++i) {
        const KeyDrawings k = pressAndRead(x, QString(QLatin1Char("word"[i % 4])));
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

std::optional<Run> ourRun(const QString& binary, const QString& file, QString* why) {
    bench::XWatch x;
    bench::RealProgram program(binary);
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
    const KeyDrawings first = firstKey(x);
    if (first.firstMs >= 0) r.firstKey.push_back(first.firstMs);
    typeLetters(x, r);
    completions(x, r);
    typeAtEnd(x, r);
    return r;
}

std::optional<Run> peerRun(const QString& peer, const QString& file, QString* why) {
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
    const KeyDrawings first = firstKey(x);
    if (first.firstMs >= 0) r.firstKey.push_back(first.firstMs);
    typeLetters(x, r);
    typeAtEnd(x, r);
    p.kill();
    p.waitForFinished();
    return r;
}

// The runs of one side: each run's median of each figure, and the counts of all runs.
struct Totals {
    std::map<std::string, std::vector<double>> medians;
    int letters = 0, withSecond = 0, shown = 0, pressed = 0;

    void Add(const Run& r) {
        const std::pair<const char*, const std::vector<double>*> figures[] = {
            {"open", &r.open},      {"first", &r.firstKey},     {"letter", &r.letters},
            {"second", &r.seconds}, {"share", &r.secondShares}, {"list", &r.lists},
            {"end", &r.endLetters}, {"endShare", &r.endShares}, {"firstList", &r.firstList}};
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<bench::Programs> programs = bench::ProgramsFor(args, argv[0]);
    if (!programs) return 1;
    const int runs = programs->runs;
    const QString &binary = programs->binary, &peer = programs->peer;
    QTemporaryDir dir;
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
    for (const auto& size : sizes) {
        const QString file = dir.path() + QStringLiteral("/keys-%1.asp").arg(size.bytes);
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bench::MakeLargePage(size.bytes).toUtf8()) < 0) return 1;
        f.close();
        Totals ours, theirs;
        QString failure;
        for (int i = 0; i < runs; ++i) {
            QString why;
            if (const std::optional<Run> r = ourRun(binary, file, &why))
                ours.Add(*r);
            else
                failure = why;
            if (const std::optional<Run> r = peerRun(peer, file, &why)) theirs.Add(*r);
        }
        if (!failure.isEmpty())
            std::fprintf(stderr, "a run of %s failed: %s\n", size.label, qPrintable(failure));
        auto show = [](Totals& t, const char* name, const char* unit) {
            return bench::Show(bench::SpreadOf(t.medians[name]), unit, 1);
        };
        printRow(size.label, QStringLiteral("page handed over, until drawn"), show(ours, "open", "ms"),
                 QStringLiteral("-"), "-");
        printRow(size.label, QStringLiteral("first key after opening, until drawn"),
                 show(ours, "first", "ms"), show(theirs, "first", "ms"), "<= 8 ms");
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
    std::printf("load at the end: %s\n", qPrintable(bench::LoadAverage()));
    return 0;
}
