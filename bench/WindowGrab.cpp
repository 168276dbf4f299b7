/*
 * Copies a rectangle of a window into tightly packed rows of four bytes a pixel. Read first tries
 * a segment shared with the X server and, after one failure there, stays with plain XGetImage for
 * the life of the object. Prepare is meant to run before timing, so that later reads find the
 * segment and their result blocks in place.
 */
#include "WindowGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace bench {

namespace {

Display* dpy(void* d) {
    return static_cast<Display*>(d);
}

// Rows of a 32-bit image, packed, in bytes (a block made ready, or none).
QByteArray rowsOf(const XImage& image, int width, int height, QByteArray bytes) {
    if (image.bits_per_pixel != 32) return {};
    bytes.resize(qsizetype(width) * height * 4);
    // Rows in the image start bytes_per_line apart, which may include padding, so they are copied
    // one at a time to close the gaps.
    for (int y = 0; y < height; ++y)
        std::memcpy(bytes.data() + qsizetype(y) * width * 4, image.data + qsizetype(y) * image.bytes_per_line,
                    size_t(width) * 4);
    return bytes;
}

} // namespace

WindowGrab::WindowGrab(void* display) : m_display(display) {
    m_offered = display && XShmQueryExtension(dpy(display));
}

WindowGrab::~WindowGrab() {
    release();
}

void WindowGrab::release() {
    auto* info = static_cast<XShmSegmentInfo*>(m_segment);
    if (!info) return;
    XShmDetach(dpy(m_display), info);
    // Waits until the server has handled the detach before the memory is unmapped here.
    XSync(dpy(m_display), False);
    shmdt(info->shmaddr);
    delete info;
    m_segment = nullptr;
    m_bytes = 0;
}

// A segment that is large enough is kept, so it grows but does not shrink; a larger request
// replaces it.
bool WindowGrab::shared(qsizetype bytes) {
    if (m_segment && m_bytes >= bytes) return true;
    release();
    auto* info = new XShmSegmentInfo{};
    info->shmid = shmget(IPC_PRIVATE, size_t(bytes), IPC_CREAT | 0600);
    if (info->shmid < 0) {
        delete info;
        return false;
    }
    info->shmaddr = static_cast<char*>(shmat(info->shmid, nullptr, 0));
    info->readOnly = False;
    const bool attached = info->shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(dpy(m_display), info);
    // XShmAttach merely queues its request. The server must have attached before the segment is
    // marked for removal below, since not every system lets a marked one be attached.
    XSync(dpy(m_display), False);
    // Gone once both sides let go of it, also when this process ends unexpectedly.
    shmctl(info->shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (info->shmaddr != reinterpret_cast<char*>(-1)) shmdt(info->shmaddr);
        delete info;
        return false;
    }
    m_segment = info;
    m_bytes = bytes;
    return true;
}

// The old blocks are dropped first, so the trial read takes none of them. Filling with zeros
// writes to the memory, which makes the system supply it now: a window of 1100 by 800 takes
// 3,520,000 bytes a block.
void WindowGrab::Prepare(unsigned long w, int count) {
    XWindowAttributes a{};
    if (!m_display || !XGetWindowAttributes(dpy(m_display), w, &a)) return;
    m_ready.clear();
    Read(w, QRect(0, 0, a.width, a.height));
    for (int i = 0; i < count; ++i)
        m_ready.emplace_back(qsizetype(a.width) * a.height * 4, '\0');
}

// Looking at the last block is enough, as Prepare makes them all one size. When none fits, rowsOf
// allocates its own.
QByteArray WindowGrab::ready(const QRect& area) {
    const qsizetype bytes = qsizetype(area.width()) * area.height() * 4;
    if (m_ready.empty() || m_ready.back().size() < bytes) return {};
    QByteArray block = std::move(m_ready.back());
    m_ready.pop_back();
    return block;
}

QByteArray WindowGrab::Read(unsigned long w, const QRect& area, unsigned long* request) {
    Display* d = dpy(m_display);
    XWindowAttributes a{};
    if (!d || !w || area.isEmpty() || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return {};
    if (m_offered && shared(qsizetype(area.width()) * area.height() * 4)) {
        auto* info = static_cast<XShmSegmentInfo*>(m_segment);
        XImage* image = XShmCreateImage(d, a.visual, unsigned(a.depth), ZPixmap, info->shmaddr, info,
                                        unsigned(area.width()), unsigned(area.height()));
        if (image) {
            // Taken right before the call, so it is that request's number; another request sent in
            // between would make it wrong.
            if (request) *request = NextRequest(d);
            const bool read = XShmGetImage(d, w, image, area.x(), area.y(), AllPlanes);
            QByteArray bytes = read ? rowsOf(*image, area.width(), area.height(), ready(area)) : QByteArray();
            image->data = nullptr; // the shared block stays
            XDestroyImage(image);
            if (read) return bytes;
        }
        // The server would not: read over the connection from now on.
        release();
        m_offered = false;
    }
    if (request) *request = NextRequest(d);
    XImage* image = XGetImage(d, w, area.x(), area.y(), unsigned(area.width()), unsigned(area.height()),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    QByteArray bytes = rowsOf(*image, area.width(), area.height(), ready(area));
    XDestroyImage(image);
    return bytes;
}

} // namespace bench
