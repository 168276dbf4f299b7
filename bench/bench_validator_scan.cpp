// The Validator Assistant's scan of the document for asp: input controls, on a generated 5 MB page with
// 20,000 asp: controls and on the same page twice over: the scan reads the text once, so twice the page
// must take at most 2.2 times as long. Timed twice: the scan alone, and the dialog opening over an
// editor window that holds the page (scan and both id lists filled).
//
//   bench_validator_scan      prints the best of 5 runs of each and the ratios; exit status 1 when a
//                             ratio is above 2.2
#include "assistants/aspnet/frmValidator.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

constexpr int kControls = 20000;
constexpr qsizetype kPageSize = 5 * 1024 * 1024;
constexpr int kRuns = 15;

// One row of a form: a label, an asp: control of one of five kinds (four input kinds and a button), and
// filler markup, padded so that kControls rows make kPageSize characters.
QString makePage() {
    const char* const kinds[] = {
        "<asp:TextBox id=\"txtField%1\" Runat=\"server\" Columns=\"20\" />",
        "<asp:ListBox ID=\"lstField%1\" Rows=\"3\" Runat=\"server\"></asp:ListBox>",
        "<asp:RadioButtonList id=\"rblField%1\" Runat=\"server\" RepeatDirection=\"Horizontal\" />",
        "<asp:DropDownList id=\"ddlField%1\" Runat=\"server\"></asp:DropDownList>",
        "<asp:Button id=\"btnField%1\" Text=\"Go\" Runat=\"server\" />",
    };
    const qsizetype rowSize = kPageSize / kControls;
    QString page;
    page.reserve(kPageSize + 1024);
    for (int i = 0; i < kControls; ++i) {
        QString row = QStringLiteral("<tr><td class=\"label\"><b>Field %1</b></td><td>").arg(i) +
                      QString::fromLatin1(kinds[i % 5]).arg(i) + QStringLiteral("</td><td><p>");
        const QString tail = QStringLiteral("</p></td></tr>\r\n");
        while (row.size() + tail.size() < rowSize)
            row += QStringLiteral("note ");
        page += row.left(rowSize - tail.size()) + tail;
    }
    return page;
}

struct Case {
    std::function<void()> setup; // not timed
    std::function<void()> body;
};

qint64 timed(const Case& c) {
    c.setup();
    QElapsedTimer t;
    t.start();
    c.body();
    return t.nsecsElapsed();
}

// The best of kRuns timings of each, taken in turns so that a busy moment of the machine weighs on both.
std::pair<qint64, qint64> bestOfEach(const Case& once, const Case& twice) {
    qint64 a = -1, b = -1;
    for (int i = 0; i < kRuns; ++i) {
        const qint64 ta = timed(once), tb = timed(twice);
        a = a < 0 ? ta : std::min(a, ta);
        b = b < 0 ? tb : std::min(b, tb);
    }
    return {a, b};
}

bool report(const char* what, std::pair<qint64, qint64> times) {
    const auto [once, twice] = times;
    const double ratio = double(twice) / double(once);
    std::printf("%-34s page %8.2f ms   twice %8.2f ms   ratio %.2f (at most 2.2)\n", what, once / 1e6,
                twice / 1e6, ratio);
    return ratio <= 2.2;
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
    const QString doubled = page + page;
    std::printf("page: %lld characters, %d asp: controls\n", static_cast<long long>(page.size()), kControls);
    if (frmValidator::ScanInputIds(page).size() != kControls / 5 * 4) {
        std::fprintf(stderr, "the scan did not find the page's input controls\n");
        return 2;
    }

    const auto noSetup = [] {};
    bool ok = report("scan", bestOfEach({noSetup, [&] { frmValidator::ScanInputIds(page); }},
                                        {noSetup, [&] { frmValidator::ScanInputIds(doubled); }}));

    auto* editor = new frmEdit();
    frmMain::instance().resize(1100, 800);
    frmMain::instance().ShowEditorWindow(editor);
    const auto openDialog = [] {
        frmValidator::instance();
        frmValidator::UnloadDefault();
        QCoreApplication::processEvents();
    };
    ok = report("dialog opening (scan and lists)",
                bestOfEach({[&] { editor->txtEdit->SetText(page); }, openDialog},
                           {[&] { editor->txtEdit->SetText(doubled); }, openDialog})) &&
         ok;
    return ok ? 0 : 1;
}
