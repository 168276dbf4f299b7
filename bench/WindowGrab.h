// Reads a window's pixels from the X server for a benchmark's watcher. Through a block of memory shared
// with the server where it offers that: a whole window is then copied once, inside the server, instead of
// being sent over the connection, so a read holds the server and the watcher up for a moment only and
// the drawings the watched program sends meanwhile are taken and read when they come.
#pragma once

#include <QByteArray>
#include <QRect>

#include <vector>

namespace bench {

class WindowGrab {
public:
    explicit WindowGrab(void* display); // Display*
    ~WindowGrab();
    WindowGrab(const WindowGrab&) = delete;
    WindowGrab& operator=(const WindowGrab&) = delete;

    // The pixels of area (within window w) as 32 bits a pixel, rows one after another; empty when the
    // window is not shown or is gone. request (when given) takes the number of the connection's request
    // that read them.
    QByteArray Read(unsigned long w, const QRect& area, unsigned long* request = nullptr);
    // Makes ready for count reads of window w at its present size: the shared block (which the server
    // gets to know by a first read) and count blocks of bytes. A read then fills memory the system has
    // already handed over, rather than waiting for it page by page while the program draws on.
    void Prepare(unsigned long w, int count);

private:
    bool shared(qsizetype bytes); // a shared block of at least bytes, attached by the server
    void release();
    QByteArray ready(const QRect& area); // a block made ready that holds area, or none

    void* m_display;
    bool m_offered = false;    // the server has the shared-memory extension and it has not failed
    void* m_segment = nullptr; // XShmSegmentInfo
    qsizetype m_bytes = 0;
    std::vector<QByteArray> m_ready; // blocks made ready, each taken by a read
};

} // namespace bench
