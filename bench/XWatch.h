// What the X server itself records of a program's window, for timing what a user waits for from outside
// the program: every drawing that reaches the window (the Damage extension, each rectangle as it is
// drawn, stamped on the monotonic clock when this process reads it), the window's title, keys pressed
// through the server's test extension (as a keyboard would), the owner of the PRIMARY selection, and the
// window's pixels. The display is $DISPLAY.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace bench {

// The monotonic clock in nanoseconds (the same clock in every process of the machine).
qint64 MonotonicNs();

// One drawing the server received for the watched window: when it was read and where it drew.
struct Drawing {
    qint64 ns = 0;
    QRect rect;
    // The watcher's last request the server had taken when it drew: a read of the window asked for after
    // that request shows the drawing, one the server took before does not.
    unsigned long request = 0;
};

class WindowGrab;

class XWatch {
public:
    XWatch();
    ~XWatch();
    XWatch(const XWatch&) = delete;
    XWatch& operator=(const XWatch&) = delete;

    // False (with Error()) when there is no display or it lacks the Damage or XTEST extension.
    bool Ok() const { return m_display != nullptr; }
    QString Error() const { return m_error; }

    // The mapped top-level window of process pid whose title starts or ends with name (a program puts its
    // own name first or last; empty: any title), 0 when none shows within ms.
    unsigned long WindowOf(qint64 pid, const QString& name, int ms);
    // Watches the drawing of window w (and of the windows inside it) from now on.
    void Watch(unsigned long w);
    unsigned long Watched() const { return m_window; }
    // The screen's root window: watched, it reports the drawing of every window on the screen.
    unsigned long Root() const;
    // Where window w stands on the screen (its own area, without the window manager's frame).
    QRect Geometry(unsigned long w) const;
    QString Title() const;
    QSize Size() const;

    // Reads the drawings that reach the watched window for up to ms (at most), handing each to seen;
    // seen returns false to stop early. Title changes are read too.
    void Read(int ms, const std::function<bool(const Drawing&)>& seen);
    // Reads until no sizable drawing has come for quietMs (timeoutMs at most); the drawings read.
    std::vector<Drawing> UntilQuiet(int quietMs, int timeoutMs);
    // A drawing that is not a caret's: a caret is drawn in a rectangle narrower than 4 pixels.
    static bool Counts(const Drawing& d) { return d.rect.width() >= 4 && d.rect.height() >= 1; }
    // A drawing taller than two lines of text: a page, a list, a tree, not a caret's blink (which redraws
    // the caret's line in some views) nor a status text.
    static bool Sizable(const Drawing& d) { return d.rect.width() >= 40 && d.rect.height() >= 40; }
    // Reads the watched window's drawings until it has settled: ready() holds, no sizable drawing has come
    // for a second and process pid has used (almost) no CPU for half a second. Returns the moment of the
    // first drawing after which the window already showed what it shows at the end (a caret's difference
    // aside; a small one, such as a status text, may be it), 0 when no sizable one came within timeoutMs.
    qint64 UntilSettled(qint64 pid, const std::function<bool()>& ready, int timeoutMs);
    // Reads the watched window's drawings until its pixels have not changed (a caret's blink aside) for
    // a second and process pid has used (almost) no CPU for half a second. Returns the moment of the
    // drawing after which the window showed what it shows at the end, 0 when nothing changed within
    // timeoutMs; busyUntil (when given) takes the last moment pid was seen using CPU. For what follows a
    // key: a line's drawing is not sizable, a caret's blink redraws its line.
    qint64 UntilStill(qint64 pid, int timeoutMs, qint64* busyUntil = nullptr);
    // Drops what has come so far.
    void Drain();

    // From now on every top-level window made on the display is watched from the moment it is made, before
    // it can draw: for timing a program's first window from its start.
    void WatchNewWindows();
    // Reads the drawings of the watched window and of the windows made since WatchNewWindows for up to ms
    // (at most), handing each with its window to seen; seen returns false to stop early.
    void ReadWindows(int ms, const std::function<bool(unsigned long, const Drawing&)>& seen);
    // Whether window w is mapped, belongs to process pid, is no splash screen and its title starts or ends
    // with name.
    bool IsWindowOf(unsigned long w, qint64 pid, const QString& name) const;
    // The pixels of window w (32-bit per pixel, as the server holds them) and its size.
    QByteArray PixelsOf(unsigned long w, QSize* size) const;

    // Presses and releases a key (an X key name such as "x", "less", "Escape", "BackSpace", "ctrl+End")
    // through the server's test extension; the monotonic time just before the press was sent.
    qint64 Key(const QString& name);
    // Asks the window manager to make window w the active one, and waits (up to a second) until it is.
    void Activate(unsigned long w);
    // Moves the pointer to a screen position.
    void MovePointer(int x, int y);

    // True when some window owns the PRIMARY selection.
    bool PrimaryOwned() const;
    // The watched window's pixels in rect (32-bit per pixel, as the server holds them); request (when
    // given) takes the number of the request that read them (Drawing::request).
    QByteArray Pixels(const QRect& rect, unsigned long* request = nullptr) const;

private:
    void* m_display = nullptr; // Display*
    std::unique_ptr<WindowGrab> m_grab;
    unsigned long m_window = 0;
    unsigned long m_damage = 0;
    int m_damageEvent = 0;
    QString m_error;
    std::vector<std::pair<unsigned long, unsigned long>> m_newWindows; // window, its damage
    bool m_watchingNew = false;
};

// The CPU time process pid has used so far, in clock ticks (-1 when it cannot be read).
qint64 CpuTicks(qint64 pid);
// The minor page faults process pid has taken so far: each first touch of a page of new memory is one
// (-1 when it cannot be read).
qint64 MinorFaults(qint64 pid);
// The same in nanoseconds, summed over the process's threads as the scheduler counts them (-1 when it
// cannot be read).
qint64 CpuNs(qint64 pid);

// True when the benchmark program can reach an X display with what XWatch needs; otherwise says how to
// run it on one.
bool OnDesktop(const char* program);

// How many of the 32-bit pixels of two grabs of the same area differ (all of them when the sizes do).
qsizetype DifferingPixels(const QByteArray& a, const QByteArray& b);
// The box around the pixels that differ between two grabs of a w x h area (null when none do).
QRect DifferingBox(const QByteArray& a, const QByteArray& b, int w, int h);
// The pixels of rect within a grab of an area w pixels wide (as Pixels would have read them).
QByteArray PixelsIn(const QByteArray& grab, int w, const QRect& rect);

} // namespace bench
