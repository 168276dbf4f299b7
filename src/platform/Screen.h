// Twips, the mouse pointer and the window-update lock.
#pragma once

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vb {

inline constexpr int TwipsPerPixel = 15; // 1440 twips an inch at 96 dots an inch

// Both stay within what an int holds: a number beyond it (a damaged setting, a window far off screen)
// becomes the nearest one an int holds, not a wrapped one.
inline int TwipsToPixels(double twips) {
    const double pixels = twips / TwipsPerPixel + (twips >= 0 ? 0.5 : -0.5);
    if (std::isnan(pixels)) return 0;
    return static_cast<int>(
        std::clamp<double>(pixels, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
inline int PixelsToTwips(int pixels) {
    return static_cast<int>(std::clamp<qint64>(
        qint64(pixels) * TwipsPerPixel, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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
