// Minified pages as a user meets them: a page of 1 MB and of 10 MB that is one line (the large page of the
// other benchmarks with its line breaks left out), each beside its peer, the same page with its line
// breaks. In the real program on the X display (bench/XWatch), each run a fresh `webrix`:
//   - open: the program started with the page (`webrix PAGE`, as a file manager starts it), until the X
//     server has the drawing after which the window shows what it shows once the program has settled
//     (the page named in the title, idle, nothing more drawn); the peer's figure shows start-up's share;
//   - a key: a letter typed at the start of the page and at its end (after Ctrl+End), pressed through the
//     server's test extension, until the drawing that shows the letter where the caret stood (the caret
//     found by its blink; the pixels just right of it change), and until the program is idle (ready for
//     the next key: a key drawn at once can leave the program busy for seconds).
// A figure is the median over the runs of each run's median, with the lowest and the highest run's median
// beside it; the machine's load is printed before and after.
//     bench/with_xvfb build/bench/bench_one_line [--runs N] [--sizes 1,10] [--binary PATH]
// (--binary times another build of the program, such as the one before a change.) With BENCH_ONE_LINE_DUMP
// set, each letter's caret box and time are printed to stderr.
#include "BenchPage.h"
#include "BenchStats.h"
#include "RealProgram.h"
#include "XWatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kMB = 1024 * 1024;
constexpr int kKeys = 3;                // letters timed at each place, in each run
constexpr int kKeyTimeoutMs = 120000;   // likewise a key
constexpr int kLetterTimeoutMs = 20000; // until a letter shows

double ms(qint64 ns) {
    return double(ns) / 1e6;
}

// What a key took: until the X server has the drawing that shows the typed letter where the caret stood,
// and until the program was idle (ready for the next key); -1 when the letter never showed.
struct Key {
    double shownMs = -1, idleMs = -1;
};

// Where the caret stands: the narrow box its blink changes from one drawing to the next (other drawings,
// such as the status bar's clock, change wider boxes); null when it does not blink within 2 s.
QRect caretBox(bench::XWatch& x) {
    const QSize size = x.Size();
    const QRect all(QPoint(0, 0), size);
    QByteArray before = x.Pixels(all);
    QRect caret;
    x.Read(2000, [&](const bench::Drawing&) {
        QByteArray now = x.Pixels(all);
        const QRect box = bench::DifferingBox(before, now, size.width(), size.height());
        before = std::move(now);
        if (box.isEmpty() || box.width() >= 4 || box.height() < 4) return true;
        caret = box;
        return false;
    });
    return caret;
}

// A letter typed at the caret, until the caret's line shows something else on either side of the caret's
// own column (so that the blink does not count): the letter, the text moved on by it, or the word it ends
// wrapped to the next line.
Key typeLetter(bench::XWatch& x, const bench::RealProgram& program) {
    const QRect caret = caretBox(x);
    if (caret.isNull()) return {};
    const int width = x.Size().width();
    const QRect left(0, caret.top(), caret.left(), caret.height());
    const QRect right(caret.right() + 1, caret.top(), width - caret.right() - 1, caret.height());
    const QByteArray leftBefore = x.Pixels(left), rightBefore = x.Pixels(right);
    x.Drain();
    const qint64 sent = x.Key(QStringLiteral("x"));
    qint64 shown = 0;
    x.Read(kLetterTimeoutMs, [&](const bench::Drawing& d) {
        if (!d.rect.intersects(left) && !d.rect.intersects(right)) return true;
        if (bench::DifferingPixels(x.Pixels(left), leftBefore) == 0 &&
            bench::DifferingPixels(x.Pixels(right), rightBefore) == 0)
            return true;
        shown = d.ns;
        return false;
    });
    static const bool dump = qEnvironmentVariableIsSet("BENCH_ONE_LINE_DUMP");
    if (dump)
        std::fprintf(stderr, "caret %d,%d %dx%d: letter shown +%.2f ms\n", caret.x(), caret.y(),
                     caret.width(), caret.height(), shown ? ms(shown - sent) : -1.0);
    if (!shown) return {};
    qint64 busyUntil = 0;
    x.UntilStill(program.Pid(), kKeyTimeoutMs, &busyUntil);
    return {ms(shown - sent), ms(std::max(shown, busyUntil) - sent)};
}

// The figures of one run of one page, each a list of its keys.
struct Run {
    double openMs = -1;
    std::vector<double> start, end, startIdle, endIdle;
};

std::optional<Run> runOnce(const QString& binary, const QString& file, QString* why) {
    bench::XWatch x;
    bench::RealProgram program(binary);
    x.MovePointer(0, 0); // the pointer off the page, so that no hover is drawn
    Run r;
    r.openMs = program.StartWithPage(x, file, why);
    if (r.openMs < 0) return std::nullopt;
    auto typeAt = [&](std::vector<double>& shown, std::vector<double>& idle) {
        for (int i = 0; i < kKeys; ++i) {
            const Key k = typeLetter(x, program);
            if (k.shownMs < 0) continue;
            shown.push_back(k.shownMs);
            idle.push_back(k.idleMs);
        }
    };
    typeAt(r.start, r.startIdle);
    x.Key(QStringLiteral("ctrl+End"));
    x.UntilStill(program.Pid(), kKeyTimeoutMs);
    typeAt(r.end, r.endIdle);
    return r; // the page is left unsaved: the program is ended, not asked to close
}

void printRow(const QStringList& cells) {
    std::printf("| %-24s | %-24s | %-24s | %-24s | %-24s | %-24s |\n", qPrintable(cells.value(0)),
                qPrintable(cells.value(1)), qPrintable(cells.value(2)), qPrintable(cells.value(3)),
                qPrintable(cells.value(4)), qPrintable(cells.value(5)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&args](const char* name) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    const int runs = option("--runs").isEmpty() ? 5 : std::max(1, option("--runs").toInt());
    QList<int> sizes;
    for (const QString& s :
         (option("--sizes").isEmpty() ? QStringLiteral("1,10") : option("--sizes")).split(QLatin1Char(',')))
        sizes << std::max(1, s.toInt());
    const QString binary =
        option("--binary").isEmpty()
            ? QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + QStringLiteral("/../webrix")
            : option("--binary");
    if (!QFileInfo(binary).isExecutable()) {
        std::fprintf(stderr, "not built: %s\n", qPrintable(binary));
        return 1;
    }
    if (!bench::OnDesktop(argv[0])) return 1;
    QTemporaryDir dir;
    std::printf("Minified pages in %s on the display %s, until the X server has the drawing: median "
                "(lowest-highest) over %d fresh processes of each one's median of %d keys; load %s\n",
                qPrintable(QFileInfo(binary).canonicalFilePath()), qgetenv("DISPLAY").constData(), runs,
                kKeys, qPrintable(bench::LoadAverage()));
    printRow({QStringLiteral("page"), QStringLiteral("open"), QStringLiteral("key at start, drawn"),
              QStringLiteral("key at start, idle"), QStringLiteral("key at end, drawn"),
              QStringLiteral("key at end, idle")});
    const QByteArray rule(26, '-');
    std::printf("|%s|%s|%s|%s|%s|%s|\n", rule.constData(), rule.constData(), rule.constData(),
                rule.constData(), rule.constData(), rule.constData());
    for (int mb : sizes) {
        const QString multi = bench::MakeLargePage(mb * kMB);
        const QString one = QString(multi).remove(QStringLiteral("\r\n"));
        for (const auto& [kind, text] : {std::pair{QStringLiteral("one line"), &one},
                                         std::pair{QStringLiteral("multi-line (peer)"), &multi}}) {
            const QString file =
                dir.path() + QStringLiteral("/%1-%2mb.htm").arg(kind.section(' ', 0, 0)).arg(mb);
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly) || f.write(text->toUtf8()) < 0) return 1;
            f.close();
            std::map<std::string, std::vector<double>> medians;
            QString failure;
            for (int i = 0; i < runs; ++i) {
                QString why;
                const std::optional<Run> r = runOnce(binary, file, &why);
                if (!r) {
                    failure = why;
                    continue;
                }
                medians["open"].push_back(r->openMs);
                const std::pair<const char*, const std::vector<double>*> keys[] = {
                    {"start", &r->start},
                    {"startIdle", &r->startIdle},
                    {"end", &r->end},
                    {"endIdle", &r->endIdle}};
                for (const auto& [name, values] : keys)
                    if (!values->empty()) medians[name].push_back(bench::SpreadOf(*values).median);
            }
            if (!failure.isEmpty())
                std::fprintf(stderr, "a run of %d MB, %s failed: %s\n", mb, qPrintable(kind),
                             qPrintable(failure));
            auto show = [&medians](const char* name) {
                return bench::Show(bench::SpreadOf(medians[name]), "ms", 0);
            };
            printRow({QStringLiteral("%1 MB, %2").arg(mb).arg(kind), show("open"), show("start"),
                      show("startIdle"), show("end"), show("endIdle")});
            std::fflush(stdout);
        }
    }
    std::printf("load at the end: %s\n", qPrintable(bench::LoadAverage()));
    return 0;
}
