// How long the window's thread is busy with a 5 MB page's recovery copy: from the copy being asked (the
// page's timer firing, here PageRecovery::KeepNow) until the window's thread is free again, the copy's
// writing left to its worker. A key is typed into the view before each copy, where the caret stands in the
// middle of the page (the view's text in two parts around it) and at its end; the first copy of a page
// just opened is timed apart. The worker's write is waited for between copies, outside the time, and once
// not at all (copies asked while the one before is still being written).
// The view shows on a real X display, as the user's does: run it on a desktop of its own,
//     bench/with_xvfb build/bench/bench_recovery_copy [--rounds N]
#include "BenchEditor.h"
#include "BenchPage.h"
#include "BenchStats.h"
#include "XWatch.h"
#include "editor/PageRecovery.h"
#include "platform/RecoveryCopies.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// A letter typed into the view as a key of the user's.
void typeKey(vb::RichTextBox& box) {
    const qsizetype before = box.TextLength();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(box.view(), &press);
    QApplication::sendEvent(box.view(), &release);
    bench::Settle();
    if (box.TextLength() != before + 1) {
        std::fprintf(stderr, "the key was not typed\n");
        std::exit(1);
    }
}

// The window thread's time for a copy asked after each of rounds keys; wait: the worker's write waited for
// before the next key.
std::vector<double> copiesAfterKeys(frmEdit& w, int rounds, bool wait) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        typeKey(*w.txtEdit);
        QElapsedTimer t;
        t.start();
        w.Recovery().KeepNow();
        times.push_back(msSince(t));
        if (wait) w.Recovery().Finish();
    }
    w.Recovery().Finish();
    return times;
}

} // namespace

int main(int argc, char** argv) {
    qunsetenv("QT_QPA_PLATFORM"); // the display's own platform
    if (!bench::OnDesktop(argv[0])) return 1;
    QTemporaryDir dir;
    bench::PrepareEnvironment(dir);
    QApplication app(argc, argv);
    const QString rounds = bench::Option(app.arguments(), "--rounds");
    const int n = rounds.isEmpty() ? 30 : rounds.toInt();

    const QString page = dir.path() + QStringLiteral("/large.asp");
    {
        QFile f(page);
        if (!f.open(QIODevice::WriteOnly) || f.write(bench::MakeLargePage().toUtf8()) < 0) return 1;
    }
    frmEdit& w = *bench::OpenEditor();
    std::vector<double> first;
    for (int i = 0; i < n; ++i) {
        // Each time the page as opened, its first edit, then its first copy.
        bench::OpenPage(w, page);
        w.Recovery().Drop();
        w.txtEdit->SetSelStart(w.txtEdit->TextLength() / 2);
        w.txtEdit->SetFocus();
        typeKey(*w.txtEdit);
        QElapsedTimer t;
        t.start();
        w.Recovery().KeepNow();
        first.push_back(msSince(t));
        w.Recovery().Finish();
    }
    const auto show = [](const char* what, const std::vector<double>& times) {
        std::printf("%-58s %s\n", what, qPrintable(bench::Show(bench::SpreadOf(times), "ms", 3)));
    };
    std::printf("page: %lld characters; window thread's time per copy, median (lowest-highest) of %d\n",
                static_cast<long long>(w.txtEdit->TextLength()), n);
    show("first copy after the page was opened", first);
    w.txtEdit->SetSelStart(w.txtEdit->TextLength() / 2);
    show("a key in the middle, then a copy", copiesAfterKeys(w, n, true));
    w.txtEdit->SetSelStart(w.txtEdit->TextLength());
    show("a key at the end, then a copy", copiesAfterKeys(w, n, true));
    w.txtEdit->SetSelStart(w.txtEdit->TextLength() / 3);
    show("a key, then a copy, the copy before still being written", copiesAfterKeys(w, n, false));
    vb::Recovery::FinishAll();
    std::printf("load: %s\n", qPrintable(bench::LoadAverage()));
    return 0;
}
