#include "writing/Colouring.h"

#include "writing/TagSpans.h"
#include "writing/mdlColor.h"

#include <algorithm>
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

// The last c before `before`, -1 when there is none: searched forwards a window at a time, from the
// nearest window back, so that a long way back costs what a forward search does.
qsizetype lastBefore(QStringView text, char16_t c, qsizetype before) {
    for (qsizetype window = 256, end = std::min(before, text.size()); end > 0; window *= 2) {
        const qsizetype start = std::max<qsizetype>(0, end - window);
        qsizetype last = -1;
        for (qsizetype i = text.indexOf(QChar(c), start); i >= 0 && i < end;
             i = text.indexOf(QChar(c), i + 1))
            last = i;
        if (last >= 0) return last;
        end = start;
    }
    return -1;
}

// Where the tag walk may start instead of at x and find the same spans from there on: x itself when x is
// outside every span, else the "<" of the span x is in (or of the "<" the walk ends at). Every ">" ends
// the span it is in, so the walk after a ">" does not depend on what came before it.
qsizetype tagRestart(QStringView text, qsizetype x) {
    const qsizetype a = text.indexOf(u'<', lastBefore(text, u'>', x) + 1);
    return a >= 0 && a < x ? a : x;
}

// The same for the walk over the server-script blocks: x, or the "<%" of the block x is in. Every "%>"
// ends the block it is in.
qsizetype scriptRestart(QStringView text, qsizetype x) {
    qsizetype e = lastBefore(text, u'%', x - 1);
    while (e >= 0 && text[e + 1] != u'>')
        e = lastBefore(text, u'%', e);
    const qsizetype s = findMark(text, e < 0 ? 0 : e + 2, false);
    return s >= 0 && s < x ? s : x;
}

// The server-script blocks that begin in [start, end), cut at end, one at a time; start is a place where
// the walk over them may begin. unclosedAt is the "<%" left open when the walk met it before end, or -1
// when the walk found no more blocks; none when it stopped at end.
class BlockWalk {
public:
    BlockWalk(QStringView text, qsizetype start, qsizetype end, std::optional<qsizetype>* unclosedAt)
        : m_text(text), m_from(start), m_end(end), m_unclosedAt(unclosedAt) {}
    // The next block, false when there is none.
    bool next(ColorRun& block) {
        if (m_done) return false;
        const qsizetype s = findMark(m_text, m_from, false); // "<%"
        const qsizetype e =
            s < 0 || s >= m_end ? -1 : findMark(m_text, s, true); // "%>", its "%" may be the one of "<%"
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
    QStringView m_text;
    qsizetype m_from, m_end;
    std::optional<qsizetype>* m_unclosedAt;
    bool m_done = false;
};

// Runs laid over the blocks of a walk as both come (ascending, without overlaps among themselves): where
// both colour a character, the later wins. What goes to the sink ascends without overlaps too. No list
// of either is kept: on a large page each would be as long as the page's runs.
template <class Sink> class Overlay {
public:
    Overlay(BlockWalk& under, Sink& sink) : m_under(under), m_sink(sink) {}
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

    BlockWalk& m_under;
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
template <class Sink>
Between colourBetween(const QString& text, qsizetype start, qsizetype end, qsizetype blocksEnd, Sink& sink) {
    Between result;
    const QStringView view(text);
    BlockWalk blocks(view, start, blocksEnd, &result.unclosedScriptAt);
    Overlay<Sink> runs(blocks, sink);
    for (qsizetype p = start;;) {
        const qsizetype a = view.indexOf(u'<', p);
        if (a < 0 || a >= end) break;
        const qsizetype b = view.indexOf(u'>', a);
        if (b < 0) break;
        result.lastSpanStart = a;
        result.lastSpanLength = b - a + 1;
        if (std::optional<int> entry = TagEntry(view.sliced(a, b - a + 1)))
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
    BlockWalk walk(text, 0, text.size(), &unclosedAt);
    for (ColorRun block; walk.next(block);)
        blocks.runs.push_back(block);
    blocks.unclosedAt = unclosedAt.value_or(-1);
    return blocks;
}

Result ColourRuns(const QString& text, const std::function<void(const ColorRun&)>& sink) {
    const Between all = colourBetween(text, 0, text.size(), text.size(), sink);
    Result result;
    result.unclosedScriptAt = all.unclosedScriptAt.value_or(-1);
    result.lastSpanStart = all.lastSpanStart;
    result.lastSpanLength = all.lastSpanLength;
    return result;
}

Result ColourRuns(const QString& text) {
    std::vector<ColorRun> runs;
    Result result = ColourRuns(text, [&runs](const ColorRun& r) { runs.push_back(r); });
    result.runs = std::move(runs);
    return result;
}

Stretch ColourStretch(const QString& text, qsizetype from, qsizetype to) {
    const QStringView view(text);
    from = std::clamp<qsizetype>(from, 0, text.size());
    to = std::clamp<qsizetype>(to, from, text.size());
    // Back to a place where both walks may start, before anything the edit changed.
    qsizetype start = from;
    for (;;) {
        const qsizetype t = tagRestart(view, start);
        const qsizetype s = scriptRestart(view, t);
        if (s == t) {
            start = t;
            break;
        }
        start = s;
    }
    // On to where both walks are in step with the walks over the text as it was: after the first ">" and
    // the first "%>" written before the edit. Without one, nothing after the edit takes that colour,
    // before it or now.
    const qsizetype tagEnd = view.indexOf(u'>', to);
    const qsizetype blockEnd = findMark(view, to, true);
    const qsizetype end = std::max(tagEnd < 0 ? to : tagEnd + 1, blockEnd < 0 ? to : blockEnd + 2);
    // Without a "%>" after the edit, the block walk goes on to its end (it finds no block there, but may
    // find the "<%" left open, which need not be the one left open before).
    Stretch stretch;
    Collect collect{stretch.runs};
    const Between colours = colourBetween(text, start, end, blockEnd < 0 ? text.size() : end, collect);
    stretch.start = start;
    stretch.end = end;
    stretch.unclosedScriptAt = colours.unclosedScriptAt;
    return stretch;
}

} // namespace Colouring
