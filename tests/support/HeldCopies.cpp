/*
 * A hook blocks the thread writing a recovery copy until Release(), counting arrivals for the
 * waiting test.
 */
#include "support/HeldCopies.h"

#include "platform/FileIO.h"
#include "platform/RecoveryCopies.h"

#include <chrono>

namespace testenv {

HeldCopies::HeldCopies() {
    vb::FileIO::SetBeforeReplace([this, folder = vb::Recovery::Folder()](const QString& path) {
        // Writes outside the recovery folder pass; the slash keeps out folders that merely share
        // its prefix.
        if (!path.startsWith(folder + QLatin1Char('/'))) return;
        std::unique_lock<std::mutex> hold(m_lock);
        ++m_held;
        m_changed.notify_all();
        // Once released, later writes are still counted but do not wait.
        m_changed.wait(hold, [this] { return m_released; });
    });
}

HeldCopies::~HeldCopies() {
    // Released first, since FinishAll() needs the blocked writers to go on.
    Release();
    // No writer is inside the seam when it is cleared.
    vb::Recovery::FinishAll();
    vb::FileIO::SetBeforeReplace({});
}

bool HeldCopies::WaitHeld(int ms) {
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_held > 0; });
}

void HeldCopies::Release() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
    }
    m_changed.notify_all();
}

int HeldCopies::Held() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_held;
}

} // namespace testenv
