#include "completion/mdlContext.h"

#include "completion/Intellisense.h"
#include "completion/clsIntellisenseMain.h"
#include "platform/RegExp.h"
#include "platform/UnitLanes.h"
#include "settings/Options.h"

#include <QList>
#include <QStringMatcher>

#include <algorithm>

namespace mdlContext {

namespace {

// An open tag that runs to the end: tag name, then blanks, inline script blocks, plain characters and
// complete quoted values.
const QString kOpenTag = QStringLiteral(R"(<[a-z:]+(\s|<%.*?%>|[^\"\'><\s]|\"[^\"]*\"|\'[^\']*\')*$)");
// An open tag whose last attribute value has an opening quote and no closing one.
const QString kOpenValue =
    QStringLiteral(R"(<[a-z:]+(<%.*?%>|[^\"\'><]|\"[^\"]*\"|\'[^\']*\')+\s*(\"[^\"]*|\'[^\']*)$)");
const QString kStatement = QStringLiteral(R"([a-z_]+[a-z0-9_\.]*$)");
const QString kIdentifier = QStringLiteral(R"([a-z_]+[a-z0-9_]*$)");
const QString kDirectiveName = QStringLiteral(R"(\s*[a-z]+)");
const QString kScriptTag = QStringLiteral(R"(<script([^\"\'><]|\"[^\"]*\"|\'[^\']*\')*\s*>)");
const QString kScriptEnd = QStringLiteral(R"(</script\s*>)");
const QString kImportDirective =
    QStringLiteral(R"(<%@\s*import\s+namespace\s*=\s*(\"[\w\.]+\"|\'[\w\.]+\')\s*%>)");
const QString kImportDirectiveHead = QStringLiteral(R"(^<%@\s*import\s+namespace\s*=\s*(\"|\'))");
const QString kImportDirectiveTail = QStringLiteral(R"((\"|\')\s*%>$)");
const QString kProcedureHeader = QStringLiteral(R"([\r\n][\t ]*?([a-z]+[\t ]+)*?(function|sub)\s)");
const QString kLocalDeclaration = QStringLiteral(R"([\r\n][\t ]*dim[\t ]+([a-z0-9_ \s]+,[ \s]*)*)");
const QString kDeclaration =
    QStringLiteral(R"([\r\n][\t ]*(dim|private|public)[\t ]+([a-z0-9_ \s]+,[ \s]*)*)");
const QString kAsClause = QStringLiteral(R"(^[^\'\r\n]*?[\t ]+as([\t ]+new)?[\t ]+[a-z0-9_]+)");
const QString kTypeName = QStringLiteral(R"([a-z0-9_]+$)");

// How far back a tag's opening is looked for: no tag holds this many ">" in its values and inline
// blocks, nor is it this long.
constexpr int kTagWindowGreaterThans = 256;
constexpr qsizetype kTagWindowChars = qsizetype(1) << 20;

vb::RegExp scriptRegExp(const QString& pattern) {
    vb::RegExp re;
    re.Pattern = pattern;
    re.IgnoreCase = true;
    re.Global = true;
    return re;
}

} // namespace

void PreparePatterns() {
    for (const QString* pattern : {&kOpenTag, &kOpenValue, &kStatement, &kIdentifier, &kDirectiveName,
                                   &kScriptTag, &kScriptEnd, &kImportDirective, &kImportDirectiveHead,
                                   &kImportDirectiveTail, &kProcedureHeader, &kAsClause, &kTypeName})
        scriptRegExp(*pattern).Prepare();
}

namespace {

// How many characters stand before the caret.
qsizetype caretIn(const Text& text, qint32 selStart) {
    return std::clamp<qsizetype>(selStart, 0, text.size());
}

// 1-based position of the last line feed in the first `end` characters, 0 when none.
qint32 lastLineFeed(const Text& text, qsizetype end) {
    return qint32(text.LastIndexOf('\n', 0, end) + 1);
}

// Whether what stands at `at` is `what`, all of it within the first `end` characters.
bool standsAt(const Text& text, qsizetype at, qsizetype end, QStringView what) {
    return at >= 0 && at + what.size() <= end && text.Piece(at, at + what.size()) == what;
}

// A match of re that begins at `at` and ends within the first `end` characters, read a piece at a time:
// the piece grows while it may have cut a match short (none found, or one that reaches its end).
vb::Match matchAtWithin(const vb::RegExp& re, const Text& text, qsizetype at, qsizetype end) {
    constexpr qsizetype kFirstPiece = 1024;
    for (qsizetype length = kFirstPiece;; length *= 2) {
        const qsizetype to = std::min(end, at + length);
        const vb::Match m = re.MatchAt(text.Piece(at, to), 0);
        if (to == end || (m.FirstIndex >= 0 && m.FirstIndex + m.Length < to - at)) {
            vb::Match found = m;
            if (found.FirstIndex >= 0) found.FirstIndex += at;
            return found;
        }
    }
}

// The occurrences of "script" in any case, from the end of a text backwards (a Horspool search run
// backwards: script blocks are looked for from the caret to the start of the page).
class ScriptWordsBackwards {
public:
    explicit ScriptWordsBackwards(QStringView text) : m_text(text), m_at(text.size() - kWord.size()) {}

    // Index of the next occurrence going back, -1 when there is none.
    qsizetype next() {
        const qsizetype m = kWord.size();
        while (m_at >= 0) {
            const qsizetype at = m_at;
            const char16_t c = fold(m_text[at].unicode());
            m_at -= shift(c);
            if ((c == kWord[0] || c >= 0x80) && m_text.sliced(at, m).compare(kWord, Qt::CaseInsensitive) == 0)
                return at;
        }
        return -1;
    }

private:
    static constexpr QStringView kWord = u"script";
    static char16_t fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
    // How far the window may move back when its first character is c: to the nearest place where c
    // lines up with the same letter further in the word. Other than ASCII letters may fold onto one.
    static qsizetype shift(char16_t c) {
        if (c >= 0x80) return 1;
        for (qsizetype j = 1; j < kWord.size(); ++j)
            if (kWord[j] == c) return j;
        return kWord.size();
    }
    QStringView m_text;
    qsizetype m_at;
};

// The places kept for the text the editor window handed over for the routine running now.
TextPlaces* g_places = nullptr;
const void* g_placesText = nullptr;

TextPlaces* placesOf(const Text& text) {
    return g_places && g_placesText == text.Source() && TextPlaces::Holds(text) ? g_places : nullptr;
}

constexpr qsizetype kScriptWord = 6; // "script"

// Calls fn(at) for each "script" that lies wholly within the first `end` characters of text, from the
// last back, until fn returns true.
template <class Fn> void scriptWordsBackwards(const Text& text, qsizetype end, Fn&& fn) {
    if (TextPlaces* places = placesOf(text)) {
        const std::span<const TextPlaces::Place> at = places->WordsBefore(text, end);
        for (auto it =
                 std::upper_bound(at.begin(), at.end(), end - kScriptWord,
                                  [](qsizetype pos, TextPlaces::Place p) { return pos < qsizetype(p); });
             it != at.begin();)
            if (fn(qsizetype(*--it))) return;
        return;
    }
    ScriptWordsBackwards words(text.Piece(0, end));
    for (qsizetype at = words.next(); at >= 0; at = words.next())
        if (fn(at)) return;
}

// 1-based position of the last opener ("<%", "<%#") in the first `end` characters of text when no
// "%>" begins after it, else 0. Looks back only as far as the nearer of the two.
qint32 lastOpenerAfterCloser(const Text& text, qsizetype end, QStringView opener) {
    auto isAnswer = [&](qsizetype i, qint32* answer) { // whether the "%" at i decides
        if (standsAt(text, i, end, u"%>")) return *answer = 0, true;
        if (standsAt(text, i - 1, end, opener)) return *answer = qint32(i), true;
        return false;
    };
    qint32 answer = 0;
    if (TextPlaces* places = placesOf(text)) {
        const std::span<const TextPlaces::Place> at = places->PercentsBefore(text, end);
        for (auto it =
                 std::lower_bound(at.begin(), at.end(), end,
                                  [](TextPlaces::Place p, qsizetype pos) { return qsizetype(p) < pos; });
             it != at.begin();)
            if (isAnswer(qsizetype(*--it), &answer)) return answer;
        return 0;
    }
    for (qsizetype i = text.LastIndexOf('%', 0, end); i >= 0; i = text.LastIndexOf('%', 0, i))
        if (isAnswer(i, &answer)) return answer;
    return 0;
}

// Where a search for the tag before the caret (at `caret`) starts (see kTagWindowGreaterThans).
qsizetype tagWindowStart(const Text& text, qsizetype caret) {
    const qsizetype floor = std::max<qsizetype>(0, caret - kTagWindowChars);
    int seen = 0;
    for (qsizetype i = text.LastIndexOf('>', floor, caret); i >= 0; i = text.LastIndexOf('>', floor, i))
        if (++seen == kTagWindowGreaterThans) return i + 1;
    return floor;
}

// A character that the dotted-word pattern can take (a superset, so the run it bounds holds every
// match that ends at the caret).
bool isStatementChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

bool isTagNameChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u':';
}

// The last script tag in the first `end` characters of text: its 0-based index and length, or -1.
qsizetype lastScriptTag(const Text& text, qsizetype end, qsizetype* length) {
    const vb::RegExp re = scriptRegExp(kScriptTag);
    qsizetype found = -1;
    scriptWordsBackwards(text, end, [&](qsizetype at) {
        if (at < 1 || text[at - 1] != u'<') return false;
        const vb::Match m = matchAtWithin(re, text, at - 1, end);
        if (m.FirstIndex < 0) return false;
        *length = m.Length;
        found = at - 1;
        return true;
    });
    return found;
}

bool isLineBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

// The end (0-based, exclusive) of the last procedure header in view, given that one exists. Headers
// start at a line break, so the search goes back line by line.
qsizetype lastProcedureHeaderEnd(QStringView view, const vb::RegExp& header) {
    for (qsizetype c = view.size() - 1; c >= 0; --c) {
        if (!isLineBreak(view[c])) continue;
        const vb::Match m = header.MatchAt(view, c);
        if (m.FirstIndex >= 0) return m.FirstIndex + m.Length;
    }
    return 0;
}

// The type that the As clause after a declaration gives, from index `from` of view on.
bool readAsClause(QStringView view, qsizetype from) {
    const vb::Match as = scriptRegExp(kAsClause).FirstMatch(view.sliced(std::min(from, view.size())));
    if (as.FirstIndex < 0) return false;
    const vb::Match type = scriptRegExp(kTypeName).FirstMatch(as.Value);
    if (type.FirstIndex < 0) return false;
    gContextWord = type.Value;
    return true;
}

} // namespace

namespace {

// A position as a place kept: the text it is in is one TextPlaces holds, so it reaches it.
TextPlaces::Place place(qsizetype pos) {
    Q_ASSERT(pos >= 0 && pos <= qsizetype(std::numeric_limits<TextPlaces::Place>::max()));
    return TextPlaces::Place(pos);
}

} // namespace

size_t TextPlaces::Places::firstFrom(size_t lo, qsizetype pos, bool after) const {
    size_t hi = at.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (after ? (*this)[mid] <= pos : (*this)[mid] < pos)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void TextPlaces::Places::moveGap(size_t to) {
    to = std::min(to, at.size());
    if (shift != 0) {
        for (size_t i = gapAt; i < to; ++i)
            at[i] += shift;
        for (size_t i = to; i < gapAt; ++i)
            at[i] -= shift;
    }
    gapAt = to;
    if (gapAt == at.size()) shift = 0;
}

void TextPlaces::Places::replace(size_t first, size_t last, const std::vector<Place>& found,
                                 qsizetype moved) {
    moveGap(last);
    if (last - first == found.size())
        std::copy(found.begin(), found.end(), at.begin() + qsizetype(first));
    else
        at.insert(at.erase(at.begin() + qsizetype(first), at.begin() + qsizetype(last)), found.begin(),
                  found.end());
    gapAt = first + found.size();
    shift = gapAt < at.size() ? Place(shift + Place(moved)) : 0; // modulo 2^32, as the places read
}

void TextPlaces::Follow(qsizetype unchangedUpTo) {
    unchangedUpTo = std::max<qsizetype>(unchangedUpTo, 0);
    if (unchangedUpTo >= m_scannedTo) return;
    m_scannedTo = unchangedUpTo;
    std::vector<Place>& words = m_words.at;
    m_words.exact();
    words.resize(m_words.firstFrom(0, unchangedUpTo - kScriptWord, true));
    std::vector<Place>& percents = m_percents.at;
    m_percents.exact();
    percents.resize(m_percents.firstFrom(0, unchangedUpTo, false));
    m_words.gapAt = words.size();
    m_percents.gapAt = percents.size();
}

namespace {

const QStringMatcher& scriptWord() {
    static const QStringMatcher word(u"script", Qt::CaseInsensitive);
    return word;
}

} // namespace

void TextPlaces::Follow(const Text& text, qsizetype start, qsizetype removed, qsizetype inserted) {
    start = std::max<qsizetype>(start, 0);
    if (!Holds(text)) { // grown past what a place reaches: none kept
        Follow(0);
        return;
    }
    // A text searched to its end stays searched to its end, what is written there too.
    const bool whole = m_scannedTo == text.size() - inserted + removed;
    if (start >= m_scannedTo && !whole) return; // the part searched is as it was
    const qsizetype oldEnd = start + removed, newEnd = start + inserted;
    if (oldEnd > m_scannedTo) { // the change runs past the part searched: it stays searched up to the change
        Follow(start);
        return;
    }
    const qsizetype shift = inserted - removed;
    m_scannedTo += shift;
    // The words the change touched, and those that overlap what it wrote now.
    const size_t wordsFirst = m_words.firstFrom(0, start - kScriptWord, true);
    const size_t wordsLast = m_words.firstFrom(wordsFirst, oldEnd, false);
    std::vector<Place> found;
    const qsizetype aroundFrom = std::max<qsizetype>(0, start - kScriptWord + 1);
    const QStringView around =
        text.Piece(aroundFrom, std::min(m_scannedTo, std::max(aroundFrom, newEnd + kScriptWord - 1)));
    for (qsizetype at = scriptWord().indexIn(around, 0); at >= 0; at = scriptWord().indexIn(around, at + 1))
        found.push_back(place(aroundFrom + at));
    m_words.replace(wordsFirst, wordsLast, found, shift);
    // The "%" signs it removed, and those it wrote.
    const size_t percentsFirst = m_percents.firstFrom(0, start, false);
    const size_t percentsLast = m_percents.firstFrom(percentsFirst, oldEnd, false);
    found.clear();
    const qsizetype writtenEnd = std::min(m_scannedTo, newEnd);
    for (qsizetype at = text.IndexOf('%', start, writtenEnd); at >= 0;
         at = text.IndexOf('%', at + 1, writtenEnd))
        found.push_back(place(at));
    m_percents.replace(percentsFirst, percentsLast, found, shift);
}

void TextPlaces::Follow(const Text& text, const std::vector<Rewrite>& rewrites) {
    if (rewrites.empty()) return;
    if (!Holds(text)) { // grown past what a place reaches: none kept
        Follow(0);
        return;
    }
    qsizetype grown = 0;
    for (const Rewrite& r : rewrites)
        grown += r.inserted - r.removed;
    if (m_scannedTo != text.size() - grown) { // a part not searched yet: searched again from the first on
        Follow(rewrites.front().start);
        return;
    }
    // Stretches nearer than a word to each other are one: what is found around each then meets nothing
    // found around the next.
    std::vector<Rewrite> joined;
    joined.reserve(rewrites.size());
    for (const Rewrite& r : rewrites) {
        if (!joined.empty() && r.start - (joined.back().start + joined.back().inserted) < kScriptWord) {
            Rewrite& last = joined.back();
            const qsizetype between = r.start - (last.start + last.inserted);
            last.removed += between + r.removed;
            last.inserted += between + r.inserted;
        } else {
            joined.push_back(r);
        }
    }
    const std::vector<Place>& oldWords = m_words.exact();
    const std::vector<Place>& oldPercents = m_percents.exact();
    std::vector<Place> words, percents;
    words.reserve(oldWords.size());
    percents.reserve(oldPercents.size());
    size_t w = 0, p = 0;
    qsizetype shift = 0; // of the text after the stretches passed
    const QStringMatcher& word = scriptWord();
    for (const Rewrite& r : joined) {
        const qsizetype oldStart = r.start - shift, oldEnd = oldStart + r.removed;
        const qsizetype newEnd = r.start + r.inserted;
        // The words that end before the stretch stay; those that end in it or start in it go, and the
        // stretch and the few characters around it are searched again.
        for (; w < oldWords.size() && oldWords[w] <= oldStart - kScriptWord; ++w)
            words.push_back(place(oldWords[w] + shift));
        for (; w < oldWords.size() && oldWords[w] < oldEnd; ++w) {
        }
        const qsizetype aroundFrom = std::max<qsizetype>(0, r.start - kScriptWord + 1);
        const QStringView around =
            text.Piece(aroundFrom, std::min(text.size(), std::max(aroundFrom, newEnd + kScriptWord - 1)));
        // Every word holds a "p": text with nothing that folds to one (most text around the hits of a
        // Replace All) holds none.
        if (vb::UnitLanes::AnyMayFoldTo(around, u'p'))
            for (qsizetype at = word.indexIn(around, 0); at >= 0; at = word.indexIn(around, at + 1))
                words.push_back(place(aroundFrom + at));
        for (; p < oldPercents.size() && oldPercents[p] < oldStart; ++p)
            percents.push_back(place(oldPercents[p] + shift));
        for (; p < oldPercents.size() && oldPercents[p] < oldEnd; ++p) {
        }
        // What the stretch wrote lies within around.
        const QStringView written = around.sliced(r.start - aroundFrom, newEnd - r.start);
        for (qsizetype i = 0; i < written.size(); ++i)
            if (written[i] == u'%') percents.push_back(place(r.start + i));
        shift += r.inserted - r.removed;
    }
    for (; w < oldWords.size(); ++w)
        words.push_back(place(oldWords[w] + shift));
    for (; p < oldPercents.size(); ++p)
        percents.push_back(place(oldPercents[p] + shift));
    m_words = {std::move(words)};
    m_percents = {std::move(percents)};
    m_scannedTo = text.size();
}

const std::vector<TextPlaces::Place>& TextPlaces::Words(const Text& text, qsizetype end) {
    scan(text, end);
    return m_words.exact();
}

const std::vector<TextPlaces::Place>& TextPlaces::Percents(const Text& text, qsizetype end) {
    scan(text, end);
    return m_percents.exact();
}

std::span<const TextPlaces::Place> TextPlaces::WordsBefore(const Text& text, qsizetype end) {
    scan(text, end);
    return m_words.before(end);
}

std::span<const TextPlaces::Place> TextPlaces::PercentsBefore(const Text& text, qsizetype end) {
    scan(text, end);
    return m_percents.before(end);
}

void TextPlaces::scan(const Text& text, qsizetype end) {
    if (!Holds(text)) return; // nothing listed, nothing searched
    end = std::min(end, text.size());
    if (end <= m_scannedTo) return;
    // The words that end after the part already searched: from the last five characters of it on.
    const qsizetype from = std::max<qsizetype>(0, m_scannedTo - kScriptWord + 1);
    const QStringView view = text.Piece(from, end);
    const QStringMatcher& word = scriptWord();
    std::vector<Place>& words = m_words.at;
    m_words.exact();
    for (qsizetype at = word.indexIn(view, 0); at >= 0; at = word.indexIn(view, at + 1))
        words.push_back(place(from + at));
    std::vector<Place>& percents = m_percents.at;
    m_percents.exact();
    for (qsizetype at = view.indexOf(u'%', m_scannedTo - from); at >= 0; at = view.indexOf(u'%', at + 1))
        percents.push_back(place(from + at));
    m_words.gapAt = words.size();
    m_percents.gapAt = percents.size();
    m_scannedTo = end;
    if (end == text.size()) { // searched to its end: the lists hold no room they will not grow into
        words.shrink_to_fit();
        percents.shrink_to_fit();
    }
}

UseTextPlaces::UseTextPlaces(TextPlaces& places, const Text& text)
    : m_previousPlaces(g_places), m_previousText(g_placesText) {
    g_places = &places;
    g_placesText = text.Source();
}

UseTextPlaces::~UseTextPlaces() {
    g_places = m_previousPlaces;
    g_placesText = m_previousText;
}

bool IsInStringOrComment(const Text& text, qint32 start, qint32 end) {
    bool inString = false;
    const qsizetype first = std::max(start, 1);
    const QStringView stretch = text.Piece(first - 1, end);
    for (const QChar c : stretch) {
        if (c == u'"')
            inString = !inString;
        else if (c == u'\'' && !inString)
            return true;
    }
    return inString;
}

void GetPreviousStatement(const Text& text, qint32 selStart, clsIntellisenseMain& intel) {
    intel.strPrevStatement.clear();
    gContextWord.clear();
    if (selStart < 2) return;
    const qsizetype caret = caretIn(text, selStart);
    qsizetype from = caret;
    while (from > 0 && isStatementChar(text[from - 1]))
        --from;
    const vb::Match statement = scriptRegExp(kStatement).FirstMatch(text.Piece(from, caret));
    if (statement.FirstIndex >= 0) intel.strPrevStatement = statement.Value;
    const vb::Match word = scriptRegExp(kIdentifier).FirstMatch(intel.strPrevStatement);
    if (word.FirstIndex >= 0) gContextWord = word.Value;
    if (intel.currentContext != 4 || gContextWord.isEmpty()) return;
    const struct {
        const QString& name;
        const char16_t* type;
    } objects[] = {
        {gRsVarName, u"ADODB.Recordset"},
        {gFsoVarName, u"Scripting.FileSystemObject"},
        {gConnVarName, u"ADODB.Connection"},
        {gCdoVarName, u"CDONTS.NewMail"},
    };
    for (const auto& o : objects) {
        if (gContextWord.compare(o.name, Qt::CaseInsensitive) == 0) {
            gContextWord = QString::fromUtf16(o.type);
            return;
        }
    }
}

bool GetTagName(const Text& text, qint32 selStart) {
    gContextWord.clear();
    if (selStart < 2) return false;
    const qsizetype caret = caretIn(text, selStart);
    const qsizetype from = tagWindowStart(text, caret);
    const QStringView pre = text.Piece(from, caret);
    const vb::Match m = scriptRegExp(kOpenTag).FirstMatch(pre);
    if (m.FirstIndex < 0) return false;
    const qsizetype nameStart = m.FirstIndex + 1;
    qsizetype nameEnd = nameStart;
    while (nameEnd < pre.size() && isTagNameChar(pre[nameEnd]))
        ++nameEnd;
    gContextWord = pre.sliced(nameStart, nameEnd - nameStart).toString();
    return true;
}

qint32 CheckInScriptTag(const Text& text, qint32 selStart, qint32 position) {
    // Whether any end tag between the last script tag and position is real decides, so the search goes
    // back from the caret, noting the real end tags it passes, until it reaches that script tag.
    const qsizetype caret = caretIn(text, selStart);
    const qsizetype end = std::clamp<qsizetype>(position, 0, text.size());
    const qsizetype searched = std::max(caret, end);
    const vb::RegExp startTag = scriptRegExp(kScriptTag);
    const vb::RegExp endTag = scriptRegExp(kScriptEnd);
    QList<qsizetype> realEnds;
    qint32 result = 0;
    scriptWordsBackwards(text, searched, [&](qsizetype at) {
        if (at >= 1 && text[at - 1] == u'<' && at - 1 < caret) {
            const vb::Match tag = matchAtWithin(startTag, text, at - 1, caret);
            if (tag.FirstIndex < 0) return false;
            const qsizetype after = tag.FirstIndex + tag.Length; // 0-based index just after its ">"
            result = qint32(after + 1);
            for (qsizetype e : realEnds)
                if (e >= after) result = 0;
            return true;
        }
        if (at >= 2 && text[at - 1] == u'/' && text[at - 2] == u'<') {
            const qint32 endTagPos = qint32(at - 1); // 1-based position of its "<"
            if (matchAtWithin(endTag, text, at - 2, end).FirstIndex < 0) return false;
            const qint32 lineFeed = lastLineFeed(text, endTagPos);
            if (!IsInStringOrComment(text, lineFeed, endTagPos)) realEnds << at - 2;
        }
        return false;
    });
    return result;
}

qint16 CheckDotNetInlineContext(const Text& text, qint32 selStart, qint32 position, qint16 key,
                                clsIntellisenseMain& intel) {
    const qsizetype caret = caretIn(text, selStart);
    qint32 start = lastOpenerAfterCloser(text, caret, u"<%#");
    if (start == 0) {
        start = CheckInScriptTag(text, selStart, position);
        if (start == 0) return -1;
    }
    const qint32 scanStart = std::max(lastLineFeed(text, caret), start);
    if (IsInStringOrComment(text, scanStart, position)) return 1;
    GetPreviousStatement(text, selStart, intel);
    if (key == Intellisense::keySpace && gContextWord.toLower() == QStringLiteral("as"))
        GetInlineNameSpaces(text, selStart, intel);
    else if (key == Intellisense::keyDot)
        GetVariableType(text, selStart, intel);
    return 6;
}

bool GetDirectiveName(const Text& text, qint32 selStart, qint32 scriptStart) {
    if (selStart <= 3) return false;
    const qsizetype caret = caretIn(text, selStart);
    const QStringView region = text.Piece(std::clamp<qsizetype>(scriptStart + 2, 0, caret), caret);
    const vb::Match m = scriptRegExp(kDirectiveName).FirstMatch(region);
    if (m.FirstIndex < 0) return false;
    // Blanks around the name, tabs and line breaks included, are not part of it.
    gContextWord = m.Value.trimmed();
    return !gContextWord.isEmpty();
}

qint16 CheckDotNetDirectiveContext(const Text& text, qint32 selStart, qint32 scriptStart, qint32 position) {
    const qsizetype caret = caretIn(text, selStart);
    if (scriptStart < 1 || scriptStart > caret) return -1;
    // The last "<%@" before the caret must begin at scriptStart.
    if (!standsAt(text, scriptStart - 1, caret, u"<%@") || text.Piece(scriptStart, caret).contains(u"<%@"))
        return -1;
    if (selStart == scriptStart + 2) return 8;
    if (IsInStringOrComment(text, scriptStart, position)) return 1;
    return GetDirectiveName(text, selStart, scriptStart) ? 7 : 1;
}

bool GetVariableType(const Text& text, qint32 selStart, clsIntellisenseMain& intel) {
    if (gContextWord.isEmpty()) return false;
    const qsizetype caret = caretIn(text, selStart);
    qsizetype from = 0;
    if (intel.aspDotNetTpsInl_On) {
        qsizetype length = 0;
        const qsizetype tag = lastScriptTag(text, caret, &length);
        if (tag < 0) return false;
        from = tag + length;
    }
    const QStringView searched = text.Piece(from, caret);
    const QString name = vb::RegExp::Escape(gContextWord);
    const vb::RegExp header = scriptRegExp(kProcedureHeader);
    const vb::Match first = header.FirstMatch(searched);
    qsizetype firstEnd = -1;
    if (first.FirstIndex >= 0) {
        firstEnd = first.FirstIndex + first.Length;
        const QStringView procedure = searched.sliced(lastProcedureHeaderEnd(searched, header));
        const vb::Match local =
            scriptRegExp(kLocalDeclaration + name + QStringLiteral("[, ]")).FirstMatch(procedure);
        if (local.FirstIndex >= 0) {
            gContextWord = QStringLiteral("Object");
            return readAsClause(procedure, local.FirstIndex + local.Length - 1);
        }
    }
    const QStringView declarations = firstEnd >= 0 ? searched.left(firstEnd) : searched;
    const vb::Match declaration =
        scriptRegExp(kDeclaration + name + QStringLiteral(R"([,\s])")).FirstMatch(declarations);
    if (declaration.FirstIndex < 0) return false;
    gContextWord = QStringLiteral("Object");
    return readAsClause(declarations, declaration.FirstIndex + declaration.Length - 1);
}

void GetNameSpaces(const Text& text, qint32 selStart, clsIntellisenseMain& intel) {
    intel.ResetNameSpaces();
    // A line break in front, so that an import on the first line counts.
    const QString searched = QStringLiteral("\r\n") + text.Piece(0, caretIn(text, selStart)).toString();
    const vb::RegExp imports = scriptRegExp(QStringLiteral(R"([\r\n]\s*)") + intel.GetNspImportDir() +
                                            QStringLiteral(R"(\s+[a-z]+[a-z0-9_\.]+)"));
    for (const vb::Match& m : imports.Execute(searched)) {
        // The namespace follows the last blank (a tab after the keyword counts as one).
        qsizetype i = m.Value.size();
        while (i > 0 && !m.Value[i - 1].isSpace())
            --i;
        intel.AddNameSpace(m.Value.mid(i));
    }
}

void GetInlineNameSpaces(const Text& text, qint32 selStart, clsIntellisenseMain& intel) {
    intel.ResetNameSpaces();
    const QString searched = QStringLiteral("\r\n") + text.Piece(0, caretIn(text, selStart)).toString();
    const vb::RegExp head = scriptRegExp(kImportDirectiveHead);
    const vb::RegExp tail = scriptRegExp(kImportDirectiveTail);
    for (const vb::Match& m : scriptRegExp(kImportDirective).Execute(searched))
        intel.AddNameSpace(tail.Replace(head.Replace(m.Value, QString()), QString()));
}

qint16 GetContext(const Text& text, qint32 selStart, qint32 position, qint16 key,
                  clsIntellisenseMain& intel) {
    const qsizetype caret = caretIn(text, selStart);
    if (intel.aspDotNetTps_On) {
        if (position < 2) return 1;
        if (IsInStringOrComment(text, lastLineFeed(text, caret), position)) return 1;
        GetPreviousStatement(text, selStart, intel);
        const QString word = gContextWord.toLower();
        if (word == QStringLiteral("as") && key == Intellisense::keySpace) {
            GetNameSpaces(text, selStart, intel);
            return 6;
        }
        if (key == Intellisense::keySpace && word == intel.GetNspImportDir()) return 9;
        if (key == Intellisense::keyDot) GetVariableType(text, selStart, intel);
        return 6;
    }
    if (position < 2) return 2;
    if (intel.aspDotNetTpsInl_On) {
        const qint16 inline_ = CheckDotNetInlineContext(text, selStart, position, key, intel);
        if (inline_ == 1 || inline_ == 6) return inline_;
    }
    const qint32 scriptStart = lastOpenerAfterCloser(text, caret, u"<%");
    if (scriptStart != 0) {
        if (intel.aspDotNet_On) {
            const qint16 directive = CheckDotNetDirectiveContext(text, selStart, scriptStart, position);
            if (directive != -1) return directive;
        }
        qint32 scanStart = lastLineFeed(text, caret);
        const qsizetype close = text.Piece(scanStart, caret).lastIndexOf(u"%>");
        if (close >= 0) scanStart += qint32(close) + 1;
        return IsInStringOrComment(text, scanStart, position) ? 1 : 4;
    }
    qint16 context = 2;
    if (scriptRegExp(kOpenValue).Test(text.Piece(tagWindowStart(text, caret), caret))) context = 1;
    if (GetTagName(text, selStart)) {
        const QString word = gContextWord.toLower();
        if (position <= text.size() && text[position - 1] == u'=' && key == Intellisense::keySpace)
            context = 1;
        else if (word != QStringLiteral("asp") && key == Intellisense::keyColon)
            context = 1;
        else if (word.left(3) == QStringLiteral("asp"))
            context = 5;
        else
            context = 3;
    }
    return context;
}

} // namespace mdlContext
