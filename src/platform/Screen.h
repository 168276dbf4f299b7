// Twips, the mouse pointer and the window-update lock.
#pragma once

#include <QPointer>
#include <QWidget>

namespace vb {

inline constexpr int TwipsPerPixel = 15; // 1440 twips an inch at 96 dots an inch

inline int TwipsToPixels(double twips) {
    return static_cast<int>(twips / TwipsPerPixel + (twips >= 0 ? 0.5 : -0.5));
}
inline int PixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}

enum MousePointerShape { vbDefault = 0, vbHourglass = 11 };

// Shows the hourglass for its lifetime and restores the pointer on every path: over the whole screen,
// or, given a window, over that window alone (a dialog's MousePointer; null means the screen).
class ScopedHourglass {
public:
    ScopedHourglass();
    explicit ScopedHourglass(QWidget* on);
    ~ScopedHourglass();
    ScopedHourglass(const ScopedHourglass&) = delete;
    ScopedHourglass& operator=(const ScopedHourglass&) = delete;

private:
    QPointer<QWidget> m_on;
    bool m_screen = true;
    bool m_hadCursor = false;
    QCursor m_cursor;
};

// Freezes the drawing of one window for its lifetime (the platform's update lock); unlocked on every path.
class ScopedUpdateLock {
public:
    explicit ScopedUpdateLock(QWidget* w);
    ~ScopedUpdateLock();
    ScopedUpdateLock(const ScopedUpdateLock&) = delete;
    ScopedUpdateLock& operator=(const ScopedUpdateLock&) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_wasEnabled = true;
};

// How many hourglasses and update locks are in force: tests check that every path releases them.
int ActiveHourglassCount();
int ActiveUpdateLockCount();

} // namespace vb
