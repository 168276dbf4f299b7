#include "writing/Colouring.h"

#include "writing/TagSpans.h"
#include "writing/mdlColor.h"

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

// Runs laid over the runs of under as they come (ascending, without overlaps among themselves): where both
// colour a character, the later wins. The result ascends without overlaps too. No list of the runs laid
// over is kept: on a large page it would be as long as the result.
class Overlay {
public:
    // overCount: at most how many runs will be laid over (the result is made room for once).
    Overlay(const std::vector<ColorRun>& under, size_t overCount) : m_under(under) {
        // Each run laid over may part one run of under in two.
        m_out.reserve(under.size() + 2 * overCount + 1);
    }
    void add(const ColorRun& o) {
        underUpTo(o.start);
        m_out.push_back(o);
        m_decided = o.start + o.length;
    }
    std::vector<ColorRun> finish() {
        underUpTo(std::numeric_limits<qsizetype>::max());
        return std::move(m_out);
    }

private:
    void underUpTo(qsizetype end) {
        while (m_i < m_under.size() && m_under[m_i].start + m_under[m_i].length <= m_decided)
            ++m_i;
        for (size_t k = m_i; k < m_under.size() && m_under[k].start < end; ++k) {
            const qsizetype s = std::max(m_under[k].start, m_decided);
            const qsizetype e = std::min(m_under[k].start + m_under[k].length, end);
            if (s < e) m_out.push_back({s, e - s, m_under[k].color, m_under[k].bold});
        }
        m_decided = std::max(m_decided, end);
    }

    const std::vector<ColorRun>& m_under;
    std::vector<ColorRun> m_out;
    size_t m_i = 0;
    qsizetype m_decided = 0; // everything before this position has its run in m_out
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

} // namespace

ScriptBlocks ServerScriptRuns(const QString& text) {
    ScriptBlocks blocks;
    const QStringView view(text);
    qsizetype from = 0;
    for (;;) {
        const qsizetype s = findMark(view, from, false); // "<%"
        if (s < 0) return blocks;
        const qsizetype e = findMark(view, s, true); // "%>", its "%" may be the one of "<%"
        if (e < 0) {
            blocks.unclosedAt = s;
            return blocks;
        }
        blocks.runs.push_back({s, e - s + 2, mdlColor::kBlue, false});
        from = e + 1;
    }
}

Result ColourRuns(const QString& text) {
    Result result;
    const ScriptBlocks blocks = ServerScriptRuns(text);
    result.unclosedScriptAt = blocks.unclosedAt;
    Overlay runs(blocks.runs, size_t(text.count(QLatin1Char('<'))));
    TagSpans::ForEach(text, [&](qsizetype a, qsizetype b) {
        result.lastSpanStart = a;
        result.lastSpanLength = b - a + 1;
        if (std::optional<int> entry = TagEntry(QStringView(text).mid(a, b - a + 1)))
            runs.add(RunForEntry(a, b - a + 1, *entry));
    });
    result.runs = runs.finish();
    return result;
}

} // namespace Colouring
