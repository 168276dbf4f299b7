// The whole-document passes on a 5 MB ASP/HTML page in a real editor window: opening and colouring it,
// colouring it again after an edit, the form-field scan and Replace All of a frequent word.
//
//   bench_colouring                        every case (Google Benchmark when built with it)
//   bench_colouring --write-page FILE      writes the page
//   bench_colouring --load-colour FILE     loads FILE and colours it 3 times; prints the best time in ms
//   bench_colouring --replace-all FILE     loads and colours FILE, then one Replace All of MyRs with
//                                          rsOrders; prints its time in ms (for a profiler: the handler
//                                          is frmFind::cmdReplaceAll_Click)
#include "BenchEditor.h"
#include "BenchPage.h"
#include "editor/frmFind.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#ifdef WEBRIX_HAVE_BENCHMARK
#include <benchmark/benchmark.h>
#endif

namespace {

QString g_pagePath;
frmEdit* g_editor = nullptr;

void settle() {
    bench::Settle();
}

void openPage() {
    bench::OpenPage(*g_editor, g_pagePath);
}

void loadAndColour() {
    bench::LoadAndColour(*g_editor, g_pagePath);
}

struct Case {
    const char* name;
    std::function<void()> setup; // not timed
    std::function<void()> body;  // timed
};

std::vector<Case> cases() {
    return {
        {"open the page (load only)", [] {}, openPage},
        {"open the page and colour it", [] {}, loadAndColour},
        {"colour it again after an edit",
         [] {
             vb::RichTextBox& txt = *g_editor->txtEdit;
             txt.SetSelStart(txt.Text().size() / 2);
             txt.SetSelText(QStringLiteral("<b>x</b>"));
         },
         [] {
             frmMain::instance().RecolorDocument();
             settle();
         }},
        {"form-field scan", [] {},
         [] {
             frmMain::instance().GetFormFields();
             settle();
         }},
        {"Replace All of a frequent word (MyRs)", loadAndColour,
         [] {
             frmFind& f = frmFind::instance();
             f.Combo1->SetText(QStringLiteral("MyRs"));
             f.Combo2->SetText(QStringLiteral("MyRecords"));
             f.cmdReplaceAll_Click();
             settle();
         }},
    };
}

qint64 timeOnce(const Case& c) {
    c.setup();
    QElapsedTimer t;
    t.start();
    c.body();
    return t.elapsed();
}

void writePage(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    f.write(bench::MakeLargePage().toUtf8());
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    bench::PrepareEnvironment(dir);
    QApplication app(argc, argv);

    if (argc == 3 && std::strcmp(argv[1], "--write-page") == 0) {
        writePage(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--load-colour") == 0) {
        g_pagePath = QString::fromLocal8Bit(argv[2]);
        g_editor = bench::OpenEditor();
        qint64 best = -1;
        for (int run = 0; run < 3; ++run) {
            g_editor->txtEdit->SetText(QString()); // each run opens into an empty window
            settle();
            const qint64 ms = timeOnce({"", [] {}, loadAndColour});
            best = best < 0 ? ms : std::min(best, ms);
        }
        std::printf("%lld\n", static_cast<long long>(best));
        return 0;
    }

    if (argc == 3 && std::strcmp(argv[1], "--replace-all") == 0) {
        g_pagePath = QString::fromLocal8Bit(argv[2]);
        g_editor = bench::OpenEditor();
        loadAndColour();
        frmFind& f = frmFind::instance();
        f.Combo1->SetText(QStringLiteral("MyRs"));
        f.Combo2->SetText(QStringLiteral("rsOrders"));
        QElapsedTimer t;
        t.start();
        f.cmdReplaceAll_Click();
        settle();
        std::printf("%lld\n", static_cast<long long>(t.elapsed()));
        return 0;
    }

    g_pagePath = dir.path() + QStringLiteral("/large.asp");
    writePage(g_pagePath);
    g_editor = bench::OpenEditor();
    loadAndColour();
    std::printf("page: %lld characters\n", static_cast<long long>(g_editor->txtEdit->Text().size()));

#ifdef WEBRIX_HAVE_BENCHMARK
    for (const Case& c : cases()) {
        benchmark::RegisterBenchmark(c.name,
                                     [c](benchmark::State& state) {
                                         for (auto _ : state) {
                                             state.PauseTiming();
                                             c.setup();
                                             state.ResumeTiming();
                                             c.body();
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#else
    for (const Case& c : cases()) {
        qint64 best = -1;
        for (int run = 0; run < 3; ++run) {
            const qint64 ms = timeOnce(c);
            best = best < 0 ? ms : std::min(best, ms);
        }
        std::printf("%-45s best of 3: %lld ms\n", c.name, static_cast<long long>(best));
    }
#endif
    return 0;
}
