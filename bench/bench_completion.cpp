// Completion at the end of a 5 MB ASP page: the context of a trigger key and the list it brings up.
// The key must cost the same on a long page as on a short one. Run by hand:
//     build/bench/bench_completion            (Google Benchmark when it was found, else a timed loop)
//     build/bench/bench_completion --row      (one table row: the worst trigger's key, context and list)
#include "completion/Intellisense.h"
#include "completion/clsIntellisenseMain.h"
#include "completion/mdlContext.h"
#include "platform/App.h"
#include "platform/RegExp.h"
#include "settings/Options.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#ifdef WEBRIX_HAVE_BENCHMARK
#include <benchmark/benchmark.h>
#endif

namespace {

constexpr qsizetype kPageSize = 5 * 1024 * 1024;

// A page of table rows with attributes, inline blocks and server script, about kPageSize long.
QString makePage(bool withScript) {
    const QString row =
        withScript
            ? QStringLiteral("<tr class=\"row\" onclick=\"go('x')\">\r\n  <td align=\"left\"><%= "
                             "rs(\"name\") %></td>\r\n"
                             "  <td><% If rs(\"n\") > 0 Then %>yes<% End If %></td>\r\n</tr>\r\n")
            : QStringLiteral("<tr class=\"row\" onclick=\"go('x')\">\r\n  <td align=\"left\">name</td>\r\n"
                             "  <td>it's <b>yes</b></td>\r\n</tr>\r\n");
    QString page = QStringLiteral("<html>\r\n<body>\r\n<table>\r\n");
    page.reserve(kPageSize + row.size() + 64);
    while (page.size() < kPageSize)
        page += row;
    return page;
}

// A schema of the size the real ones have: 120 tags of 3 attribute groups, 40 attributes each.
void writeSchema(const QString& path) {
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<elements>\n");
    for (int i = 0; i < 120; ++i)
        xml += QStringLiteral("  <element name=\"tag%1\" type=\"type%1\"/>\n").arg(i);
    xml += QStringLiteral("  <element name=\"td\" type=\"type0\"/>\n");
    for (int i = 0; i < 120; ++i) {
        xml += QStringLiteral("  <complexType name=\"type%1\">\n").arg(i);
        for (int a = 0; a < 10; ++a)
            xml += QStringLiteral("    <attribute name=\"own%1\" valType=\"v\"/>\n").arg(a);
        xml += QStringLiteral(
            "    <attributeGroup ref=\"g1\"/><attributeGroup ref=\"g2\"/><attributeGroup ref=\"g3\"/>\n");
        xml += QStringLiteral("  </complexType>\n");
    }
    for (int g = 1; g <= 3; ++g) {
        xml += QStringLiteral("  <attributeGroup name=\"g%1\">\n").arg(g);
        for (int a = 0; a < 10; ++a)
            xml += QStringLiteral("    <attribute name=\"g%1a%2\"%3/>\n")
                       .arg(g)
                       .arg(a)
                       .arg(a < 3 ? " attType=\"event\"" : "");
        xml += QStringLiteral("  </attributeGroup>\n");
    }
    xml += QStringLiteral("  <simpleType name=\"v\"><enum type=\"q\"><item name=\"one\"/><item "
                          "name=\"two\"/></enum></simpleType>\n");
    xml += QStringLiteral("</elements>\n");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(xml.toUtf8());
}

struct Case {
    const char* name;
    std::function<void()> run;
};

std::vector<Case>& cases() {
    static std::vector<Case> all;
    return all;
}

// Each trigger key's whole handling, for the table row.
std::vector<Case>& keys() {
    static std::vector<Case> all;
    return all;
}

// Median time of a case in microseconds.
double medianUs(const Case& c) {
    c.run(); // warm up: compiled patterns and remembered lists
    std::vector<double> us;
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < 300 || us.size() < 5) {
        QElapsedTimer t;
        t.start();
        c.run();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

// The worst trigger key at the end of the page, in the table format of bench_open.
int printRow() {
    const Case* worst = nullptr;
    double worstUs = -1;
    for (const Case& c : keys()) {
        const double us = medianUs(c);
        if (us > worstUs) {
            worstUs = us;
            worst = &c;
        }
    }
    if (!worst) return 1;
    const QString figure = QStringLiteral("completion list after a key at the end");
    std::printf("| %-12s | %-42s | %12s | %-34s | %7s | %-7s |\n", "ASP 5 MB", qPrintable(figure),
                qPrintable(QStringLiteral("%1 ms").arg(worstUs / 1000.0, 0, 'f', 3)),
                qPrintable(QStringLiteral("worst: ") +
                           QString::fromLatin1(worst->name).section(QLatin1Char(':'), 1).trimmed()),
                "-", "<= 0.5 ms");
    return 0;
}

void setUp() {
    static QTemporaryDir home;
    QDir().mkpath(home.path() + QStringLiteral("/common"));
    for (const char* file : {"html.xml", "asp.xml", "aspdotnet.xml", "aspdotnettps.xml"})
        writeSchema(home.path() + QStringLiteral("/common/") + QString::fromLatin1(file));
    qputenv("WEBRIX_HOME", QFile::encodeName(home.path()));
    vb::App().ResetPath();
    mdlOptions::ResetOptions();
    gRsVarName = QStringLiteral("MyRs");

    static const QString asp = makePage(true);
    static const QString html = makePage(false);
    static clsIntellisenseMain intel;
    intel.asp_On = intel.html_On = true;
    intel.Init();
    static clsIntellisenseMain intelNet;
    intelNet.asp_On = intelNet.html_On = intelNet.aspDotNet_On = intelNet.aspDotNetTpsInl_On = true;
    intelNet.Init();

    struct Typed {
        const char* name;
        const QString* page;
        QString ending;
        qint16 key;
        clsIntellisenseMain* intel;
    };
    static const std::vector<Typed> typed = {
        {"context: < in text, ASP page", &asp, QStringLiteral("<td>text "), 60, &intel},
        {"context: < in text, HTML page without script", &html, QStringLiteral("<td>text "), 60, &intel},
        {"context: space in a tag", &asp, QStringLiteral("<td class=\"c\" "), 32, &intel},
        {"context: space in an open value", &asp, QStringLiteral("<td class=\"c "), 32, &intel},
        {"context: . in server script", &asp, QStringLiteral("<% MyRs"), 46, &intel},
        {"context: space in a tag, ASP.NET page", &asp, QStringLiteral("<td class=\"c\" "), 32, &intelNet},
    };
    for (const Typed& t : typed) {
        auto text = std::make_shared<QString>(*t.page + t.ending);
        cases().push_back({t.name, [text, t] {
                               const qint32 caret = qint32(text->size());
                               t.intel->currentContext =
                                   mdlContext::GetContext(*text, caret, caret, t.key, *t.intel);
                               if (t.intel->currentContext == 4)
                                   mdlContext::GetPreviousStatement(*text, caret, *t.intel);
                           }});
        // The whole key as the editor handles it: the context, then the list it brings up. The editor
        // keeps the places of "script" in its text between keys; the key typed changed the text at the
        // caret.
        auto words = std::make_shared<mdlContext::TextPlaces>();
        keys().push_back({t.name, [text, t, words] {
                              words->Follow(text->size() - 1);
                              const mdlContext::UseTextPlaces use(*words, *text);
                              clsIntellisenseMain& in = *t.intel;
                              const qint32 caret = qint32(text->size());
                              in.currentContext = mdlContext::GetContext(*text, caret, caret, t.key, in);
                              const qint16 pending = in.ChkKeyForContext(t.key);
                              if (in.currentContext == 4 && pending != 0)
                                  mdlContext::GetPreviousStatement(*text, caret, in);
                              if (pending != 0) in.PrepareList(pending, gContextWord);
                          }});
    }
    cases().push_back({"list: < (all tags)", [] {
                           intel.currentContext = 2;
                           intel.PrepareList(intel.ChkKeyForContext(60), QString());
                       }});
    cases().push_back({"list: attributes of two tags in turn", [] {
                           intel.currentContext = 3;
                           intel.PrepareList(intel.ChkKeyForContext(32), QStringLiteral("tag7"));
                           intel.PrepareList(intel.ChkKeyForContext(32), QStringLiteral("td"));
                       }});
    cases().push_back({"list: values of an attribute", [] {
                           intel.currentContext = 3;
                           intel.CheckParameters(QStringLiteral("own3"));
                       }});
    // For comparison: the open-tag search over the whole text before the caret.
    static const QString wholeText = asp + QStringLiteral("<td class=\"c\" ");
    cases().push_back({"reference: open-tag search over the whole 5 MB", [] {
                           vb::RegExp re;
                           re.Pattern =
                               QStringLiteral(R"(<[a-z:]+(\s|<%.*?%>|[^\"\'><\s]|\"[^\"]*\"|\'[^\']*\')*$)");
                           re.IgnoreCase = re.Global = true;
                           (void)re.FirstMatch(wholeText);
                       }});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    setUp();
    if (argc == 2 && std::strcmp(argv[1], "--row") == 0) return printRow();
#ifdef WEBRIX_HAVE_BENCHMARK
    for (const Case& c : cases())
        benchmark::RegisterBenchmark(c.name, [run = c.run](benchmark::State& state) {
            for (auto _ : state)
                run();
        })->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#else
    for (const Case& c : cases()) {
        c.run(); // warm up: compiled patterns and remembered lists
        QElapsedTimer timer;
        timer.start();
        int n = 0;
        while (timer.elapsed() < 500 || n < 3) {
            c.run();
            ++n;
        }
        printf("%-50s %10.1f us\n", c.name, double(timer.nsecsElapsed()) / 1000.0 / n);
    }
#endif
    return 0;
}
