// The folder search and replace against the command-line tools, on a generated tree of about 20,000
// files in nested folders (mostly 1-64 KB of text, CR LF and LF lines, some binary, a tenth holding the
// text). Search only is timed against "grep -rFc" (with -i for ignore case), replace against
// "grep -rlZF A DIR | xargs -0 sed -i 's/A/B/g'" on fresh copies of the tree; the two replaced copies
// must come out byte for byte the same. Each run of ours is a fresh process (this program started again
// with --child), timed whole as the tools are; searches and replaces are timed five times each, in turns
// with the tools, and the medians compared (the run's own time inside its process is shown beside).
// Goal: each ratio at most 1.5.
//
//   bench_search [files]     (default 20000; the tree lives in a temporary folder removed at the end)
//   bench_search --tree DIR  (a copy of DIR, say /usr/share/doc, searched through every file for "License",
//                             search only, against "grep -rFc")
#include "platform/Dialogs.h"
#include "search/SearchRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

const QByteArray kFind = "oldHeader";
const QByteArray kReplace = "newHeader";

const char* const kWords[] = {"<table>",
                              "<tr>",
                              "<td",
                              "class=\"cell\"",
                              "Response.Write",
                              "Request.Form",
                              "<%",
                              "%>",
                              "Dim",
                              "rs",
                              "If",
                              "Then",
                              "End",
                              "If",
                              "<div>",
                              "</div>",
                              "colour",
                              "width=\"100%\"",
                              "href=\"page.asp\"",
                              "Set",
                              "conn",
                              "=",
                              "Server.CreateObject(\"ADODB.Connection\")",
                              "<p>",
                              "text",
                              "and",
                              "more",
                              "value",
                              "the",
                              "of",
                              "header",
                              "Header",
                              "old",
                              "new"};

QByteArray makeText(std::mt19937& rng, qsizetype size, bool crlf, bool withHit) {
    std::uniform_int_distribution<int> word(0, int(std::size(kWords)) - 1);
    std::uniform_int_distribution<int> lineLength(20, 110);
    const QByteArray end = crlf ? "\r\n" : "\n";
    QByteArray out;
    out.reserve(size + 200);
    int hitsLeft = withHit ? 1 + int(rng() % 4) : 0;
    while (out.size() < size) {
        QByteArray line;
        const int target = lineLength(rng);
        while (line.size() < target) {
            if (hitsLeft > 0 && rng() % 200 == 0) {
                line += (rng() % 3 == 0) ? QByteArray("OLDHEADER") : kFind; // case only matters with -i
                --hitsLeft;
            } else {
                line += kWords[word(rng)];
            }
            line += ' ';
        }
        out += line + end;
    }
    if (hitsLeft > 0) out += kFind + end;
    return out;
}

QByteArray makeBinary(std::mt19937& rng, qsizetype size) {
    QByteArray out(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char(rng() % 256);
    out[size / 2] = '\0';
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Nested folders: 12 at the top, each with up to 8 below, each with up to 5 below, some one level deeper.
QStringList makeFolders(const QString& root, std::mt19937& rng) {
    QStringList folders{root};
    for (int a = 0; a < 12; ++a) {
        const QString fa = root + QStringLiteral("/site%1").arg(a);
        folders << fa;
        for (int b = 0, nb = 3 + int(rng() % 6); b < nb; ++b) {
            const QString fb = fa + QStringLiteral("/section%1").arg(b);
            folders << fb;
            for (int c = 0, nc = int(rng() % 6); c < nc; ++c) {
                const QString fc = fb + QStringLiteral("/part%1").arg(c);
                folders << fc;
                if (rng() % 4 == 0) folders << fc + QStringLiteral("/old");
            }
        }
    }
    for (const QString& f : folders)
        QDir().mkpath(f);
    return folders;
}

qint64 generate(const QString& root, int files) {
    std::mt19937 rng(36);
    const QStringList folders = makeFolders(root, rng);
    std::uniform_real_distribution<double> logSize(std::log(1024.0), std::log(64 * 1024.0));
    qint64 bytes = 0;
    for (int i = 0; i < files; ++i) {
        const QString folder = folders[qsizetype(rng() % quint32(folders.size()))];
        const qsizetype size = qsizetype(std::exp(logSize(rng)));
        QByteArray content;
        if (i % 50 == 7)
            content = makeBinary(rng, size);
        else
            content = makeText(rng, size, i % 2 == 0, i % 10 == 3);
        writeFile(folder + QStringLiteral("/page%1.asp").arg(i), content);
        bytes += content.size();
    }
    return bytes;
}

double shell(const QString& command) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    p.waitForFinished(-1);
    return double(t.nsecsElapsed()) / 1e9;
}

// One run inside this process: its seconds, and its hits.
double runHere(const QString& folder, bool searchOnly, bool ignoreCase, qint64* hits, const QByteArray& find,
               const QString& extension) {
    SearchRun run;
    run.ui.MsgBox = [](const QString& prompt, int, const QString&) {
        // The confirmation, and the warning on searching every file, are answered Yes; the closing
        // "Open the log?" No.
        return prompt.startsWith(QLatin1String("Search for:")) ||
                       prompt.startsWith(QLatin1String("You selected"))
                   ? int(vb::vbYes)
                   : int(vb::vbNo);
    };
    run.ui.Beep = [] {};
    SearchRun::Settings s;
    s.find = QString::fromLatin1(find);
    s.replace = searchOnly ? QStringLiteral("          SEARCH-ONLY MODE") : QString::fromLatin1(kReplace);
    s.extension = extension;
    s.folder = folder + QLatin1Char('/');
    s.includeSubfolders = true;
    s.ignoreCase = ignoreCase;
    s.log = true;
    s.searchOnly = searchOnly;
    QElapsedTimer t;
    t.start();
    if (!run.Start(s)) {
        std::fprintf(stderr, "the run did not start\n");
        std::exit(1);
    }
    run.Wait();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    if (hits) *hits = run.Hits();
    QFile::remove(run.LogFile());
    return seconds;
}

// The child's side: one run, its seconds and hits on standard output.
int child(const QStringList& args) {
    if (args.size() != 5) return 2;
    qint64 hits = 0;
    const double seconds = runHere(args[0], args[1] == QLatin1String("1"), args[2] == QLatin1String("1"),
                                   &hits, args[3].toLatin1(), args[4]);
    std::printf("%.6f %lld\n", seconds, static_cast<long long>(hits));
    return 0;
}

struct Timing {
    double whole = 0;  // the fresh process, start to end
    double inside = 0; // the run inside it
};

// One run of ours as a fresh process, timed whole.
Timing ours(const QString& folder, bool searchOnly, bool ignoreCase, qint64* hits = nullptr,
            const QByteArray& find = kFind, const QString& extension = QStringLiteral(".asp")) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child"), folder, searchOnly ? QStringLiteral("1") : QStringLiteral("0"),
             ignoreCase ? QStringLiteral("1") : QStringLiteral("0"), QString::fromLatin1(find), extension});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "the search run failed: %s\n", p.readAllStandardError().constData());
        std::exit(1);
    }
    Timing timing;
    timing.whole = double(t.nsecsElapsed()) / 1e9;
    const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
    timing.inside = out.value(0).toDouble();
    if (hits) *hits = out.value(1).toLongLong();
    return timing;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char* what, double mine, double theirs, double inside) {
    std::printf(
        "%-32s ours %7.3f s   tools %7.3f s   ratio %5.2f  %s   (the run inside its process %.3f s)\n", what,
        mine, theirs, mine / theirs, mine / theirs <= 1.5 ? "(goal met)" : "(ABOVE GOAL 1.5)", inside);
}

constexpr int kRuns = 5;

// Each side kRuns times, taking turns (the machine is shared), before each pair prepare(); the medians
// side by side.
template <class Ours, class Tools>
void compare(
    const char* what, Ours mine, Tools theirs, const std::function<void()>& prepare = [] {}) {
    std::vector<double> a, b, in;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        const Timing t = mine();
        a.push_back(t.whole);
        in.push_back(t.inside);
        b.push_back(theirs());
    }
    report(what, median(a), median(b), median(in));
}

QString quoted(const QString& path) {
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

} // namespace

// A copy of an existing tree, every file searched.
int searchCopy(const QString& source, const QString& tree) {
    const QByteArray find = "License";
    shell(QStringLiteral("cp -a %1 %2").arg(quoted(source), quoted(tree)));
    std::printf("\ntree: a copy of %s\n", qPrintable(source));
    const QString grep = QStringLiteral("grep -rFc%1 ") + QString::fromLatin1(find) + QLatin1Char(' ') +
                         quoted(tree) + QStringLiteral(" > /dev/null");
    shell(grep.arg(QString())); // warm the cache
    qint64 hits = 0;
    const QString every = QStringLiteral(".*");
    compare(
        "search only", [&] { return ours(tree, true, false, &hits, find, every); },
        [&] { return shell(grep.arg(QString())); });
    std::printf("%-32s %lld occurrences\n", "", static_cast<long long>(hits));
    compare(
        "search only, ignore case", [&] { return ours(tree, true, true, nullptr, find, every); },
        [&] { return shell(grep.arg(QStringLiteral("i"))); });
    return 0;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    vb::Dialogs::SetScripted(true);
    if (argc > 1 && QByteArray(argv[1]) == "--child") return child(app.arguments().mid(2));

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/webrix-bench-search-XXXXXX"));
    if (!dir.isValid()) return 1;
    const QString tree = dir.path() + QStringLiteral("/tree");
    QDir().mkpath(dir.path() + QStringLiteral("/temp"));
    qputenv("TEMP", QFile::encodeName(dir.path() + QStringLiteral("/temp"))); // our logs
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("machine load (1, 5, 15 min): %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    if (argc > 2 && QByteArray(argv[1]) == "--tree") return searchCopy(QString::fromLocal8Bit(argv[2]), tree);
    const int files = argc > 1 ? std::max(10, std::atoi(argv[1])) : 20000;

    QElapsedTimer g;
    g.start();
    const qint64 bytes = generate(tree, files);
    std::printf("tree: %d files, %.1f MB, generated in %.1f s\n", files, double(bytes) / 1e6,
                double(g.elapsed()) / 1e3);

    const QString grep = QStringLiteral("grep -rFc%1 ") + QString::fromLatin1(kFind) + QLatin1Char(' ') +
                         quoted(tree) + QStringLiteral(" > /dev/null");
    shell(grep.arg(QString())); // warm the cache
    qint64 hits = 0;
    compare(
        "search only", [&] { return ours(tree, true, false, &hits); },
        [&] { return shell(grep.arg(QString())); });
    std::printf("%-32s %lld occurrences\n", "", static_cast<long long>(hits));
    compare(
        "search only, ignore case", [&] { return ours(tree, true, true); },
        [&] { return shell(grep.arg(QStringLiteral("i"))); });

    bool same = true;
    const QString a = dir.path() + QStringLiteral("/ours"), b = dir.path() + QStringLiteral("/tools");
    const auto freshCopies = [&] {
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
        shell(QStringLiteral("cp -a %1 %2 && cp -a %1 %3").arg(quoted(tree), quoted(a), quoted(b)));
    };
    compare(
        "replace (fresh copies)", [&] { return ours(a, false, false); },
        [&] {
            const double seconds =
                shell(QStringLiteral("grep -rlZF %1 %2 | xargs -0 sed -i 's/%1/%3/g'")
                          .arg(QString::fromLatin1(kFind), quoted(b), QString::fromLatin1(kReplace)));
            QProcess diff;
            diff.start(QStringLiteral("diff"), {QStringLiteral("-rq"), a, b});
            diff.waitForFinished(-1);
            same = same && diff.exitCode() == 0;
            return seconds;
        },
        freshCopies);
    std::printf("%-32s replaced trees %s\n", "", same ? "identical" : "DIFFER");
    return same ? 0 : 1;
}
