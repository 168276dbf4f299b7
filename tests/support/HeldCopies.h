// Holds the recovery copies' worker at the last moment of a copy's write, the new copy written beside the
// old one but not yet put in its place, until released: what the program does meanwhile on its own thread
// is seen while a copy is still being written. The hold ends, at the latest, when the object goes (every
// write it held done, the seam cleared).
#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>

namespace testenv {

class HeldCopies {
public:
    HeldCopies();
    ~HeldCopies();
    HeldCopies(const HeldCopies&) = delete;
    HeldCopies& operator=(const HeldCopies&) = delete;

    // Waits until a write is held (false after ms without one).
    bool WaitHeld(int ms = 30000);
    // The writes held go on, and those to come are not held.
    void Release();
    // Writes held so far.
    int Held();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_held = 0;
    bool m_released = false;
};

} // namespace testenv
