#include "platform/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <system_error>
#include <thread>

namespace vb::FontConfiguration {

namespace {

// A reading still going on when the program ends (a copy that hands its file to the running one and
// ends at once) is waited for, so that no thread is left inside the font library at the exit.
struct Reader {
    std::thread thread;
    ~Reader() {
        if (thread.joinable()) thread.join();
    }
};

std::mutex g_lock;
Reader g_reader;
bool g_started = false;

} // namespace

void StartReading() {
    const std::lock_guard<std::mutex> hold(g_lock);
    if (g_started) return;
    g_started = true;
    try {
        g_reader.thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: the first text reads it, as it would have.
    }
}

void WaitUntilRead() {
    const std::lock_guard<std::mutex> hold(g_lock);
    if (g_reader.thread.joinable()) g_reader.thread.join();
}

} // namespace vb::FontConfiguration
