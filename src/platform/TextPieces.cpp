#include "platform/TextPieces.h"

#include "platform/RichTextBox.h"

#include <algorithm>
#include <cstring>

namespace vb {

namespace {
// The first read takes this much around what was asked: the lines about a caret.
constexpr qsizetype kAround = 4096;
// A window grows by at least this much, and at least doubles: a reader walking away from where it began
// reads each part of the text once.
constexpr qsizetype kGrowth = 16 * 1024;

// The last c in text[from, to): a page's text is mostly searched back for characters it holds rarely,
// so the search goes through the C library's backward byte search.
qsizetype lastIn(QStringView text, char16_t c, qsizetype from, qsizetype to) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    if (c < 0x100) {
        const char* base = reinterpret_cast<const char*>(text.utf16());
        size_t bytes = size_t(to) * 2;
        const size_t floor = size_t(from) * 2;
        while (bytes > floor) {
            const void* hit = memrchr(base + floor, int(c), bytes - floor);
            if (!hit) return -1;
            const size_t at = size_t(static_cast<const char*>(hit) - base);
            if (at % 2 == 0 && base[at + 1] == 0) return qsizetype(at / 2);
            bytes = at;
        }
        return -1;
    }
#endif
    for (qsizetype i = to; i-- > from;)
        if (text[i] == c) return i;
    return -1;
}

qsizetype firstIn(QStringView text, char16_t c, qsizetype from, qsizetype to) {
    const qsizetype at = text.sliced(from, to - from).indexOf(QChar(c));
    return at < 0 ? -1 : from + at;
}
} // namespace

TextPieces::TextPieces(const QString& text) : m_whole(text), m_size(text.size()) {}

TextPieces::TextPieces(const RichTextBox& box) : m_box(&box), m_size(box.TextLength()) {
    if (const QString* held = box.HeldText())
        m_whole = *held;
    else
        m_inWhole = false;
}

const void* TextPieces::Source() const {
    return m_box ? static_cast<const void*>(m_box) : static_cast<const void*>(m_whole.constData());
}

QChar TextPieces::readAt(qsizetype i) const {
    if (i < 0 || i >= m_size) return {};
    cover(i, i + 1);
    return m_window[i - m_from];
}

void TextPieces::cover(qsizetype from, qsizetype to) const {
    const qsizetype end = m_from + m_window.size();
    if (from >= m_from && to <= end && !m_window.isEmpty()) return;
    const qsizetype growth = std::max(m_window.size(), kGrowth);
    if (m_window.isEmpty() || to < m_from - growth || from > end + growth) {
        // Far from what was read: a window of its own, the text between left unread.
        if (!m_window.isEmpty()) m_given.push_back(std::move(m_window));
        m_from = std::max<qsizetype>(0, from - kAround);
        m_window = m_box->TextRange(m_from, std::min(m_size, to + kAround) - m_from);
        return;
    }
    const qsizetype newFrom =
        from < m_from ? std::max<qsizetype>(0, std::min(from, m_from - growth)) : m_from;
    const qsizetype newEnd = to > end ? std::min(m_size, std::max(to, end + growth)) : end;
    QString window;
    window.reserve(newEnd - newFrom);
    window += m_box->TextRange(newFrom, m_from - newFrom);
    window += m_window;
    window += m_box->TextRange(end, newEnd - end);
    m_given.push_back(std::move(m_window));
    m_window = std::move(window);
    m_from = newFrom;
}

QStringView TextPieces::Piece(qsizetype from, qsizetype to) const {
    from = std::clamp<qsizetype>(from, 0, m_size);
    to = std::clamp<qsizetype>(to, from, m_size);
    if (from == to) return {};
    if (m_inWhole) return QStringView(m_whole).sliced(from, to - from);
    cover(from, to);
    return QStringView(m_window).sliced(from - m_from, to - from);
}

qsizetype TextPieces::IndexOf(char c, qsizetype from, qsizetype to) const {
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, m_size);
    if (from >= to) return -1;
    if (m_inWhole) return firstIn(m_whole, char16_t(c), from, to);
    // What the window holds is read there; the rest in the box's own text, none of it made.
    const qsizetype end = m_from + m_window.size();
    if (from >= m_from && from < end) {
        const qsizetype within = std::min(to, end);
        if (const qsizetype at = firstIn(m_window, char16_t(c), from - m_from, within - m_from); at >= 0)
            return m_from + at;
        from = within;
        if (from >= to) return -1;
    }
    return m_box->IndexOfAscii(c, from, to);
}

qsizetype TextPieces::LastIndexOf(char c, qsizetype from, qsizetype to) const {
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, m_size);
    if (from >= to) return -1;
    if (m_inWhole) return lastIn(m_whole, char16_t(c), from, to);
    const qsizetype end = m_from + m_window.size();
    if (to > m_from && to <= end) {
        const qsizetype within = std::max(from, m_from);
        if (const qsizetype at = lastIn(m_window, char16_t(c), within - m_from, to - m_from); at >= 0)
            return m_from + at;
        to = within;
        if (from >= to) return -1;
    }
    return m_box->LastIndexOfAscii(c, from, to);
}

} // namespace vb
