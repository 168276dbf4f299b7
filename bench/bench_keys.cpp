// Keys as a user types them in the real frame, on pages of 20 KB, 1 MB and 5 MB: the first key after a page
// opens, a typed letter, and the completion keys ("<", a space inside a tag, ">"). Each round types
// "word<td id=1>" at the start of a heading line of its own: "<" brings up the tag list and a space after
// "td" the attribute list (each closed again with Escape, and counted), ">" writes the closing tag
// (counted), so that every completion key timed is one that did its work. A key is timed from its
// press until the event loop has nothing left to do for it (the frame's status bar and command states, the
// completion list and the painting included). Each page size runs in fresh processes of this program
// (`--child BYTES`), on the display it is given (bench/run starts a virtual X server). The peer is the same
// key typed in a plain Qt text view holding the same page, in the same process.
//     build/bench/bench_keys [--runs N]
#include "BenchEditor.h"
#include "BenchPage.h"
#include "shell/CommandLineFile.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

double keyMs(QWidget* fallback, char c) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
    QElapsedTimer t;
    t.start();
    QTest::keyClick(target, c);
    settle();
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One page size in this process: prints "key NAME MS" lines.
int child(qsizetype bytes) {
    // A user's own program folder, seeded from the shipped data (schemas included) as on a first start.
    QTemporaryDir dir;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "TEMP"}) {
        const QString folder = dir.path() + QLatin1Char('/') + QLatin1String(var);
        QDir().mkpath(folder);
        qputenv(var, folder.toLocal8Bit());
    }
    qunsetenv("WEBRIX_HOME");
    vb::Dialogs::SetScripted(true);
    const QString path = dir.path() + QStringLiteral("/page.asp");
    QString page = bench::MakeLargePage(bytes);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write(page.toUtf8());
    }
    frmMain& main = frmMain::instance();
    main.Show();
    main.resize(1100, 800);
    // The frame as a user has it: the active window, so that the completion list can take the focus.
    main.activateWindow();
    if (!QTest::qWaitForWindowActive(&main)) std::fprintf(stderr, "the frame did not become active\n");
    settle();
    CommandLineFile::Open(path);
    settle();
    frmEdit* editor = main.ActiveFormOrNull();
    if (!editor) return 1;
    QWidget* view = editor->txtEdit->view();
    view->setFocus();
    // The caret at the start of a line of body text (a heading line) from the middle of the page on.
    qsizetype place = page.indexOf(QStringLiteral("<h2>"), page.size() / 2);
    const qsizetype middle = place;
    editor->txtEdit->SetSelStart(place);
    settle();

    std::map<std::string, std::vector<double>> ms;
    int listsOnLess = 0, listsOnSpace = 0, closingTags = 0;
    auto listShown = [&] {
        return editor->lstChoice->isVisible() && QApplication::focusWidget() == editor->lstChoice;
    };
    auto closeList = [&] {
        if (!editor->lstChoice->isVisible()) return;
        QTest::keyClick(editor->lstChoice, Qt::Key_Escape);
        settle();
    };
    ms["first key after opening"].push_back(keyMs(view, 'x'));
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        // Each round starts on a heading line of its own, in HTML text, as a user starts a new tag.
        const QString& text = editor->txtEdit->Text();
        place = text.indexOf(QStringLiteral("<h2>"),
                             text.indexOf(QStringLiteral("<h2>"), editor->txtEdit->SelStart()) + 1);
        editor->txtEdit->SetSelStart(place);
        settle();
        for (char c : QByteArrayLiteral("word"))
            ms["typed letter"].push_back(keyMs(view, c));
        // "<" in HTML text lists the tags; the list is closed again and the tag name typed in the view.
        ms["completion: <"].push_back(keyMs(view, '<'));
        if (listShown()) ++listsOnLess;
        closeList();
        for (char c : QByteArrayLiteral("td"))
            ms["typed letter"].push_back(keyMs(view, c));
        // A space after the tag name lists its attributes.
        ms["completion: space in a tag"].push_back(keyMs(view, ' '));
        if (listShown()) ++listsOnSpace;
        closeList();
        for (char c : QByteArrayLiteral("id=1"))
            ms["typed letter"].push_back(keyMs(view, c));
        // ">" ends the tag and writes its closing tag after the caret.
        const qsizetype before = editor->txtEdit->Text().size();
        ms["completion: >"].push_back(keyMs(view, '>'));
        if (editor->txtEdit->Text().mid(editor->txtEdit->SelStart(), 5) == QLatin1String("</td>") &&
            editor->txtEdit->Text().size() == before + 6)
            ++closingTags;
        closeList();
    }
    // The peer: a plain Qt text view with the same page, the same keys.
    QPlainTextEdit peer;
    peer.setPlainText(page);
    peer.resize(1000, 700);
    peer.show();
    peer.activateWindow();
    peer.setFocus();
    QTextCursor c = peer.textCursor();
    c.setPosition(int(middle));
    peer.setTextCursor(c);
    settle();
    ms["peer: first key"].push_back(keyMs(&peer, 'x'));
    for (int i = 0; i < 40; ++i)
        ms["peer: typed letter"].push_back(keyMs(&peer, "word<td id=1>"[i % 13]));
    for (const auto& [name, values] : ms)
        std::printf("key %s|%.3f\n", name.c_str(), median(values));
    std::printf("lists %d %d %d %d\n", listsOnLess, listsOnSpace, closingTags, kRounds);
    std::fflush(stdout);
    std::_Exit(0); // the figures are out; the frame's shutdown is not what is measured
}

int parent(const QString& self, int runs) {
    struct Size {
        const char* label;
        qsizetype bytes;
    } sizes[] = {{"20 KB", 20 * 1024}, {"1 MB", 1024 * 1024}, {"5 MB", 5 * 1024 * 1024}};
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) < 0) load[0] = load[1] = load[2] = -1;
    std::printf("Keys in the real frame (under the display %s): median over %d fresh processes of each "
                "process's median; machine load (1, 5, 15 min): %.2f %.2f %.2f\n",
                qgetenv("DISPLAY").constData(), runs, load[0], load[1], load[2]);
    std::printf("| %-8s | %-30s | %10s | %10s | %-8s |\n", "page", "key", "webrix", "peer", "goal");
    std::printf("|----------|--------------------------------|------------|------------|----------|\n");
    for (const Size& size : sizes) {
        std::map<QString, std::vector<double>> all;
        int onLess = 0, onSpace = 0, closing = 0, rounds = 0;
        for (int r = 0; r < runs; ++r) {
            QProcess p;
            p.setProcessChannelMode(QProcess::SeparateChannels);
            p.start(self, {QStringLiteral("--child"), QString::number(size.bytes)});
            if (!p.waitForFinished(600000)) {
                p.kill();
                continue;
            }
            for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
                if (line.startsWith("lists ")) {
                    const QList<QByteArray> n = line.mid(6).split(' ');
                    if (n.size() == 4) {
                        onLess += n[0].toInt();
                        onSpace += n[1].toInt();
                        closing += n[2].toInt();
                        rounds += n[3].toInt();
                    }
                }
                if (!line.startsWith("key ")) continue;
                const QList<QByteArray> parts = line.mid(4).split('|');
                if (parts.size() == 2) all[QString::fromUtf8(parts[0])].push_back(parts[1].toDouble());
            }
        }
        auto fig = [&](const char* name) { return median(all[QLatin1String(name)]); };
        const struct {
            const char* key;
            const char* peer;
            const char* goal;
        } rows[] = {{"first key after opening", "peer: first key", "<= 5 ms"},
                    {"typed letter", "peer: typed letter", "<= 1 ms"},
                    {"completion: <", "peer: typed letter", "<= 2 ms"},
                    {"completion: space in a tag", "peer: typed letter", "<= 2 ms"},
                    {"completion: >", "peer: typed letter", "<= 2 ms"}};
        for (const auto& row : rows)
            std::printf("| %-8s | %-30s | %7.3f ms | %7.3f ms | %-8s |\n", size.label, row.key, fig(row.key),
                        fig(row.peer), row.goal);
        const struct {
            const char* what;
            int count;
        } checks[] = {{"tag list shown on \"<\"", onLess},
                      {"attribute list shown on space", onSpace},
                      {"closing tag written on \">\"", closing}};
        for (const auto& check : checks)
            std::printf("| %-8s | %-30s | %10s | %10s | %-8s |\n", size.label, check.what,
                        qPrintable(QStringLiteral("%1 of %2").arg(check.count).arg(rounds)), "-", "all");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int childAt = args.indexOf(QStringLiteral("--child"));
    if (childAt > 0 && childAt + 1 < args.size()) return child(args[childAt + 1].toLongLong());
    const int runsAt = args.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt > 0 && runsAt + 1 < args.size() ? std::max(5, args[runsAt + 1].toInt()) : 5;
    return parent(QCoreApplication::applicationFilePath(), runs);
}
