// Opening large pages as a user waits for it, each figure beside its peer measured in the same run:
//   - a generated 5 MB classic ASP page, a generated 5 MB HTML page saved as Windows-1252 and a generated
//     5 MB HTML manual (navigation lists with their items on one line, upper-case lists, tables, entities,
//     long paragraphs: bench/BenchPage.h), each handed to a fresh `webrix` on the X display (its frame
//     drawn and idle), timed until the X server has received the page's last drawing (bench/XWatch), in
//     turn with kate-syntax-highlighter (package libkf5syntaxhighlighting-tools) rendering the same page
//     to HTML as a fresh process;
//   - the program's peak memory with the page open, less the empty frame's, against the page's size, and
//     whether the open left the page in the PRIMARY selection (only a user's own selection should);
//   - the same open at 20 and 50 MB (the time should grow in step with the size);
//   - beside Geany (the lightest of the editors a web developer would pick instead, its configuration
//     folder the run's own), in turn with each open of the 5 MB and the 20 MB ASP pages and the 5 MB HTML
//     manual (Geany shows .asp as plain text, colours .html): the same hand-off until drawn, and the
//     resident memory the open added (once the page is drawn and the program idle, less before the
//     hand-off) over the page's size; and those for a 2.5 KB ASP page and a 2.5 KB HTML page, the part of
//     an open that does not grow with the page.
// (Start-up and the empty frame's memory are bench_startup's: the real program, not this one, whose own
// frame also loads the software renderer and the web engine the program leaves for later; Replace All on
// the ASP page is bench_replace_all's.)
// Each figure is the median of the runs, with the lowest and the highest beside it.
// Run by `make bench` (bench/run, on a desktop of its own) or by hand on a display:
//     bench/with_xvfb build/bench/bench_open [--runs N] [--binary PATH] [--pages | --geany]
// (--binary times another build of the program, such as the one before a change; --pages gives the three
// 5 MB pages' rows only; --geany the rows with Geany's beside them only.)
#include "BenchPage.h"
#include "BenchStats.h"
#include "RealProgram.h"
#include "XWatch.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "shell/mdlMain.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLocalServer>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype kMB = 1024 * 1024;

// ---------------------------------------------------------------- the measured side (a child process)

qint64 statusKb(const char* field) { // a line of this process's /proc status, in kB
    return bench::StatusKb(QCoreApplication::applicationPid(), field);
}

// This run's folder (program folder, settings, temporary files).
QString g_runDir;

// The figures are out: the frame is not taken down, only this run's folder and the frame's hand-off
// socket are removed.
[[noreturn]] void finish() {
    std::fflush(stdout);
    QLocalServer::removeServer(mdlMain::ChannelName());
    QDir(g_runDir).removeRecursively();
    std::_Exit(0);
}

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(); // the view lays out and paints what shows
}

void prepareEnvironment(const QString& root) {
    // The program folder, settings and temporary files of this run only.
    for (const char* var : {"WEBRIX_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "TEMP"}) {
        const QString path = root + QLatin1Char('/') + QLatin1String(var);
        QDir().mkpath(path);
        qputenv(var, path.toLocal8Bit());
    }
}

// The main frame shown with no document, as after start-up.
frmMain& emptyFrame() {
    vb::Dialogs::SetScripted(true); // message boxes answer themselves
    frmMain& frame = frmMain::instance();
    frame.resize(1100, 800);
    frame.Show();
    settle();
    return frame;
}

// The open's steps one by one, with the time and the memory after each (for finding what stands in the
// way): `--child phases FILE`.
int childPhases(const QString& file) {
    frmMain& frame = emptyFrame();
    const qint64 base = statusKb("VmRSS:");
    QElapsedTimer t;
    auto step = [&](const char* name, const std::function<void()>& body) {
        t.restart();
        body();
        std::printf("%-36s %6lld ms  rss +%6.1f MB  peak +%6.1f MB\n", name,
                    static_cast<long long>(t.elapsed()), double(statusKb("VmRSS:") - base) / 1024,
                    double(statusKb("VmHWM:") - base) / 1024);
    };
    auto* w = new frmEdit();
    step("editor window", [&] {
        frame.ShowEditorWindow(w);
        settle();
    });
    vb::RichTextBox& txt = *w->txtEdit;
    step("load the file", [&] { txt.LoadFile(file); });
    step("colour the page", [&] { frame.RecolorDocument(); });
    step("the editor font over the page", [&] {
        txt.SetSelStart(0);
        txt.SetTextFont(gEditorFontName, gEditorFontSize);
    });
    step("paint", settle);
    step("index the colours", [&] {
        while (txt.ColoursPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    });
    step("the whole text let go", [&] {
        while (txt.TextHeld())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    });
    step("a wider window", [&] {
        frame.resize(1300, 800);
        settle();
    });
    finish();
}

// ---------------------------------------------------------------- the table (the parent process)

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

void printRow(const QString& page, const QString& figure, const QString& ours, const QString& peer,
              const QString& ratio, const QString& goal) {
    std::printf("| %-12s | %-42s | %-22s | %-38s | %-16s | %-7s |\n", qPrintable(page), qPrintable(figure),
                qPrintable(ours), qPrintable(peer), qPrintable(ratio), qPrintable(goal));
}

// One open in the real program: a fresh `webrix` on the display, its frame drawn and idle, then the page
// handed to it by a second start (`webrix PAGE`, as a file manager opens it), timed from that start until
// the X server has received the drawing after which the
// window shows what it shows once the program has settled (its title naming the page, idle, nothing more
// drawn).
struct RealOpen {
    double ms = -1;         // hand-off to the page drawn
    double grownMb = -1;    // peak resident size with the page open, less the empty frame's peak
    double rssGrownMb = -1; // resident size once the page is drawn and settled, less before the hand-off
    double emptyRssMb = -1; // resident size of the drawn, idle frame before the hand-off
    bool primaryBefore = false, primaryAfter = false; // PRIMARY owned before and after the open
};

std::optional<RealOpen>
openInRealProgram(const QString& binary, const QString& file, QString* why,
                  bench::RealProgram::Editor editor = bench::RealProgram::Editor::Webrix) {
    bench::XWatch x;
    bench::RealProgram program(binary, editor);
    if (!program.Start(x, {}, why)) return std::nullopt;
    x.MovePointer(0, 0); // the pointer off the page, so that no hover is drawn
    x.UntilQuiet(300, 5000);
    RealOpen r;
    r.primaryBefore = x.PrimaryOwned();
    const qint64 emptyKb = program.StatusKb("VmHWM:"), emptyRssKb = program.StatusKb("VmRSS:");
    r.emptyRssMb = double(emptyRssKb) / 1024;
    r.ms = program.ShowPage(x, file, why);
    if (r.ms < 0) return std::nullopt;
    r.grownMb = double(program.StatusKb("VmHWM:") - emptyKb) / 1024;
    // What the page keeps once the editor is done with the open: resident size after it has not shrunk
    // for a second and a half (a copy of the text kept while it is read goes a second after its last read).
    qint64 rssKb = program.StatusKb("VmRSS:"), lowest = rssKb;
    for (qint64 since = bench::MonotonicNs(), checked = since;
         bench::MonotonicNs() - checked < 1500000000 && bench::MonotonicNs() - since < 10000000000;) {
        QThread::msleep(100);
        rssKb = program.StatusKb("VmRSS:");
        if (rssKb < lowest * 99 / 100) checked = bench::MonotonicNs();
        lowest = std::min(lowest, rssKb);
    }
    r.rssGrownMb = double(rssKb - emptyRssKb) / 1024;
    r.primaryAfter = x.PrimaryOwned();
    return r;
}

// kate-syntax-highlighter rendering the page to HTML as a fresh process, in ms; empty when it is missing
// or fails.
std::optional<double> highlighterMs(const QString& file, const QString& syntax) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("kate-syntax-highlighter"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess p;
    const qint64 start = bench::MonotonicNs();
    p.start(tool, {QStringLiteral("-s"), syntax, QStringLiteral("-f"), QStringLiteral("html"),
                   QStringLiteral("-o"), file + QStringLiteral(".out.html"), file});
    const bool ok = p.waitForFinished(600000) && p.exitCode() == 0;
    const qint64 end = bench::MonotonicNs();
    QFile::remove(file + QStringLiteral(".out.html"));
    if (!ok) return std::nullopt;
    return double(end - start) / 1e6;
}

struct PageRuns {
    std::vector<double> ours, peer, ratios, grownMb;
    // Beside Geany: the hand-off until drawn, and the resident memory grown over the page's size.
    std::vector<double> rssPerPage, geanyMs, geanyRssPerPage;
    std::vector<double> emptyRssMb, geanyEmptyRssMb; // the idle window's resident size before the open
    QString load;                                    // as the runs ended
    int primaryAfter = 0, primaryBefore = 0, opens = 0;
    QString failure;
};

// The opens of one page in the real program, each followed by the highlighter on the same page (none
// when syntax is empty) and by Geany's open of it (when geany is given).
PageRuns realOpens(const QString& binary, const QString& file, const QString& syntax, const QString& geany,
                   int runs) {
    const double pageMb = double(QFileInfo(file).size()) / kMB;
    PageRuns r;
    for (int i = 0; i < runs; ++i) {
        QString why;
        const std::optional<RealOpen> o = openInRealProgram(binary, file, &why);
        if (!o) {
            r.failure = why;
            continue;
        }
        ++r.opens;
        r.ours.push_back(o->ms);
        r.grownMb.push_back(o->grownMb);
        r.rssPerPage.push_back(o->rssGrownMb / pageMb);
        r.emptyRssMb.push_back(o->emptyRssMb);
        r.primaryBefore += o->primaryBefore;
        r.primaryAfter += o->primaryAfter;
        if (!syntax.isEmpty()) {
            if (const std::optional<double> p = highlighterMs(file, syntax)) {
                r.peer.push_back(*p);
                r.ratios.push_back(o->ms / *p);
            }
        }
        if (geany.isEmpty()) continue;
        if (const std::optional<RealOpen> g =
                openInRealProgram(geany, file, &why, bench::RealProgram::Editor::Geany)) {
            r.geanyMs.push_back(g->ms);
            r.geanyEmptyRssMb.push_back(g->emptyRssMb);
            r.geanyRssPerPage.push_back(g->rssGrownMb / pageMb);
        } else {
            std::fprintf(stderr, "an open in Geany failed: %s\n", qPrintable(why));
        }
    }
    r.load = bench::LoadAverage();
    return r;
}

QString ratioOf(const bench::Spread& a, const bench::Spread& b, const bench::Spread& pairs) {
    if (!a.ok() || !b.ok() || b.median <= 0) return QStringLiteral("-");
    return QStringLiteral("%1 (%2-%3)")
        .arg(a.median / b.median, 0, 'f', 2)
        .arg(pairs.low, 0, 'f', 2)
        .arg(pairs.high, 0, 'f', 2);
}

// The rows of one page: the open against the highlighter, the memory it took against the page's size,
// and whether the open left the page in the PRIMARY selection.
PageRuns pageRows(const QString& binary, const QString& name, const QString& file, const QString& syntax,
                  const QString& geany, int runs, const char* goal) {
    const double pageMb = double(QFileInfo(file).size()) / kMB;
    PageRuns r = realOpens(binary, file, syntax, geany, runs);
    if (!r.opens) {
        printRow(name, QStringLiteral("open until drawn"), QStringLiteral("failed"), r.failure,
                 QStringLiteral("-"), QString());
        return r;
    }
    const bench::Spread ours = bench::SpreadOf(r.ours), peer = bench::SpreadOf(r.peer);
    const bench::Spread grown = bench::SpreadOf(r.grownMb);
    if (!syntax.isEmpty())
        printRow(name, QStringLiteral("second start with it, until drawn / peer"), bench::Show(ours, "ms", 0),
                 QStringLiteral("highlighter -s %1: %2").arg(syntax, bench::Show(peer, "ms", 0)),
                 ratioOf(ours, peer, bench::SpreadOf(r.ratios)), QLatin1String(goal));
    else
        printRow(name, QStringLiteral("open until drawn"), bench::Show(ours, "ms", 0), QStringLiteral("-"),
                 QStringLiteral("-"), QString());
    std::vector<double> times;
    for (double g : r.grownMb)
        times.push_back(g / pageMb);
    const bench::Spread perPage = bench::SpreadOf(times);
    printRow(name, QStringLiteral("memory grown with the page open"), bench::Show(grown, "MB", 0),
             QStringLiteral("the page: %1 MB").arg(pageMb, 0, 'f', 1),
             QStringLiteral("%1 x (%2-%3)")
                 .arg(perPage.median, 0, 'f', 1)
                 .arg(perPage.low, 0, 'f', 1)
                 .arg(perPage.high, 0, 'f', 1),
             QStringLiteral("<= 5 x"));
    printRow(name, QStringLiteral("PRIMARY claimed by the open"),
             QStringLiteral("%1 of %2").arg(r.primaryAfter - r.primaryBefore).arg(r.opens),
             QStringLiteral("owned before: %1").arg(r.primaryBefore), QStringLiteral("-"),
             QStringLiteral("0"));
    return r;
}

// The open at 20 and 50 MB (only 20 with twentyOnly), beside the 5 MB page's: the time should grow in step
// with the size. Geany opens the 20 MB page in turn; the 20 MB page's runs.
PageRuns scaleRows(const QString& binary, const QString& dir, const PageRuns& fiveMb, const QString& geany,
                   int runs, bool twentyOnly) {
    const double five = bench::SpreadOf(fiveMb.ours).median;
    PageRuns twenty;
    for (int mb : {20, 50}) {
        if (mb > 20 && twentyOnly) break;
        const QString file = QStringLiteral("%1/scale-%2mb.asp").arg(dir).arg(mb);
        writeFile(file, bench::MakeLargePage(mb * kMB).toUtf8());
        const PageRuns r = pageRows(binary, QStringLiteral("ASP %1 MB").arg(mb), file, QString(),
                                    mb == 20 ? geany : QString(), runs, "");
        const bench::Spread s = bench::SpreadOf(r.ours);
        printRow(QStringLiteral("ASP %1/5 MB").arg(mb),
                 QStringLiteral("open until drawn, %1 MB over 5 MB").arg(mb), QStringLiteral("-"),
                 QStringLiteral("%1 x the size").arg(mb / 5),
                 s.ok() && five > 0 ? QString::number(s.median / five, 'f', 2) : QStringLiteral("-"),
                 mb == 20 ? QStringLiteral("<= 4.4") : QStringLiteral("<= 11"));
        QFile::remove(file);
        if (mb == 20) twenty = r;
    }
    return twenty;
}

// The 5 MB and 20 MB ASP pages' opens beside Geany's, and the 5 MB HTML manual's: Geany shows an .asp
// page as plain text and colours an .html one, so the HTML rows show what colouring costs each.
void geanyRows(const PageRuns& fiveMb, const PageRuns& twentyMb, const PageRuns& manual) {
    const std::pair<QString, const PageRuns*> pages[] = {{QStringLiteral("ASP 5 MB"), &fiveMb},
                                                         {QStringLiteral("ASP 20 MB"), &twentyMb},
                                                         {QStringLiteral("HTML 5 MB"), &manual}};
    bench::PrintBesideGeanyHeading("Opening the ASP pages and the HTML manual");
    for (const auto& [name, r] : pages) {
        bench::PrintBesideGeany(name + QStringLiteral(": second start with it, until drawn"),
                                bench::SpreadOf(r->ours), bench::SpreadOf(r->geanyMs), "ms", 0, r->load);
        bench::PrintBesideGeany(name + QStringLiteral(": resident memory grown / page size"),
                                bench::SpreadOf(r->rssPerPage), bench::SpreadOf(r->geanyRssPerPage), "x", 2,
                                r->load);
    }
}

// The part of an open that does not grow with the page: a page of about 2.5 KB (kind "ASP" or "HTML", the
// latter coloured by Geany too), its resident memory grown and its hand-off until drawn, beside Geany's.
void smallPageRow(const QString& binary, const QString& dir, const QString& geany, int runs,
                  const QString& kind) {
    const bool html = kind == QLatin1String("HTML");
    const QString file = dir + (html ? QStringLiteral("/small.html") : QStringLiteral("/small.asp"));
    writeFile(file, bench::MakeLargePage(2560).toUtf8()); // the same page, which Geany colours as .html
    const double pageMb = double(QFileInfo(file).size()) / kMB;
    const QString page = QStringLiteral("%1 %2 KB").arg(kind).arg(pageMb * 1024, 0, 'f', 1);
    const PageRuns r = realOpens(binary, file, QString(), geany, runs);
    std::vector<double> ours, theirs;
    for (double perPage : r.rssPerPage)
        ours.push_back(perPage * pageMb);
    for (double perPage : r.geanyRssPerPage)
        theirs.push_back(perPage * pageMb);
    bench::PrintBesideGeanyHeading(qPrintable(QStringLiteral("Opening a page of %1").arg(page)));
    bench::PrintBesideGeany(page + QStringLiteral(": resident memory grown"), bench::SpreadOf(ours),
                            bench::SpreadOf(theirs), "MB", 2, r.load);
    // The first page window of the session: what it waits for until drawn, and what the idle window holds
    // before it (what start-up readied ahead for it counts there).
    bench::PrintBesideGeany(page + QStringLiteral(": hand-off until drawn"), bench::SpreadOf(r.ours),
                            bench::SpreadOf(r.geanyMs), "ms", 0, r.load);
    bench::PrintBesideGeany(page + QStringLiteral(": resident before the open"),
                            bench::SpreadOf(r.emptyRssMb), bench::SpreadOf(r.geanyEmptyRssMb), "MB", 2,
                            r.load);
}
} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each row as it is measured
    // This program's own windows (the Replace All runs) show on the display as the opens do.
    qunsetenv("QT_QPA_PLATFORM");
    QTemporaryDir dir;
    g_runDir = dir.path();
    prepareEnvironment(dir.path());
    QApplication app(argc, argv);

    // A generated page alone, for profiling by hand: `--page FILE` (the ASP page), `--manual FILE`.
    if (argc == 3 && std::strcmp(argv[1], "--page") == 0) {
        writeFile(QString::fromLocal8Bit(argv[2]), bench::MakeLargePage(5 * kMB).toUtf8());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--manual") == 0) {
        writeFile(QString::fromLocal8Bit(argv[2]), bench::MakeManualPage(5 * kMB));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "phases") == 0)
        return childPhases(QString::fromLocal8Bit(argv[3]));

    const QStringList args = app.arguments();
    auto option = [&args](const char* name) { return bench::Option(args, name); };
    const int runs = option("--runs").isEmpty() ? 5 : std::max(1, option("--runs").toInt());
    const bool pagesOnly = args.contains(QStringLiteral("--pages"));
    const bool geanyOnly = args.contains(QStringLiteral("--geany"));
    const QString geany = pagesOnly ? QString() : bench::GeanyBinary();
    const QString binary = bench::RealProgram::FromArguments(args);
    if (binary.isEmpty() || !bench::OnDesktop(argv[0])) return 1;

    std::printf(
        "Opening large pages in %s on the display %s (fresh processes, each open beside its peer in turn; "
        "median (lowest-highest) of %d runs; load %s)\n\n",
        qPrintable(QFileInfo(binary).canonicalFilePath()), qgetenv("DISPLAY").constData(), runs,
        qPrintable(bench::LoadAverage()));
    printRow(QStringLiteral("page"), QStringLiteral("figure"), QStringLiteral("webrix"),
             QStringLiteral("peer"), QStringLiteral("ratio"), QStringLiteral("goal"));
    std::printf("|%s|%s|%s|%s|%s|%s|\n", QByteArray(14, '-').constData(), QByteArray(44, '-').constData(),
                QByteArray(24, '-').constData(), QByteArray(40, '-').constData(),
                QByteArray(18, '-').constData(), QByteArray(9, '-').constData());

    const QString asp = dir.path() + QStringLiteral("/page.asp");
    writeFile(asp, bench::MakeLargePage(5 * kMB).toUtf8());
    const PageRuns aspRuns =
        pageRows(binary, QStringLiteral("ASP 5 MB"), asp, QStringLiteral("ASP"), geany, runs, "<= 0.25");
    if (!geanyOnly) {
        const QString html = dir.path() + QStringLiteral("/menu.htm");
        writeFile(html, bench::MakeWindows1252Page(5 * kMB));
        pageRows(binary, QStringLiteral("HTML 1252 5MB"), html, QStringLiteral("HTML"), QString(), runs,
                 "<= 0.35");
    }
    const QString manual = dir.path() + QStringLiteral("/manual.html");
    writeFile(manual, bench::MakeManualPage(5 * kMB));
    const PageRuns manualRuns = pageRows(binary, QStringLiteral("HTML manual 5MB"), manual,
                                         QStringLiteral("HTML"), geany, runs, "<= 0.35");
    if (pagesOnly) {
        std::printf("\nload at the end: %s\n", qPrintable(bench::LoadAverage()));
        return 0;
    }
    geanyRows(aspRuns, scaleRows(binary, dir.path(), aspRuns, geany, runs, geanyOnly), manualRuns);
    smallPageRow(binary, dir.path(), geany, runs, QStringLiteral("ASP"));
    smallPageRow(binary, dir.path(), geany, runs, QStringLiteral("HTML"));
    std::printf("\nload at the end: %s\n", qPrintable(bench::LoadAverage()));
    return 0;
}
