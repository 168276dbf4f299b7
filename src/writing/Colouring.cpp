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

// Runs of over laid on runs of under: where both colour a character, over wins. Both are ascending and
// without overlaps among themselves; so is the result.
std::vector<ColorRun> overlay(const std::vector<ColorRun>& under, const std::vector<ColorRun>& over) {
    std::vector<ColorRun> out;
    out.reserve(under.size() + over.size());
    size_t i = 0;
    qsizetype decided = 0; // everything before this position has its run in out
    auto underUpTo = [&](qsizetype end) {
        while (i < under.size() && under[i].start + under[i].length <= decided)
            ++i;
        for (size_t k = i; k < under.size() && under[k].start < end; ++k) {
            const qsizetype s = std::max(under[k].start, decided);
            const qsizetype e = std::min(under[k].start + under[k].length, end);
            if (s < e) out.push_back({s, e - s, under[k].color, under[k].bold});
        }
        decided = std::max(decided, end);
    };
    for (const ColorRun& o : over) {
        underUpTo(o.start);
        out.push_back(o);
        decided = o.start + o.length;
    }
    underUpTo(std::numeric_limits<qsizetype>::max());
    return out;
}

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
    std::vector<ColorRun> tags;
    tags.reserve(text.count(QLatin1Char('<')));
    TagSpans::ForEach(text, [&](qsizetype a, qsizetype b) {
        result.lastSpanStart = a;
        result.lastSpanLength = b - a + 1;
        if (std::optional<int> entry = TagEntry(QStringView(text).mid(a, b - a + 1)))
            tags.push_back(RunForEntry(a, b - a + 1, *entry));
    });
    result.runs = overlay(blocks.runs, tags);
    return result;
}

} // namespace Colouring
