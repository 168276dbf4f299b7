// Opening large pages in the editor, each figure beside its peer measured in the same run:
//   - open a generated 5 MB ASP page and a real 5 MB HTML page (HTML files of this machine put together),
//     until what shows is coloured and until every colour is given, against kate-syntax-highlighter
//     (package libkf5syntaxhighlighting-tools) rendering the same page to HTML;
//   - peak memory with the page open, minus the empty frame's, against 5 times the page's size;
//   - a keystroke in the middle of the coloured page;
//   - open and colour at 5, 20 and 50 MB (the time should grow in step with the size), and the 50 MB page
//     scrolled to its end and taking a keystroke there;
//   - Replace All of a word with over 10,000 hits on the coloured page, until every colour is given again,
//     against `sed -i` making the same replacement in a copy of the file;
//   - the empty frame: from the start of the process to a shown window, and its memory then (the
//     splash's fixed one-second delay before the frame loads is not counted).
// Each open runs in a fresh process of this program (`--child open FILE`), so that its memory is its own;
// each figure is the median of the runs.
// Run by `make bench` or by hand: build/bench/bench_open [--runs N]
#include "BenchPage.h"
#include "editor/frmEdit.h"
#include "editor/frmFind.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "shell/mdlMain.h"

#include <QApplication>
#include <QDateTime>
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
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype kMB = 1024 * 1024;

// ---------------------------------------------------------------- the measured side (a child process)

qint64 statusKb(const char* field) { // a line of /proc/self/status, in kB
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(std::strlen(field))).trimmed().split(' ')[0].toLongLong();
    return -1;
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

// Paints what is due in the editor's window now, as the platform's next frame would: a window's paints
// wait for that frame, which the events processed so far may not have reached, and what shows is only
// coloured once it is painted.
void paintNow(vb::RichTextBox& txt) {
    QEvent due(QEvent::UpdateRequest);
    QApplication::sendEvent(txt.window(), &due);
}

void prepareEnvironment(const QString& root) {
    // The program folder, settings and temporary files of this run only.
    for (const char* var : {"WEBRIX_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TEMP"}) {
        const QString path = root + QLatin1Char('/') + QLatin1String(var);
        QDir().mkpath(path);
        qputenv(var, path.toLocal8Bit());
    }
}

void typeKey(QWidget* target, char c) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QLatin1Char(c)));
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QLatin1Char(c)));
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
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

// Opens FILE through the frame's open command with automatic colouring on and prints "name value" lines.
int childOpen(const QString& file, bool keystrokes) {
    frmMain& frame = emptyFrame();
    const qint64 emptyKb = statusKb("VmHWM:");
    gAutoColor = true;

    QElapsedTimer t;
    t.start();
    frame.OpenTheFile(file, QFileInfo(file).fileName());
    settle();
    vb::RichTextBox& txt = *frame.ActiveForm().txtEdit;
    paintNow(txt);
    const qint64 visibleMs = t.elapsed();
    while (txt.ColoursPending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const qint64 allMs = t.elapsed();
    const qint64 peakKb = statusKb("VmHWM:");
    std::printf("chars %lld\nvisible_ms %lld\nall_ms %lld\nempty_kb %lld\npeak_kb %lld\n",
                static_cast<long long>(txt.Text().size()), static_cast<long long>(visibleMs),
                static_cast<long long>(allMs), static_cast<long long>(emptyKb),
                static_cast<long long>(peakKb));
    if (keystrokes) {
        // Letters typed in the middle of the page, each with the repaint that follows it.
        txt.SetSelStart(txt.Text().size() / 2);
        txt.ScrollToCaret();
        txt.SetFocus();
        settle();
        std::vector<qint64> us;
        const int keys =
            qEnvironmentVariableIntValue("BENCH_KEYS") > 0 ? qEnvironmentVariableIntValue("BENCH_KEYS") : 40;
        for (int i = 0; i < keys; ++i) {
            QElapsedTimer k;
            k.start();
            typeKey(txt.view(), static_cast<char>('a' + i % 26));
            QCoreApplication::processEvents();
            paintNow(txt);
            us.push_back(k.nsecsElapsed() / 1000);
        }
        std::sort(us.begin(), us.end());
        std::printf("keystroke_us %lld\n", static_cast<long long>(us[us.size() / 2]));
    }
    if (qEnvironmentVariableIsSet("BENCH_TO_END")) {
        // To the end of the page, with what shows there coloured, and a letter typed there.
        QElapsedTimer e;
        e.start();
        txt.SetSelStart(txt.Text().size());
        txt.ScrollToCaret();
        settle();
        paintNow(txt);
        std::printf("to_end_ms %lld\n", static_cast<long long>(e.elapsed()));
        const qsizetype before = txt.Text().size();
        e.restart();
        typeKey(txt.view(), 'z');
        QCoreApplication::processEvents();
        paintNow(txt);
        std::printf("end_keystroke_us %lld\nend_typed %d\n", static_cast<long long>(e.nsecsElapsed() / 1000),
                    txt.Text().size() == before + 1 ? 1 : 0);
    }
    std::fflush(stdout);
    finish();
}

// Replace All through the Find & Replace dialog on the coloured page: `--child replace FILE FIND WITH`.
int childReplace(const QString& file, const QString& find, const QString& with) {
    frmMain& frame = emptyFrame();
    gAutoColor = true;
    frame.OpenTheFile(file, QFileInfo(file).fileName());
    vb::RichTextBox& txt = *frame.ActiveForm().txtEdit;
    while (txt.ColoursPending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    settle();
    frmFind& dialog = frmFind::instance();
    dialog.SSTab1->SetTab(1);
    dialog.Combo1->SetText(find);
    dialog.Combo2->SetText(with);
    vb::Dialogs::ClearAll();
    QElapsedTimer t;
    t.start();
    dialog.cmdReplaceAll_Click();
    settle();
    while (txt.ColoursPending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const qint64 ms = t.elapsed();
    const QList<vb::Dialogs::Shown> boxes = vb::Dialogs::MessageBoxes();
    const qint64 count =
        boxes.isEmpty() ? -1 : boxes.last().prompt.section(QLatin1Char(' '), 0, 0).toLongLong();
    // The whole replacement taken back, as one step.
    t.restart();
    txt.Undo();
    settle();
    const qint64 undoMs = t.elapsed();
    std::printf("replace_ms %lld\nreplaced %lld\nundo_ms %lld\n", static_cast<long long>(ms),
                static_cast<long long>(count), static_cast<long long>(undoMs));
    finish();
}

// The empty frame as start-up leaves it: `--child startup START_MS`, START_MS the parent's clock (ms
// since the epoch) when it started this process.
int childStartup(qint64 startedAtMs) {
    emptyFrame();
    const qint64 shownMs = QDateTime::currentMSecsSinceEpoch() - startedAtMs;
    std::printf("startup_ms %lld\nstartup_kb %lld\n", static_cast<long long>(shownMs),
                static_cast<long long>(statusKb("VmHWM:")));
    finish();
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
        txt.SetSelLength(txt.Text().size());
        txt.SetSelFontName(txt.FontName());
        txt.SetSelFontSize(txt.FontSize());
        txt.SetSelLength(0);
    });
    step("paint", settle);
    step("index the colours", [&] {
        while (txt.ColoursPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    });
    step("a wider window", [&] {
        frame.resize(1300, 800);
        settle();
    });
    finish();
}

// ---------------------------------------------------------------- the table (the parent process)

struct Figures {
    QMap<QString, qint64> values;
    qint64 operator[](const char* k) const { return values.value(QLatin1String(k), -1); }
};

std::optional<Figures> runChildArgs(const QString& self, const QStringList& args, bool toEnd = false) {
    QProcess p;
    if (toEnd) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BENCH_TO_END"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
    }
    p.start(self, QStringList{QStringLiteral("--child")} + args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "the run of %s failed: %s\n", qPrintable(args.join(QLatin1Char(' '))),
                     p.readAllStandardError().constData());
        return std::nullopt;
    }
    Figures f;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2) f.values[QString::fromLatin1(parts[0])] = parts[1].toLongLong();
    }
    return f;
}

std::optional<Figures> runChild(const QString& self, const QString& file, bool keystrokes,
                                bool toEnd = false) {
    return runChildArgs(self, {keystrokes ? QStringLiteral("open+keys") : QStringLiteral("open"), file},
                        toEnd);
}

// The median of each figure over several child runs (each a fresh process, its first load).
std::optional<Figures> medianOf(const QString& self, const QString& file, int runs, bool keystrokes,
                                bool toEnd = false) {
    std::vector<Figures> all;
    for (int i = 0; i < runs; ++i)
        if (auto f = runChild(self, file, keystrokes, toEnd)) all.push_back(*f);
    if (all.empty()) return std::nullopt;
    Figures median = all.front();
    for (const QString& key : median.values.keys()) {
        std::vector<qint64> v;
        for (const Figures& f : all)
            v.push_back(f.values.value(key, -1));
        std::sort(v.begin(), v.end());
        median.values[key] = v[v.size() / 2];
    }
    return median;
}

// kate-syntax-highlighter rendering the page to HTML, median of runs, in ms; empty when it is missing.
std::optional<qint64> highlighterMs(const QString& file, const QString& syntax, int runs) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("kate-syntax-highlighter"));
    if (tool.isEmpty()) return std::nullopt;
    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(tool, {QStringLiteral("-s"), syntax, QStringLiteral("-f"), QStringLiteral("html"),
                       QStringLiteral("-o"), file + QStringLiteral(".out.html"), file});
        if (!p.waitForFinished(600000) || p.exitCode() != 0) return std::nullopt;
        times.push_back(t.elapsed());
    }
    QFile::remove(file + QStringLiteral(".out.html"));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// A real HTML page of about `bytes`: the HTML files under /usr/share/doc put one after the other.
std::optional<QByteArray> realHtmlPage(qsizetype bytes) {
    QStringList files;
    QDirIterator it(QStringLiteral("/usr/share/doc"), {QStringLiteral("*.html"), QStringLiteral("*.htm")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort(); // the same page on every run
    QByteArray page;
    while (page.size() < bytes && !files.isEmpty()) {
        for (const QString& f : files) {
            QFile in(f);
            if (in.open(QIODevice::ReadOnly)) page += in.readAll();
            if (page.size() >= bytes) break;
        }
        if (page.isEmpty()) return std::nullopt;
    }
    if (page.isEmpty()) return std::nullopt;
    page.truncate(bytes);
    return page;
}

void printRow(const QString& page, const QString& figure, const QString& ours, const QString& peer,
              const QString& ratio, const QString& goal) {
    std::printf("| %-12s | %-42s | %12s | %-34s | %7s | %-7s |\n", qPrintable(page), qPrintable(figure),
                qPrintable(ours), qPrintable(peer), qPrintable(ratio), qPrintable(goal));
}

QString ms(qint64 v) {
    return v < 0 ? QStringLiteral("-") : QStringLiteral("%1 ms").arg(v);
}
QString ratio(double a, double b) {
    return (a < 0 || b <= 0) ? QStringLiteral("-") : QString::number(a / b, 'f', 2);
}

// The rows of one page: the opens against the highlighter and the memory against 5 times the page.
void pageRows(const QString& self, const QString& name, const QString& file, const QString& syntax, int runs,
              bool keystrokes) {
    const qint64 bytes = QFileInfo(file).size();
    const std::optional<qint64> peer = highlighterMs(file, syntax, runs);
    const std::optional<Figures> f = medianOf(self, file, runs, keystrokes);
    const QString peerName =
        QStringLiteral("highlighter -s %1: %2").arg(syntax, peer ? ms(*peer) : QStringLiteral("missing"));
    if (!f) {
        printRow(name, QStringLiteral("open"), QStringLiteral("failed"), peerName, QStringLiteral("-"),
                 QString());
        return;
    }
    const double p = peer ? double(*peer) : -1;
    printRow(name, QStringLiteral("open, visible part coloured"), ms((*f)["visible_ms"]), peerName,
             ratio(double((*f)["visible_ms"]), p), QStringLiteral("<= 0.25"));
    printRow(name, QStringLiteral("open, every colour given"), ms((*f)["all_ms"]), peerName,
             ratio(double((*f)["all_ms"]), p), QStringLiteral("<= 0.35"));
    const qint64 grownKb = (*f)["peak_kb"] - (*f)["empty_kb"];
    printRow(name, QStringLiteral("peak memory open - empty frame"),
             QStringLiteral("%1 MB").arg(double(grownKb) / 1024, 0, 'f', 1),
             QStringLiteral("5 x page: %1 MB").arg(5.0 * double(bytes) / kMB, 0, 'f', 1),
             ratio(double(grownKb) * 1024, 5.0 * double(bytes)), QStringLiteral("<= 1"));
    if (keystrokes)
        printRow(name, QStringLiteral("keystroke in the middle, coloured page"),
                 QStringLiteral("%1 ms").arg(double((*f)["keystroke_us"]) / 1000, 0, 'f', 2),
                 QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("<= 1 ms"));
}

// Open and colour at 5, 20 and 50 MB: the time should grow in step with the size. The 50 MB page also
// scrolls to its end and takes a keystroke there.
void scaleRows(const QString& self, const QString& dir, int runs) {
    QMap<int, qint64> times;
    for (int mb : {5, 20, 50}) {
        const QString file = QStringLiteral("%1/scale-%2mb.asp").arg(dir).arg(mb);
        writeFile(file, bench::MakeLargePage(mb * kMB).toUtf8());
        const std::optional<Figures> f = medianOf(self, file, runs, false, mb == 50);
        times[mb] = f ? (*f)["all_ms"] : -1;
        printRow(QStringLiteral("ASP %1 MB").arg(mb), QStringLiteral("open + colour"), ms(times[mb]),
                 QStringLiteral("-"), QStringLiteral("-"), QString());
        if (f && mb == 50) {
            printRow(QStringLiteral("ASP 50 MB"), QStringLiteral("scroll to the end, coloured"),
                     ms((*f)["to_end_ms"]), QStringLiteral("-"), QStringLiteral("-"), QString());
            printRow(QStringLiteral("ASP 50 MB"), QStringLiteral("keystroke at the end"),
                     QStringLiteral("%1 ms").arg(double((*f)["end_keystroke_us"]) / 1000, 0, 'f', 2),
                     (*f)["end_typed"] == 1 ? QStringLiteral("typed") : QStringLiteral("NOT typed"),
                     QStringLiteral("-"), QString());
        }
        QFile::remove(file);
    }
    printRow(QStringLiteral("ASP 20/5 MB"), QStringLiteral("open + colour, 20 MB over 5 MB"),
             QStringLiteral("-"), QStringLiteral("4 x the size"), ratio(double(times[20]), double(times[5])),
             QStringLiteral("<= 4.4"));
    printRow(QStringLiteral("ASP 50/5 MB"), QStringLiteral("open + colour, 50 MB over 5 MB"),
             QStringLiteral("-"), QStringLiteral("10 x the size"), ratio(double(times[50]), double(times[5])),
             QStringLiteral("<= 11"));
}

// Replace All of a word with over 10,000 hits on the coloured page, against sed on a copy of the file.
void replaceRows(const QString& self, const QString& page, const QString& dir, int runs) {
    const QString find = QStringLiteral("MyRs"), with = QStringLiteral("rsOrders");
    // Each run of ours beside a run of sed; the medians of both.
    std::vector<qint64> oursAll, peerAll, undoAll;
    qint64 replaced = -1;
    const QString copy = dir + QStringLiteral("/sed-copy.asp");
    for (int i = 0; i < runs; ++i) {
        if (const std::optional<Figures> f =
                runChildArgs(self, {QStringLiteral("replace"), page, find, with})) {
            oursAll.push_back((*f)["replace_ms"]);
            undoAll.push_back((*f)["undo_ms"]);
            replaced = (*f)["replaced"];
        }
        QFile::remove(copy);
        QFile::copy(page, copy);
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("sed"),
                {QStringLiteral("-i"), QStringLiteral("s/%1/%2/gI").arg(find, with), copy});
        if (!p.waitForFinished(600000) || p.exitCode() != 0) break;
        peerAll.push_back(t.elapsed());
    }
    QFile::remove(copy);
    auto median = [](std::vector<qint64> v) -> qint64 {
        if (v.empty()) return -1;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const qint64 ours = median(oursAll), peer = median(peerAll);
    printRow(QStringLiteral("ASP 5 MB"), QStringLiteral("Replace All, %1 hits, colours given").arg(replaced),
             ms(ours), QStringLiteral("sed -i: %1").arg(ms(peer)), ratio(double(ours), double(peer)),
             QStringLiteral("<= 1.5"));
    const qint64 undo = median(undoAll);
    printRow(QStringLiteral("ASP 5 MB"), QStringLiteral("Undo of that Replace All"), ms(undo),
             QStringLiteral("sed -i: %1").arg(ms(peer)), ratio(double(undo), double(peer)),
             QStringLiteral("<= 1.5"));
}

// The empty frame: from the start of the process to a shown window, and its memory.
void startupRows(const QString& self, int runs) {
    std::vector<qint64> times, kbs;
    for (int i = 0; i < runs; ++i) {
        const QString started = QString::number(QDateTime::currentMSecsSinceEpoch());
        if (const std::optional<Figures> f = runChildArgs(self, {QStringLiteral("startup"), started})) {
            times.push_back((*f)["startup_ms"]);
            kbs.push_back((*f)["startup_kb"]);
        }
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    std::sort(kbs.begin(), kbs.end());
    printRow(QStringLiteral("empty frame"), QStringLiteral("start to a shown window (splash delay off)"),
             ms(times[times.size() / 2]), QStringLiteral("-"), QStringLiteral("-"),
             QStringLiteral("<= 600 ms"));
    printRow(QStringLiteral("empty frame"), QStringLiteral("its memory (peak)"),
             QStringLiteral("%1 MB").arg(double(kbs[kbs.size() / 2]) / 1024, 0, 'f', 1), QStringLiteral("-"),
             QStringLiteral("-"), QStringLiteral("<= 80 MB"));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    g_runDir = dir.path();
    prepareEnvironment(dir.path());
    QApplication app(argc, argv);

    // The generated page alone, for profiling a child by hand: `--page FILE`.
    if (argc == 3 && std::strcmp(argv[1], "--page") == 0) {
        writeFile(QString::fromLocal8Bit(argv[2]), bench::MakeLargePage(5 * kMB).toUtf8());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "phases") == 0)
        return childPhases(QString::fromLocal8Bit(argv[3]));
    if (argc == 6 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "replace") == 0)
        return childReplace(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                            QString::fromLocal8Bit(argv[5]));
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "startup") == 0)
        return childStartup(QByteArray(argv[3]).toLongLong());
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return childOpen(QString::fromLocal8Bit(argv[3]), std::strcmp(argv[2], "open+keys") == 0);

    int runs = 5;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));
    const QString self = QCoreApplication::applicationFilePath();

    QFile load(QStringLiteral("/proc/loadavg"));
    const QByteArray loadavg = load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : QByteArray("?");
    std::printf("Opening large pages (median of %d runs, each a fresh process; load average %s)\n\n", runs,
                loadavg.constData());
    printRow(QStringLiteral("page"), QStringLiteral("figure"), QStringLiteral("ours"), QStringLiteral("peer"),
             QStringLiteral("ratio"), QStringLiteral("goal"));
    std::printf("|%s|%s|%s|%s|%s|%s|\n", QByteArray(14, '-').constData(), QByteArray(44, '-').constData(),
                QByteArray(14, '-').constData(), QByteArray(36, '-').constData(),
                QByteArray(9, '-').constData(), QByteArray(9, '-').constData());

    const QString asp = dir.path() + QStringLiteral("/page.asp");
    writeFile(asp, bench::MakeLargePage(5 * kMB).toUtf8());
    pageRows(self, QStringLiteral("ASP 5 MB"), asp, QStringLiteral("ASP"), runs, true);
    replaceRows(self, asp, dir.path(), runs);

    if (const std::optional<QByteArray> html = realHtmlPage(5 * kMB)) {
        const QString file = dir.path() + QStringLiteral("/manual.html");
        writeFile(file, *html);
        pageRows(self, QStringLiteral("HTML 5 MB"), file, QStringLiteral("HTML"), runs, false);
    } else {
        printRow(QStringLiteral("HTML 5 MB"), QStringLiteral("no HTML files under /usr/share/doc"),
                 QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QString());
    }

    scaleRows(self, dir.path(), runs);
    startupRows(self, runs);
    QFile after(QStringLiteral("/proc/loadavg"));
    std::printf("\nload average at the end: %s\n",
                after.open(QIODevice::ReadOnly) ? after.readAll().trimmed().constData() : "?");
    return 0;
}
