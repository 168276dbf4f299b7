#include "platform/ViewChanges.h"

#include <algorithm>

namespace vb {

namespace {
// Enough for the keys typed between two recovery copies of a page, which ask for the change since the
// copy before: a copy asked after more changes than this takes the whole text.
constexpr size_t kRemembered = 1024;
} // namespace

void ViewChanges::Note(qsizetype from, qsizetype removed, qsizetype inserted, qsizetype size) {
    if (m_changes.size() == kRemembered) m_changes.erase(m_changes.begin());
    m_changes.push_back({++m_revision, from, size - from - inserted, size - inserted + removed});
}

void ViewChanges::Replaced() {
    m_changes.clear();
    m_replaced = ++m_revision;
}

std::optional<ViewChanges::Since> ViewChanges::ChangedSince(quint64 revision, qsizetype size) const {
    if (revision > m_revision || revision < m_replaced) return std::nullopt;
    if (revision == m_revision) return Since{size, 0, size};
    if (m_changes.empty() || m_changes.front().revision > revision + 1) return std::nullopt; // too old
    // Each change keeps the bytes before its place and the bytes after its end: so do they all, as far as
    // the first of them and the least of them after.
    Since since{size, size, 0};
    for (auto it = m_changes.rbegin(); it != m_changes.rend() && it->revision > revision; ++it) {
        since.from = std::min(since.from, it->from);
        since.keptAfter = std::min(since.keptAfter, it->keptAfter);
        since.before = it->before;
    }
    return since;
}

} // namespace vb
