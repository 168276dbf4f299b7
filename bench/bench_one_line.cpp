// Minified pages as a user meets them: the real program on an X display of its own (Xvfb with a window
// manager), a page of 1 MB and of 10 MB that is one line (the large test page with its line breaks left
// out), each beside the same page with its line breaks (the multi-line page of the other benchmarks):
//   - open: from the start of the program with the file (`webrix FILE`, as a file manager starts it)
//     until the window shows the page as it stays (the multi-line page's figure shows the start-up's share);
//   - a key: a letter typed at the start of the page and at its end (after Ctrl+End), from the key's
//     press until the window shows it.
// The window is read straight from the X server (a few milliseconds a read), its scroll bars and status bar
// left out; "shows" is the first read that matches what the window settles on, the caret's blinking aside.
// Keys are real X key presses. Each figure is the median of its keys and of RUNS fresh processes of the
// program.
//     build/bench/bench_one_line [--runs N] [--sizes 1,10]
#include "BenchPage.h"
#include "support/DesktopProgram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr qsizetype kMB = 1024 * 1024;

// A read of the window: its pixels, row after row.
using Picture = std::vector<quint32>;

class Screen {
    static constexpr int kEdge = 40, kBottom = 60;

public:
    Screen(const QString& display, Window window) : m_window(window) {
        m_dpy = XOpenDisplay(display.toLocal8Bit().constData());
        if (!m_dpy) return;
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; }); // a read while the window changes size
        XWindowAttributes a{};
        XGetWindowAttributes(m_dpy, m_window, &a);
        m_width = a.width;
        m_height = a.height;
    }
    ~Screen() {
        if (m_dpy) XCloseDisplay(m_dpy);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    bool ok() const { return m_dpy && m_width > 0 && m_height > 0; }

    // The window's drawing, its scroll bars and status bar left out (they follow what the view draws, some
    // of them in idle time), one pixel a 32-bit word.
    Picture read() const {
        Picture p;
        const int w = std::max(1, m_width - kEdge), h = std::max(1, m_height - kBottom);
        XImage* img = XGetImage(m_dpy, m_window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
        if (!img) return p;
        p.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            if (img->bits_per_pixel == 32)
                std::memcpy(p.data() + size_t(y) * size_t(w),
                            img->data + size_t(y) * size_t(img->bytes_per_line), size_t(w) * 4);
            else
                for (int x = 0; x < w; ++x)
                    p[size_t(y) * size_t(w) + size_t(x)] = quint32(XGetPixel(img, x, y));
        }
        XDestroyImage(img);
        return p;
    }

    // The same picture but for the caret: what differs fits in a box a caret wide.
    bool alike(const Picture& a, const Picture& b) const {
        if (a.size() != b.size()) return false;
        const int w = std::max(1, m_width - kEdge), h = int(a.size()) / w;
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y) {
            const size_t row = size_t(y) * size_t(w);
            if (std::memcmp(a.data() + row, b.data() + row, size_t(w) * 4) == 0) continue;
            for (int x = 0; x < w; ++x)
                if (a[row + size_t(x)] != b[row + size_t(x)]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        }
        return right < 0 || (right - left < 4 && bottom - top < 48);
    }

    // From the clock's start: reads the window until it has stayed alike for quietMs, and answers when
    // it first showed what it then shows (ms), or -1 when it never settled within timeoutMs.
    double settle(const QElapsedTimer& clock, const Picture& before, int quietMs, int timeoutMs) const {
        struct Seen {
            double at;
            Picture picture;
        };
        std::vector<Seen> seen{{0, before}};
        double changedAt = -1;
        while (clock.elapsed() < timeoutMs) {
            Picture now = read();
            const double at = double(clock.nsecsElapsed()) / 1e6;
            if (now != seen.back().picture) {
                if (!alike(now, seen.back().picture)) changedAt = at;
                seen.push_back({at, std::move(now)});
            }
            if (changedAt >= 0 && at - changedAt > quietMs) break;
            QThread::msleep(1);
        }
        if (changedAt < 0 || clock.elapsed() >= timeoutMs) return -1;
        const Picture& last = seen.back().picture;
        for (const Seen& s : seen)
            if (alike(s.picture, last)) return s.at;
        return changedAt;
    }

private:
    Display* m_dpy = nullptr;
    Window m_window = 0;
    int m_width = 0, m_height = 0;
};

double median(std::vector<double> v) {
    v.erase(std::remove(v.begin(), v.end(), -1.0), v.end());
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    std::vector<double> open, keyStart, keyEnd;
};

constexpr int kKeys = 3; // keys timed at each place
constexpr int kOpenTimeout = 120000;
constexpr int kKeyTimeout = 40000;

// One fresh process of the program, started with the page as a user's file manager starts it; then keys at
// the page's start and at its end.
bool runOnce(testenv::DesktopProgram& desktop, const QString& path, Figures& f) {
    QProcess program;
    program.setProcessEnvironment(desktop.Environment());
    QElapsedTimer clock;
    clock.start();
    program.start(testenv::DesktopProgram::Binary(), {path});
    const QString id = desktop.FrameWindow(60000);
    if (id.isEmpty()) return false;
    QThread::msleep(200); // the window manager frames the window
    Screen screen(desktop.Environment().value(QStringLiteral("DISPLAY")), Window(id.toULongLong()));
    if (!screen.ok()) return false;
    f.open.push_back(screen.settle(clock, Picture(), 1500, kOpenTimeout));
    desktop.ActivateFrame();
    auto typeAt = [&](std::vector<double>& into) {
        for (int i = 0; i < kKeys; ++i) {
            const Picture before = screen.read();
            clock.restart();
            desktop.Key(QStringLiteral("x"), 0);
            into.push_back(screen.settle(clock, before, 1000, kKeyTimeout));
        }
    };
    typeAt(f.keyStart);
    clock.restart();
    desktop.Key(QStringLiteral("ctrl+End"), 0);
    (void)screen.settle(clock, screen.read(), 1000, kKeyTimeout);
    typeAt(f.keyEnd);
    // The page is left unsaved: the program is ended, not asked to close.
    program.kill();
    program.waitForFinished(10000);
    return true;
}

QString ms(double v) {
    return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', 0) + QStringLiteral(" ms");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 3;
    QList<int> sizes = {1, 10};
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs")) runs = std::max(1, args[i + 1].toInt());
        if (args[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString& s : args[i + 1].split(QLatin1Char(',')))
                sizes << s.toInt();
        }
    }
    const QStringList missing = testenv::DesktopProgram::MissingTools();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "missing: %s\n", qPrintable(missing.join(QStringLiteral(", "))));
        return 1;
    }
    QTemporaryDir dir;
    testenv::DesktopProgram desktop;
    QString why;
    if (!desktop.Start(dir.path() + QStringLiteral("/desktop"), &why)) {
        std::fprintf(stderr, "no desktop: %s\n", qPrintable(why));
        return 1;
    }
    struct Row {
        QString name;
        Figures f;
    };
    std::vector<Row> rows;
    for (int mb : sizes) {
        const QString multi = bench::MakeLargePage(mb * kMB);
        const QString one = QString(multi).remove(QStringLiteral("\r\n"));
        for (const auto& [kind, text] :
             {std::pair{QStringLiteral("one line"), one}, std::pair{QStringLiteral("multi-line"), multi}}) {
            const QString path = dir.path() + QStringLiteral("/page%1-%2.htm").arg(mb).arg(rows.size());
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0) return 1;
            out.close();
            Row row{QStringLiteral("%1 MB, %2").arg(mb).arg(kind), {}};
            for (int r = 0; r < runs; ++r)
                if (!runOnce(desktop, path, row.f)) {
                    std::fprintf(stderr, "the program did not come up\n");
                    return 1;
                }
            rows.push_back(std::move(row));
            std::fprintf(stderr, "%s done\n", qPrintable(rows.back().name));
        }
    }
    double load[3] = {};
    if (getloadavg(load, 3) < 0) load[0] = load[1] = load[2] = -1;
    std::printf("Minified pages in the real program (Xvfb + openbox): median of %d fresh processes, %d keys "
                "at each place; machine load (1, 5, 15 min): %.2f %.2f %.2f\n",
                runs, kKeys, load[0], load[1], load[2]);
    std::printf("| %-22s | %12s | %14s | %14s |\n", "page", "open", "key at start", "key at end");
    std::printf("|%s|%s|%s|%s|\n", "------------------------", "--------------", "----------------",
                "----------------");
    for (const Row& r : rows)
        std::printf("| %-22s | %12s | %14s | %14s |\n", qPrintable(r.name), qPrintable(ms(median(r.f.open))),
                    qPrintable(ms(median(r.f.keyStart))), qPrintable(ms(median(r.f.keyEnd))));
    return 0;
}
