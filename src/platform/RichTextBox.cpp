#include "platform/RichTextBox.h"

#include "platform/Clipboard.h"
#include "platform/RichTextView.h"
#include "platform/RichTextWrites.h"
#include "platform/UnitLanes.h"
#include "platform/VbError.h"
#include "platform/ViewUtf8.h"
#include "platform/ViewUtf8Units.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vb {

using Sci = QsciScintillaBase;

namespace {
bool isBreakChar(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Pages up to this size have their new colours indexed for editing at once; larger ones in idle time.
constexpr qsizetype kIndexAtOnce = 64 * 1024;
// A new text goes to the view this many characters at a time: no second copy of a whole page.
constexpr qsizetype kLoadPiece = 64 * 1024;
// The view's colour for a selection that is not the desktop's primary selection (0xBBGGRR).
constexpr long kSelectionGrey = 0xb0b0b0;
// How near the view's side the caret may come, in pixels; past it the text moves three times as far.
constexpr long kCaretSlop = 50;

// The longest line in bytes, run being the bytes of the line they start in that stand before them; run
// is left as the bytes of the last line they end in. Lines end at line feeds: a page whose lines end in
// lone CRs counts as one line.
qsizetype longestLine(QByteArrayView bytes, qsizetype& run) {
    // A deletion hands no bytes, and no pointer: memchr may not be given a null one, even for no bytes.
    if (bytes.isEmpty()) return run;
    qsizetype longest = 0;
    const char *p = bytes.data(), *end = p + bytes.size();
    while (const auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))) {
        longest = std::max(longest, run + (lf - p));
        run = 0;
        p = lf + 1;
    }
    run += end - p;
    return std::max(longest, run);
}

// Whether two edits of the view with between between them are cheaper as one that writes between again:
// each edit costs the view a good deal whatever its size (it works out which lines to repaint and to wrap
// again), about what writing again a short line or two does, so neighbours a little apart are one edit,
// across one line break at most, up to a span that keeps the copy small. A CR LF is one line break.
bool nearEnough(QStringView between, qsizetype span) {
    constexpr qsizetype kNearChars = 256, kSpan = 16 * 1024;
    if (between.size() > kNearChars || span > kSpan) return false;
    const qsizetype n = between.size(), first = UnitLanes::FirstOf(between, 0, u'\r', u'\n');
    if (first == n) return true;
    const qsizetype after =
        first + (between[first] == u'\r' && first + 1 < n && between[first + 1] == u'\n' ? 2 : 1);
    return UnitLanes::FirstOf(between, after, u'\r', u'\n') == n;
}
} // namespace

void DoEvents() {
    QCoreApplication::processEvents();
}

// Edits of the view made by this object: they are not the user's, so the view does not tell of them (each
// notice costs the view time in step with the page), and a locked view takes them too.
class RichTextBox::ViewWrite {
public:
    explicit ViewWrite(RichTextBox& box)
        : m_box(box), m_locked(box.Locked()), m_mask(box.sci(Sci::SCI_GETMODEVENTMASK)) {
        ++m_box.m_syncing;
        m_box.sci(Sci::SCI_SETMODEVENTMASK, 0);
        if (m_locked) m_box.sci(Sci::SCI_SETREADONLY, 0);
    }
    ~ViewWrite() {
        if (m_locked) m_box.sci(Sci::SCI_SETREADONLY, 1);
        m_box.sci(Sci::SCI_SETMODEVENTMASK, static_cast<unsigned long>(m_mask));
        --m_box.m_syncing;
    }
    ViewWrite(const ViewWrite&) = delete;
    ViewWrite& operator=(const ViewWrite&) = delete;

private:
    RichTextBox& m_box;
    bool m_locked;
    long m_mask;
};

RichTextBox::RichTextBox(QWidget* parent) : Control<QWidget>(parent) {
    clickOnMouseUp = true;
    m_fmts.push_back(CharFmt{}); // key 0: plain black text
    m_view = new RichTextView();
    m_view->setParent(this);
    sci(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
    // A character the view cannot hold as itself comes in as a stand-in; past the first plane that is
    // a character no font draws. Every stand-in is drawn as the same mark.
    for (const QByteArray& standIn : ViewUtf8::StandIns())
        m_view->SendScintilla(Sci::SCI_SETREPRESENTATION, standIn.constData(), ViewUtf8::kStandInDrawn);
    sci(Sci::SCI_SETUNDOCOLLECTION, 0); // the model keeps the history, text edits only
    sci(Sci::SCI_EMPTYUNDOBUFFER);
    sci(Sci::SCI_SETMODEVENTMASK, Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT | Sci::SC_MOD_BEFOREDELETE |
                                      Sci::SC_MOD_BEFOREINSERT);
    sci(Sci::SCI_SETLEXER, 0); // the container styles: the model's formats
    sci(Sci::SCI_USEPOPUP, Sci::SC_POPUP_NEVER);
    sci(Sci::SCI_SETPASTECONVERTENDINGS, 1);
    for (int margin = 0; margin < 5; ++margin)
        sci(Sci::SCI_SETMARGINWIDTHN, margin, 0);
    // The view draws a selection it has not offered as the desktop's primary selection (one made by code)
    // in a grey of its own: the user's selections take that grey too, so the two look alike.
    sci(Sci::SCI_SETSELBACK, 1, kSelectionGrey);
    sci(Sci::SCI_SETSCROLLWIDTH, 1);
    sci(Sci::SCI_SETSCROLLWIDTHTRACKING, 1);
    // Typing past the view's side moves the text a good way at once, not a few pixels a key: each move
    // draws every line on screen again.
    sci(Sci::SCI_SETXCARETPOLICY, Sci::CARET_SLOP | Sci::CARET_EVEN | Sci::CARET_JUMPS, kCaretSlop);
    sci(Sci::SCI_SETWRAPMODE, Sci::SC_WRAP_WORD);
    // The lines on screen keep their layouts: a keystroke lays out its own line again, not the page shown.
    sci(Sci::SCI_SETLAYOUTCACHE, Sci::SC_CACHE_PAGE);
    sci(Sci::SCI_INDICSETSTYLE, 8, Sci::INDIC_TEXTFORE);
    sci(Sci::SCI_INDICSETFLAGS, 8, Sci::SC_INDICFLAG_VALUEBEFORE);
    sci(Sci::SCI_INDICSETSTYLE, kStandInIndicator, Sci::INDIC_HIDDEN);
    // Scintilla's own keys that edit in ways this control does not (the editor's menus own those keys):
    // line cut, duplicate and transpose, case changes, undo on Alt+Backspace, overtype, zoom.
    const int ctrl = Sci::SCMOD_CTRL << 16, shift = Sci::SCMOD_SHIFT << 16, alt = Sci::SCMOD_ALT << 16;
    for (int key :
         {ctrl | 'D', ctrl | 'L', ctrl | shift | 'L', ctrl | 'T', ctrl | shift | 'T', ctrl | 'U',
          ctrl | shift | 'U', alt | Sci::SCK_BACK, alt | shift | Sci::SCK_BACK, int(Sci::SCK_INSERT),
          ctrl | Sci::SCK_ADD, ctrl | Sci::SCK_SUBTRACT, ctrl | Sci::SCK_DIVIDE})
        sci(Sci::SCI_CLEARCMDKEY, static_cast<unsigned long>(key));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    applyFont(m_view->font());
    sci(Sci::SCI_STYLECLEARALL);
    m_keyStyle = {0};
    m_keyByIndicator = {false};
    configureStyle(0, CharFmt{});
    // Plain text's twins from the start: a style made once the page shows draws the whole view again.
    makeTwins(0, CharFmt{});
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    setFocusProxy(m_view);
    QObject::connect(m_view, &Sci::SCN_MODIFIED, this,
                     [this](int pos, int type, const char* text, int length, int, int, int, int, int, int) {
                         onViewModified(pos, type, text, length);
                     });
    QObject::connect(m_view, &Sci::SCN_STYLENEEDED, this, [this](int pos) { onStyleNeeded(pos); });
    m_indexTimer = new QTimer(this);
    m_indexTimer->setSingleShot(true);
    m_indexTimer->setInterval(0);
    QObject::connect(m_indexTimer, &QTimer::timeout, this, [this] { m_runs.Index(); });
    m_wholeTimer = new QTimer(this);
    m_wholeTimer->setSingleShot(true);
    QObject::connect(m_wholeTimer, &QTimer::timeout, this, [this] { dropWholeIfUnread(); });
    m_view->attach(this);
}

namespace {

// The boxes whose last change of the text brought formats of its own (WroteOwnFormat).
std::unordered_set<const RichTextBox*>& ownFormatWrites() {
    static std::unordered_set<const RichTextBox*> writes;
    return writes;
}
void noteOwnFormat(const RichTextBox* box, bool own) {
    if (own)
        ownFormatWrites().insert(box);
    else
        ownFormatWrites().erase(box);
}

} // namespace

bool WroteOwnFormat(const RichTextBox& box) {
    return ownFormatWrites().contains(&box);
}

RichTextBox::~RichTextBox() {
    noteOwnFormat(this, false);
    // The view goes first, while this object is whole: nothing it does on its way out reaches here.
    m_view->attach(nullptr);
    m_view->removeEventFilter(this);
    m_view->viewport()->removeEventFilter(this);
    QObject::disconnect(m_view, nullptr, this, nullptr);
    delete m_view;
    m_view = nullptr;
}

QsciScintillaBase* RichTextBox::view() const {
    return m_view;
}

void RichTextBox::resizeEvent(QResizeEvent* e) {
    Control<QWidget>::resizeEvent(e);
    m_view->setGeometry(rect());
}

QString RichTextBox::inDocumentStyle(const QString& text) const {
    // Every line break, CR LF, CR or LF, becomes the document's own.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            out += m_break;
        } else if (c == QLatin1Char('\n')) {
            out += m_break;
        } else {
            out += c;
        }
    }
    return out;
}

// ---------------------------------------------------------------- formats

void RichTextBox::FmtChange::merge(const FmtChange& later) {
    if (later.color) color = later.color;
    if (later.bold) bold = later.bold;
    if (later.italic) italic = later.italic;
    if (later.underline) underline = later.underline;
    if (later.family) family = later.family;
    if (later.size) size = later.size;
}

RichTextBox::CharFmt RichTextBox::FmtChange::applied(CharFmt f) const {
    if (color) f.color = *color;
    if (bold) f.bold = *bold;
    if (italic) f.italic = *italic;
    if (underline) f.underline = *underline;
    if (family) f.family = *family;
    if (size) f.size = *size;
    return f;
}

int RichTextBox::keyOf(const CharFmt& f) {
    for (size_t k = 0; k < m_fmts.size(); ++k)
        if (m_fmts[k] == f) return static_cast<int>(k);
    m_fmts.push_back(f);
    return static_cast<int>(m_fmts.size() - 1);
}

bool RichTextBox::isBreak(qsizetype pos) const {
    return pos >= 0 && pos < m_size && isBreakChar(unitAt(pos));
}

bool RichTextBox::joinsRuns(qsizetype a, qsizetype b) const {
    constexpr qsizetype kMostBreaks = 8; // blank lines between two runs; longer gaps are rare
    if (a >= b || b - a > kMostBreaks || (m_breakWriteEnd > a && m_breakWriteEnd <= b)) return false;
    for (qsizetype p = a; p < b; ++p)
        if (!isBreakChar(unitAt(p))) return false;
    return true;
}

int RichTextBox::keyAt(qsizetype pos) const {
    // A line break shows no format of its own: it reads as plain text.
    return isBreak(pos) ? 0 : m_runs.KeyAt(pos);
}

int RichTextBox::keyAtCaret(qsizetype pos) const {
    // The character before the caret gives its format; at a line start, the last character of the
    // previous line; after an empty line or in an empty document, plain text. Right after a write that
    // ended in a line break, though, the format that line break was written in (a writer's black line
    // break leaves black typing).
    qsizetype q = pos - 1;
    if (q < 0) return 0;
    if (pos == m_breakWriteEnd) return m_runs.KeyAt(q);
    if (const char16_t c = unitAt(q); isBreakChar(c)) {
        if (c == u'\n' && q > 0 && unitAt(q - 1) == u'\r') --q;
        --q;
        if (q < 0 || isBreakChar(unitAt(q))) return 0;
    }
    return m_runs.KeyAt(q);
}

int RichTextBox::keyForWrite(qsizetype a, qsizetype b) const {
    // Over a selection: the format of its first character (past any line break it starts with); at a
    // caret: the format before it. A pending format goes over either.
    int key = -1;
    for (qsizetype p = a; p < b && key < 0; ++p)
        if (!isBreak(p)) key = m_runs.KeyAt(p);
    if (key < 0) key = b > a ? 0 : keyAtCaret(a);
    if (!m_hasPending) return key;
    return const_cast<RichTextBox*>(this)->keyOf(m_pending.applied(fmtOf(key)));
}

RichTextBox::CharFmt RichTextBox::selectionFmt() const {
    // The format the selection starts with, or with no selection the format the next write takes.
    const qsizetype a = SelStart(), len = SelLength();
    if (len > 0) return fmtOf(keyAt(a));
    CharFmt f = fmtOf(keyAtCaret(a));
    return m_hasPending ? m_pending.applied(f) : f;
}

void RichTextBox::applyFormat(const FmtChange& change) {
    applyFormat(change, SelStart(), SelLength());
}

void RichTextBox::applyFormat(const FmtChange& change, qsizetype a, qsizetype len) {
    // [a, a + len) takes it at once; an empty stretch keeps it pending for the text written next, until
    // a write or a caret move by the user.
    if (len == 0) {
        m_pending.merge(change);
        m_hasPending = true;
        return;
    }
    std::vector<int> newKey(m_fmts.size(), -1); // each old format changes once, however many runs it has
    auto changed = [&](int key) {
        int& k = newKey[static_cast<size_t>(key)];
        if (k < 0) k = keyOf(change.applied(fmtOf(key)));
        return k;
    };
    // The control's own font laid over characters shows as they showed: formats given before (a page's
    // colouring) still stand as given.
    const bool showsAsBefore = !change.color && !change.bold && !change.italic && !change.underline &&
                               (!change.family || *change.family == FontName()) &&
                               (!change.size || *change.size == FontSize());
    if (!showsAsBefore) ++m_formatRevision;
    if (a == 0 && len == m_size) {
        m_runs.MapAll(changed); // the whole text (a font for the page): every run in place
    } else {
        std::vector<FormatRuns::Piece> pieces = m_runs.Pieces(a, a + len);
        for (FormatRuns::Piece& p : pieces)
            p.key = changed(p.key);
        m_runs.Splice(a, len, pieces);
    }
    markStale(a);
    repaintView(a, a + len); // the text did not change: the view would not repaint by itself
}

void RichTextBox::resetPending() {
    m_pending = FmtChange();
    m_hasPending = false;
    m_breakWriteEnd = -1;
}

OleColor RichTextBox::SelColor() const {
    return selectionFmt().color;
}

void RichTextBox::SetSelColor(OleColor color) {
    FmtChange c;
    c.color = color;
    applyFormat(c);
}

void RichTextBox::SetSelColor(const QString& colorText) {
    SetSelColor(ParseColor(colorText));
}

bool RichTextBox::SelBold() const {
    return selectionFmt().bold;
}

void RichTextBox::SetSelBold(bool on) {
    FmtChange c;
    c.bold = on;
    applyFormat(c);
}

bool RichTextBox::SelItalic() const {
    return selectionFmt().italic;
}

void RichTextBox::SetSelItalic(bool on) {
    FmtChange c;
    c.italic = on;
    applyFormat(c);
}

bool RichTextBox::SelUnderline() const {
    return selectionFmt().underline;
}

void RichTextBox::SetSelUnderline(bool on) {
    FmtChange c;
    c.underline = on;
    applyFormat(c);
}

QString RichTextBox::SelFontName() const {
    const QString family = selectionFmt().family;
    return family.isEmpty() ? FontName() : family;
}

void RichTextBox::SetSelFontName(const QString& name) {
    FmtChange c;
    c.family = name;
    applyFormat(c);
}

void RichTextBox::SetTextFont(const QString& name, double points) {
    FmtChange c;
    if (!name.isEmpty()) c.family = name;
    if (points > 0) c.size = points;
    applyFormat(c, 0, m_size);
}

double RichTextBox::SelFontSize() const {
    const double size = selectionFmt().size;
    return size > 0 ? size : FontSize();
}

void RichTextBox::SetSelFontSize(double points) {
    if (points <= 0) Raise(errInvalidProperty);
    FmtChange c;
    c.size = points;
    applyFormat(c);
}

OleColor RichTextBox::ColorAt(qsizetype pos) const {
    return fmtOf(keyAt(std::max<qsizetype>(pos, 0))).color;
}
bool RichTextBox::BoldAt(qsizetype pos) const {
    return fmtOf(keyAt(std::max<qsizetype>(pos, 0))).bold;
}
bool RichTextBox::ItalicAt(qsizetype pos) const {
    return fmtOf(keyAt(std::max<qsizetype>(pos, 0))).italic;
}

QList<RichTextBox::FormatRun> RichTextBox::Runs(qsizetype start, qsizetype length) const {
    QList<FormatRun> runs;
    start = std::clamp<qsizetype>(start, 0, m_size);
    qsizetype end = length < 0 ? m_size : std::min<qsizetype>(m_size, start + length);
    if (start >= end) return runs;
    const QString text = textRange(start, end);
    m_runs.ForEach(start, end, [&](qsizetype s, qsizetype e, int key) {
        // Line breaks show no format: a run begins at its first other character, and the line breaks
        // between two runs belong to the one before them.
        while (s < e && isBreakChar(text[s - start]))
            ++s;
        if (s == e) return true;
        const CharFmt& f = fmtOf(key);
        if (!runs.isEmpty()) {
            FormatRun& last = runs.last();
            if (last.color == f.color && last.bold == f.bold && last.italic == f.italic) return true;
            last.length = s - last.start;
        }
        runs.append(FormatRun{s, 0, f.color, f.bold, f.italic});
        return true;
    });
    if (!runs.isEmpty()) {
        runs.last().length = end - runs.last().start;
        runs.first().length += runs.first().start - start;
        runs.first().start = start;
    }
    return runs;
}

// ---------------------------------------------------------------- whole-document colouring

namespace {

// Error 5 unless the runs ascend without overlaps from `from` on.
void checkRuns(const std::vector<RichTextBox::ColorRun>& runs, qsizetype from) {
    qsizetype prevEnd = from;
    for (const RichTextBox::ColorRun& r : runs) {
        if (r.start < prevEnd || r.length < 0) Raise(errInvalidCall, QStringLiteral("colour runs overlap"));
        prevEnd = r.start + r.length;
    }
}

} // namespace

void RichTextBox::ApplyColorRuns(const std::vector<ColorRun>& runs, bool resetFirst) {
    checkRuns(runs, 0);
    if (resetFirst) {
        ApplyColorRunsAsFound([&runs](const ColorRunSink& add) {
            for (const ColorRun& r : runs)
                add(r);
        });
        return;
    }
    ++m_formatRevision;
    const qsizetype n = m_size;
    // Colour and boldness over each run; everything else each character had stays.
    std::vector<FormatRuns::Span> spans, old;
    m_runs.ForEach(0, n, [&old](qsizetype s, qsizetype e, int key) {
        old.push_back({s, e, key});
        return true;
    });
    spans.reserve(old.size() + runs.size() * 2);
    size_t o = 0;
    auto copyOld = [&](qsizetype from, qsizetype to) { // the old keys over [from, to)
        while (o < old.size() && old[o].end <= from)
            ++o;
        for (size_t k = o; k < old.size() && old[k].start < to; ++k)
            spans.push_back({std::max(old[k].start, from), std::min(old[k].end, to), old[k].key});
    };
    std::unordered_map<quint64, int> merged; // (old key, colour, boldness) -> new key
    qsizetype covered = 0;
    for (const ColorRun& r : runs) {
        const qsizetype s = std::min(r.start, n), e = std::min(r.start + r.length, n);
        if (s >= e) continue;
        copyOld(covered, s);
        while (o < old.size() && old[o].end <= s)
            ++o;
        for (size_t k = o; k < old.size() && old[k].start < e; ++k) {
            const quint64 id = (quint64(old[k].key) << 33) | (quint64(r.color) << 1) | (r.bold ? 1 : 0);
            auto known = merged.find(id);
            if (known == merged.end()) {
                CharFmt f = fmtOf(old[k].key);
                f.color = r.color;
                f.bold = r.bold;
                known = merged.emplace(id, keyOf(f)).first;
            }
            spans.push_back({std::max(old[k].start, s), std::min(old[k].end, e), known->second});
        }
        covered = e;
    }
    copyOld(covered, n);
    m_runs.Assign(spans, n);
    colorRunsGiven(runs.empty() ? 0 : std::min(runs.front().start, n));
}

class RichTextBox::RunKeys {
public:
    explicit RunKeys(RichTextBox& box) : m_box(box) {}
    int operator()(const ColorRun& r) {
        // Runs in a row mostly share a colour: the key of the last is kept.
        if (r.color != m_color || r.bold != m_bold) {
            CharFmt f;
            f.color = r.color;
            f.bold = r.bold;
            m_key = m_box.keyOf(f);
            m_color = r.color;
            m_bold = r.bold;
        }
        return m_key;
    }

private:
    RichTextBox& m_box;
    OleColor m_color = 0; // key 0 is plain black text
    bool m_bold = false;
    int m_key = 0;
};

void RichTextBox::ApplyColorRunsAsFound(const std::function<void(const ColorRunSink&)>& produce) {
    ++m_formatRevision;
    const qsizetype n = m_size;
    m_runs.BeginAssign(n, size_t(n));
    RunKeys keys(*this);
    qsizetype prevEnd = 0;
    int prevKey = -1; // of the last run
    bool outOfOrder = false;
    produce([&](const ColorRun& r) {
        if (outOfOrder) return;
        if (r.start < prevEnd || r.length < 0) {
            outOfOrder = true;
            return;
        }
        if (prevKey >= 0 && joinsRuns(prevEnd, r.start)) m_runs.AddSpan(prevEnd, r.start, prevKey);
        prevEnd = r.start + r.length;
        prevKey = keys(r);
        m_runs.AddSpan(r.start, prevEnd, prevKey);
    });
    m_runs.EndAssign();
    colorRunsGiven(0);
    if (outOfOrder) Raise(errInvalidCall, QStringLiteral("colour runs overlap"));
}

void RichTextBox::colorRunsGiven(qsizetype firstChanged) {
    if (m_size <= kIndexAtOnce)
        m_runs.Index();
    else
        m_indexTimer->start();
    markStale(firstChanged);
    repaintView(firstChanged, m_size);
}

namespace {

// Where two sets of pieces over the same stretch give different keys: [from, to) from its start, empty
// when they give the same everywhere.
std::pair<qsizetype, qsizetype> differing(const std::vector<FormatRuns::Piece>& a,
                                          const std::vector<FormatRuns::Piece>& b) {
    // The first position whose keys differ, walking from the front, or from the back on reversed pieces.
    auto firstDiffering = [](auto aFirst, auto aLast, auto bFirst, auto bLast) {
        qsizetype at = 0, aLeft = 0, bLeft = 0;
        int aKey = 0, bKey = 0;
        for (;;) {
            while (aLeft == 0 && aFirst != aLast) {
                aLeft = aFirst->length;
                aKey = (aFirst++)->key;
            }
            while (bLeft == 0 && bFirst != bLast) {
                bLeft = bFirst->length;
                bKey = (bFirst++)->key;
            }
            if (aLeft == 0 || bLeft == 0 || aKey != bKey) return at;
            const qsizetype step = std::min(aLeft, bLeft);
            at += step;
            aLeft -= step;
            bLeft -= step;
        }
    };
    qsizetype total = 0;
    for (const FormatRuns::Piece& p : a)
        total += p.length;
    const qsizetype from = firstDiffering(a.begin(), a.end(), b.begin(), b.end());
    if (from >= total) return {total, total};
    const qsizetype fromEnd = firstDiffering(a.rbegin(), a.rend(), b.rbegin(), b.rend());
    return {from, std::max(from, total - fromEnd)};
}

} // namespace

void RichTextBox::RecolorStretch(qsizetype start, qsizetype end, const std::vector<ColorRun>& runs) {
    start = std::clamp<qsizetype>(start, 0, m_size);
    end = std::clamp<qsizetype>(end, start, m_size);
    checkRuns(runs, start);
    if (!runs.empty() && runs.back().start + runs.back().length > end)
        Raise(errInvalidCall, QStringLiteral("colour runs outside the stretch"));
    ++m_formatRevision;
    std::vector<FormatRuns::Piece> pieces;
    pieces.reserve(2 * runs.size() + 1);
    qsizetype at = start;
    for (const ColorRun& r : runs) {
        if (r.start > at)
            pieces.push_back({r.start - at, at > start && joinsRuns(at, r.start) ? pieces.back().key : 0});
        CharFmt f;
        f.color = r.color;
        f.bold = r.bold;
        pieces.push_back({r.length, keyOf(f)});
        at = r.start + r.length;
    }
    if (end > at) pieces.push_back({end - at, 0});
    // The view is told only of what changed: a key typed in a long stretch that keeps its colours
    // repaints its own line, not every line of the stretch on screen.
    const auto [from, to] = differing(m_runs.Pieces(start, end), pieces);
    if (from >= to) return; // every character keeps its format
    m_runs.Splice(start, end - start, pieces);
    markStale(start + from);
    repaintView(start + from, start + to);
}

void RichTextBox::RecolorStretches(const std::vector<RecolouredStretch>& stretches,
                                   const std::vector<ColorRun>& runs) {
    if (stretches.empty()) return;
    const qsizetype n = m_size;
    std::vector<FormatRuns::Splicing> splicings;
    splicings.reserve(stretches.size());
    std::vector<FormatRuns::Piece> pieces;
    pieces.reserve(2 * runs.size() + stretches.size());
    size_t next = 0;
    qsizetype prevEnd = 0;
    RunKeys keys(*this);
    for (const RecolouredStretch& s : stretches) {
        const qsizetype start = std::clamp<qsizetype>(s.start, 0, n),
                        end = std::clamp<qsizetype>(s.end, start, n);
        if (start < prevEnd || next + s.runs > runs.size())
            Raise(errInvalidCall, QStringLiteral("colour runs overlap"));
        const size_t before = pieces.size();
        qsizetype at = start;
        for (size_t i = 0; i < s.runs; ++i, ++next) {
            const ColorRun& r = runs[next];
            if (r.start < at || r.length < 0 || r.start + r.length > end)
                Raise(errInvalidCall, QStringLiteral("colour runs outside the stretch"));
            if (r.start > at)
                pieces.push_back(
                    {r.start - at, pieces.size() > before && joinsRuns(at, r.start) ? pieces.back().key : 0});
            pieces.push_back({r.length, keys(r)});
            at = r.start + r.length;
        }
        if (end > at) pieces.push_back({end - at, 0});
        splicings.push_back({start, end - start, pieces.size() - before});
        prevEnd = end;
    }
    ++m_formatRevision;
    m_runs = m_runs.Spliced(splicings, pieces);
    const qsizetype first = splicings.front().a;
    markStale(first);
    repaintView(first, prevEnd);
}

// ---------------------------------------------------------------- editing

void RichTextBox::replaceModel(qsizetype a, qsizetype b, const QString& inserted,
                               const std::vector<FormatRuns::Piece>& formats, bool recordUndo) {
    if (recordUndo) {
        m_undo.push_back({a, textRange(a, b), m_runs.Pieces(a, b), inserted, false});
        m_redo.clear();
    }
    const ViewEdit edit = viewEdit(a, b, inserted);
    textEdited(a, b, inserted);
    textChanged(a, a + inserted.size());
    m_runs.Splice(a, b - a, formats);
    {
        // The view holds every line break as written, as the model counts lines.
        ViewWrite write(*this);
        replaceInView(edit);
        styleWritten(edit.from, a, a + inserted.size()); // before the layout, as typed text
        setViewSelection(ToView(a + inserted.size()), ToView(a + inserted.size()));
    }
    markStale(a);
}

void RichTextBox::forEachViewEdit(const std::vector<Stretch>& stretches, const StretchText& textOf,
                                  const std::function<void(const ViewEdit&)>& take, bool joinNear) const {
    // Each edit of the view takes whole characters of it: one next to half a surrogate pair takes that
    // half too, as the model's edit may part the pair or join the half with another; edits that meet
    // are one edit, and with joinNear so are those near enough (the text between written again). Each is
    // handed on as it is found: a page's thousands are never held at once.
    const QString& page = whole();
    const qsizetype n = page.size();
    const auto widened = [&](const Stretch& s) {
        qsizetype a = s.start, b = a + s.length;
        if (a > 0 && page[a - 1].isHighSurrogate()) --a;
        if (b < n && page[b].isLowSurrogate()) ++b;
        return std::pair{a, b};
    };
    // A text that comes back for each stretch (Replace All's, and what its Undo writes back) is encoded
    // once.
    QByteArray bytes;
    std::vector<ViewUtf8::StandIn> standIns;
    QStringView last;
    const auto encodedText = [&](size_t i) {
        const QStringView text = textOf(i);
        if (i == 0 || text != last) {
            bytes = ViewUtf8::Encode(text);
            standIns = ViewUtf8::StandInsOf(text);
        }
        last = text;
    };
    // The view holds the model's text encoded: after the first edit's place, each place is the one before
    // it moved by the bytes between them (asking the view for each would walk a line per stretch, a whole
    // page that is one line).
    // A page of ASCII alone (the view then holds a byte a unit, and as many bytes as the page units) has
    // the view's places its own, none counted.
    const bool ascii = sci(Sci::SCI_GETLENGTH) == n;
    const auto viewLength = [&](qsizetype a, qsizetype b) {
        return ascii ? b - a : ViewUtf8::Length(page, a, b);
    };
    qsizetype modelAt = -1, viewAt = 0; // the end of the edit before, in the model and in the view
    ViewEdit e;
    std::vector<QStringView> pieces; // of an edit that joins stretches: its text, the page's between
    for (size_t first = 0; first < stretches.size();) {
        auto [from, to] = widened(stretches[first]);
        size_t after = first + 1;
        for (; after < stretches.size(); ++after) {
            const auto [a, b] = widened(stretches[after]);
            if (a > to && !(joinNear && nearEnough(QStringView(page).sliced(to, a - to), b - from))) break;
            to = b;
        }
        // Whether a CR LF pair around the edit is parted or made, before or after it: the view's index of
        // UTF-16 positions is then made anew. The edits of one call never meet, so the characters around
        // each are the model's.
        const auto charAt = [&](qsizetype i) { return i >= 0 && i < n ? page[i].unicode() : char16_t(0); };
        const auto pair = [](char16_t a, char16_t b) { return a == u'\r' && b == u'\n'; };
        const char16_t before = charAt(from - 1), next = charAt(to);
        const bool pairedBefore = pair(before, from < to ? charAt(from) : next) ||
                                  pair(from < to ? charAt(to - 1) : before, next) ||
                                  (from < to && pair(before, next));
        e.from = modelAt < 0 ? (ascii ? from : toViewRaw(from)) : viewAt + viewLength(modelAt, from);
        e.to = e.from + viewLength(from, to);
        modelAt = to;
        viewAt = e.to;
        const Stretch& only = stretches[first];
        if (after - first > 1 || from != only.start || to != only.start + only.length) {
            pieces.clear();
            qsizetype at = from;
            for (size_t i = first; i < after; ++i) {
                pieces.push_back(QStringView(page).sliced(at, stretches[i].start - at));
                pieces.push_back(textOf(i));
                at = stretches[i].start + stretches[i].length;
            }
            pieces.push_back(QStringView(page).sliced(at, to - at));
            ViewUtf8::Text joined = ViewUtf8::EncodeJoined(pieces);
            e.bytes = std::move(joined.bytes);
            e.standIns = std::move(joined.standIns);
        } else {
            encodedText(first);
            e.bytes = bytes;
            e.standIns = standIns;
        }
        // Read, not written: the bytes stay shared with the text's one encoding.
        const char16_t firstNew = e.bytes.isEmpty() ? next : char16_t(uchar(e.bytes.at(0)));
        const char16_t lastNew = e.bytes.isEmpty() ? before : char16_t(uchar(e.bytes.at(e.bytes.size() - 1)));
        e.pairsChange = pairedBefore || pair(before, firstNew) || pair(lastNew, next);
        take(e);
        first = after;
    }
}

RichTextBox::ViewEdit RichTextBox::viewEdit(qsizetype a, qsizetype b, const QString& inserted) const {
    // forEachViewEdit's edit for one stretch, from the characters around it alone: a key typed into a
    // page does not have the whole text made.
    qsizetype from = a, to = b;
    if (from > 0 && QChar::isHighSurrogate(unitAt(from - 1))) --from;
    if (to < m_size && QChar::isLowSurrogate(unitAt(to))) ++to;
    const QString text = from < a || to > b ? textRange(from, a) + inserted + textRange(b, to) : inserted;
    const auto pair = [](char16_t a, char16_t b) { return a == u'\r' && b == u'\n'; };
    const char16_t before = unitAt(from - 1), next = unitAt(to);
    const bool pairedBefore = pair(before, from < to ? unitAt(from) : next) ||
                              pair(from < to ? unitAt(to - 1) : before, next) ||
                              (from < to && pair(before, next));
    ViewEdit e;
    e.from = toViewRaw(from);
    e.to = from < to ? toViewRaw(to) : e.from;
    e.bytes = ViewUtf8::Encode(text);
    e.standIns = ViewUtf8::StandInsOf(text);
    const char16_t firstNew = e.bytes.isEmpty() ? next : char16_t(uchar(e.bytes.front()));
    const char16_t lastNew = e.bytes.isEmpty() ? before : char16_t(uchar(e.bytes.back()));
    e.pairsChange = pairedBefore || pair(before, firstNew) || pair(lastNew, next);
    return e;
}

void RichTextBox::replaceInView(const ViewEdit& edit, bool* repairLater) {
    // The view removes, then inserts: a pair parted or joined at either step (a lone CR and a lone LF
    // that meet once the old text is gone, and part again as the new text comes) leaves its index of
    // UTF-16 positions wrong.
    const qsizetype from = edit.from, to = edit.to;
    const bool parts = pairAt(from) || pairAt(to) ||
                       (from < to && from > 0 && sci(Sci::SCI_GETCHARAT, from - 1) == '\r' &&
                        sci(Sci::SCI_GETCHARAT, to) == '\n');
    writeInView(from, to, edit);
    const bool repair = parts || pairAt(from) || pairAt(from + edit.bytes.size());
    if (repairLater)
        *repairLater = *repairLater || repair;
    else if (repair)
        repairLineIndex();
    fitMeasuredPiecesAfter(from, edit.bytes);
}

void RichTextBox::writeInView(qsizetype from, qsizetype to, const ViewEdit& edit) {
    indexUnitsFor(edit.bytes);
    sci(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    m_view->SendScintilla(Sci::SCI_REPLACETARGET, edit.bytes.size(),
                          static_cast<const char*>(edit.bytes.constData()));
    noteViewChange(from, to - from, edit.bytes.size());
    markStandIns(from, edit.bytes.size(), edit.standIns);
}

qsizetype RichTextBox::longestLineAround(qsizetype from, qsizetype to, qsizetype& measuredTo,
                                         bool ascii) const {
    const QString& page = whole();
    const qsizetype n = page.size();
    from = std::max(from, measuredTo);
    if (from > to || from >= n) return 0;
    // The line's start, or where the measuring before ended.
    qsizetype start = measuredTo +
                      UnitLanes::LastOf(QStringView(page).sliced(measuredTo, from - measuredTo),
                                        from - measuredTo, u'\r', u'\n') +
                      1;
    qsizetype longest = 0;
    for (;;) {
        qsizetype end = start;
        if (ascii) { // a byte a unit
            end = UnitLanes::FirstOf(page, start, u'\r', u'\n');
            longest = std::max(longest, end - start);
        } else {
            longest = std::max(longest, ViewUtf8::LineLength(page, start, &end));
        }
        measuredTo = end;
        if (end >= to || end >= n) return longest;
        start = end + (page[end] == u'\r' && end + 1 < n && page[end + 1] == u'\n' ? 2 : 1);
    }
}

void RichTextBox::fitMeasuredPiecesAfter(qsizetype viewAt, QByteArrayView inserted) {
    // The lines the edit made: the one it starts in, those it wrote whole and the one it ends in.
    qsizetype run = 0;
    qsizetype longest = longestLine(inserted, run);
    longest = std::max<qsizetype>(longest, sci(Sci::SCI_LINELENGTH, sci(Sci::SCI_LINEFROMPOSITION, viewAt)));
    if (run < inserted.size())
        longest = std::max<qsizetype>(
            longest, sci(Sci::SCI_LINELENGTH, sci(Sci::SCI_LINEFROMPOSITION, viewAt + inserted.size())));
    m_view->fitMeasuredPieces(longest);
}

void RichTextBox::setViewSelection(qsizetype viewStart, qsizetype viewEnd) {
    // The caret's line takes its formats first: placing the caret lays that line out, and formats given
    // after would have the view lay it out again, a cost in step with the line's length.
    if (!m_syncing) {
        const long line = sci(Sci::SCI_LINEFROMPOSITION, viewEnd);
        ensureStyled(sci(Sci::SCI_POSITIONFROMLINE, line), sci(Sci::SCI_GETLINEENDPOSITION, line));
    }
    // A selection made by code is not the user's: it must not become the desktop's primary selection
    // (the view offers every selection it is handed to other programs, copying it whole, and a middle
    // click anywhere would paste it). The caret goes first with nothing selected; the anchor, set apart,
    // is not offered. The caret is placed without clearing the selection to the text's start first, as
    // setting a selection does: that would repaint every line from the view's top to the caret.
    ++m_syncing;
    sci(Sci::SCI_SETEMPTYSELECTION, viewEnd);
    sci(Sci::SCI_SCROLLCARET);
    if (viewStart != viewEnd) sci(Sci::SCI_SETSELECTIONNANCHOR, 0, viewStart);
    --m_syncing;
}

// A new text into the view a piece at a time, as it comes: the old text goes at once, the new one into
// one allocation made for it. Pieces are converted through one buffer (a new one for each would cost the
// pages of a new allocation every time), and a CR or the first half of a surrogate pair that ends a piece
// waits for the next, so that no CR LF pair or surrogate pair reaches the view in halves.
class RichTextBox::ViewLoad final : public FileIO::TextReceiver {
public:
    explicit ViewLoad(RichTextBox& box) : m_box(box), m_write(box) {}
    // The view's bytes are new from the load's start to its end, whatever of them was copied meanwhile.
    ~ViewLoad() override { m_box.m_viewChanges.Replaced(); }
    void Begin(qsizetype) override {
        m_box.m_viewChanges.Replaced();
        m_box.m_standIns.clear();
        m_box.sci(Sci::SCI_SETUNDOCOLLECTION, 0);
        m_box.sci(Sci::SCI_EMPTYUNDOBUFFER);
        m_box.sci(Sci::SCI_CLEARALL);
        m_box.m_anyStandIn = false;
        if (std::exchange(m_box.m_unitsIndexed, false))
            m_box.sci(Sci::SCI_RELEASELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
        m_units = m_longest = m_run = 0;
        m_held.clear();
    }
    // Room for the whole text and a thirty-second more for edits (typing, a Replace All that lengthens
    // thousands of words): a text that fills its room has the view move it, and its style bytes, to a room
    // a sixth larger. The room is the page's for good, in the text and in its style bytes alike.
    void Expect(qsizetype utf8Bytes) override {
        const qsizetype bytes = 1 + utf8Bytes;
        m_room = std::max(m_room, bytes + bytes / 32);
        m_box.sci(Sci::SCI_ALLOCATE, m_room);
    }
    void Append(QStringView piece) override {
        if (piece.isEmpty()) return;
        if (!m_held.isEmpty()) {
            // The unit held back goes with the one that completes it, or alone.
            const QChar held = m_held[0];
            m_held.clear();
            const bool completes = (held == QLatin1Char('\r') && piece[0] == QLatin1Char('\n')) ||
                                   (held.isHighSurrogate() && piece[0].isLowSurrogate());
            const QChar both[2] = {held, piece[0]};
            put(QStringView(both, completes ? 2 : 1));
            if (completes) piece = piece.sliced(1);
            if (piece.isEmpty()) return;
        }
        give(piece);
    }
    void KeepFirst(qsizetype units) override {
        // What is kept is ASCII: a byte of the view a unit.
        const qsizetype inView = std::min(units, m_units);
        m_box.sci(Sci::SCI_DELETERANGE, inView, m_box.sci(Sci::SCI_GETLENGTH) - inView);
        m_held.truncate(units - inView);
        m_units = inView;
        m_box.m_anyStandIn = false;
        m_run = 0;
        const auto* bytes =
            static_cast<const char*>(m_box.m_view->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
        m_longest = longestLine(QByteArrayView(bytes, inView), m_run);
    }
    // The text is all there: its length in UTF-16 units.
    qsizetype Finish() {
        if (!m_held.isEmpty()) {
            const QString last = std::exchange(m_held, QString());
            put(last);
        }
        m_box.m_view->fitMeasuredPieces(m_longest, true);
        leaveRoomUntouched();
        return m_units;
    }

private:
    void give(QStringView text) {
        qsizetype end = text.size();
        if (const QChar last = text.back(); last.isHighSurrogate() || last == QLatin1Char('\r')) {
            m_held = text.last(1).toString();
            --end;
        }
        put(text.first(end));
    }
    void put(QStringView text) {
        for (qsizetype from = 0; from < text.size();) {
            qsizetype to = std::min(text.size(), from + kLoadPiece);
            // A piece never ends inside a surrogate pair or a CR LF pair.
            if (to < text.size() && (text[to - 1].isHighSurrogate() || text[to - 1] == QLatin1Char('\r')))
                ++to;
            const QStringView part = text.sliced(from, to - from);
            const char* end = ViewUtf8::EncodeInto(part, m_piece.data());
            const qsizetype at = m_box.sci(Sci::SCI_GETLENGTH);
            m_box.indexUnitsFor(QByteArrayView(m_piece.constData(), end));
            m_box.m_view->SendScintilla(Sci::SCI_APPENDTEXT, end - m_piece.constData(), m_piece.constData());
            m_box.markStandIns(at, 0, ViewUtf8::StandInsOf(part));
            m_longest = std::max(m_longest, longestLine(QByteArrayView(m_piece.constData(), end), m_run));
            from = to;
        }
        m_units += text.size();
    }

    // The room made for edits was zeroed when it was made, which keeps its pages resident although
    // nothing is in it until the page is edited: the pages of the text's room that lie wholly past its
    // end are handed back, to come back zeroed as edits reach them.
    void leaveRoomUntouched() {
#ifdef __linux__
        const qsizetype length = m_box.sci(Sci::SCI_GETLENGTH);
        const auto* text =
            static_cast<const char*>(m_box.m_view->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
        const auto page = quintptr(sysconf(_SC_PAGESIZE));
        // Past the text's end and the terminating zero the pointer's request writes there.
        const quintptr from = (quintptr(text) + quintptr(length) + 1 + page - 1) / page * page;
        const quintptr to = (quintptr(text) + quintptr(m_room)) / page * page;
        if (text && to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#endif
    }

    RichTextBox& m_box;
    ViewWrite m_write;
    qsizetype m_room = 0; // the least room the view holds for the text, asked for by Expect
    QByteArray m_piece = QByteArray(3 * (kLoadPiece + 1), Qt::Uninitialized);
    QString m_held; // the end of the last piece, waiting for the next
    qsizetype m_units = 0, m_longest = 0, m_run = 0;
};

void RichTextBox::KeepRoomAtCaret() {
    if (!m_view) return;
    // The start of the caret's line: never inside a CR LF pair or a character's bytes.
    const qsizetype at =
        sci(Sci::SCI_POSITIONFROMLINE, sci(Sci::SCI_LINEFROMPOSITION, sci(Sci::SCI_GETCURRENTPOS)));
    if (at >= sci(Sci::SCI_GETLENGTH) || sci(Sci::SCI_GETGAPPOSITION) == at) return;
    // The view moves its room to where it is written: a byte written there and taken away again. The
    // styling stands where it stood, no style of the text having changed.
    const ViewWrite write(*this);
    const long styledTo = sci(Sci::SCI_GETENDSTYLED);
    m_view->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(at), " ");
    sci(Sci::SCI_DELETERANGE, static_cast<unsigned long>(at), 1);
    sci(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(styledTo));
}

void RichTextBox::loadView(const QString& text, qsizetype utf8Bytes) {
    ViewLoad load(*this);
    load.Begin(text.size());
    load.Expect(utf8Bytes >= 0 ? utf8Bytes : ViewUtf8::Length(text, 0, text.size()));
    load.Append(text);
    load.Finish();
}

void RichTextBox::SetText(const QString& text) {
    setWholeText(QString(text));
}

void RichTextBox::SetText(QString&& text) {
    setWholeText(std::move(text));
}

void RichTextBox::setWholeText(QString&& text, qsizetype utf8Bytes) {
    loadWholeText(std::move(text), utf8Bytes);
    setTextDone();
}

void RichTextBox::loadWholeText(QString&& text, qsizetype utf8Bytes) {
    // Taken over, not copied: a loaded page's only copy grows in place for typing, where a shared one
    // would stand beside its copy until the load is done.
    startNewText();
    // The text the view is loaded from is the whole text for its first readers.
    m_size = text.size();
    keepWhole(std::move(text));
    textChanged(0, m_size);
    takeBreakStyle();
    m_runs.Reset(m_size);
    loadView(m_whole, utf8Bytes);
}

void RichTextBox::startNewText() {
    m_viewRemoval.reset();
    m_viewRemoved.reset();
    m_formattedCopy.reset();
    m_indexTimer->stop();
    if (m_wholeKept) ReleaseText();
}

void RichTextBox::takeBreakStyle() {
    // A new text's line breaks give the style of those written later (CR LF when it has none); Enter
    // writes it too.
    // Read where the text is held: the breaks are ASCII, a byte each in the view. A pair is looked for
    // from CR to CR (a search for the two together walks a page of LF breaks many times slower).
    bool pairs = false, lf = false, cr = false;
    const auto look = [&](const auto& text, auto crChar, auto lfChar) {
        lf = text.contains(lfChar);
        cr = text.contains(crChar);
        for (qsizetype at = lf && cr ? text.indexOf(crChar) : -1; at >= 0 && !pairs;
             at = text.indexOf(crChar, at + 1))
            pairs = at + 1 < text.size() && text[at + 1] == lfChar;
    };
    if (m_wholeKept)
        look(QStringView(m_whole), QLatin1Char('\r'), QLatin1Char('\n'));
    else
        look(ViewBytes(), '\r', '\n');
    if (pairs || (!lf && !cr))
        m_break = QStringLiteral("\r\n");
    else if (lf)
        m_break = QStringLiteral("\n");
    else
        m_break = QStringLiteral("\r");
    sci(Sci::SCI_SETEOLMODE, m_break == QLatin1String("\r\n") ? Sci::SC_EOL_CRLF
                             : m_break == QLatin1String("\n") ? Sci::SC_EOL_LF
                                                              : Sci::SC_EOL_CR);
}

void RichTextBox::setTextDone() {
    // What every assignment of the whole text ends with. With the start of the text on screen, the caret
    // goes there without the view laying out its line now, before the colours that usually follow.
    noteOwnFormat(this, false);
    if (sci(Sci::SCI_GETFIRSTVISIBLELINE) == 0 && sci(Sci::SCI_GETXOFFSET) == 0) {
        ++m_syncing;
        sci(Sci::SCI_SETEMPTYSELECTION, 0);
        --m_syncing;
    } else {
        setViewSelection(0, 0);
    }
    m_undo.clear();
    m_redo.clear();
    m_historyStart = 0; // an open history step joins what comes from now on
    resetPending();
    if (Change) Change();
    emitSelChangeIfMoved(true);
}

namespace {

// Error 5 unless the stretches ascend without overlaps within a text of n characters; else the
// characters they cover.
qsizetype checkedStretches(const std::vector<RichTextBox::Stretch>& stretches, qsizetype n) {
    qsizetype removed = 0, prevEnd = 0;
    for (const RichTextBox::Stretch& s : stretches) {
        if (s.start < prevEnd || s.length < 0 || s.start + s.length > n)
            Raise(errInvalidCall, QStringLiteral("stretches overlap"));
        prevEnd = s.start + s.length;
        removed += s.length;
    }
    return removed;
}

} // namespace

void RichTextBox::SetTextReplacing(const std::vector<Stretch>& stretches, const QString& with) {
    const qsizetype n = m_size;
    const qsizetype removed = checkedStretches(stretches, n);
    if (stretches.empty()) return;
    // The step as the history keeps it: what each stretch held, the formats and the selection before.
    UndoEntry step;
    step.parts.reserve(stretches.size());
    const QString& page = whole();
    step.removed.resize(removed);
    QChar* out = step.removed.data();
    for (const Stretch& s : stretches) {
        step.parts.push_back({s.start, s.length, with.size()});
        out = std::copy_n(page.constData() + s.start, s.length, out);
    }
    const qsizetype selStart = SelStart(), selEnd = selStart + SelLength();
    step.selStart = selStart;
    step.selEnd = selEnd;
    // The selection moves with the text around it; from inside a stretch, to the end of its new text.
    auto moved = [&](qsizetype p) {
        qsizetype shift = 0;
        for (const Stretch& s : stretches) {
            if (p <= s.start) break;
            if (p < s.start + s.length) return s.start + shift + with.size();
            shift += with.size() - s.length;
        }
        return p + shift;
    };
    const qsizetype newStart = moved(selStart), newEnd = moved(selEnd);
    // The formats around the stretches stay; each stretch's new text is plain. The ones before the step
    // go with it into the history.
    std::vector<FormatRuns::Splicing> splicings;
    splicings.reserve(stretches.size());
    std::vector<Stretch> written;
    written.reserve(stretches.size());
    std::vector<qsizetype> lengthsBefore;
    lengthsBefore.reserve(stretches.size());
    qsizetype shift = 0;
    for (const Stretch& s : stretches) {
        splicings.push_back({s.start, s.length, with.isEmpty() ? 0u : 1u});
        written.push_back({s.start + shift, with.size()});
        lengthsBefore.push_back(s.length);
        shift += with.size() - s.length;
    }
    const std::vector<FormatRuns::Piece> plain(with.isEmpty() ? 0 : stretches.size(), {with.size(), 0});
    FormatRuns kept = m_runs.Spliced(splicings, plain);
    step.pageFormats = std::move(m_runs);
    const qsizetype newSize = n - removed + qsizetype(stretches.size()) * with.size();
    const StretchText textOf = [&with](size_t) { return QStringView(with); };
    replaceStretches(stretches, textOf, newSize);
    m_runs = std::move(kept);
    m_stretchesWritten = {m_revision, std::move(written), step.removed, std::move(lengthsBefore)};
    m_undo.push_back(std::move(step));
    m_redo.clear();
    pageStepDone(newStart, newEnd, false);
}

void RichTextBox::SetTextReplacing(const std::vector<Replacement>& replacements) {
    // Each stretch with a text of its own (a tidy of the page), written where it changes; it ends the
    // history as an assignment of the whole text does.
    if (replacements.empty()) return;
    const qsizetype n = m_size;
    std::vector<Stretch> stretches;
    stretches.reserve(replacements.size());
    qsizetype written = 0;
    for (const Replacement& r : replacements) {
        stretches.push_back({r.start, r.length});
        written += r.with.size();
    }
    const qsizetype newSize = n - checkedStretches(stretches, n) + written;
    const auto replaceAsciiInView = [&]() {
        // A text the view alone holds, ASCII stretches of it replaced by ASCII (a tidy of a page's tags): the
        // view's bytes are written where they stand, a byte a unit, and no whole text is made for it. Any
        // other replacement is replaceStretches's, as are more stretches than lines (the view then takes the
        // whole new text).
        if (m_wholeKept || qsizetype(replacements.size()) > LineCount()) return false;
        const auto ascii = [](QStringView t) {
            return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });
        };
        if (!std::all_of(replacements.begin(), replacements.end(),
                         [&](const Replacement& r) { return ascii(r.with); }))
            return false;
        const QByteArrayView bytes = ViewBytes();
        std::vector<qsizetype> at; // where each stretch stands in the view
        at.reserve(replacements.size());
        ViewUtf8::BytesOfUnits byteOf(bytes);
        for (const Replacement& r : replacements) {
            const qsizetype v = byteOf(r.start);
            if (v < 0 || v + r.length > bytes.size() ||
                ViewUtf8::AsciiEnd(bytes.sliced(v, r.length), 0) < r.length)
                return false;
            at.push_back(v);
        }
        // Whether a CR LF pair around an edit is parted or made, told from the bytes before the edits (and
        // the text written just before, for an edit that meets the one before it): the view's index of UTF-16
        // positions is then made anew.
        const qsizetype n = bytes.size();
        const auto byteAt = [&](qsizetype i) { return i >= 0 && i < n ? bytes[i] : '\0'; };
        const auto pair = [](char a, char b) { return a == '\r' && b == '\n'; };
        bool repair = false;
        for (size_t i = 0; i < replacements.size() && !repair; ++i) {
            const qsizetype from = at[i], to = from + replacements[i].length;
            const bool meets = i > 0 && at[i - 1] + replacements[i - 1].length == from;
            const QString& with = replacements[i].with;
            const char before =
                meets ? (replacements[i - 1].with.isEmpty() ? byteAt(from - 1)
                                                            : char(replacements[i - 1].with.back().unicode()))
                      : byteAt(from - 1);
            const char next = byteAt(to);
            const char firstNew = with.isEmpty() ? next : char(with.front().unicode());
            const char lastNew = with.isEmpty() ? before : char(with.back().unicode());
            repair = pair(before, from < to ? byteAt(from) : next) ||
                     pair(from < to ? byteAt(to - 1) : before, next) || (from < to && pair(before, next)) ||
                     pair(before, firstNew) || pair(lastNew, next);
        }
        m_viewRemoval.reset();
        m_viewRemoved.reset();
        m_formattedCopy.reset();
        m_indexTimer->stop();
        qsizetype longest = 0;
        {
            ViewWrite write(*this);
            qsizetype shift = 0;
            ViewEdit e;
            for (size_t i = 0; i < replacements.size(); ++i) {
                e.from = at[i] + shift;
                e.to = e.from + replacements[i].length;
                e.bytes = replacements[i].with.toLatin1();
                writeInView(e.from, e.to, e);
                shift += e.bytes.size() - replacements[i].length;
            }
            if (repair) repairLineIndex();
        }
        // The lines the edits wrote into, for the view's memory of measured pieces: each measured once,
        // in the view's bytes as they are now.
        const QByteArrayView now = ViewBytes();
        const qsizetype size = now.size();
        const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
        qsizetype measuredTo = 0, shift = 0;
        for (size_t i = 0; i < replacements.size(); ++i) {
            const qsizetype from = std::max(at[i] + shift, measuredTo),
                            to = at[i] + shift + replacements[i].with.size();
            shift += replacements[i].with.size() - replacements[i].length;
            if (from > to || from >= size) continue;
            qsizetype start = from;
            while (start > measuredTo && !isBreak(now[start - 1]))
                --start;
            for (;;) {
                qsizetype end = start;
                while (end < size && !isBreak(now[end]))
                    ++end;
                longest = std::max(longest, end - start);
                measuredTo = end;
                if (end >= to || end >= size) break;
                start = end + (now[end] == '\r' && end + 1 < size && now[end + 1] == '\n' ? 2 : 1);
            }
        }
        const qsizetype kept = m_size - (replacements.back().start + replacements.back().length);
        m_size = newSize;
        textChanged(replacements.front().start, m_size - kept);
        takeBreakStyle();
        m_view->fitMeasuredPieces(longest);
        return true;
    };
    if (!replaceAsciiInView()) {
        const StretchText textOf = [&replacements](size_t i) { return QStringView(replacements[i].with); };
        replaceStretches(stretches, textOf, newSize);
    }
    m_runs.Reset(m_size);
    ++m_formatRevision; // every format is gone
    markStale(0);
    setTextDone();
}

void RichTextBox::replaceStretches(const std::vector<Stretch>& stretches, const StretchText& textOf,
                                   qsizetype newSize) {
    // Model and view: the text of each stretch replaced by textOf(i). The formats are left to the caller.
    // The line at the top of the view stays there: a new text, or an edit that writes the line breaks
    // around it again, would otherwise have the view scroll.
    const long shownTop = sci(Sci::SCI_GETFIRSTVISIBLELINE);
    const long topLine = sci(Sci::SCI_DOCLINEFROMVISIBLE, shownTop);
    const long topWrapped = shownTop - sci(Sci::SCI_VISIBLEFROMDOCLINE, topLine);
    const qsizetype topAt = shownTop > 0 ? ToModel(sci(Sci::SCI_POSITIONFROMLINE, topLine)) : 0;
    // An edit of the view costs about what loading a line does: with more stretches than lines, the
    // view takes the whole new text.
    if (qsizetype(stretches.size()) > LineCount()) {
        loadWholeText(takeReplaced(stretches, textOf, newSize), -1);
    } else {
        m_viewRemoval.reset();
        m_viewRemoved.reset();
        m_formattedCopy.reset();
        m_indexTimer->stop();
        const qsizetype n = m_size;
        {
            // The view's positions of the stretches first, from the text as it stands; then the edits from
            // the first stretch on, each moved by what the ones before it added (edits that go back through
            // the view's lines would have it update every line after each one). The view joins or parts
            // line breaks around them as the model does.
            ViewWrite write(*this);
            qsizetype shift = 0;
            bool repair = false; // the view's positions are not counted in the loop: its index is made once
            forEachViewEdit(
                stretches, textOf,
                [&](const ViewEdit& e) {
                    writeInView(e.from + shift, e.to + shift, e);
                    repair = repair || e.pairsChange;
                    shift += e.bytes.size() - (e.to - e.from);
                },
                true);
            if (repair) repairLineIndex();
        }
        const qsizetype kept = n - (stretches.back().start + stretches.back().length);
        keepWhole(takeReplaced(stretches, textOf, newSize));
        m_size = m_whole.size();
        textChanged(stretches.front().start, m_size - kept);
        takeBreakStyle();
        // The view's memory of measured pieces, for the longest line the stretches wrote into, found in
        // the model (the view would search its line tables for each stretch).
        qsizetype longest = 0, measuredTo = 0, shift = 0;
        const bool ascii = sci(Sci::SCI_GETLENGTH) == m_size; // see forEachViewEdit
        for (size_t i = 0; i < stretches.size(); ++i) {
            const qsizetype at = stretches[i].start + shift, written = textOf(i).size();
            longest = std::max(longest, longestLineAround(at, at + written, measuredTo, ascii));
            shift += written - stretches[i].length;
        }
        m_view->fitMeasuredPieces(longest);
    }
    if (shownTop == 0) return;
    // A top line that began inside a stretch begins after its new text.
    qsizetype shift = 0, newTopAt = -1;
    for (size_t i = 0; i < stretches.size() && newTopAt < 0; ++i) {
        const Stretch& s = stretches[i];
        const qsizetype written = textOf(i).size();
        if (topAt < s.start + s.length)
            newTopAt = topAt <= s.start ? topAt + shift : s.start + shift + written;
        shift += written - s.length;
    }
    if (newTopAt < 0) newTopAt = topAt + shift;
    const long line = sci(Sci::SCI_LINEFROMPOSITION, toViewRaw(newTopAt));
    const long top = sci(Sci::SCI_VISIBLEFROMDOCLINE, line) + topWrapped;
    if (top != sci(Sci::SCI_GETFIRSTVISIBLELINE)) sci(Sci::SCI_SETFIRSTVISIBLELINE, top);
}

void RichTextBox::applyPageStep(UndoEntry entry, std::vector<UndoEntry>& into) {
    // Each stretch the step wrote takes back what it held; the formats and the selection come back too.
    // The reverse step holds what the stretches hold now.
    UndoEntry reverse;
    reverse.parts.reserve(entry.parts.size());
    std::vector<Stretch> stretches;
    stretches.reserve(entry.parts.size());
    std::vector<qsizetype> from; // where each stretch's old text starts in entry.removed
    from.reserve(entry.parts.size());
    qsizetype shift = 0, offset = 0, written = 0;
    for (const UndoEntry::Part& p : entry.parts) {
        const qsizetype at = p.pos + shift;
        if (at + p.inserted > m_size || offset + p.removed > entry.removed.size()) return; // not this text's
        stretches.push_back({at, p.inserted});
        reverse.parts.push_back({at, p.inserted, p.removed});
        from.push_back(offset);
        offset += p.removed;
        written += p.inserted;
        shift += p.inserted - p.removed;
    }
    reverse.removed.reserve(written);
    const QString& page = whole();
    for (const Stretch& s : stretches)
        reverse.removed += QStringView(page).sliced(s.start, s.length);
    reverse.selStart = SelStart();
    reverse.selEnd = reverse.selStart + SelLength();
    reverse.pageFormats = std::move(m_runs);
    const QString& removed = entry.removed;
    const StretchText textOf = [&](size_t i) {
        return QStringView(removed).sliced(from[i], entry.parts[i].removed);
    };
    replaceStretches(stretches, textOf, m_size - written + removed.size());
    // The formats the page had come back with it: they are the text's own, not for a colouring to redo.
    const bool formatsBack = entry.pageFormats && entry.pageFormats->Size() == m_size;
    if (formatsBack)
        m_runs = std::move(*entry.pageFormats);
    else
        m_runs.Reset(m_size);
    if (!m_runs.Indexed()) m_indexTimer->start();
    into.push_back(std::move(reverse));
    ++m_formatRevision; // the formats went outside the stretches written too
    pageStepDone(entry.selStart, entry.selEnd, formatsBack);
}

void RichTextBox::pageStepDone(qsizetype selStart, qsizetype selEnd, bool ownFormats) {
    markStale(0);
    repaintView();
    setViewSelection(ToView(std::min(selStart, m_size)), ToView(std::min(selEnd, m_size)));
    resetPending();
    noteOwnFormat(this, ownFormats);
    if (Change) Change();
    emitSelChangeIfMoved(true);
}

QString RichTextBox::takeReplaced(const std::vector<Stretch>& stretches, const StretchText& textOf,
                                  qsizetype newSize) {
    // The text with each stretch replaced, made where it stands when the text is this control's alone
    // and every stretch is at least as long as its new text (moved down, from the first on) or at most as
    // long (moved up, from the last on, its room grown first where it stands): a page's Replace All then
    // makes no second copy of the page.
    whole();
    QString& page = m_whole;
    const qsizetype n = page.size();
    bool shorter = true, longer = true;
    for (size_t i = 0; i < stretches.size(); ++i) {
        const QStringView t = textOf(i);
        shorter = shorter && stretches[i].length >= t.size();
        longer = longer && stretches[i].length <= t.size();
        // A text that is part of this one would be written over as it is read.
        if (t.constData() >= page.constData() && t.constData() < page.constData() + n)
            shorter = longer = false;
    }
    if (!stretches.empty() && page.isDetached() && (shorter || longer)) {
        // Grown as the allocator grows a block in place (a large one by mapping its pages anew, none
        // copied), not into a new string beside the old.
        if (!shorter && newSize > page.capacity()) page.reserve(newSize);
        if (shorter) {
            QChar* d = page.data();
            qsizetype to = stretches.front().start;
            for (size_t i = 0; i < stretches.size(); ++i) {
                const QStringView t = textOf(i);
                std::copy_n(t.data(), t.size(), d + to);
                to += t.size();
                const qsizetype from = stretches[i].start + stretches[i].length;
                const qsizetype next = i + 1 < stretches.size() ? stretches[i + 1].start : n;
                std::memmove(d + to, d + from, size_t(next - from) * sizeof(QChar));
                to += next - from;
            }
            page.resize(newSize);
        } else {
            page.resize(newSize);
            QChar* d = page.data();
            qsizetype to = newSize, end = n;
            for (size_t i = stretches.size(); i-- > 0;) {
                const QStringView t = textOf(i);
                const qsizetype from = stretches[i].start + stretches[i].length;
                to -= end - from;
                std::memmove(d + to, d + from, size_t(end - from) * sizeof(QChar));
                to -= t.size();
                std::copy_n(t.data(), t.size(), d + to);
                end = stretches[i].start;
            }
        }
        return std::move(page);
    }
    QString text;
    text.reserve(newSize);
    qsizetype from = 0;
    for (size_t i = 0; i < stretches.size(); ++i) {
        text += QStringView(page).sliced(from, stretches[i].start - from);
        text += textOf(i);
        from = stretches[i].start + stretches[i].length;
    }
    text += QStringView(page).sliced(from);
    return text;
}

void RichTextBox::textChanged(qsizetype from, qsizetype to) {
    m_breakWriteEnd = -1;
    constexpr size_t kRemembered = 256;
    if (m_changes.size() == kRemembered) m_changes.erase(m_changes.begin());
    // The end is kept as the length of the text after it: later changes before it do not move that.
    m_changes.push_back({++m_revision, from, m_size - to});
}

qsizetype RichTextBox::ChangedFrom(quint64 revision) const {
    const std::optional<Stretch> changed = ChangedSince(revision);
    return changed ? changed->start : 0;
}

std::optional<RichTextBox::Stretch> RichTextBox::ChangedSince(quint64 revision) const {
    if (revision >= m_revision) return Stretch{m_size, 0};
    if (m_changes.empty() || m_changes.front().revision > revision + 1) return std::nullopt; // too old
    qsizetype from = m_size, kept = m_size;
    for (auto it = m_changes.rbegin(); it != m_changes.rend() && it->revision > revision; ++it) {
        from = std::min(from, it->from);
        kept = std::min(kept, it->kept);
    }
    return Stretch{from, m_size - kept - from};
}

std::optional<std::vector<RichTextBox::Stretch>> RichTextBox::WrittenSince(quint64 revision,
                                                                           QString* writtenOver) const {
    const bool many = revision + 1 == m_revision && m_stretchesWritten.revision == m_revision;
    if (writtenOver) *writtenOver = many ? m_stretchesWritten.over : QString();
    if (many) return m_stretchesWritten.stretches;
    const std::optional<Stretch> changed = ChangedSince(revision);
    if (!changed) return std::nullopt;
    return std::vector<Stretch>{*changed};
}

std::optional<std::vector<qsizetype>> RichTextBox::LengthsBeforeSince(quint64 revision) const {
    if (revision + 1 != m_revision || m_stretchesWritten.revision != m_revision) return std::nullopt;
    return m_stretchesWritten.overLengths;
}

qsizetype RichTextBox::SelStart() const {
    return ToModel(sci(Sci::SCI_GETSELECTIONSTART));
}

qsizetype RichTextBox::SelLength() const {
    const long start = sci(Sci::SCI_GETSELECTIONSTART), end = sci(Sci::SCI_GETSELECTIONEND);
    return end == start ? 0 : ToModel(end) - ToModel(start);
}

QString RichTextBox::SelText() const {
    const qsizetype s = SelStart();
    return textRange(s, s + SelLength());
}

void RichTextBox::SetSelStart(qsizetype pos) {
    // A move by code keeps a pending format: a writer's own caret steps do not undo its colour.
    if (pos < 0) Raise(errInvalidProperty);
    qsizetype v = ToView(std::min<qsizetype>(pos, m_size));
    setViewSelection(v, v);
    emitSelChangeIfMoved(false);
}

void RichTextBox::SetSelLength(qsizetype length) {
    if (length < 0) Raise(errInvalidProperty);
    qsizetype start = SelStart();
    qsizetype end = std::min<qsizetype>(start + length, m_size);
    setViewSelection(ToView(start), ToView(end));
    emitSelChangeIfMoved(false);
}

void RichTextBox::Select(qsizetype start, qsizetype length) {
    SetSelStart(start);
    SetSelLength(length);
}

void RichTextBox::SetSelText(const QString& text) {
    const qsizetype a = SelStart(), b = a + SelLength();
    const int key = keyForWrite(a, b);
    replaceModel(a, b, text, {{text.size(), key}}, true);
    noteOwnFormat(this, m_hasPending);
    resetPending();
    if (!text.isEmpty() && isBreakChar(text.back())) m_breakWriteEnd = a + text.size();
    if (Change) Change();
    emitSelChangeIfMoved(true);
}

// A change the user made in the view (typing, deleting, input methods, drops): the model follows at
// once; Change is raised when the view's event is over, with the caret where the edit left it.
void RichTextBox::onViewModified(int pos, int type, const char* text, int length) {
    if (!m_view) return;
    if (type & Sci::SC_MOD_INSERTTEXT)
        noteViewChange(pos, 0, length);
    else if (type & Sci::SC_MOD_DELETETEXT)
        noteViewChange(pos, length, 0);
    // Text the view takes in on its own (typed, dropped, composed) is known only here, before it comes.
    if (type & Sci::SC_MOD_BEFOREINSERT) {
        if (text)
            indexUnitsFor(QByteArrayView(text, length));
        else if (length > 0)
            indexUnits();
    }
    if (m_syncing) return;
    if (type & Sci::SC_MOD_BEFOREDELETE) {
        const qsizetype a = ToModel(pos), b = ToModel(pos + length);
        m_viewRemoval =
            ViewRemoval{a, b, keyForWrite(a, b), pairAt(pos) || pairAt(pos + length), textRange(a, b)};
        m_viewAhead = true;
        return;
    }
    if (type & Sci::SC_MOD_BEFOREINSERT) {
        m_viewAhead = true;
        return;
    }
    m_viewAhead = false; // the view's edit is done: the model follows it now
    qsizetype a = 0, b = 0;
    QString inserted, removed;
    int key = 0;
    bool inPlaceOfRemoval = false;
    if (type & Sci::SC_MOD_DELETETEXT) {
        if (!m_viewRemoval) return;
        if (m_viewRemoval->partsPair || pairAt(pos)) repairLineIndex();
        a = m_viewRemoval->a;
        b = m_viewRemoval->b;
        key = m_viewRemoval->key;
        removed = m_viewRemoval->text;
        m_viewRemoved = m_viewRemoval;
        m_viewRemoval.reset();
    } else if (type & Sci::SC_MOD_INSERTTEXT) {
        // Typed between the CR and the LF of a pair, or joining a lone CR and a lone LF.
        if (pairAt(pos) || pairAt(pos + length) ||
            (sci(Sci::SCI_GETCHARAT, pos - 1) == '\r' && sci(Sci::SCI_GETCHARAT, pos + length) == '\n'))
            repairLineIndex();
        a = b = ToModel(pos);
        inserted = FileIO::FromUtf8(QByteArrayView(text, length));
        markStandIns(pos, length, {}); // the view's own text is as it reads
        // Text typed over a selection takes the selection's format and is one step of the history.
        inPlaceOfRemoval = m_viewRemoved && m_viewRemoved->a == a && !m_undo.empty() && m_undo.back().typed &&
                           m_undo.back().pos == a && m_undo.back().inserted.isEmpty();
        key = inPlaceOfRemoval ? m_viewRemoved->key : keyForWrite(a, a);
        m_viewRemoved.reset();
    } else {
        return;
    }
    // Text being composed, and the view taking it back, are no steps of the history.
    if (!m_composing && !(type & Sci::SC_PERFORMED_UNDO)) {
        if (inPlaceOfRemoval) {
            m_undo.back().inserted = inserted;
            m_redo.clear();
        } else {
            recordTyped(UndoEntry{a, removed, m_runs.Pieces(a, b), inserted, true});
        }
    }
    textEdited(a, b, inserted);
    textChanged(a, a + inserted.size());
    m_runs.Replace(a, b - a, inserted.size(), key);
    noteOwnFormat(this, false);
    if (!m_composing && !(type & Sci::SC_PERFORMED_UNDO)) resetPending();
    markStale(a);
    if (a > 0 && a < m_size && QChar::isHighSurrogate(unitAt(a - 1)) && QChar::isLowSurrogate(unitAt(a)))
        m_joinedHalves.push_back(a - 1);
    fitMeasuredPiecesAfter(pos, QByteArrayView(text, (type & Sci::SC_MOD_INSERTTEXT) ? length : 0));
    viewEdited();
}

void RichTextBox::recordTyped(UndoEntry entry) {
    // Letters typed one after another are one step of the history, up to a line break or 64 of them.
    if (!m_undo.empty()) {
        UndoEntry& last = m_undo.back();
        const bool plainInsert =
            entry.removed.isEmpty() && !entry.inserted.isEmpty() && !entry.inserted.contains(m_break.at(0));
        if (last.typed && last.removed.isEmpty() && plainInsert && !last.inserted.contains(m_break.at(0)) &&
            last.pos + last.inserted.size() == entry.pos && last.inserted.size() < 64) {
            last.inserted += entry.inserted;
            m_redo.clear();
            return;
        }
    }
    m_undo.push_back(std::move(entry));
    m_redo.clear();
}

void RichTextBox::viewEdited() {
    // Change is raised once the view's event is over, with the caret where the edit left it.
    if (m_viewChanged) return;
    m_viewChanged = true;
    // An edit outside the view's events (a timer of the view's own) is told all the same.
    QTimer::singleShot(0, m_view, [this] { viewEventDone(); });
}

bool RichTextBox::oneStreamSelection() const {
    return sci(Sci::SCI_GETSELECTIONS) == 1 && !sci(Sci::SCI_SELECTIONISRECTANGLE) &&
           !sci(Sci::SCI_GETOVERTYPE);
}

bool RichTextBox::typeInView(const QString& text) {
    if (!oneStreamSelection()) return false;
    const qsizetype a = SelStart();
    writeTyped(a, a + SelLength(), text);
    return true;
}

bool RichTextBox::deleteInView(bool back) {
    if (!oneStreamSelection()) return false;
    qsizetype a = SelStart(), b = a + SelLength();
    if (a == b) {
        // One character: a CR LF pair and a surrogate pair go as a whole.
        auto oneCharacter = [this](qsizetype p) { // the units at p and p + 1
            if (p < 0 || p + 1 >= m_size) return false;
            const char16_t c = unitAt(p), next = unitAt(p + 1);
            return (c == u'\r' && next == u'\n') ||
                   (QChar::isHighSurrogate(c) && QChar::isLowSurrogate(next));
        };
        if (back) {
            if (a == 0) return true;
            a -= oneCharacter(a - 2) ? 2 : 1;
        } else {
            if (b == m_size) return true;
            b += oneCharacter(b) ? 2 : 1;
        }
    }
    writeTyped(a, b, QString());
    return true;
}

void RichTextBox::writeTyped(qsizetype a, qsizetype b, const QString& inserted) {
    // What the view's own edit would have done, as onViewModified follows it: the selection's format (or
    // the one before the caret), one step of the history with the letters typed before it.
    const int key = keyForWrite(a, b);
    recordTyped(UndoEntry{a, textRange(a, b), m_runs.Pieces(a, b), inserted, true});
    const ViewEdit edit = viewEdit(a, b, inserted);
    textEdited(a, b, inserted);
    textChanged(a, a + inserted.size());
    m_runs.Replace(a, b - a, inserted.size(), key);
    noteOwnFormat(this, false);
    resetPending();
    {
        ViewWrite write(*this);
        replaceInView(edit);
        // Typed text takes its formats before placing the caret lays its line out: the layout then still
        // holds when the view paints (formats given later would have the line laid out once more).
        styleWritten(edit.from, a, a + inserted.size());
        const qsizetype caret = ToView(a + inserted.size());
        setViewSelection(caret, caret);
        sci(Sci::SCI_CHOOSECARETX); // Up and Down keep to where typing left the caret
    }
    m_view->showCaretAfterKey();
    markStale(a);
    viewEdited();
}

void RichTextBox::beginInputMethod(bool composing) {
    sci(Sci::SCI_SETUNDOCOLLECTION, 1);
    m_composing = composing;
}

void RichTextBox::endInputMethod(bool composing) {
    m_composing = false;
    if (composing) return; // the view takes the composed text back at the next step
    sci(Sci::SCI_SETUNDOCOLLECTION, 0);
    sci(Sci::SCI_EMPTYUNDOBUFFER);
}

void RichTextBox::viewEventDone() {
    if (!m_view || m_syncing) return;
    if (m_viewChanged) {
        m_viewChanged = false;
        m_viewRemoved.reset();
        rejoinHalvesInView();
        // A caret left between the CR and the LF of a pair stands at the end of the line.
        const long caret = sci(Sci::SCI_GETCURRENTPOS);
        if (sci(Sci::SCI_GETANCHOR) == caret && caret > 0 && sci(Sci::SCI_GETCHARAT, caret - 1) == '\r' &&
            sci(Sci::SCI_GETCHARAT, caret) == '\n')
            setViewSelection(caret - 1, caret - 1);
        if (Change) Deliver(this, "Change", Change);
    }
    const qsizetype s = SelStart(), l = SelLength();
    if (s == m_lastSelStart && l == m_lastSelLength) return;
    resetPending(); // the user moved the caret: the format before it counts again
    Deliver(this, "SelChange", [this] { emitSelChangeIfMoved(false); });
}

void RichTextBox::rejoinHalvesInView() {
    // Halves of a surrogate pair that the view's own deletion brought together stand in the view as two
    // stand-ins for half a pair: they become the one character they now are. From the last on, so that
    // each position still holds.
    std::sort(m_joinedHalves.begin(), m_joinedHalves.end(), std::greater<>());
    ViewWrite write(*this);
    for (const qsizetype p : m_joinedHalves) {
        if (p + 1 >= m_size || !QChar::isHighSurrogate(unitAt(p)) || !QChar::isLowSurrogate(unitAt(p + 1)))
            continue;
        ViewEdit pair;
        pair.from = toViewRaw(p);
        pair.to = toViewRaw(p + 2);
        pair.bytes = ViewUtf8::Encode(textRange(p, p + 2));
        if (pair.to - pair.from != pair.bytes.size()) replaceInView(pair);
    }
    m_joinedHalves.clear();
}

void RichTextBox::emitSelChangeIfMoved(bool force) {
    qsizetype s = SelStart(), l = SelLength();
    if (!force && s == m_lastSelStart && l == m_lastSelLength) return;
    m_lastSelStart = s;
    m_lastSelLength = l;
    if (SelChange) SelChange();
}

void RichTextBox::applyUndo(UndoEntry entry, std::vector<UndoEntry>& into) {
    if (!entry.parts.empty()) return applyPageStep(std::move(entry), into);
    // Puts entry.removed back in place of entry.inserted, with its formats.
    const qsizetype a = entry.pos;
    const qsizetype b = std::min<qsizetype>(a + entry.inserted.size(), m_size);
    UndoEntry reverse{a, textRange(a, b), m_runs.Pieces(a, b), entry.removed, false};
    std::vector<FormatRuns::Piece> formats = std::move(entry.removedFormats);
    qsizetype covered = 0;
    for (const FormatRuns::Piece& p : formats)
        covered += p.length;
    if (covered != entry.removed.size()) formats = {{entry.removed.size(), keyAtCaret(a)}};
    replaceModel(a, b, entry.removed, formats, false);
    noteOwnFormat(this, true);
    setViewSelection(ToView(a), ToView(a + entry.removed.size()));
    into.push_back(std::move(reverse));
    resetPending();
    if (Change) Change();
    emitSelChangeIfMoved(true);
}

void RichTextBox::BeginHistoryStep() {
    if (m_historyDepth++ == 0) m_historyStart = m_undo.size();
}

void RichTextBox::EndHistoryStep() {
    if (m_historyDepth == 0 || --m_historyDepth > 0) return;
    for (size_t i = std::min(m_historyStart, m_undo.size()) + 1; i < m_undo.size(); ++i)
        m_undo[i].withPrevious = true;
}

void RichTextBox::applyHistoryStep(std::vector<UndoEntry>& from, std::vector<UndoEntry>& into) {
    // The reverse entries go onto into in the opposite order, joined the same way: the first one taken
    // back ends up lowest.
    bool first = true, more = true;
    while (more && !from.empty()) {
        UndoEntry e = std::move(from.back());
        from.pop_back();
        more = e.withPrevious;
        const size_t before = into.size();
        applyUndo(std::move(e), into);
        if (into.size() > before) {
            into.back().withPrevious = !first;
            first = false;
        }
    }
}

void RichTextBox::Undo() {
    if (m_undo.empty() || Locked()) return;
    applyHistoryStep(m_undo, m_redo);
}

void RichTextBox::Redo() {
    if (m_redo.empty() || Locked()) return;
    // What a write raises on the way (Change) never empties the steps still to redo.
    std::vector<UndoEntry> keep = std::move(m_redo);
    m_redo.clear();
    applyHistoryStep(keep, m_undo);
    m_redo = std::move(keep);
}

void RichTextBox::Copy() const {
    if (SelLength() > 0) Clipboard::SetText(SelText());
}

void RichTextBox::Cut() {
    if (SelLength() == 0 || Locked()) return;
    Copy();
    SetSelText(QString());
}

void RichTextBox::Paste() {
    if (Locked() || !Clipboard::HasText()) return;
    SetSelText(inDocumentStyle(Clipboard::GetText()));
}

void RichTextBox::SelectAll() {
    Select(0, m_size);
}

void RichTextBox::LoadFile(const QString& path) {
    FileIO::DecodedText decoded;
    if (m_size == 0) {
        // An empty box takes the text into its view as it is read: a page is never held whole beside the
        // view (nor is it whole for its first readers: a colouring reads the view's bytes). A read that
        // fails leaves the box empty, as it was.
        startNewText();
        try {
            ViewLoad load(*this);
            decoded = FileIO::ReadTextInPieces(path, load);
            m_size = load.Finish();
        } catch (...) {
            {
                ViewWrite write(*this);
                sci(Sci::SCI_CLEARALL);
            }
            m_viewChanges.Replaced();
            m_anyStandIn = false;
            m_size = 0;
            throw;
        }
        textChanged(0, m_size);
        takeBreakStyle();
        m_runs.Reset(m_size);
        setTextDone();
        giveBackLater();
    } else {
        decoded = FileIO::ReadText(path);
        setWholeText(std::move(decoded.text), decoded.utf8Bytes);
    }
    m_encoding = decoded.encoding;
    FileName = path;
    m_diskPath = path;
    m_diskFile = FileIO::ReplacedFile(path);
    m_diskStamp = decoded.stamp; // what was read, not what the file holds by now
}

void RichTextBox::SaveFile(const QString& path, int format, const FileIO::DiskStamp* unchangedSince) {
    Q_UNUSED(format)
    FileIO::WriteAtomic(path, FileIO::Encode(whole(), m_encoding, path), false, true, unchangedSince);
    m_diskPath = path;
    m_diskFile = FileIO::ReplacedFile(path);
    m_diskStamp = FileIO::StampOf(path);
}

bool RichTextBox::ChangedOnDisk(const QString& path) const {
    const std::optional<FileIO::DiskStamp> known = DiskStampOf(path);
    if (!known) return false;
    const FileIO::DiskStamp now = FileIO::StampOf(path);
    return now.exists && !(now == *known);
}

std::optional<FileIO::DiskStamp> RichTextBox::DiskStampOf(const QString& path) const {
    if (path.isEmpty() || path != m_diskPath) return std::nullopt;
    return m_diskStamp;
}

std::optional<QString> RichTextBox::DiskFileOf(const QString& path) const {
    if (path.isEmpty() || path != m_diskPath) return std::nullopt;
    return m_diskFile;
}

bool RichTextBox::eventFilter(QObject* o, QEvent* e) {
    if (o == m_view || o == m_view->viewport()) {
        QEvent::Type t = e->type();
        bool input =
            t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::FocusIn || t == QEvent::FocusOut;
        bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                     t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove;
        if ((input && o == m_view) || (mouse && o == m_view->viewport())) {
            if (RouteInputEvent(*this, this, o == m_view ? static_cast<QWidget*>(m_view) : m_view->viewport(),
                                e))
                return true;
            // A right click opens the owner's menu and leaves the caret where it was.
            if (mouse && t != QEvent::MouseMove && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
                return true;
        }
    }
    return Control<QWidget>::eventFilter(o, e);
}

} // namespace vb
