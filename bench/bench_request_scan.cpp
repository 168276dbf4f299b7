// The INSERT builder's scan of a page for the variables assigned from Request, on a generated 5 MB page
// of 20,000 script blocks and on the same page ten times over: the scan walks each block once, so ten
// times the page must take about ten times as long (at most 13 times).
//
//   bench_request_scan      prints the best of 11 runs of each and the ratio; exit status 1 when the ratio
//                           is above 12
#include "writing/ScriptBlocks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kBlocks = 20000;
constexpr qsizetype kPageSize = 5 * 1024 * 1024;
constexpr int kRuns = 11;

// Blocks of four kinds (assigned from Request, assigned otherwise, an echo, a block with "=Request" only
// in the markup after it), each followed by filler markup, padded to kPageSize / kBlocks characters.
QString makePage() {
    const char* const kinds[] = {
        "<%  strField%1=Request.Form(\"field%1\") %>",
        "<% count%1 = count%1 + 1 %>",
        "<%=strField%1%>",
        "<% x%1 = 5 %> <p>=Request</p>",
    };
    const qsizetype rowSize = kPageSize / kBlocks;
    QString page;
    page.reserve(kPageSize + 1024);
    for (int i = 0; i < kBlocks; ++i) {
        QString row = QString::fromLatin1(kinds[i % 4]).arg(i) + QStringLiteral("\r\n<p>");
        const QString tail = QStringLiteral("</p>\r\n");
        while (row.size() + tail.size() < rowSize)
            row += QStringLiteral("text ");
        page += row.left(rowSize - tail.size()) + tail;
    }
    return page;
}

qint64 best(const QString& page, qsizetype* found) {
    qint64 fastest = -1;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        *found = ScriptBlocks::RequestVariables(page).size();
        const qint64 ns = t.nsecsElapsed();
        if (fastest < 0 || ns < fastest) fastest = ns;
    }
    return fastest;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString page = makePage();
    const QString tenfold = page.repeated(10);
    qsizetype once = 0, ten = 0;
    const qint64 t1 = best(page, &once);
    const qint64 t10 = best(tenfold, &ten);
    const double ratio = double(t10) / double(t1);
    std::printf("page %lld chars, %lld variables: %.2f ms\n", static_cast<long long>(page.size()),
                static_cast<long long>(once), t1 / 1e6);
    std::printf("ten pages %lld chars, %lld variables: %.2f ms\n", static_cast<long long>(tenfold.size()),
                static_cast<long long>(ten), t10 / 1e6);
    std::printf("ratio %.2f (at most 13)\n", ratio);
    return ratio > 13.0 ? 1 : 0;
}
