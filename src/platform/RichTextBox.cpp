#include "platform/RichTextBox.h"

#include "platform/Clipboard.h"
#include "platform/VbError.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <unordered_map>

namespace vb {

namespace {
constexpr QChar kParagraph = QChar::ParagraphSeparator;
constexpr QChar kLineSeparator = QChar::LineSeparator;

bool isSeparator(QChar c) {
    return c == kParagraph || c == kLineSeparator || c == QLatin1Char('\n');
}
bool isBreakChar(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Pages up to this size have their new colours indexed for editing at once; larger ones in idle time.
constexpr qsizetype kIndexAtOnce = 64 * 1024;
// A change over more blocks than this asks every block for its formats again rather than each one.
constexpr int kStaleOneByOne = 256;
// An edit over at most this many blocks gives them their formats at once.
constexpr int kFormatAtOnce = 8;

// The one format of the shown document's characters: the model's formats are drawn over it.
QTextCharFormat plainFormat() {
    QTextCharFormat f;
    f.setForeground(QColor(Qt::black));
    return f;
}
} // namespace

// The on-screen view: a plain-text editor whose edit commands go through the model and whose blocks get
// the model's formats as they are about to show.
class RichTextView : public QPlainTextEdit {
public:
    explicit RichTextView(RichTextBox* owner) : QPlainTextEdit(owner), m_owner(owner) {}

protected:
    bool event(QEvent* e) override {
        const bool done = QPlainTextEdit::event(e);
        m_owner->finishViewEdit();
        return done;
    }
    bool viewportEvent(QEvent* e) override {
        const bool done = QPlainTextEdit::viewportEvent(e);
        m_owner->finishViewEdit();
        return done;
    }
    void keyPressEvent(QKeyEvent* e) override {
        // The classic clipboard keys work whatever the desktop's key scheme.
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        const bool shiftOnly = mods == Qt::ShiftModifier, ctrlOnly = mods == Qt::ControlModifier;
        if (e->key() == Qt::Key_Insert && ctrlOnly) return m_owner->Copy();
        if (e->key() == Qt::Key_Insert && shiftOnly && !isReadOnly()) return m_owner->Paste();
        if (e->key() == Qt::Key_Delete && shiftOnly && !isReadOnly()) return m_owner->Cut();
        if (e == QKeySequence::Undo) return m_owner->Undo();
        if (e == QKeySequence::Redo) return m_owner->Redo();
        if (e == QKeySequence::Copy) return m_owner->Copy();
        if (isReadOnly()) return QPlainTextEdit::keyPressEvent(e);
        if (e == QKeySequence::Cut) return m_owner->Cut();
        if (e == QKeySequence::Paste) return m_owner->Paste();
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            (e->modifiers() & Qt::ShiftModifier)) {
            // A soft line break has no place in a plain-text document: Shift+Enter is Enter.
            QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text());
            return QPlainTextEdit::keyPressEvent(&plain);
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    QMimeData* createMimeDataFromSelection() const override {
        auto* data = new QMimeData;
        data->setText(m_owner->SelText());
        return data;
    }
    void insertFromMimeData(const QMimeData* source) override {
        if (source && source->hasText()) m_owner->SetSelText(m_owner->inDocumentStyle(source->text()));
    }
    bool canInsertFromMimeData(const QMimeData* source) const override { return source && source->hasText(); }
    void resizeEvent(QResizeEvent* e) override {
        // Lines that do not wrap do not care about the width: a new width would only have the document
        // give every block of the page a layout of its own (time and memory in step with the page).
        if (lineWrapMode() == NoWrap && e->oldSize().width() != e->size().width()) {
            QResizeEvent sameWidth(e->size(), QSize(e->size().width(), e->oldSize().height()));
            return QPlainTextEdit::resizeEvent(&sameWidth);
        }
        QPlainTextEdit::resizeEvent(e);
    }
    void paintEvent(QPaintEvent* e) override {
        // The blocks that can show, counting one line a block (a wrapped block only shows fewer), get
        // their formats before they are drawn.
        const int lineHeight = std::max(1, fontMetrics().lineSpacing());
        m_owner->formatBlocks(firstVisibleBlock(), viewport()->height() / lineHeight + 2);
        QPlainTextEdit::paintEvent(e);
    }

private:
    RichTextBox* m_owner;
};

void DoEvents() {
    QCoreApplication::processEvents();
}

RichTextBox::RichTextBox(QWidget* parent) : Control<QWidget>(parent) {
    clickOnMouseUp = true;
    m_fmts.push_back(CharFmt{}); // key 0: plain black text
    m_view = new RichTextView(this);
    m_doc = m_view->document();
    m_doc->setUndoRedoEnabled(false); // the model keeps the history, text edits only
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setTabChangesFocus(false);
    m_view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    setFocusProxy(m_view);
    fitTabWidth();
    QObject::connect(m_doc, &QTextDocument::contentsChange, m_view,
                     [this](int pos, int removed, int added) { onContentsChange(pos, removed, added); });
    QObject::connect(m_view, &QPlainTextEdit::cursorPositionChanged, m_view, [this] { onViewSelection(); });
    QObject::connect(m_view, &QPlainTextEdit::selectionChanged, m_view, [this] { onViewSelection(); });
    m_view->setCurrentCharFormat(plainFormat());
    m_indexTimer = new QTimer(this);
    m_indexTimer->setSingleShot(true);
    m_indexTimer->setInterval(0);
    QObject::connect(m_indexTimer, &QTimer::timeout, this, [this] { m_runs.Index(); });
}

RichTextBox::~RichTextBox() = default;

QPlainTextEdit* RichTextBox::view() const {
    return m_view;
}

QTextDocument* RichTextBox::document() const {
    m_formattedCopy.reset(m_doc->clone());
    QTextDocument* copy = m_formattedCopy.get();
    copy->setDefaultFont(m_doc->defaultFont());
    QTextCursor c(copy);
    c.beginEditBlock();
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        const qsizetype ms = ToModel(block.position());
        m_runs.ForEach(ms, ms + block.length() - 1, [&](qsizetype s, qsizetype e, int key) {
            if (key == 0) return true;
            c.setPosition(static_cast<int>(block.position() + s - ms));
            c.setPosition(static_cast<int>(block.position() + e - ms), QTextCursor::KeepAnchor);
            c.mergeCharFormat(const_cast<RichTextBox*>(this)->viewFormat(key));
            return true;
        });
    }
    c.endEditBlock();
    return copy;
}

void RichTextBox::resizeEvent(QResizeEvent* e) {
    Control<QWidget>::resizeEvent(e);
    m_view->setGeometry(rect());
}

// ---------------------------------------------------------------- positions

void RichTextBox::rebuildPairs() {
    m_pairs.clear();
    const qsizetype n = m_text.size();
    for (qsizetype i = m_text.indexOf(QLatin1Char('\r')); i >= 0 && i + 1 < n;
         i = m_text.indexOf(QLatin1Char('\r'), i + 1)) {
        if (m_text[i + 1] == QLatin1Char('\n')) m_pairs.push_back(i);
    }
}

void RichTextBox::updatePairs(qsizetype a, qsizetype removedLen, qsizetype insertedLen) {
    // m_text already holds the new text. Pairs whose CR lay in [a - 1, a + removedLen) of the old text
    // are dropped, the rest after them move, and the region around the edit is scanned again.
    const qsizetype delta = insertedLen - removedLen;
    auto lo = std::lower_bound(m_pairs.begin(), m_pairs.end(), a - 1);
    auto hi = std::lower_bound(lo, m_pairs.end(), a + removedLen);
    lo = m_pairs.erase(lo, hi);
    for (auto it = lo; it != m_pairs.end(); ++it)
        *it += delta;
    std::vector<qsizetype> found;
    const qsizetype from = std::max<qsizetype>(0, a - 1);
    const qsizetype to = std::min<qsizetype>(m_text.size() - 1, a + insertedLen); // CR positions < to
    for (qsizetype i = from; i < to; ++i) {
        if (m_text[i] == QLatin1Char('\r') && m_text[i + 1] == QLatin1Char('\n')) {
            found.push_back(i);
            ++i;
        }
    }
    if (!found.empty()) {
        auto at = std::lower_bound(m_pairs.begin(), m_pairs.end(), found.front());
        m_pairs.insert(at, found.begin(), found.end());
    }
}

qsizetype RichTextBox::toViewRaw(qsizetype p) const {
    auto k = std::lower_bound(m_pairs.begin(), m_pairs.end(), p) - m_pairs.begin();
    return p - k;
}

qsizetype RichTextBox::ToView(qsizetype p) const {
    p = std::clamp<qsizetype>(p, 0, m_text.size());
    if (p > 0 && p < m_text.size() && m_text[p - 1] == QLatin1Char('\r') && m_text[p] == QLatin1Char('\n'))
        --p;
    return toViewRaw(p);
}

qsizetype RichTextBox::ToModel(qsizetype v) const {
    // The number of pairs whose separator lies before view position v; pair k sits at view m_pairs[k] - k.
    qsizetype lo = 0, hi = static_cast<qsizetype>(m_pairs.size());
    while (lo < hi) {
        qsizetype mid = (lo + hi) / 2;
        if (m_pairs[mid] - mid < v)
            lo = mid + 1;
        else
            hi = mid;
    }
    return std::min<qsizetype>(v + lo, m_text.size());
}

QString RichTextBox::fromViewText(const QString& view) const {
    QString out;
    out.reserve(view.size());
    for (QChar c : view) {
        if (isSeparator(c))
            out += m_break;
        else
            out += c;
    }
    return out;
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
    return pos >= 0 && pos < m_text.size() && isBreakChar(m_text[pos]);
}

int RichTextBox::keyAt(qsizetype pos) const {
    // A line break shows no format of its own: it reads as plain text.
    return isBreak(pos) ? 0 : m_runs.KeyAt(pos);
}

int RichTextBox::keyAtCaret(qsizetype pos) const {
    // The character before the caret gives its format; at a line start, the last character of the
    // previous line; after an empty line or in an empty document, plain text.
    qsizetype q = pos - 1;
    if (q < 0) return 0;
    if (isBreakChar(m_text[q])) {
        if (m_text[q] == QLatin1Char('\n') && q > 0 && m_text[q - 1] == QLatin1Char('\r')) --q;
        --q;
        if (q < 0 || isBreakChar(m_text[q])) return 0;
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
    // A selection takes it at once; with none it is pending for the text written next, until a write or
    // a caret move by the user.
    const qsizetype a = SelStart(), len = SelLength();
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
    if (a == 0 && len == m_text.size()) {
        m_runs.MapAll(changed); // the whole text (a font for the page): every run in place
    } else {
        std::vector<FormatRuns::Piece> pieces = m_runs.Pieces(a, a + len);
        for (FormatRuns::Piece& p : pieces)
            p.key = changed(p.key);
        m_runs.Splice(a, len, pieces);
    }
    markStale(a, a + len);
    repaintView(); // the text did not change: the view would not repaint by itself
}

void RichTextBox::resetPending() {
    m_pending = FmtChange();
    m_hasPending = false;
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

QString RichTextBox::FontName() const {
    return m_view->font().family();
}

void RichTextBox::SetFontName(const QString& name) {
    QFont f = m_view->font();
    f.setFamily(name);
    m_view->setFont(f);
    m_doc->setDefaultFont(f);
    fitTabWidth();
}

qreal RichTextBox::TabWidth() const {
    return m_view->tabStopDistance();
}

void RichTextBox::fitTabWidth() {
    // A tab is as wide as a fixed number of the font's characters, whatever the font and its size.
    m_view->setTabStopDistance(kTabCharacters *
                               QFontMetricsF(m_view->font()).horizontalAdvance(QLatin1Char(' ')));
}

double RichTextBox::FontSize() const {
    return m_view->font().pointSizeF();
}

void RichTextBox::SetFontSize(double points) {
    if (points <= 0) Raise(errInvalidProperty);
    QFont f = m_view->font();
    f.setPointSizeF(points);
    m_view->setFont(f);
    m_doc->setDefaultFont(f);
    fitTabWidth();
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
    start = std::clamp<qsizetype>(start, 0, m_text.size());
    qsizetype end = length < 0 ? m_text.size() : std::min<qsizetype>(m_text.size(), start + length);
    if (start >= end) return runs;
    m_runs.ForEach(start, end, [&](qsizetype s, qsizetype e, int key) {
        // Line breaks show no format: a run begins at its first other character, and the line breaks
        // between two runs belong to the one before them.
        while (s < e && isBreakChar(m_text[s]))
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

void RichTextBox::ApplyColorRuns(const std::vector<ColorRun>& runs, bool resetFirst) {
    qsizetype prevEnd = 0;
    for (const ColorRun& r : runs) {
        if (r.start < prevEnd || r.length < 0) Raise(errInvalidCall, QStringLiteral("colour runs overlap"));
        prevEnd = r.start + r.length;
    }
    const qsizetype n = m_text.size();
    if (resetFirst) {
        m_runs.BeginAssign(n, runs.size());
        OleColor lastColor = 0;
        bool lastBold = false;
        int lastKey = 0;
        for (const ColorRun& r : runs) {
            if (r.color != lastColor || r.bold != lastBold) {
                CharFmt f;
                f.color = r.color;
                f.bold = r.bold;
                lastKey = keyOf(f);
                lastColor = r.color;
                lastBold = r.bold;
            }
            m_runs.AddSpan(r.start, r.start + r.length, lastKey);
        }
        m_runs.EndAssign();
    } else {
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
    }
    if (n <= kIndexAtOnce)
        m_runs.Index();
    else
        m_indexTimer->start();
    ++m_stamp; // every block draws its formats anew
    repaintView();
}

// ---------------------------------------------------------------- the view's formats

QTextCharFormat RichTextBox::viewFormat(int key) {
    if (static_cast<size_t>(key) >= m_viewFmts.size()) m_viewFmts.resize(m_fmts.size());
    QTextCharFormat& vf = m_viewFmts[static_cast<size_t>(key)];
    if (!vf.isValid() || vf.isEmpty()) {
        const CharFmt& f = fmtOf(key);
        vf = QTextCharFormat();
        vf.setForeground(ToQColor(f.color));
        if (f.bold) vf.setFontWeight(QFont::Bold);
        if (f.italic) vf.setFontItalic(true);
        if (f.underline) vf.setFontUnderline(true);
        if (!f.family.isEmpty()) vf.setFontFamilies({f.family});
        if (f.size > 0) vf.setFontPointSize(f.size);
    }
    return vf;
}

void RichTextBox::markStale(qsizetype modelFrom, qsizetype modelTo, bool inChangeSignal) {
    // The blocks over [modelFrom, modelTo] draw their formats anew. A few (an edit) get them at once, so
    // that the view's own repaint of the edit shows them; more get them when they next show.
    QTextBlock first = m_doc->findBlock(static_cast<int>(ToView(modelFrom)));
    const qsizetype viewTo = ToView(modelTo);
    int count = 0;
    for (QTextBlock block = first; block.isValid() && block.position() <= viewTo;
         block = block.next(), ++count) {
        if (count == kStaleOneByOne) {
            ++m_stamp;
            return;
        }
        block.setUserState(-1);
    }
    if (count > kFormatAtOnce) return;
    if (!inChangeSignal) return formatBlocks(first, count);
    QTextBlock block = first;
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next())
        formatBlock(block);
}

void RichTextBox::repaintView() {
    if (!m_frozen) m_view->viewport()->update();
}

bool RichTextBox::formatBlock(const QTextBlock& block) {
    // Gives the block's layout the model's formats (plain text needs none); true when they changed.
    QList<QTextLayout::FormatRange> ranges;
    const qsizetype length = block.length() - 1;
    if (length > 0) {
        const qsizetype ms = ToModel(block.position());
        m_runs.ForEach(ms, ms + length, [&](qsizetype s, qsizetype e, int key) {
            if (key != 0) ranges.append({static_cast<int>(s - ms), static_cast<int>(e - s), viewFormat(key)});
            return true;
        });
    }
    QTextBlock b = block;
    b.setUserState(m_stamp);
    QTextLayout* layout = block.layout();
    if (layout->formats() == ranges) return false;
    layout->setFormats(ranges);
    return true;
}

void RichTextBox::formatBlocks(const QTextBlock& from, int count) {
    if (m_resync) return; // the view is not in step with the model for a moment
    QTextBlock block = from.isValid() ? from : m_doc->begin();
    std::vector<QTextBlock> stale;
    for (int i = 0; i < count && block.isValid(); ++i, block = block.next())
        if (block.userState() != m_stamp) stale.push_back(block);
    if (stale.empty()) return;
    ++m_syncing;
    QTextCursor c(m_doc);
    c.beginEditBlock(); // one layout pass for all the blocks whose formats change
    for (const QTextBlock& b : stale)
        formatBlock(b);
    c.endEditBlock();
    --m_syncing;
}

// ---------------------------------------------------------------- editing

void RichTextBox::replaceModel(qsizetype a, qsizetype b, const QString& inserted,
                               const std::vector<FormatRuns::Piece>& formats, bool recordUndo) {
    // Bring the view in step: the edited region widens over a CR before it and an LF after it, so that
    // pairs that form or break at its edges are shown right.
    qsizetype wa = (a > 0 && m_text[a - 1] == QLatin1Char('\r')) ? a - 1 : a;
    qsizetype wb = (b < m_text.size() && m_text[b] == QLatin1Char('\n')) ? b + 1 : b;
    const qsizetype va = toViewRaw(wa), vb = toViewRaw(wb);

    if (recordUndo) {
        m_undo.push_back({a, m_text.mid(a, b - a), m_runs.Pieces(a, b), inserted, false});
        m_redo.clear();
    }

    m_text.replace(a, b - a, inserted);
    textChanged(a);
    updatePairs(a, b - a, inserted.size());
    m_runs.Splice(a, b - a, formats);

    // The view splits CR LF, CR and LF into blocks exactly as the model counts lines.
    const qsizetype newEnd = wb - b + a + inserted.size();
    ++m_syncing;
    QTextCursor c(m_doc);
    c.beginEditBlock();
    c.setPosition(static_cast<int>(va));
    c.setPosition(static_cast<int>(vb), QTextCursor::KeepAnchor);
    c.insertText(m_text.mid(wa, newEnd - wa), plainFormat());
    c.endEditBlock();
    setViewSelection(ToView(a + inserted.size()), ToView(a + inserted.size()));
    --m_syncing;
    markStale(wa, newEnd);
}

void RichTextBox::setViewSelection(qsizetype viewStart, qsizetype viewEnd) {
    QTextCursor c = m_view->textCursor();
    c.setPosition(static_cast<int>(viewStart));
    if (viewEnd != viewStart) c.setPosition(static_cast<int>(viewEnd), QTextCursor::KeepAnchor);
    ++m_syncing;
    m_view->setTextCursor(c);
    --m_syncing;
}

void RichTextBox::SetText(const QString& text) {
    m_resync.reset();
    m_formattedCopy.reset();
    m_indexTimer->stop();
    ++m_syncing;
    m_text = text;
    textChanged(0);
    rebuildPairs();
    takeBreakStyle();
    m_runs.Reset(text.size());
    const QTextCharFormat plain = plainFormat();
    {
        // The old text goes at once (clearing is far quicker than removing it), the new one comes in one
        // edit, which the view lays out once. The vertical scroll bar stays while the text changes: were
        // it to come or go, the view's new width would lay out every line of the text.
        const Qt::ScrollBarPolicy bar = m_view->verticalScrollBarPolicy();
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        struct RestoreBar {
            QPlainTextEdit* view;
            Qt::ScrollBarPolicy bar;
            ~RestoreBar() { view->setVerticalScrollBarPolicy(bar); }
        } restoreBar{m_view, bar};
        m_doc->clear();
        QTextCursor c(m_doc);
        c.beginEditBlock();
        c.setCharFormat(plain);
        c.insertText(text, plain); // CR LF, CR and LF each end a block, as the model counts lines
        c.endEditBlock();
    }
    setTextDone();
}

void RichTextBox::takeBreakStyle() {
    // A new text's line breaks give the style of those written later (CR LF when it has none).
    if (!m_pairs.empty() || (!m_text.contains(QLatin1Char('\n')) && !m_text.contains(QLatin1Char('\r'))))
        m_break = QStringLiteral("\r\n");
    else if (m_text.contains(QLatin1Char('\n')))
        m_break = QStringLiteral("\n");
    else
        m_break = QStringLiteral("\r");
}

void RichTextBox::setTextDone() {
    // What every assignment of the whole text ends with (the caller raised m_syncing).
    ++m_stamp;
    setViewSelection(0, 0);
    m_view->setCurrentCharFormat(plainFormat());
    --m_syncing;
    m_undo.clear();
    m_redo.clear();
    resetPending();
    if (Change) Change();
    emitSelChangeIfMoved(true);
}

void RichTextBox::SetTextReplacing(const std::vector<Stretch>& stretches, const QString& with) {
    const qsizetype n = m_text.size();
    qsizetype removed = 0, prevEnd = 0, groupStart = 0;
    bool viewByEdits = !with.contains(QLatin1Char('\r')) && !with.contains(QLatin1Char('\n'));
    for (const Stretch& s : stretches) {
        if (s.start < prevEnd || s.length < 0 || s.start + s.length > n)
            Raise(errInvalidCall, QStringLiteral("stretches overlap"));
        if (s.start > prevEnd || &s == &stretches.front()) groupStart = s.start; // stretches that touch
        prevEnd = s.start + s.length;
        removed += s.length;
        // Line breaks replaced, a CR LF pair parted or a lone CR and LF brought together change the
        // lines: the view then takes the whole new text.
        for (qsizetype i = s.start; i < prevEnd && viewByEdits; ++i)
            viewByEdits = !isBreakChar(m_text[i]);
        const bool crBefore = groupStart > 0 && m_text[groupStart - 1] == QLatin1Char('\r');
        const bool lfAfter = prevEnd < n && m_text[prevEnd] == QLatin1Char('\n');
        if (crBefore && lfAfter && (with.isEmpty() || s.length == 0)) viewByEdits = false;
    }
    QString text;
    text.reserve(n - removed + qsizetype(stretches.size()) * with.size());
    qsizetype from = 0;
    for (const Stretch& s : stretches) {
        text += QStringView(m_text).sliced(from, s.start - from);
        text += with;
        from = s.start + s.length;
    }
    text += QStringView(m_text).sliced(from);
    // An edit of the view costs about what loading a line does: with more stretches than lines, the
    // view takes the whole new text.
    if (!viewByEdits || stretches.empty() || qsizetype(stretches.size()) > m_doc->blockCount())
        return SetText(text);

    m_resync.reset();
    m_formattedCopy.reset();
    m_indexTimer->stop();
    ++m_syncing;
    // The view's positions of the stretches, from the old text's line breaks; edited from the last one
    // back, so that each position still holds when its turn comes.
    {
        QTextCursor c(m_doc);
        c.beginEditBlock();
        const QTextCharFormat plain = plainFormat();
        for (auto it = stretches.rbegin(); it != stretches.rend(); ++it) {
            const qsizetype v = toViewRaw(it->start);
            c.setPosition(static_cast<int>(v));
            c.setPosition(static_cast<int>(v + it->length), QTextCursor::KeepAnchor);
            c.insertText(with, plain);
        }
        c.endEditBlock();
    }
    m_text = std::move(text);
    textChanged(stretches.front().start);
    rebuildPairs();
    takeBreakStyle();
    m_runs.Reset(m_text.size());
    setTextDone();
}

void RichTextBox::textChanged(qsizetype from) {
    constexpr size_t kRemembered = 256;
    if (m_changes.size() == kRemembered) m_changes.erase(m_changes.begin());
    m_changes.emplace_back(++m_revision, from);
}

qsizetype RichTextBox::ChangedFrom(quint64 revision) const {
    if (revision >= m_revision) return m_text.size();
    if (m_changes.empty() || m_changes.front().first > revision + 1) return 0; // older than remembered
    qsizetype from = m_text.size();
    for (auto it = m_changes.rbegin(); it != m_changes.rend() && it->first > revision; ++it)
        from = std::min(from, it->second);
    return from;
}

qsizetype RichTextBox::SelStart() const {
    return ToModel(m_view->textCursor().selectionStart());
}

qsizetype RichTextBox::SelLength() const {
    QTextCursor c = m_view->textCursor();
    return ToModel(c.selectionEnd()) - ToModel(c.selectionStart());
}

QString RichTextBox::SelText() const {
    qsizetype s = SelStart();
    return m_text.mid(s, SelLength());
}

void RichTextBox::SetSelStart(qsizetype pos) {
    // A move by code keeps a pending format: a writer's own caret steps do not undo its colour.
    if (pos < 0) Raise(errInvalidProperty);
    qsizetype v = ToView(std::min<qsizetype>(pos, m_text.size()));
    setViewSelection(v, v);
    emitSelChangeIfMoved(false);
}

void RichTextBox::SetSelLength(qsizetype length) {
    if (length < 0) Raise(errInvalidProperty);
    qsizetype start = SelStart();
    qsizetype end = std::min<qsizetype>(start + length, m_text.size());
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
    resetPending();
    if (Change) Change();
    emitSelChangeIfMoved(true);
}

// A change the user made in the view (typing, deleting, input methods): the model follows.
void RichTextBox::onContentsChange(int pos, int removed, int added) {
    Q_UNUSED(added) // Qt's count can include the document's closing separator: the lengths decide
    if (m_syncing) return;
    const qsizetype before = m_text.size() - static_cast<qsizetype>(m_pairs.size());
    const qsizetype after = m_doc->characterCount() - 1;
    qsizetype rem = std::min<qsizetype>(removed, before - pos);
    qsizetype add = rem + after - before;
    if (rem < 0 || add < 0) { // cannot happen; keep the model whole rather than guess
        m_text = fromViewText(m_doc->toRawText());
        textChanged(0);
        rebuildPairs();
        m_runs.Reset(m_text.size());
        ++m_stamp;
        if (Change) Change();
        return;
    }
    if (rem == add) {
        // Format-only changes report equal counts; the text may not have changed at all.
        QTextCursor c(m_doc);
        c.setPosition(pos);
        c.setPosition(static_cast<int>(pos + add), QTextCursor::KeepAnchor);
        if (fromViewText(c.selectedText()) == m_text.mid(ToModel(pos), ToModel(pos + rem) - ToModel(pos)))
            return;
    }
    const qsizetype a = ToModel(pos);
    const qsizetype b = ToModel(pos + rem);
    QString inserted;
    if (add > 0) {
        QTextCursor c(m_doc);
        c.setPosition(pos);
        c.setPosition(static_cast<int>(pos + add), QTextCursor::KeepAnchor);
        inserted = fromViewText(c.selectedText());
    }
    const int key = inserted.isEmpty() ? 0 : keyForWrite(a, b);
    UndoEntry entry{a, m_text.mid(a, b - a), m_runs.Pieces(a, b), inserted, true};
    bool merged = false;
    if (!m_undo.empty()) {
        UndoEntry& last = m_undo.back();
        bool plainInsert =
            entry.removed.isEmpty() && !inserted.isEmpty() && !inserted.contains(m_break.at(0));
        if (last.typed && last.removed.isEmpty() && plainInsert && !last.inserted.contains(m_break.at(0)) &&
            last.pos + last.inserted.size() == a && last.inserted.size() < 64) {
            last.inserted += inserted;
            merged = true;
        }
    }
    if (!merged) m_undo.push_back(std::move(entry));
    m_redo.clear();
    // Whether a lone CR stood just before the edit and a lone LF just after it.
    const bool crBefore = a > 0 && m_text[a - 1] == QLatin1Char('\r');
    const bool lfAfter = b < m_text.size() && m_text[b] == QLatin1Char('\n');
    m_text.replace(a, b - a, inserted);
    textChanged(a);
    updatePairs(a, b - a, inserted.size());
    m_runs.Replace(a, b - a, inserted.size(), key);
    resetPending();
    // A lone CR and a lone LF that the edit brought together are one line break now: the view, which
    // still shows two, follows as soon as its edit is over.
    const qsizetype end = a + inserted.size();
    const bool joined = (crBefore && a < m_text.size() && m_text[a] == QLatin1Char('\n')) ||
                        (lfAfter && end > a && m_text[end - 1] == QLatin1Char('\r'));
    const qsizetype wa = crBefore ? a - 1 : a, we = lfAfter ? end + 1 : end;
    if (joined) {
        m_resync = Resync{wa, we, pos - (crBefore ? 1 : 0), pos + add + (lfAfter ? 1 : 0), end};
        QTimer::singleShot(0, m_view, [this] { finishViewEdit(); });
        return; // Change follows with the view
    }
    // Inside the document's change signal new formats join the change itself: the view lays out the
    // edited lines once, with them.
    markStale(wa, we, true);
    if (Change) Change();
}

void RichTextBox::finishViewEdit() {
    if (!m_resync) return;
    const Resync r = *m_resync;
    m_resync.reset();
    ++m_syncing;
    QTextCursor c(m_doc);
    c.beginEditBlock();
    c.setPosition(static_cast<int>(r.viewFrom));
    c.setPosition(static_cast<int>(r.viewTo), QTextCursor::KeepAnchor);
    c.insertText(m_text.mid(r.modelFrom, r.modelTo - r.modelFrom), plainFormat());
    c.endEditBlock();
    setViewSelection(ToView(r.caret), ToView(r.caret));
    --m_syncing;
    markStale(r.modelFrom, r.modelTo);
    if (Change) Change();
    emitSelChangeIfMoved(false);
}

void RichTextBox::onViewSelection() {
    if (m_syncing || m_resync) return;
    resetPending(); // the user moved the caret: the format before it counts again
    emitSelChangeIfMoved(false);
}

void RichTextBox::emitSelChangeIfMoved(bool force) {
    qsizetype s = SelStart(), l = SelLength();
    if (!force && s == m_lastSelStart && l == m_lastSelLength) return;
    m_lastSelStart = s;
    m_lastSelLength = l;
    if (SelChange) SelChange();
}

void RichTextBox::applyUndo(UndoEntry entry, std::vector<UndoEntry>& into) {
    // Puts entry.removed back in place of entry.inserted, with its formats.
    const qsizetype a = entry.pos;
    const qsizetype b = std::min<qsizetype>(a + entry.inserted.size(), m_text.size());
    UndoEntry reverse{a, m_text.mid(a, b - a), m_runs.Pieces(a, b), entry.removed, false};
    std::vector<FormatRuns::Piece> formats = std::move(entry.removedFormats);
    qsizetype covered = 0;
    for (const FormatRuns::Piece& p : formats)
        covered += p.length;
    if (covered != entry.removed.size()) formats = {{entry.removed.size(), keyAtCaret(a)}};
    replaceModel(a, b, entry.removed, formats, false);
    setViewSelection(ToView(a), ToView(a + entry.removed.size()));
    into.push_back(std::move(reverse));
    resetPending();
    if (Change) Change();
    emitSelChangeIfMoved(true);
}

void RichTextBox::Undo() {
    if (m_undo.empty() || Locked()) return;
    UndoEntry e = std::move(m_undo.back());
    m_undo.pop_back();
    applyUndo(std::move(e), m_redo);
}

void RichTextBox::Redo() {
    if (m_redo.empty() || Locked()) return;
    UndoEntry e = std::move(m_redo.back());
    m_redo.pop_back();
    std::vector<UndoEntry> keep = std::move(m_redo);
    applyUndo(std::move(e), m_undo);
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
    Select(0, m_text.size());
}

// ---------------------------------------------------------------- view properties

void RichTextBox::SetRightMargin(int twips) {
    m_rightMargin = twips;
    m_view->setLineWrapMode(twips == 0 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool RichTextBox::Locked() const {
    return m_view->isReadOnly();
}

void RichTextBox::SetLocked(bool on) {
    m_view->setReadOnly(on);
    // A locked control still shows its caret and lets the user select.
    m_view->setTextInteractionFlags(on ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::TextEditorInteraction);
}

void RichTextBox::LoadFile(const QString& path) {
    FileIO::DecodedText decoded = FileIO::Decode(FileIO::ReadAll(path));
    SetText(decoded.text);
    m_encoding = decoded.encoding;
    FileName = path;
    m_diskPath = path;
    m_diskStamp = FileIO::StampOf(path);
}

void RichTextBox::SaveFile(const QString& path, int format) {
    Q_UNUSED(format)
    FileIO::WriteAtomic(path, FileIO::Encode(m_text, m_encoding));
    m_diskPath = path;
    m_diskStamp = FileIO::StampOf(path);
}

bool RichTextBox::ChangedOnDisk(const QString& path) const {
    if (path.isEmpty() || path != m_diskPath) return false;
    const FileIO::DiskStamp now = FileIO::StampOf(path);
    return now.exists && !(now == m_diskStamp);
}

qsizetype RichTextBox::GetLineFromChar(qsizetype pos) const {
    return m_doc->findBlock(static_cast<int>(ToView(pos))).blockNumber();
}

qsizetype RichTextBox::LineIndex(qsizetype line) const {
    if (line < 0 || line >= m_doc->blockCount()) return -1;
    return ToModel(m_doc->findBlockByNumber(static_cast<int>(line)).position());
}

qsizetype RichTextBox::LineCount() const {
    return m_doc->blockCount();
}

QPoint RichTextBox::PosFromChar(qsizetype pos) const {
    // The line gets its formats first: a bold or larger run moves what follows it.
    const_cast<RichTextBox*>(this)->formatBlocks(m_doc->findBlock(static_cast<int>(ToView(pos))), 1);
    QTextCursor c(m_doc);
    c.setPosition(static_cast<int>(ToView(pos)));
    QRect r = m_view->cursorRect(c);
    return m_view->viewport()->mapTo(this, r.topLeft());
}

QRect RichTextBox::CaretRect() const {
    QRect r = m_view->cursorRect();
    return QRect(m_view->viewport()->mapTo(this, r.topLeft()), r.size());
}

qsizetype RichTextBox::CharFromPos(const QPoint& pixels) const {
    QPoint p = mapTo(m_view->viewport(), pixels);
    return ToModel(m_view->cursorForPosition(p).position());
}

void RichTextBox::ScrollToCaret() {
    m_view->ensureCursorVisible();
}

RichTextBox::FreezeScope::FreezeScope(RichTextBox& box) : m_box(box) {
    if (m_box.m_frozen++ == 0) m_box.m_view->viewport()->setUpdatesEnabled(false);
}

RichTextBox::FreezeScope::~FreezeScope() {
    if (--m_box.m_frozen == 0) {
        m_box.m_view->viewport()->setUpdatesEnabled(true);
        m_box.m_view->viewport()->update();
    }
}

bool RichTextBox::eventFilter(QObject* o, QEvent* e) {
    if (o == m_view || o == m_view->viewport()) {
        QEvent::Type t = e->type();
        bool input =
            t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::FocusIn || t == QEvent::FocusOut;
        bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                     t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove;
        if ((input && o == m_view) || (mouse && o == m_view->viewport())) {
            if (RouteInputEvent(*this, o == m_view ? static_cast<QWidget*>(m_view) : m_view->viewport(), e))
                return true;
            // A right click opens the owner's menu and leaves the caret where it was.
            if (mouse && t != QEvent::MouseMove && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
                return true;
        }
    }
    return Control<QWidget>::eventFilter(o, e);
}

} // namespace vb
