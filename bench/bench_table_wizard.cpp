// The Table Assistant's largest table (400 rows of 100 cells): Apply with one rebuild of the preview page,
// against opening the same text as a file and colouring it (the colouring benchmark's path). The two take
// turns, so that both meet the same load of the machine; prints the best of each and their ratio; the
// target is at most 1.
//
//   bench_table_wizard
#include "BenchEditor.h"
#include "assistants/markup/frmTableWizard.h"
#include "platform/FileIO.h"
#include "platform/WebBrowser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 7;

// Apply of the largest table into the empty editor, with the preview rebuilt first; the written text.
qint64 applyTable(frmEdit& editor, QString* written) {
    editor.txtEdit->SetText(QString());
    bench::Settle();
    frmMain::instance().DispatchCommandTool(QStringLiteral("miTableAssistant"));
    frmTableWizard& f = frmTableWizard::instance();
    f.txtRows->SetText(QStringLiteral("400"));
    f.txtCols->SetText(QStringLiteral("100"));
    f.OptNbsp->SetValue(true);
    bench::Settle();
    QElapsedTimer t;
    t.start();
    f.CreateTable();
    f.cmdClose_Click();
    bench::Settle();
    const qint64 ms = t.elapsed();
    *written = editor.txtEdit->Text();
    return ms;
}

qint64 loadAndColour(frmEdit& editor, const QString& path) {
    editor.txtEdit->SetText(QString());
    bench::Settle();
    QElapsedTimer t;
    t.start();
    bench::LoadAndColour(editor, path);
    return t.elapsed();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    bench::PrepareEnvironment(dir);
    QApplication app(argc, argv);
    vb::WebBrowser::SetRecording(true); // the page is built and saved; no engine renders it here
    frmEdit* editor = bench::OpenEditor();

    QString text;
    applyTable(*editor, &text); // the text to load, and a first run that warms up
    const QString path = dir.path() + QStringLiteral("/table.htm");
    vb::FileIO::WriteAtomic(path, text.toUtf8());
    qint64 apply = -1, load = -1;
    for (int run = 0; run < kRuns; ++run) {
        const qint64 applied = applyTable(*editor, &text);
        apply = apply < 0 ? applied : std::min(apply, applied);
        const qint64 loaded = loadAndColour(*editor, path);
        load = load < 0 ? loaded : std::min(load, loaded);
    }
    std::printf("table: 400 rows of 100 cells, %lld characters; preview page %lld bytes\n",
                static_cast<long long>(text.size()),
                static_cast<long long>(QFileInfo(frmTableWizard::PreviewFile()).size()));
    std::printf("%-48s best of %d: %lld ms\n", "apply with the preview rebuilt", kRuns,
                static_cast<long long>(apply));
    std::printf("%-48s best of %d: %lld ms\n", "load the same text as a file and colour it", kRuns,
                static_cast<long long>(load));
    std::printf("ratio: %.2f (target at most 1)\n", load > 0 ? double(apply) / double(load) : 0.0);
    return 0;
}
