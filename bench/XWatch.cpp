#include "XWatch.h"

#include "WindowGrab.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSize>
#include <QStringList>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>

namespace bench {

namespace {

Display* dpy(void* d) {
    return static_cast<Display*>(d);
}

// A window that goes away while it is read is no reason to end the benchmark.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// A window property as bytes (empty when it is missing).
QByteArray property(Display* d, Window w, const char* name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1 << 16, False, type, &actualType, &format,
                           &count, &after, &data) != Success ||
        !data)
        return {};
    // Xlib hands 32-bit items over as longs.
    const qsizetype itemSize = format == 32 ? qsizetype(sizeof(long)) : format / 8;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count) * itemSize);
    XFree(data);
    return bytes;
}

QString titleOf(Display* d, Window w) {
    const QByteArray utf8 = property(d, w, "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False));
    if (!utf8.isEmpty()) return QString::fromUtf8(utf8);
    return QString::fromLatin1(property(d, w, "WM_NAME", XA_STRING));
}

} // namespace

qint64 MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

XWatch::XWatch() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        m_error = QStringLiteral("no X display (DISPLAY is \"%1\")").arg(qEnvironmentVariable("DISPLAY"));
        return;
    }
    int damageError = 0, event = 0, error = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(d, &m_damageEvent, &damageError) ||
        !XTestQueryExtension(d, &event, &error, &major, &minor)) {
        m_error = QStringLiteral("the X server lacks the Damage or XTEST extension");
        XCloseDisplay(d);
        return;
    }
    XSetErrorHandler(ignoreErrors);
    m_display = d;
    m_grab = std::make_unique<WindowGrab>(d);
}

XWatch::~XWatch() {
    if (!m_display) return;
    m_grab.reset();
    if (m_damage) XDamageDestroy(dpy(m_display), m_damage);
    for (const auto& [window, damage] : m_newWindows)
        XDamageDestroy(dpy(m_display), damage);
    XCloseDisplay(dpy(m_display));
}

unsigned long XWatch::WindowOf(qint64 pid, const QString& name, int ms) {
    if (!m_display) return 0;
    Display* d = dpy(m_display);
    QElapsedTimer clock;
    clock.start();
    do {
        // The window manager's list of the windows it manages.
        const QByteArray list = property(d, DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW);
        const auto* ids = reinterpret_cast<const unsigned long*>(list.constData());
        for (qsizetype i = 0; i < list.size() / qsizetype(sizeof(unsigned long)); ++i)
            if (IsWindowOf(ids[i], pid, name)) return ids[i];
        QThread::msleep(20);
    } while (clock.elapsed() < ms);
    return 0;
}

bool XWatch::IsWindowOf(unsigned long w, qint64 pid, const QString& name) const {
    if (!m_display) return false;
    Display* d = dpy(m_display);
    const QByteArray owner = property(d, w, "_NET_WM_PID", XA_CARDINAL);
    if (owner.size() < qsizetype(sizeof(unsigned long)) ||
        qint64(*reinterpret_cast<const unsigned long*>(owner.constData())) != pid)
        return false;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
    // A splash screen comes and goes before the window that stays.
    const unsigned long splash = XInternAtom(d, "_NET_WM_WINDOW_TYPE_SPLASH", False);
    const QByteArray types = property(d, w, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    const auto* type = reinterpret_cast<const unsigned long*>(types.constData());
    const qsizetype count = types.size() / qsizetype(sizeof(unsigned long));
    if (std::find(type, type + count, splash) != type + count) return false;
    const QString title = titleOf(d, w);
    return title.startsWith(name) || title.endsWith(name);
}

void XWatch::WatchNewWindows() {
    if (!m_display) return;
    Display* d = dpy(m_display);
    // Windows made on the root are told to whoever watches its substructure; the window manager's
    // redirection is another mask and stays its own.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    m_watchingNew = true;
    XSync(d, False);
}

void XWatch::ReadWindows(int ms, const std::function<bool(unsigned long, const Drawing&)>& seen) {
    if (!m_display) return;
    Display* d = dpy(m_display);
    const qint64 end = MonotonicNs() + qint64(ms) * 1000000;
    for (;;) {
        while (XPending(d)) {
            const qint64 now = MonotonicNs();
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == CreateNotify && m_watchingNew && e.xcreatewindow.parent == DefaultRootWindow(d)) {
                // Watched at once: the window cannot draw before it is mapped, which takes the window
                // manager's turn.
                const Window w = e.xcreatewindow.window;
                m_newWindows.emplace_back(w, XDamageCreate(d, w, XDamageReportRawRectangles));
                XFlush(d);
                continue;
            }
            if (e.type != m_damageEvent + XDamageNotify) continue;
            const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(e);
            if (!seen(n.drawable,
                      Drawing{now, QRect(n.area.x, n.area.y, n.area.width, n.area.height), n.serial}))
                return;
        }
        const qint64 left = end - MonotonicNs();
        if (left <= 0) return;
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, int((left + 999999) / 1000000));
    }
}

QByteArray XWatch::PixelsOf(unsigned long w, QSize* size) const {
    XWindowAttributes a{};
    if (!m_display || !XGetWindowAttributes(dpy(m_display), w, &a) || a.map_state != IsViewable) return {};
    QByteArray bytes = m_grab->Read(w, QRect(0, 0, a.width, a.height));
    if (size && !bytes.isEmpty()) *size = QSize(a.width, a.height);
    return bytes;
}

void XWatch::Watch(unsigned long w) {
    if (!m_display) return;
    Display* d = dpy(m_display);
    if (m_damage) XDamageDestroy(d, m_damage);
    m_window = w;
    XSelectInput(d, w, PropertyChangeMask);
    m_damage = XDamageCreate(d, w, XDamageReportRawRectangles);
    // Reads of the whole window after its drawings, ready before the drawings come.
    m_grab->Prepare(w, 8);
    XSync(d, False);
}

QString XWatch::Title() const {
    return m_display && m_window ? titleOf(dpy(m_display), m_window) : QString();
}

unsigned long XWatch::Root() const {
    return m_display ? DefaultRootWindow(dpy(m_display)) : 0;
}

QRect XWatch::Geometry(unsigned long w) const {
    XWindowAttributes a{};
    if (!m_display || !w || !XGetWindowAttributes(dpy(m_display), w, &a)) return {};
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy(m_display), w, Root(), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

QSize XWatch::Size() const {
    XWindowAttributes a{};
    if (!m_display || !m_window || !XGetWindowAttributes(dpy(m_display), m_window, &a)) return {};
    return {a.width, a.height};
}

void XWatch::Read(int ms, const std::function<bool(const Drawing&)>& seen) {
    ReadWindows(ms, [&](unsigned long w, const Drawing& d) { return w != m_window || seen(d); });
}

std::vector<Drawing> XWatch::UntilQuiet(int quietMs, int timeoutMs) {
    std::vector<Drawing> seen;
    const qint64 end = MonotonicNs() + qint64(timeoutMs) * 1000000;
    qint64 last = MonotonicNs();
    for (;;) {
        const qint64 now = MonotonicNs();
        const qint64 quietEnds = last + qint64(quietMs) * 1000000;
        if (now >= quietEnds || now >= end) return seen;
        Read(int((std::min(quietEnds, end) - now + 999999) / 1000000), [&](const Drawing& dr) {
            seen.push_back(dr);
            if (!Sizable(dr)) return true;
            last = dr.ns;
            return false; // the quiet starts again from here
        });
    }
}

qint64 XWatch::UntilSettled(qint64 pid, const std::function<bool()>& ready, int timeoutMs) {
    const QRect all(QPoint(0, 0), Size());
    // The sizable drawings, and the window as each read after one found it. A read shows every drawing the
    // server made before it took the read's request and none made after; the program may well have drawn
    // again by the time the read is taken. A small drawing (a status text) may be the one that completes the
    // window: it is read after too, but no sooner than 50 ms after the read before (a read after each would
    // slow the server down for a program that draws many), and it does not hold the settling off.
    std::vector<Drawing> drawn;
    std::vector<std::pair<unsigned long, QByteArray>> reads; // the read's request, the window
    const qint64 end = MonotonicNs() + qint64(timeoutMs) * 1000000;
    qint64 lastDrawn = MonotonicNs(), ticks = CpuTicks(pid), ticksSince = MonotonicNs(), lastRead = 0;
    bool sizable = false;
    while (MonotonicNs() < end) {
        Read(100, [&](const Drawing& d) {
            if (!Counts(d)) return true;
            if (!Sizable(d)) {
                if (d.ns - lastRead < 50000000LL) return true;
            } else {
                lastDrawn = d.ns;
                sizable = true;
            }
            lastRead = d.ns;
            drawn.push_back(d);
            unsigned long request = 0;
            QByteArray pixels = Pixels(all, &request);
            reads.emplace_back(request, std::move(pixels));
            return true;
        });
        const qint64 now = MonotonicNs(), used = CpuTicks(pid);
        if (used > ticks + 2) {
            ticks = used;
            ticksSince = now;
        }
        if (now - lastDrawn > 1000000000LL && now - ticksSince > 500000000LL && ready()) break;
    }
    if (!sizable) return 0;
    const QByteArray last = Pixels(all);
    const qsizetype tolerance = qsizetype(all.width()) * all.height() / 1000;
    qint64 settled = 0;
    for (size_t i = drawn.size(); i-- > 0;) {
        // The window as drawing i left it: a read taken after it and before the next sizable drawing. A
        // drawing no read shows alone may have left anything.
        const unsigned long after = drawn[i].request;
        const unsigned long before = i + 1 < drawn.size() ? drawn[i + 1].request : ~0UL;
        const auto read = std::find_if(reads.begin(), reads.end(),
                                       [&](const auto& r) { return r.first > after && r.first <= before; });
        if (read == reads.end() || DifferingPixels(read->second, last) > tolerance) break;
        settled = drawn[i].ns;
    }
    return settled;
}

qint64 XWatch::UntilStill(qint64 pid, int timeoutMs, qint64* busyUntil) {
    const QSize size = Size();
    const QRect all(QPoint(0, 0), size);
    QByteArray before = Pixels(all);
    const qint64 end = MonotonicNs() + qint64(timeoutMs) * 1000000;
    qint64 changed = 0, lastChange = MonotonicNs(), ticks = CpuTicks(pid), ticksSince = MonotonicNs();
    while (MonotonicNs() < end) {
        // The window is read once after each burst of drawings, stamped with the burst's last.
        qint64 drawn = 0;
        Read(10, [&](const Drawing& d) {
            if (Counts(d)) drawn = d.ns;
            return true;
        });
        const qint64 now = MonotonicNs(), used = CpuTicks(pid);
        if (used > ticks + 2) {
            ticks = used;
            ticksSince = now;
        }
        if (drawn) {
            QByteArray shown = Pixels(all);
            const QRect box = DifferingBox(before, shown, size.width(), size.height());
            before = std::move(shown);
            if (box.width() >= 4) changed = lastChange = drawn; // wider than a caret
        }
        if (now - lastChange > 1000000000LL && now - ticksSince > 500000000LL) break;
    }
    if (busyUntil) *busyUntil = ticksSince;
    return changed;
}

void XWatch::Drain() {
    Read(0, [](const Drawing&) { return true; });
}

qint64 XWatch::Key(const QString& name) {
    if (!m_display) return 0;
    Display* d = dpy(m_display);
    QStringList parts = name.split(QLatin1Char('+'));
    const QString main = parts.takeLast();
    std::vector<KeyCode> held;
    for (const QString& m : parts) {
        const char* sym = m == QLatin1String("ctrl")  ? "Control_L"
                          : m == QLatin1String("alt") ? "Alt_L"
                                                      : "Shift_L";
        held.push_back(XKeysymToKeycode(d, XStringToKeysym(sym)));
    }
    const KeySym sym = XStringToKeysym(main.toLatin1().constData());
    const KeyCode code = XKeysymToKeycode(d, sym);
    // A symbol on the key's second level (such as "<" on some layouts) is typed with Shift, as a person
    // would.
    if (XkbKeycodeToKeysym(d, code, 0, 0) != sym && XkbKeycodeToKeysym(d, code, 0, 1) == sym)
        held.push_back(XKeysymToKeycode(d, XK_Shift_L));
    for (KeyCode k : held)
        XTestFakeKeyEvent(d, k, True, CurrentTime);
    XSync(d, False);
    const qint64 sent = MonotonicNs();
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    for (auto k = held.rbegin(); k != held.rend(); ++k)
        XTestFakeKeyEvent(d, *k, False, CurrentTime);
    XFlush(d);
    return sent;
}

void XWatch::Activate(unsigned long w) {
    if (!m_display) return;
    Display* d = dpy(m_display);
    const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = active;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // asked for by a pager, which the window manager always follows
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) {
        const QByteArray now = property(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        if (now.size() >= qsizetype(sizeof(unsigned long)) &&
            *reinterpret_cast<const unsigned long*>(now.constData()) == w)
            return;
        QThread::msleep(10);
    }
}

void XWatch::MovePointer(int x, int y) {
    if (!m_display) return;
    XTestFakeMotionEvent(dpy(m_display), -1, x, y, CurrentTime);
    XSync(dpy(m_display), False);
}

bool XWatch::PrimaryOwned() const {
    return m_display && XGetSelectionOwner(dpy(m_display), XA_PRIMARY) != 0;
}

QByteArray XWatch::Pixels(const QRect& rect, unsigned long* request) const {
    if (!m_display || !m_window) return {};
    const QRect area = rect & QRect(QPoint(0, 0), Size());
    if (area.isEmpty()) return {};
    return m_grab->Read(m_window, area, request);
}

namespace {
// The fields of /proc/PID/stat after the command's name (which may hold spaces) in parentheses, the
// state first; none when it cannot be read.
QList<QByteArray> statFields(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = f.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}
} // namespace

qint64 CpuTicks(qint64 pid) {
    // utime is the 12th field after the name and stime the 13th.
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

qint64 MinorFaults(qint64 pid) {
    // minflt is the 8th field after the name.
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() > 7 ? fields[7].toLongLong() : -1;
}

qint64 CpuNs(qint64 pid) {
    qint64 total = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty()) return -1;
    for (const QString& t : threads) {
        // The first field is the time the thread has run on a CPU.
        QFile f(tasks + QLatin1Char('/') + t + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly)) total += f.readAll().split(' ').value(0).toLongLong();
    }
    return total;
}

bool OnDesktop(const char* program) {
    const XWatch x;
    if (x.Ok()) return true;
    std::fprintf(stderr, "%s: run it on a desktop (bench/with_xvfb %s)\n", qPrintable(x.Error()), program);
    return false;
}

qsizetype DifferingPixels(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size()) / 4;
    const auto* p = reinterpret_cast<const quint32*>(a.constData());
    const auto* q = reinterpret_cast<const quint32*>(b.constData());
    qsizetype n = 0;
    for (qsizetype i = 0; i < a.size() / 4; ++i)
        n += (p[i] & 0xFFFFFF) != (q[i] & 0xFFFFFF);
    return n;
}

QRect DifferingBox(const QByteArray& a, const QByteArray& b, int w, int h) {
    if (a.size() != b.size() || a.size() != qsizetype(w) * h * 4) return {};
    const auto* p = reinterpret_cast<const quint32*>(a.constData());
    const auto* q = reinterpret_cast<const quint32*>(b.constData());
    QRect box;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((p[qsizetype(y) * w + x] & 0xFFFFFF) != (q[qsizetype(y) * w + x] & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

QByteArray PixelsIn(const QByteArray& grab, int w, const QRect& rect) {
    const int h = w > 0 ? int(grab.size() / 4 / w) : 0;
    const QRect area = rect & QRect(0, 0, w, h);
    QByteArray bytes;
    for (int y = area.top(); y <= area.bottom(); ++y)
        bytes += grab.mid((qsizetype(y) * w + area.left()) * 4, qsizetype(area.width()) * 4);
    return bytes;
}

} // namespace bench
