// A step of the program's start run once on a thread of its own: waited for where its result is needed,
// and at the latest when the program ends, so that no thread is left inside a library at the exit.
#pragma once

#include <functional>
#include <mutex>
#include <thread>

namespace vb {

class BackgroundStep {
public:
    BackgroundStep() = default;
    BackgroundStep(const BackgroundStep&) = delete;
    BackgroundStep& operator=(const BackgroundStep&) = delete;
    ~BackgroundStep() { Wait(); }

    // Starts work; a second start does nothing. False when it was not started now (started before, or
    // no thread to be had: then whoever needs its result does the work, as without this step).
    bool Start(std::function<void()> work);
    // Returns once the work started has ended (at once when none was started).
    void Wait();

private:
    std::mutex m_lock;
    std::thread m_thread;
    bool m_started = false;
};

} // namespace vb
