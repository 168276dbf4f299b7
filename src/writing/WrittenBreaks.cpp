#include "writing/WrittenBreaks.h"

#include "platform/RichTextBox.h"

#include <algorithm>

namespace Writing {

namespace {

// Where the last step that shortened breaks dropped a character, in the text as it wrote it.
struct Shortened {
    const vb::RichTextBox* box = nullptr;
    quint64 revision = 0;
    std::vector<qsizetype> dropped;
};
Shortened g_last;

} // namespace

WrittenBreaks::WrittenBreaks(vb::RichTextBox& box)
    : m_box(box), m_revision(box.Revision()), m_size(box.TextLength()) {
    // Positions handed over from now on are reckoned in the page as it stands.
    g_last = {};
}

void WrittenBreaks::moved(qsizetype at, qsizetype before, qsizetype after, bool ours) {
    const qsizetype shift = after - before;
    Stretch joined{at, at + after};
    bool join = ours;
    std::vector<Stretch> kept;
    for (Stretch s : m_written) {
        // The step's own writes join what they touch; another change only what it overlaps, so that the
        // user's text written back beside a tag stays the user's.
        const bool touches =
            ours ? s.end >= at && s.start <= at + before : s.end > at && s.start < at + before;
        if (!touches) {
            kept.push_back(s.start >= at + before ? Stretch{s.start + shift, s.end + shift} : s);
            continue;
        }
        joined.start = std::min(joined.start, s.start);
        joined.end = std::max(joined.end, s.end > at + before ? s.end + shift : at + after);
        join = true;
    }
    if (join) kept.push_back(joined);
    std::sort(kept.begin(), kept.end(), [](const Stretch& a, const Stretch& b) { return a.start < b.start; });
    m_written = std::move(kept);
}

void WrittenBreaks::CatchUp() {
    if (m_box.Revision() != m_revision) {
        const std::optional<vb::RichTextBox::Stretch> changed = m_box.ChangedSince(m_revision);
        if (!changed) {
            m_written.clear(); // too long ago to tell: nothing is converted rather than the user's text
        } else {
            const qsizetype after = changed->length;
            const qsizetype before = after - (m_box.TextLength() - m_size);
            moved(changed->start, before, after, false);
        }
    }
    m_revision = m_box.Revision();
    m_size = m_box.TextLength();
}

void WrittenBreaks::Wrote(qsizetype at, qsizetype replaced, bool ours) {
    const qsizetype written = m_box.TextLength() - m_size + replaced;
    moved(at, replaced, written, ours);
    m_revision = m_box.Revision();
    m_size = m_box.TextLength();
}

void WrittenBreaks::MakeNative() {
    CatchUp();
    const QString& br = m_box.LineBreak();
    if (br == QLatin1String("\r\n") || m_written.empty()) return;
    std::vector<vb::RichTextBox::Stretch> breaks;
    Shortened shortened{&m_box, 0, {}};
    for (const Stretch& s : m_written) {
        // Only what the step wrote is read, not the whole page.
        const QString written = m_box.TextRange(s.start, s.end - s.start);
        for (qsizetype at = written.indexOf(QLatin1String("\r\n")); at >= 0;
             at = written.indexOf(QLatin1String("\r\n"), at + 2)) {
            const qsizetype i = s.start + at;
            breaks.push_back({i, 2});
            // LF keeps the second character, CR the first: the other one goes.
            shortened.dropped.push_back(br == QLatin1String("\n") ? i : i + 1);
        }
    }
    if (breaks.empty()) return;
    // One step of the history over the breaks alone: the formats, the selection and the steps before stay.
    m_box.SetTextReplacing(breaks, br);
    shortened.revision = m_box.Revision();
    g_last = std::move(shortened);
    m_written.clear();
    m_revision = m_box.Revision();
    m_size = m_box.TextLength();
}

qsizetype NativePosition(const vb::RichTextBox& box, qsizetype pos) {
    if (g_last.box != &box || g_last.revision != box.Revision()) return pos;
    const auto before = std::lower_bound(g_last.dropped.begin(), g_last.dropped.end(), pos);
    return pos - (before - g_last.dropped.begin());
}

} // namespace Writing
