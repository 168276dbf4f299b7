// The links pane's refresh on the 5 MB page of the benchmarks, with Subs and Functions spread through
// it: the three scans (links, Subs, Functions) over an editor window that holds the page.
//
//   bench_links_refresh      prints the best of 10 refreshes; exit status 1 above 50 ms
#include "BenchPage.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "toolbox/frmDirLinks.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRuns = 10;
constexpr double kLimitMs = 50;

// The benchmark page with an external link, a Sub and a Function every 200 lines.
QString makePage() {
    const QStringList lines = bench::MakeLargePage().split(QStringLiteral("\r\n"));
    QString page;
    page.reserve(6 * 1024 * 1024);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        page += lines[i] + QStringLiteral("\r\n");
        if (i % 200 == 0)
            page += QStringLiteral(
                        "<a href=\"http://example.com/%1\">x</a>\r\nSub Name%1(a)\r\nFunction Get%1()\r\n")
                        .arg(i);
    }
    return page;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    for (const char* var : {"WEBRIX_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "TEMP"}) {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(var);
        QDir().mkpath(path);
        qputenv(var, path.toLocal8Bit());
    }
    QApplication app(argc, argv);
    vb::Dialogs::SetScripted(true);

    const QString page = makePage();
    auto* editor = new frmEdit();
    frmMain::instance().resize(1100, 800);
    frmMain::instance().ShowEditorWindow(editor);
    editor->txtEdit->SetText(page);
    editor->txtEdit->SetSelStart(page.size() / 2);
    frmDirLinks& links = frmDirLinks::instance();

    qint64 best = -1;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        links.SubRefresh();
        const qint64 ns = t.nsecsElapsed();
        best = best < 0 ? ns : std::min(best, ns);
    }
    std::printf("page: %lld characters; links %d, subs %d, functions %d\n",
                static_cast<long long>(page.size()), links.List1->ListCount(), links.cboSubs->ListCount(),
                links.cboFunctions->ListCount());
    const double ms = best / 1e6;
    std::printf("links refresh (three scans): best of %d %.2f ms (at most %.0f ms)\n", kRuns, ms, kLimitMs);
    if (links.cboSubs->ListCount() == 0 || links.List1->ListCount() == 0) return 2;
    return ms <= kLimitMs ? 0 : 1;
}
