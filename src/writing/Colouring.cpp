#include "writing/Colouring.h"

#include "platform/UnitLanes.h"
#include "platform/ViewUtf8.h"
#include "platform/ViewUtf8Units.h"
#include "writing/TagSpans.h"
#include "writing/mdlColor.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace Colouring {

namespace {

// The tag-prefix table: rows tried in order on the upper-cased span, the first row with a matching prefix
// decides. Entry 0 stands for the grey of META and MAP tags; the others are palette entries.
struct PrefixRow {
    std::initializer_list<const char*> prefixes;
    int entry;
};
const PrefixRow kPrefixRows[] = {
    {{"<TITLE", "</TITLE"}, 1},
    {{"<TABLE", "</TABLE"}, 2},
    {{"<TR", "</TR", "<TD", "</TD"}, 2},
    {{"<I", "</I"}, 3},
    {{"<H", "</H"}, 4},
    {{"<C", "<DIV", "</DIV", "</C"}, 16},
    {{"<SP", "</SP"}, 5},
    {{"<FORM", "<FOOT", "</FORM", "</FOOT", "<OPTION", "</OPTION", "</SELECT", "<SELECT", "<SEPARA",
      "</SEPARA"},
     7},
    {{"<B", "</B"}, 8},
    {{"<A", "</A"}, 15},
    {{"<LI", "</LI"}, 12},
    {{"<FONT", "</FONT"}, 14},
    {{"<OL", "<UL", "<DT", "<DD", "<DL", "</DD", "</OL", "</UL"}, 13},
    {{"<P", "</P"}, 6},
    {{"<M"}, 0},
    {{"<!"}, 11},
    {{"<FRAME", "</FRAME", "</NO", "<NO"}, 9},
    {{"<SCRIPT", "<EDITIT", "</EDITIT", "</SCRIPT"}, 10},
};

} // namespace

namespace {

// The character that tells the prefixes apart: the one after "<", or after "</".
char16_t keyChar(QStringView span, qsizetype at) {
    return at < span.size() ? span[at].unicode() : 0;
}
qsizetype keyIndex(QStringView span) {
    return span.size() > 1 && span[1] == u'/' ? 2 : 1;
}

// The table's prefixes sorted by their key character (upper-case ASCII), each list in table order: a span
// need only try the prefixes of its own key character. A span whose key character is not ASCII (it may
// upper-case onto an ASCII letter) tries the whole table.
struct PrefixIndex {
    struct Prefix {
        const char* text;
        int entry;
    };
    std::vector<Prefix> byKey[128];
    std::vector<Prefix> all;
    PrefixIndex() {
        for (const PrefixRow& row : kPrefixRows)
            for (const char* prefix : row.prefixes) {
                all.push_back({prefix, row.entry});
                const QLatin1StringView p(prefix);
                const char16_t key = keyChar(QString(p), keyIndex(QString(p)));
                byKey[key & 0x7F].push_back({prefix, row.entry});
            }
    }
};

} // namespace

std::optional<int> TagEntry(QStringView span) {
    static const PrefixIndex index;
    char16_t key = keyChar(span, keyIndex(span));
    if (key >= 'a' && key <= 'z') key -= 32;
    const std::vector<PrefixIndex::Prefix>& tried = key < 128 ? index.byKey[key] : index.all;
    for (const PrefixIndex::Prefix& p : tried)
        if (TagSpans::StartsWithUpper(span, p.text)) return p.entry;
    return std::nullopt;
}

ColorRun RunForEntry(qsizetype start, qsizetype length, int entry) {
    if (entry == 0) return {start, length, mdlColor::kMetaColor, false};
    return {start, length, mdlColor::kMarkupColors[entry], entry == 8};
}

namespace {

// Index of the first two-character mark ("<%" or "%>") at or after from, -1 when there is none. Found
// through its "%", which a page holds far more rarely than the characters around it.
qsizetype findMark(QStringView text, qsizetype from, bool percentFirst) {
    const qsizetype n = text.size();
    for (qsizetype i = text.indexOf(u'%', percentFirst ? from : from + 1); i >= 0;
         i = text.indexOf(u'%', i + 1)) {
        if (percentFirst) {
            if (i + 1 < n && text[i + 1] == u'>') return i;
        } else if (text[i - 1] == u'<') {
            return i - 1;
        }
    }
    return -1;
}

// The first c in [from, to), -1 when there is none.
qsizetype firstWithin(QStringView text, char16_t c, qsizetype from, qsizetype to) {
    to = std::min(to, text.size());
    if (from >= to) return -1;
    const qsizetype at = vb::UnitLanes::FirstOf(text.first(to), from, c);
    return at < to ? at : -1;
}

// The last c before `before`, -1 when there is none: looked for character by character close by (where
// a page's tags mostly have it), then searched forwards a window at a time, from the nearest window back,
// so that a long way back costs what a forward search does.
qsizetype lastBefore(QStringView text, char16_t c, qsizetype before) {
    qsizetype end = std::min(before, text.size());
    for (const qsizetype near = std::max<qsizetype>(0, end - 64); end > near;)
        if (text[--end] == c) return end;
    for (qsizetype window = 256; end > 0; window *= 2) {
        const qsizetype start = std::max<qsizetype>(0, end - window);
        qsizetype last = -1;
        for (qsizetype i = firstWithin(text, c, start, end); i >= 0; i = firstWithin(text, c, i + 1, end))
            last = i;
        if (last >= 0) return last;
        end = start;
    }
    return -1;
}

// The searches the walks make, straight through the text: for one stretch of it, or the whole of it.
class TextSearch {
public:
    explicit TextSearch(QStringView text) : m_text(text) {}
    qsizetype size() const { return m_text.size(); }
    qsizetype firstWithin(char16_t c, qsizetype from, qsizetype to) const {
        return Colouring::firstWithin(m_text, c, from, to);
    }
    QStringView span(qsizetype from, qsizetype to) const { return m_text.sliced(from, to - from); }
    qsizetype mark(qsizetype from, bool percentFirst) const { return findMark(m_text, from, percentFirst); }
    qsizetype tagEnd(qsizetype from) const { return m_text.indexOf(u'>', from); }
    qsizetype lastTagEndBefore(qsizetype before) const { return lastBefore(m_text, u'>', before); }
    // The last "%>" that begins before `before`.
    qsizetype lastBlockEndBefore(qsizetype before) const {
        qsizetype e = lastBefore(m_text, u'%', before);
        while (e >= 0 && m_text[e + 1] != u'>')
            e = lastBefore(m_text, u'%', e);
        return e;
    }

private:
    QStringView m_text;
};

// The same answers for many stretches of one page, taken in order: the places of every "<%" and "%>"
// are found in one walk over the text (a page holds few "%"), and each search for a ">" goes on from
// where the search before it ended, so that on a page with few ">" the edits far apart do not each
// search the page again.
class PlacesSearch {
public:
    explicit PlacesSearch(QStringView text) : m_text(text) {
        vb::UnitLanes::ForEachOf(text, u'%', [&](qsizetype i) {
            if (i > 0 && text[i - 1] == u'<') m_opens.push_back(i - 1);
            if (i + 1 < text.size() && text[i + 1] == u'>') m_closes.push_back(i);
        });
    }
    qsizetype size() const { return m_text.size(); }
    qsizetype firstWithin(char16_t c, qsizetype from, qsizetype to) const {
        return Colouring::firstWithin(m_text, c, from, to);
    }
    QStringView span(qsizetype from, qsizetype to) const { return m_text.sliced(from, to - from); }
    qsizetype mark(qsizetype from, bool percentFirst) const {
        const std::vector<qsizetype>& places = percentFirst ? m_closes : m_opens;
        const size_t i = firstFrom(places, from, percentFirst ? m_closeAt : m_openAt);
        return i == places.size() ? -1 : places[i];
    }
    qsizetype lastBlockEndBefore(qsizetype before) const {
        const size_t i = firstFrom(m_closes, before, m_endBeforeAt);
        return i == 0 ? -1 : m_closes[i - 1];
    }
    // The first ">" at or after from: the last answer stands for any place from where it was asked up to
    // it.
    qsizetype tagEnd(qsizetype from) const {
        if (from < m_askedFrom || (m_found >= 0 && from > m_found)) {
            m_askedFrom = from;
            m_found = Colouring::firstWithin(m_text, u'>', from, m_text.size());
        }
        return m_found;
    }
    // The last ">" before `before`: the last answer stands for any place after it up to where it was
    // asked, and a later place is searched only back to there.
    qsizetype lastTagEndBefore(qsizetype before) const {
        if (before >= m_lastAsked) {
            const qsizetype from = std::max<qsizetype>(m_lastAsked, 0);
            const qsizetype found = from < before ? lastBefore(m_text.sliced(from), u'>', before - from) : -1;
            m_lastFound = found >= 0 ? from + found : m_lastFound;
        } else if (m_lastFound >= before) {
            m_lastFound = lastBefore(m_text, u'>', before);
        }
        m_lastAsked = before;
        return m_lastFound;
    }

private:
    // The index of the first of places at or after from. The walks ask for places further on each time:
    // the search begins where the last answer of its kind stood, a few steps on before it halves.
    static size_t firstFrom(const std::vector<qsizetype>& places, qsizetype from, size_t& last) {
        size_t lo = 0;
        if (last <= places.size() && (last == 0 || places[last - 1] < from)) {
            lo = last;
            for (int step = 0; step < 4; ++step, ++lo)
                if (lo == places.size() || places[lo] >= from) return last = lo;
        }
        last = size_t(std::lower_bound(places.begin() + std::ptrdiff_t(lo), places.end(), from) -
                      places.begin());
        return last;
    }

    QStringView m_text;
    std::vector<qsizetype> m_opens, m_closes;
    mutable size_t m_openAt = 0, m_closeAt = 0, m_endBeforeAt = 0; // the last answers of firstFrom
    mutable qsizetype m_askedFrom = std::numeric_limits<qsizetype>::max(),
                      m_found = -1;                      // the last forward search
    mutable qsizetype m_lastAsked = 0, m_lastFound = -1; // the last backward search
};

// The same answers for a text read a piece at a time (an editor's text around an edit): each search
// reads as far as it must go, and the characters it looks for are found without the text between being
// made.
class PiecesSearch {
public:
    explicit PiecesSearch(const vb::TextPieces& text) : m_text(text) {}
    qsizetype size() const { return m_text.size(); }
    qsizetype firstWithin(char16_t c, qsizetype from, qsizetype to) const {
        return m_text.IndexOf(char(c), from, to);
    }
    QStringView span(qsizetype from, qsizetype to) const { return m_text.Piece(from, to); }
    qsizetype mark(qsizetype from, bool percentFirst) const {
        const qsizetype n = m_text.size();
        for (qsizetype i = m_text.IndexOf('%', percentFirst ? from : from + 1, n); i >= 0;
             i = m_text.IndexOf('%', i + 1, n)) {
            if (percentFirst) {
                if (m_text.at(i + 1) == u'>') return i;
            } else if (m_text.at(i - 1) == u'<') {
                return i - 1;
            }
        }
        return -1;
    }
    qsizetype tagEnd(qsizetype from) const { return m_text.IndexOf('>', from, m_text.size()); }
    qsizetype lastTagEndBefore(qsizetype before) const { return m_text.LastIndexOf('>', 0, before); }
    qsizetype lastBlockEndBefore(qsizetype before) const {
        qsizetype e = m_text.LastIndexOf('%', 0, before);
        while (e >= 0 && m_text.at(e + 1) != u'>')
            e = m_text.LastIndexOf('%', 0, e);
        return e;
    }

private:
    const vb::TextPieces& m_text;
};

// The same answers for a text as the editor's view holds it (platform/ViewUtf8), positions counted in
// its bytes: a whole page is coloured without a UTF-16 copy of it. The characters looked for are ASCII,
// a byte each and never a part of another character's bytes; a span is read only as far as its kind
// of tag is told.
class BytesSearch {
public:
    explicit BytesSearch(QByteArrayView bytes) : m_bytes(bytes), m_span(kSpanBytes, Qt::Uninitialized) {}
    qsizetype size() const { return m_bytes.size(); }
    qsizetype firstWithin(char16_t c, qsizetype from, qsizetype to) const {
        to = std::min(to, size());
        return from < to ? found(std::memchr(m_bytes.data() + from, c, size_t(to - from))) : -1;
    }
    // The span's first characters: at least the ten UTF-16 units a tag's kind is told by (a character is
    // at most four bytes), or all of it. Most tags begin in ASCII: ten bytes are ten units.
    QStringView span(qsizetype from, qsizetype to) const {
        const qsizetype n = std::min(to - from, kSpanBytes);
        const qsizetype ascii = std::min(n, kSpanUnits);
        QChar* out = m_span.data();
        const char* in = m_bytes.data() + from;
        qsizetype i = 0;
        for (; i < ascii && static_cast<unsigned char>(in[i]) < 0x80; ++i)
            out[i] = QLatin1Char(in[i]);
        if (i == ascii) return QStringView(out, ascii);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QChar* end = decoder.appendToBuffer(out + i, QByteArrayView(in + i, n - i));
        return QStringView(out, end - out);
    }
    qsizetype mark(qsizetype from, bool percentFirst) const {
        const qsizetype n = size();
        for (qsizetype i = firstWithin(u'%', percentFirst ? from : from + 1, n); i >= 0;
             i = firstWithin(u'%', i + 1, n)) {
            if (percentFirst) {
                if (i + 1 < n && m_bytes[i + 1] == '>') return i;
            } else if (m_bytes[i - 1] == '<') {
                return i - 1;
            }
        }
        return -1;
    }
    qsizetype tagEnd(qsizetype from) const { return firstWithin(u'>', from, size()); }

private:
    static constexpr qsizetype kSpanUnits = 10, kSpanBytes = 4 * kSpanUnits;
    qsizetype found(const void* hit) const {
        return hit ? static_cast<const char*>(hit) - m_bytes.data() : -1;
    }
    QByteArrayView m_bytes;
    mutable QString m_span;
};

// Where the tag walk may start instead of at x and find the same spans from there on: x itself when x is
// outside every span, else the "<" of the span x is in (or of the "<" the walk ends at). Every ">" ends
// the span it is in, so the walk after a ">" does not depend on what came before it.
template <class Search> qsizetype tagRestart(const Search& search, qsizetype x) {
    const qsizetype a = search.firstWithin(u'<', search.lastTagEndBefore(x) + 1, x);
    return a >= 0 ? a : x;
}

// The same for the walk over the server-script blocks: x, or the "<%" of the block x is in. Every "%>"
// ends the block it is in.
template <class Search> qsizetype scriptRestart(const Search& search, qsizetype x) {
    const qsizetype e = search.lastBlockEndBefore(x - 1);
    const qsizetype s = search.mark(e < 0 ? 0 : e + 2, false);
    return s >= 0 && s < x ? s : x;
}

// A place before from where both walks may start and find, from there on, what they find from the start.
template <class Search> qsizetype restartBefore(const Search& search, qsizetype from) {
    for (qsizetype start = from;;) {
        const qsizetype t = tagRestart(search, start);
        const qsizetype s = scriptRestart(search, t);
        if (s == t) return t;
        start = s;
    }
}

// Where both walks are in step again after an edit that ended at to: after the first ">" and the first
// "%>" written before the edit (to itself when there is neither). blockEnd takes that "%>" (-1 when there
// is none); unmatched (when given) whether a ">" or a "%>" is missing: then the walks over the text as it
// was may have met one further on that a later edit took away.
template <class Search>
qsizetype inStepAfter(const Search& search, qsizetype to, qsizetype* blockEnd, bool* unmatched = nullptr) {
    const qsizetype tagEnd = search.tagEnd(to);
    *blockEnd = search.mark(to, true);
    if (unmatched) *unmatched = tagEnd < 0 || *blockEnd < 0;
    return std::max(tagEnd < 0 ? to : tagEnd + 1, *blockEnd < 0 ? to : *blockEnd + 2);
}

// The server-script blocks that begin in [start, end), cut at end, one at a time; start is a place where
// the walk over them may begin. unclosedAt is the "<%" left open when the walk met it before end, or -1
// when the walk found no more blocks; none when it stopped at end.
template <class Search> class BlockWalk {
public:
    BlockWalk(const Search& search, qsizetype start, qsizetype end, std::optional<qsizetype>* unclosedAt)
        : m_search(search), m_from(start), m_end(end), m_unclosedAt(unclosedAt) {}
    // The next block, false when there is none.
    bool next(ColorRun& block) {
        if (m_done) return false;
        const qsizetype s = m_search.mark(m_from, false); // "<%"
        const qsizetype e =
            s < 0 || s >= m_end ? -1 : m_search.mark(s, true); // "%>", its "%" may be the one of "<%"
        if (e < 0) {
            m_done = true;
            if (s < 0)
                *m_unclosedAt = -1;
            else if (s < m_end)
                *m_unclosedAt = s;
            return false;
        }
        block = {s, std::min(e + 2, m_end) - s, mdlColor::kBlue, false};
        m_from = e + 1;
        return true;
    }

private:
    const Search& m_search;
    qsizetype m_from, m_end;
    std::optional<qsizetype>* m_unclosedAt;
    bool m_done = false;
};

// Runs laid over the blocks of a walk as both come (ascending, without overlaps among themselves): where
// both colour a character, the later wins. What goes to the sink ascends without overlaps too. No list
// of either is kept: on a large page each would be as long as the page's runs.
template <class Walk, class Sink> class Overlay {
public:
    Overlay(Walk& under, Sink& sink) : m_under(under), m_sink(sink) {}
    void add(const ColorRun& o) {
        underUpTo(o.start);
        m_sink(o);
        m_decided = o.start + o.length;
    }
    void finish() { underUpTo(std::numeric_limits<qsizetype>::max()); }

private:
    void underUpTo(qsizetype end) {
        for (;;) {
            if (!m_held && !(m_held = m_under.next(m_block))) break;
            const qsizetype blockEnd = m_block.start + m_block.length;
            if (blockEnd <= m_decided) {
                m_held = false;
                continue;
            }
            if (m_block.start >= end) break;
            const qsizetype s = std::max(m_block.start, m_decided);
            const qsizetype e = std::min(blockEnd, end);
            if (s < e) m_sink(ColorRun{s, e - s, m_block.color, m_block.bold});
            if (blockEnd > end) break; // the rest of it may show after the next run
            m_held = false;
        }
        m_decided = std::max(m_decided, end);
    }

    Walk& m_under;
    Sink& m_sink;
    ColorRun m_block;
    bool m_held = false;     // m_block is taken from the walk and not yet wholly decided
    qsizetype m_decided = 0; // everything before this position has gone to the sink
};

// The colours of the spans that begin in [start, end) and of the blocks that begin in [start, blocksEnd)
// (no earlier than end), cut at end; start is a place where both walks may begin. unclosedScriptAt is the
// "<%" left open when the block walk met it before blocksEnd, or the walk ended without one (-1), and
// none when it stopped at blocksEnd.
struct Between {
    std::optional<qsizetype> unclosedScriptAt;
    qsizetype lastSpanStart = -1, lastSpanLength = 0;
};
template <class Search, class Sink>
Between colourBetween(const Search& search, qsizetype start, qsizetype end, qsizetype blocksEnd, Sink& sink) {
    Between result;
    BlockWalk<Search> blocks(search, start, blocksEnd, &result.unclosedScriptAt);
    Overlay<BlockWalk<Search>, Sink> runs(blocks, sink);
    for (qsizetype p = start;;) {
        const qsizetype a = search.firstWithin(u'<', p, end);
        if (a < 0) break;
        const qsizetype b = search.tagEnd(a);
        if (b < 0) break;
        result.lastSpanStart = a;
        result.lastSpanLength = b - a + 1;
        if (std::optional<int> entry = TagEntry(search.span(a, b + 1)))
            runs.add(RunForEntry(a, std::min(b + 1, end) - a, *entry));
        p = b + 1;
    }
    runs.finish();
    return result;
}

// A sink that keeps the runs.
struct Collect {
    std::vector<ColorRun>& runs;
    void operator()(const ColorRun& r) { runs.push_back(r); }
};

} // namespace

ScriptBlocks ServerScriptRuns(const QString& text) {
    std::optional<qsizetype> unclosedAt;
    ScriptBlocks blocks;
    const TextSearch search(text);
    BlockWalk<TextSearch> walk(search, 0, text.size(), &unclosedAt);
    for (ColorRun block; walk.next(block);)
        blocks.runs.push_back(block);
    blocks.unclosedAt = unclosedAt.value_or(-1);
    return blocks;
}

Result ColourRuns(const QString& text, const std::function<void(const ColorRun&)>& sink) {
    const TextSearch search(text);
    const Between all = colourBetween(search, 0, text.size(), text.size(), sink);
    Result result;
    result.unclosedScriptAt = all.unclosedScriptAt.value_or(-1);
    result.lastSpanStart = all.lastSpanStart;
    result.lastSpanLength = all.lastSpanLength;
    return result;
}

Result ColourRunsOfViewBytes(QByteArrayView bytes, const std::function<void(const ColorRun&)>& sink) {
    const BytesSearch search(bytes);
    vb::ViewUtf8::UnitsOfBytes units(bytes);
    auto inUnits = [&](const ColorRun& r) {
        const qsizetype start = units(r.start);
        sink(ColorRun{start, units(r.start + r.length) - start, r.color, r.bold});
    };
    const Between all = colourBetween(search, 0, bytes.size(), bytes.size(), inUnits);
    Result result;
    if (all.lastSpanStart >= 0) {
        result.lastSpanStart = units(all.lastSpanStart);
        result.lastSpanLength = units(all.lastSpanStart + all.lastSpanLength) - result.lastSpanStart;
    }
    result.unclosedScriptAt = all.unclosedScriptAt.value_or(-1);
    if (result.unclosedScriptAt >= 0) result.unclosedScriptAt = units(result.unclosedScriptAt);
    return result;
}

Result ColourRuns(const QString& text) {
    std::vector<ColorRun> runs;
    Result result = ColourRuns(text, [&runs](const ColorRun& r) { runs.push_back(r); });
    result.runs = std::move(runs);
    return result;
}

namespace {
template <class Search> Stretch colourStretch(const Search& search, qsizetype from, qsizetype to) {
    const qsizetype n = search.size();
    from = std::clamp<qsizetype>(from, 0, n);
    to = std::clamp<qsizetype>(to, from, n);
    // Back to a place where both walks may start, before anything the edit changed; on to where both
    // walks are in step with the walks over the text as it was. Without a "%>" after the edit, nothing
    // after it takes that colour, before it or now.
    const qsizetype start = restartBefore(search, from);
    qsizetype blockEnd = -1;
    const qsizetype end = inStepAfter(search, to, &blockEnd);
    // Without a "%>" after the edit, the block walk goes on to its end (it finds no block there, but may
    // find the "<%" left open, which need not be the one left open before).
    Stretch stretch;
    Collect collect{stretch.runs};
    const Between colours = colourBetween(search, start, end, blockEnd < 0 ? n : end, collect);
    stretch.start = start;
    stretch.end = end;
    stretch.unclosedScriptAt = colours.unclosedScriptAt;
    return stretch;
}
} // namespace

Stretch ColourStretch(const vb::TextPieces& text, qsizetype from, qsizetype to) {
    if (const QString* whole = text.Whole()) return colourStretch(TextSearch(*whole), from, to);
    return colourStretch(PiecesSearch(text), from, to);
}

Stretches ColourStretches(const QString& text, const std::vector<vb::RichTextBox::Stretch>& written,
                          bool tookEnds) {
    const QStringView view(text);
    const PlacesSearch search(view);
    Stretches result;
    // The "<%" left open in the whole text: the block walk from the start, a look-up a block.
    {
        std::optional<qsizetype> unclosedAt;
        BlockWalk<PlacesSearch> walk(search, 0, text.size(), &unclosedAt);
        for (ColorRun block; walk.next(block);) {
        }
        result.unclosedScriptAt = unclosedAt.value_or(-1);
    }
    // Whether an edit after each may have taken away a ">" or a "%>" that the text as it was held: one
    // that wrote over such an end, or one written between a "%" and a ">".
    const qsizetype n = text.size();
    std::vector<bool> endTakenLater(written.size(), false);
    for (size_t k = written.size(); k-- > 1;) {
        const vb::RichTextBox::Stretch& w = written[k];
        const bool split = w.length > 0 && w.start > 0 && w.start + w.length < n &&
                           text[w.start - 1] == u'%' && text[w.start + w.length] == u'>';
        endTakenLater[k - 1] = endTakenLater[k] || tookEnds || split;
    }
    // Each edit's stretch as ColourStretch finds it; stretches that meet are one, coloured once. A stretch
    // after which no ">" or no "%>" stands takes in the next edit too when an edit after it may have taken
    // one away: the walks over the text as it was may have been in a span or a block up to it.
    struct Around {
        qsizetype start = 0, end = 0;
    };
    std::vector<Around> around;
    bool reachesNext = false;
    for (size_t k = 0; k < written.size(); ++k) {
        const qsizetype from = std::clamp<qsizetype>(written[k].start, 0, n);
        const qsizetype to = std::clamp<qsizetype>(written[k].start + written[k].length, from, n);
        qsizetype blockEnd = -1;
        bool unmatched = false;
        const qsizetype end = inStepAfter(search, to, &blockEnd, &unmatched);
        if (!around.empty() && (reachesNext || from < around.back().end)) {
            around.back().end = std::max(around.back().end, end);
        } else {
            Around a{restartBefore(search, from), end};
            while (!around.empty() && a.start < around.back().end) {
                a = {std::min(a.start, around.back().start), std::max(a.end, around.back().end)};
                around.pop_back();
            }
            around.push_back(a);
        }
        reachesNext = unmatched && endTakenLater[k];
    }
    result.stretches.reserve(around.size());
    Collect collect{result.runs};
    for (const Around& a : around) {
        const size_t before = result.runs.size();
        colourBetween(search, a.start, a.end, a.end, collect);
        result.stretches.push_back({a.start, a.end, result.runs.size() - before});
    }
    return result;
}

} // namespace Colouring
