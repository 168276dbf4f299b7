// The text of a rich-text box as its view holds it: positions counted through the view's index of UTF-16
// positions, pieces of the text read from its bytes, the whole text made when asked and kept while it is
// read, and the marks that tell what the view's stand-ins stand for.
#include "platform/RichTextBox.h"

#include "platform/FileIO.h"
#include "platform/RichTextView.h"

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vb {

using Sci = QsciScintillaBase;

namespace {
// Positions this far into a line are not counted from its start when the line allows: the count walks
// the line a character at a time, dearer past this than the look-ups that tell whether every character
// of the line is one byte (a minified page is one line of megabytes, and every key asks for the caret's
// position several times).
constexpr qsizetype kCountAtOnce = 64;
// The whole text goes when no one has read it for this long.
constexpr int kWholeKeptMs = 1000;
// A whole text let go of at least this many characters ends the work on a large page (its load, colouring
// and first reads): the memory freed meanwhile between what stays goes back to the system then, instead
// of staying with the program for good.
constexpr qsizetype kGiveBackAfter = 1 << 20;

int bytesOfLead(unsigned char c) {
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}
} // namespace

// ---------------------------------------------------------------- positions

// Bytes and UTF-16 positions are equal in number only when every character of the line is one byte in
// the view: positions in it then map by their offset from the line's start, without counting.
bool RichTextBox::lineOfSingleBytes(long line) const {
    return !m_unitsIndexed ||
           sci(Sci::SCI_POSITIONFROMLINE, line + 1) - sci(Sci::SCI_POSITIONFROMLINE, line) ==
               unitLineStart(line + 1) - unitLineStart(line);
}

std::pair<qsizetype, bool> RichTextBox::viewOf(qsizetype p) const {
    // Through the view's index of each line's first UTF-16 position: a line is counted, never the page.
    p = std::clamp<qsizetype>(p, 0, m_size);
    const long length = sci(Sci::SCI_GETLENGTH);
    if (p == m_size) return {length, false};
    // A view not indexed holds single-byte characters only: its bytes are the model's units.
    if (!m_unitsIndexed) return {std::min<qsizetype>(p, length), false};
    const long line = lineOfUnit(p);
    const long lineStart = sci(Sci::SCI_POSITIONFROMLINE, line);
    const long first = unitLineStart(line);
    if (p <= first) return {lineStart, false};
    if (p - first > kCountAtOnce && lineOfSingleBytes(line))
        return {std::min<qsizetype>(lineStart + (p - first), length), false};
    // A count that ends inside a character of two units has the view give no position after the line's
    // start: p is then that character's second half.
    if (const long v = sci(Sci::SCI_POSITIONRELATIVECODEUNITS, lineStart, p - first); v > lineStart)
        return {v, false};
    const long pair = sci(Sci::SCI_POSITIONRELATIVECODEUNITS, lineStart, p - first - 1);
    return pair >= lineStart ? std::pair<qsizetype, bool>{pair, true}
                             : std::pair<qsizetype, bool>{length, false};
}

qsizetype RichTextBox::toViewRaw(qsizetype p) const {
    return viewOf(p).first;
}

qsizetype RichTextBox::ToView(qsizetype p) const {
    // Between the CR and the LF of a pair is the end of the line; inside a surrogate pair, before it.
    const auto [v, insidePair] = viewOf(p);
    if (insidePair) return v;
    return pairAt(v) ? v - 1 : v;
}

qsizetype RichTextBox::ToModel(qsizetype v) const {
    v = std::clamp<qsizetype>(v, 0, sci(Sci::SCI_GETLENGTH));
    if (!m_unitsIndexed) return v;
    const long line = sci(Sci::SCI_LINEFROMPOSITION, v);
    const long lineStart = sci(Sci::SCI_POSITIONFROMLINE, line);
    const long first = unitLineStart(line);
    if (v - lineStart > kCountAtOnce && lineOfSingleBytes(line)) return first + (v - lineStart);
    return first + (v > lineStart ? sci(Sci::SCI_COUNTCODEUNITS, lineStart, v) : 0);
}

// ---------------------------------------------------------------- reading the text

QString RichTextBox::viewText(qsizetype from, qsizetype to) const {
    if (from >= to) return {};
    QByteArray bytes(to - from + 1, Qt::Uninitialized);
    m_view->SendScintilla(Sci::SCI_GETTEXTRANGE, long(from), long(to), bytes.data());
    bytes.truncate(to - from);
    QString text = FileIO::FromUtf8(bytes);
    giveStandInsBack(text, from, bytes);
    return text;
}

void RichTextBox::giveStandInsBack(QString& text, qsizetype viewFrom, QByteArrayView bytes) const {
    if (!m_anyStandIn) return;
    qsizetype byte = 0, unit = 0; // byte of bytes and its unit of text
    for (const ViewUtf8::StandIn& s : standInsIn(viewFrom, viewFrom + bytes.size())) {
        // The characters before the stand-in are counted to find its place in the text.
        for (; byte < s.byte; ++byte)
            unit += ((uchar(bytes[byte]) & 0xC0) != 0x80) + (uchar(bytes[byte]) >= 0xF0);
        const int n = bytesOfLead(uchar(bytes[byte]));
        if (n == 4) {
            text[unit] = QChar::highSurrogate(s.value);
            text[unit + 1] = QChar::lowSurrogate(s.value);
            unit += 2;
        } else {
            text[unit] = QChar(char16_t(s.value));
            unit += 1;
        }
        byte += n;
    }
}

std::vector<ViewUtf8::StandIn> RichTextBox::standInsIn(qsizetype from, qsizetype to) const {
    std::vector<ViewUtf8::StandIn> standIns;
    if (!m_anyStandIn) return standIns;
    // A run of the mark covers stand-ins of one value side by side.
    qsizetype pos = from;
    while (pos < to) {
        const long value = sci(Sci::SCI_INDICATORVALUEAT, kStandInIndicator, pos);
        const qsizetype runEnd = std::min<qsizetype>(sci(Sci::SCI_INDICATOREND, kStandInIndicator, pos), to);
        if (runEnd <= pos) break;
        for (qsizetype at = pos; value != 0 && at < runEnd;
             at += bytesOfLead(uchar(sci(Sci::SCI_GETCHARAT, at))))
            standIns.push_back({at - from, char32_t(value)});
        pos = runEnd;
    }
    return standIns;
}

ViewUtf8::Text RichTextBox::viewPiece(qsizetype from, qsizetype to) const {
    // Copied around the view's gap, which stays where typing keeps it.
    ViewUtf8::Text copy;
    if (from >= to) return copy;
    copy.bytes = QByteArray(to - from + 1, Qt::Uninitialized);
    m_view->SendScintilla(Sci::SCI_GETTEXTRANGE, long(from), long(to), copy.bytes.data());
    copy.bytes.truncate(to - from);
    copy.standIns = standInsIn(from, to);
    return copy;
}

ViewUtf8::Text RichTextBox::ViewCopy() const {
    return viewPiece(0, sci(Sci::SCI_GETLENGTH));
}

std::optional<ViewUtf8::Change> RichTextBox::ViewChangeSince(quint64 revision) const {
    const qsizetype n = sci(Sci::SCI_GETLENGTH);
    const std::optional<ViewChanges::Since> since = m_viewChanges.ChangedSince(revision, n);
    if (!since) return std::nullopt;
    return ViewUtf8::Change{since->from, since->keptAfter, since->before,
                            viewPiece(since->from, n - since->keptAfter)};
}

void RichTextBox::noteViewChange(qsizetype from, qsizetype removed, qsizetype inserted) {
    m_viewChanges.Note(from, removed, inserted, sci(Sci::SCI_GETLENGTH));
}

void RichTextBox::markStandIns(qsizetype viewFrom, qsizetype bytes,
                               const std::vector<ViewUtf8::StandIn>& standIns) {
    // A mark the edit's place had stretches over text written at its end: the written text's are its own.
    if (!m_anyStandIn && standIns.empty()) return;
    sci(Sci::SCI_SETINDICATORCURRENT, kStandInIndicator);
    if (m_anyStandIn && bytes > 0) sci(Sci::SCI_INDICATORCLEARRANGE, viewFrom, bytes);
    for (const ViewUtf8::StandIn& s : standIns) {
        sci(Sci::SCI_SETINDICATORVALUE, s.value);
        sci(Sci::SCI_INDICATORFILLRANGE, viewFrom + s.byte, s.value > 0xFFFF ? 4 : 3);
    }
    m_anyStandIn = m_anyStandIn || !standIns.empty();
}

QString RichTextBox::textRange(qsizetype a, qsizetype b) const {
    a = std::clamp<qsizetype>(a, 0, m_size);
    b = std::clamp<qsizetype>(b, a, m_size);
    if (a == b) return {};
    if (m_wholeKept) return m_whole.mid(a, b - a);
    const auto [from, fromInside] = viewOf(a);
    auto [to, toInside] = viewOf(b);
    QString text = viewText(from, toInside ? to + 4 : to);
    if (toInside) text.chop(1);
    if (fromInside) text.remove(0, 1);
    return text;
}

char16_t RichTextBox::unitAt(qsizetype p) const {
    if (p < 0 || p >= m_size) return 0;
    if (m_wholeKept) return m_whole[p].unicode();
    const auto [v, inside] = viewOf(p);
    const auto lead = uchar(sci(Sci::SCI_GETCHARAT, v));
    if (lead < 0x80 && !m_anyStandIn) return lead;
    const QString c = viewText(v, v + bytesOfLead(lead));
    return c.isEmpty() ? 0 : c[inside && c.size() > 1 ? 1 : 0].unicode();
}

void RichTextBox::forEachViewPart(qsizetype from, qsizetype to, bool backwards,
                                  const std::function<bool(qsizetype, QByteArrayView)>& look) const {
    // A stretch that spans the gap would have the view move its gap, the text between, out of the place
    // typing keeps it at.
    const qsizetype gap = std::clamp<qsizetype>(sci(Sci::SCI_GETGAPPOSITION), from, to);
    const std::pair<qsizetype, qsizetype> parts[2] = {{from, gap}, {gap, to}};
    for (int k = 0; k < 2; ++k) {
        const auto [a, b] = parts[backwards ? 1 - k : k];
        if (a >= b) continue;
        const auto* bytes = reinterpret_cast<const char*>(sci(Sci::SCI_GETRANGEPOINTER, a, b - a));
        if (look(a, QByteArrayView(bytes, b - a))) return;
    }
}

qsizetype RichTextBox::IndexOfAscii(char c, qsizetype from, qsizetype to) const {
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, m_size);
    if (from >= to) return -1;
    if (m_wholeKept) {
        const qsizetype at = QStringView(m_whole).sliced(from, to - from).indexOf(QLatin1Char(c));
        return at < 0 ? -1 : from + at;
    }
    // An ASCII character is one byte of the view, never a part of another character's bytes.
    qsizetype found = -1;
    forEachViewPart(viewOf(from).first, viewOf(to).first, false, [&](qsizetype at, QByteArrayView bytes) {
        const void* hit = std::memchr(bytes.data(), c, size_t(bytes.size()));
        if (hit) found = ToModel(at + (static_cast<const char*>(hit) - bytes.data()));
        return hit != nullptr;
    });
    return found;
}

qsizetype RichTextBox::LastIndexOfAscii(char c, qsizetype from, qsizetype to) const {
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, m_size);
    if (from >= to) return -1;
    if (m_wholeKept) {
        const qsizetype at = QStringView(m_whole).sliced(from, to - from).lastIndexOf(QLatin1Char(c));
        return at < 0 ? -1 : from + at;
    }
    qsizetype found = -1;
    forEachViewPart(viewOf(from).first, viewOf(to).first, true, [&](qsizetype at, QByteArrayView bytes) {
        const void* hit = memrchr(bytes.data(), c, size_t(bytes.size()));
        if (hit) found = ToModel(at + (static_cast<const char*>(hit) - bytes.data()));
        return hit != nullptr;
    });
    return found;
}

QString RichTextBox::TextRange(qsizetype start, qsizetype length) const {
    return textRange(start, length < 0 ? m_size : start + length);
}

const QString& RichTextBox::Text() const {
    return whole();
}

QByteArrayView RichTextBox::ViewBytes() const {
    const qsizetype n = sci(Sci::SCI_GETLENGTH);
    return {static_cast<const char*>(m_view->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER)), n};
}

const QString& RichTextBox::whole() const {
    if (!m_wholeKept) {
        const QByteArrayView bytes = ViewBytes();
        m_whole = FileIO::FromUtf8(bytes);
        giveStandInsBack(m_whole, 0, bytes);
        m_wholeKept = true;
        wholeDropLater();
    }
    m_wholeRead = true;
    return m_whole;
}

void RichTextBox::wholeDropLater() const {
    if (!m_wholeTimer->isActive()) m_wholeTimer->start(kWholeKeptMs);
}

void RichTextBox::giveBackLater() {
    // A large text read straight into the view is never let go whole: the end of its first work (the
    // colours indexed, a second without reads of a whole text) gives back what that work freed.
    m_giveBack = m_size >= kGiveBackAfter;
    if (m_giveBack) wholeDropLater();
}

void RichTextBox::dropWholeIfUnread() {
    // Read since the last look, or a reader may be waiting in a modal window's loop: kept a while more.
    if (!m_wholeKept) {
        if (!m_giveBack) return;
        if (!m_runs.Indexed()) {
            m_wholeTimer->start(kWholeKeptMs);
            return;
        }
        m_giveBack = false;
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        return;
    }
    if (m_wholeRead || QThread::currentThread()->loopLevel() > 1) {
        m_wholeRead = false;
        m_wholeTimer->start(kWholeKeptMs);
        return;
    }
    ReleaseText();
}

void RichTextBox::ReleaseText() {
    const bool large = m_whole.size() >= kGiveBackAfter;
    m_giveBack = m_giveBack && !large;
    m_whole = QString();
    m_wholeKept = false;
    m_wholeRead = false;
#ifdef __GLIBC__
    if (large) malloc_trim(0);
#else
    Q_UNUSED(large);
#endif
}

void RichTextBox::keepWhole(QString&& text) {
    m_whole = std::move(text);
    m_wholeKept = true;
    m_wholeRead = true;
    wholeDropLater();
}

namespace {
// [a, b) of text replaced by inserted. The text's room grows by an eighth at a time: a string grown only
// to the size asked is moved whole on every key typed into a large page.
void replaceText(QString& text, qsizetype a, qsizetype b, const QString& inserted) {
    const qsizetype size = text.size() + inserted.size() - (b - a);
    if (size > text.capacity()) text.reserve(size + size / 8);
    text.replace(a, b - a, inserted);
}
} // namespace

void RichTextBox::textEdited(qsizetype a, qsizetype b, const QString& inserted) {
    m_size += inserted.size() - (b - a);
    if (m_wholeKept) replaceText(m_whole, a, b, inserted);
}

} // namespace vb
