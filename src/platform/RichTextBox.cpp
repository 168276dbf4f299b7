#include "platform/RichTextBox.h"

#include "platform/Clipboard.h"
#include "platform/VbError.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

namespace vb {

namespace {
// The exact colour number (system colours included) rides along with the displayed colour.
constexpr int kOleColorProperty = QTextFormat::UserProperty + 1;
constexpr QChar kParagraph = QChar::ParagraphSeparator;
constexpr QChar kLineSeparator = QChar::LineSeparator;

bool isSeparator(QChar c) {
    return c == kParagraph || c == kLineSeparator || c == QLatin1Char('\n');
}
} // namespace

// The on-screen view: a plain-text editor whose edit commands go through the model.
class RichTextView : public QPlainTextEdit {
public:
    explicit RichTextView(RichTextBox* owner) : QPlainTextEdit(owner), m_owner(owner) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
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
        if (source && source->hasText()) m_owner->SetSelText(source->text());
    }
    bool canInsertFromMimeData(const QMimeData* source) const override { return source && source->hasText(); }
    void paintEvent(QPaintEvent* e) override {
        m_owner->materialiseVisible(); // what is about to show gets its pending colours first
        QPlainTextEdit::paintEvent(e);
    }

public:
    QTextBlock firstVisibleBlockOf() const { return firstVisibleBlock(); }

private:
    RichTextBox* m_owner;
};

void DoEvents() {
    QCoreApplication::processEvents();
}

RichTextBox::RichTextBox(QWidget* parent) : Control<QWidget>(parent) {
    clickOnMouseUp = true;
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
    QObject::connect(m_doc, &QTextDocument::contentsChange, m_view,
                     [this](int pos, int removed, int added) { onContentsChange(pos, removed, added); });
    QObject::connect(m_view, &QPlainTextEdit::cursorPositionChanged, m_view, [this] { onViewSelection(); });
    QObject::connect(m_view, &QPlainTextEdit::selectionChanged, m_view, [this] { onViewSelection(); });
    QTextCharFormat base;
    base.setForeground(QColor(Qt::black));
    m_view->setCurrentCharFormat(base);
    m_layerTimer = new QTimer(this);
    m_layerTimer->setSingleShot(true);
    m_layerTimer->setInterval(0);
    QObject::connect(m_layerTimer, &QTimer::timeout, this, [this] { materialiseNextChunk(); });
}

RichTextBox::~RichTextBox() = default;

QPlainTextEdit* RichTextBox::view() const {
    const_cast<RichTextBox*>(this)->materialise(0, m_text.size());
    return m_view;
}

QTextDocument* RichTextBox::document() const {
    const_cast<RichTextBox*>(this)->materialise(0, m_text.size());
    return m_doc;
}

void RichTextBox::resizeEvent(QResizeEvent* e) {
    Control<QWidget>::resizeEvent(e);
    m_view->setGeometry(rect());
}

// ---------------------------------------------------------------- positions

void RichTextBox::rebuildPairs() {
    m_pairs.clear();
    const QChar* d = m_text.constData();
    const qsizetype n = m_text.size();
    for (qsizetype i = 0; i + 1 < n; ++i)
        if (d[i] == QLatin1Char('\r') && d[i + 1] == QLatin1Char('\n')) m_pairs.push_back(i++);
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

QString RichTextBox::toViewText(const QString& model) const {
    // Every line break, CR LF, CR or LF, is one separator in the view.
    const qsizetype firstCr = model.indexOf(QLatin1Char('\r'));
    if (firstCr < 0) return model;
    const qsizetype n = model.size();
    QString out(n, Qt::Uninitialized);
    const QChar* in = model.constData();
    QChar* o = out.data();
    std::copy(in, in + firstCr, o);
    qsizetype w = firstCr;
    for (qsizetype i = firstCr; i < n; ++i) {
        if (in[i] == QLatin1Char('\r')) {
            if (i + 1 < n && in[i + 1] == QLatin1Char('\n')) ++i;
            o[w++] = QLatin1Char('\n');
        } else {
            o[w++] = in[i];
        }
    }
    out.truncate(w);
    return out;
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

// ---------------------------------------------------------------- formats

// The format a colour run gives (and, black and not bold, the format of text as SetText leaves it):
// nothing but the colour, and bold when asked, so that equal runs share one format of the document.
static QTextCharFormat runFormat(OleColor color, bool bold) {
    QTextCharFormat f;
    f.setForeground(ToQColor(color));
    f.setProperty(kOleColorProperty, color);
    if (bold) f.setFontWeight(QFont::Bold);
    return f;
}

QTextCharFormat RichTextBox::formatAt(qsizetype v) const {
    if (!m_uncoloured.empty()) {
        if (const LayerRun* run = pendingRunAt(ToModel(v)))
            return runFormat(m_layerKeys[run->key].first, m_layerKeys[run->key].second);
    }
    QTextBlock block = m_doc->findBlock(static_cast<int>(v));
    if (!block.isValid()) return QTextCharFormat();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextFragment f = it.fragment();
        if (v >= f.position() && v < f.position() + f.length()) return f.charFormat();
    }
    return QTextCharFormat();
}

QTextCharFormat RichTextBox::formatAtCaret(qsizetype v) const {
    // The character before the caret gives its format; at a line start, the last character of the
    // previous line; in an empty document, the control's default.
    qsizetype p = v - 1;
    for (int steps = 0; p >= 0 && steps < 2; ++steps, --p) {
        if (!isSeparator(m_doc->characterAt(static_cast<int>(p)))) {
            QTextCharFormat f = formatAt(p);
            f.clearProperty(QTextFormat::ObjectType);
            return f;
        }
    }
    QTextCharFormat f;
    f.setForeground(QColor(Qt::black));
    return f;
}

static OleColor colorOf(const QTextCharFormat& f) {
    if (f.hasProperty(kOleColorProperty)) return f.intProperty(kOleColorProperty);
    if (f.hasProperty(QTextFormat::ForegroundBrush)) return FromQColor(f.foreground().color());
    return 0;
}

void RichTextBox::applyFormat(const QTextCharFormat& fmt) {
    // With a selection the selected characters take it at once; it is also pending for the text written
    // next (a write over the selection keeps it).
    m_pending.merge(fmt);
    m_hasPending = true;
    m_plainFormats = false;
    QTextCursor c = m_view->textCursor();
    if (c.hasSelection()) materialise(ToModel(c.selectionStart()), ToModel(c.selectionEnd()));
    ++m_syncing;
    if (c.hasSelection()) {
        c.mergeCharFormat(fmt);
    } else {
        m_view->mergeCurrentCharFormat(fmt);
    }
    --m_syncing;
}

void RichTextBox::resetPending() {
    m_pending = QTextCharFormat();
    m_hasPending = false;
}

QTextCharFormat RichTextBox::selectionFormat() const {
    // The format the selection starts with, or with no selection the format the next write takes.
    QTextCursor c = m_view->textCursor();
    QTextCharFormat f = c.hasSelection() ? formatAt(c.selectionStart()) : formatAtCaret(c.position());
    if (m_hasPending) f.merge(m_pending);
    return f;
}

OleColor RichTextBox::SelColor() const {
    return colorOf(selectionFormat());
}

void RichTextBox::SetSelColor(OleColor color) {
    QTextCharFormat f;
    f.setForeground(ToQColor(color));
    f.setProperty(kOleColorProperty, color);
    applyFormat(f);
}

void RichTextBox::SetSelColor(const QString& colorText) {
    SetSelColor(ParseColor(colorText));
}

bool RichTextBox::SelBold() const {
    return selectionFormat().fontWeight() >= QFont::Bold;
}

void RichTextBox::SetSelBold(bool on) {
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    applyFormat(f);
}

bool RichTextBox::SelItalic() const {
    return selectionFormat().fontItalic();
}

void RichTextBox::SetSelItalic(bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    applyFormat(f);
}

bool RichTextBox::SelUnderline() const {
    return selectionFormat().fontUnderline();
}

void RichTextBox::SetSelUnderline(bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    applyFormat(f);
}

QString RichTextBox::SelFontName() const {
    QStringList families = selectionFormat().fontFamilies().toStringList();
    return families.isEmpty() ? FontName() : families.first();
}

void RichTextBox::SetSelFontName(const QString& name) {
    QTextCharFormat f;
    f.setFontFamilies({name});
    applyFormat(f);
}

double RichTextBox::SelFontSize() const {
    QTextCharFormat f = selectionFormat();
    return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : FontSize();
}

void RichTextBox::SetSelFontSize(double points) {
    if (points <= 0) Raise(errInvalidProperty);
    QTextCharFormat f;
    f.setFontPointSize(points);
    applyFormat(f);
}

QString RichTextBox::FontName() const {
    return m_view->font().family();
}

void RichTextBox::SetFontName(const QString& name) {
    QFont f = m_view->font();
    f.setFamily(name);
    m_view->setFont(f);
    m_doc->setDefaultFont(f);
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
}

OleColor RichTextBox::ColorAt(qsizetype pos) const {
    return colorOf(formatAt(ToView(pos)));
}
bool RichTextBox::BoldAt(qsizetype pos) const {
    return formatAt(ToView(pos)).fontWeight() >= QFont::Bold;
}
bool RichTextBox::ItalicAt(qsizetype pos) const {
    return formatAt(ToView(pos)).fontItalic();
}

QList<RichTextBox::FormatRun> RichTextBox::Runs(qsizetype start, qsizetype length) const {
    QList<FormatRun> runs;
    start = std::clamp<qsizetype>(start, 0, m_text.size());
    qsizetype end = length < 0 ? m_text.size() : std::min<qsizetype>(m_text.size(), start + length);
    if (start >= end) return runs;
    const_cast<RichTextBox*>(this)->materialise(start, end);
    qsizetype vStart = ToView(start), vEnd = toViewRaw(end);
    for (QTextBlock block = m_doc->findBlock(static_cast<int>(vStart));
         block.isValid() && block.position() < vEnd; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment f = it.fragment();
            qsizetype fs = std::max<qsizetype>(f.position(), vStart);
            qsizetype fe = std::min<qsizetype>(f.position() + f.length(), vEnd);
            if (fs >= fe) continue;
            QTextCharFormat cf = f.charFormat();
            FormatRun run{ToModel(fs), 0, colorOf(cf), cf.fontWeight() >= QFont::Bold, cf.fontItalic()};
            qsizetype modelEnd = ToModel(fe);
            run.length = modelEnd - run.start;
            if (!runs.isEmpty()) {
                FormatRun& last = runs.last();
                if (last.color == run.color && last.bold == run.bold && last.italic == run.italic) {
                    last.length = modelEnd - last.start; // joins across a line break
                    continue;
                }
                // A line break between two runs belongs to the run before it.
                last.length = run.start - last.start;
            }
            runs.append(run);
        }
    }
    if (!runs.isEmpty()) runs.last().length = end - runs.last().start;
    if (!runs.isEmpty() && runs.first().start > start) {
        runs.first().length += runs.first().start - start;
        runs.first().start = start;
    }
    return runs;
}

// ---------------------------------------------------------------- whole-document colouring

namespace {
// Pages up to this size are coloured at once; larger ones get their colours where they show at once and
// everywhere else in idle time, this many characters at a time.
constexpr qsizetype kColourChunk = 64 * 1024;
} // namespace

int RichTextBox::layerKey(OleColor color, bool bold) {
    for (size_t k = 0; k < m_layerKeys.size(); ++k)
        if (m_layerKeys[k].first == color && m_layerKeys[k].second == bold) return static_cast<int>(k);
    m_layerKeys.emplace_back(color, bold);
    return static_cast<int>(m_layerKeys.size() - 1);
}

void RichTextBox::ApplyColorRuns(const std::vector<ColorRun>& runs, bool resetFirst) {
    qsizetype prevEnd = 0;
    for (const ColorRun& r : runs) {
        if (r.start < prevEnd || r.length < 0) Raise(errInvalidCall, QStringLiteral("colour runs overlap"));
        prevEnd = r.start + r.length;
    }
    const qsizetype textLen = m_text.size();
    if (!resetFirst) {
        // Colours still to be given go first, so that they do not cover these later.
        materialise(0, textLen);
        m_layerKeys.clear();
        std::vector<Target> targets;
        targets.reserve(runs.size());
        auto toView = viewConverter(0);
        for (const ColorRun& r : runs) {
            const qsizetype start = std::min(r.start, textLen), end = std::min(r.start + r.length, textLen);
            if (start >= end) continue;
            const qsizetype vs = toView(start), ve = toView(end);
            if (vs < ve) targets.push_back({vs, ve, layerKey(r.color, r.bold)});
        }
        applyTargets(targets, false, 0, m_doc->characterCount() - 1);
        m_layerKeys.clear();
        return;
    }
    // The new colours replace any still pending: the whole text, the gaps plain.
    m_layer.clear();
    m_layerKeys.clear();
    m_uncoloured.clear();
    const int plainKey = layerKey(0, false);
    m_layer.reserve(runs.size() * 2 + 1);
    auto add = [this](qsizetype start, qsizetype end, int key) {
        if (!m_layer.empty() && m_layer.back().end == start && m_layer.back().key == key)
            m_layer.back().end = end;
        else
            m_layer.push_back({start, end, key});
    };
    qsizetype covered = 0;
    for (const ColorRun& r : runs) {
        const qsizetype start = std::min(r.start, textLen), end = std::min(r.start + r.length, textLen);
        if (start >= end) continue;
        if (start > covered) add(covered, start, plainKey);
        add(start, end, layerKey(r.color, r.bold));
        covered = end;
    }
    if (textLen > covered) add(covered, textLen, plainKey);
    if (textLen == 0) return;
    m_uncoloured.push_back({0, textLen});
    if (textLen <= kColourChunk) {
        materialise(0, textLen);
        return;
    }
    materialiseVisible();
    m_layerTimer->start();
}

std::function<qsizetype(qsizetype)> RichTextBox::viewConverter(qsizetype from) const {
    // View positions of model positions asked in ascending order, from position from on.
    size_t pair = std::lower_bound(m_pairs.begin(), m_pairs.end(), from) - m_pairs.begin();
    return [this, pair](qsizetype p) mutable {
        while (pair < m_pairs.size() && m_pairs[pair] < p)
            ++pair;
        return p - static_cast<qsizetype>(pair);
    };
}

void RichTextBox::applyTargets(const std::vector<Target>& targets, bool exact, qsizetype viewFrom,
                               qsizetype viewTo) {
    // The stretches whose format differs from its target, found by one walk over the document's fragments
    // in [viewFrom, viewTo) (or, while the whole text is known to be plain, without reading it). Line-break
    // separators are not fragments and show no format: a change may run on over one.
    const int plainKey = exact ? layerKey(0, false) : -1;
    std::vector<Target> changes;
    qsizetype separatorsFrom = -1, separatorsTo = -1; // the line breaks just walked: [from, to)
    auto change = [&](qsizetype vs, qsizetype ve, int key) {
        if (!changes.empty() && changes.back().key == key &&
            (changes.back().ve == vs || (changes.back().ve == separatorsFrom && vs == separatorsTo)))
            changes.back().ve = ve;
        else
            changes.push_back({vs, ve, key});
    };
    if (exact && m_plainFormats) {
        for (const Target& t : targets)
            if (t.key != plainKey) change(t.vs, t.ve, t.key);
    } else {
        // What each format of the document is, learnt once per format: the key it equals exactly (for a
        // reset) and its colour and boldness (for a merge).
        struct Known {
            bool seen = false;
            int exactKey = -1;
            OleColor color = 0;
            bool bold = false;
        };
        std::vector<Known> known;
        std::vector<QTextCharFormat> canonical;
        for (const auto& k : m_layerKeys)
            canonical.push_back(runFormat(k.first, k.second));
        auto matches = [&](const QTextFragment& f, int key) {
            const int index = f.charFormatIndex();
            if (index < 0) return false;
            if (static_cast<size_t>(index) >= known.size()) known.resize(index + 1);
            Known& kn = known[index];
            if (!kn.seen) {
                const QTextCharFormat cf = f.charFormat();
                kn.seen = true;
                kn.color = colorOf(cf);
                kn.bold = cf.fontWeight() >= QFont::Bold;
                for (size_t k = 0; k < canonical.size() && kn.exactKey < 0; ++k)
                    if (cf == canonical[k]) kn.exactKey = static_cast<int>(k);
            }
            return exact ? kn.exactKey == key
                         : kn.color == m_layerKeys[key].first && kn.bold == m_layerKeys[key].second;
        };
        size_t t = 0;
        for (QTextBlock block = m_doc->findBlock(static_cast<int>(viewFrom));
             block.isValid() && block.position() < viewTo && t < targets.size(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const qsizetype fs = f.position(), fe = fs + f.length();
                while (t < targets.size() && targets[t].ve <= fs)
                    ++t;
                for (size_t k = t; k < targets.size() && targets[k].vs < fe; ++k)
                    if (!matches(f, targets[k].key))
                        change(std::max(fs, targets[k].vs), std::min(fe, targets[k].ve), targets[k].key);
            }
            const qsizetype separator = block.position() + block.length() - 1;
            if (block.length() == 1 && separator == separatorsTo)
                separatorsTo = separator + 1; // an empty line continues the line breaks before it
            else
                separatorsFrom = separator, separatorsTo = separator + 1;
        }
    }
    if (changes.empty()) return;
    ++m_syncing;
    {
        QTextCursor c(m_doc);
        c.beginEditBlock();
        for (const Target& ch : changes) {
            c.setPosition(static_cast<int>(ch.vs));
            c.setPosition(static_cast<int>(ch.ve), QTextCursor::KeepAnchor);
            QTextCharFormat f = runFormat(m_layerKeys[ch.key].first, m_layerKeys[ch.key].second);
            if (exact) {
                c.setCharFormat(f);
            } else {
                f.setFontWeight(m_layerKeys[ch.key].second ? QFont::Bold : QFont::Normal);
                c.mergeCharFormat(f);
            }
        }
        c.endEditBlock();
    }
    --m_syncing;
    m_plainFormats = false;
}

void RichTextBox::materialise(qsizetype a, qsizetype b) {
    // Gives the pending colours of the text in [a, b) (model positions) to the shown document.
    if (m_uncoloured.empty() || a >= b || m_viewEditing) return;
    std::vector<std::pair<qsizetype, qsizetype>> rest;
    std::vector<std::pair<qsizetype, qsizetype>> pieces;
    for (const auto& r : m_uncoloured) {
        const qsizetype s = std::max(r.first, a), e = std::min(r.second, b);
        if (s >= e) {
            rest.push_back(r);
            continue;
        }
        pieces.emplace_back(s, e);
        if (r.first < s) rest.emplace_back(r.first, s);
        if (e < r.second) rest.emplace_back(e, r.second);
    }
    if (pieces.empty()) return;
    m_uncoloured = std::move(rest);
    for (const auto& [s, e] : pieces) {
        auto toView = viewConverter(s);
        const qsizetype vs = toView(s);
        std::vector<Target> targets;
        auto run = std::upper_bound(m_layer.begin(), m_layer.end(), s,
                                    [](qsizetype p, const LayerRun& r) { return p < r.end; });
        qsizetype covered = s;
        const int plainKey = layerKey(0, false);
        for (; run != m_layer.end() && run->start < e; ++run) {
            const qsizetype rs = std::max(run->start, s), re = std::min(run->end, e);
            if (rs > covered) targets.push_back({toView(covered), toView(rs), plainKey});
            if (rs < re) targets.push_back({toView(rs), toView(re), run->key});
            covered = std::max(covered, re);
        }
        if (e > covered) targets.push_back({toView(covered), toView(e), plainKey});
        std::erase_if(targets, [](const Target& t) { return t.vs >= t.ve; });
        applyTargets(targets, true, vs, toView(e));
    }
    if (m_uncoloured.empty()) {
        m_layer.clear();
        m_layer.shrink_to_fit();
        m_layerTimer->stop();
    }
}

void RichTextBox::materialiseVisible() {
    if (m_uncoloured.empty() || !m_view->isVisible()) return;
    // The blocks that can show in the viewport, counting one line a block (a wrapped block only
    // shows fewer).
    const int lineHeight = std::max(1, QFontMetrics(m_view->font()).lineSpacing());
    const int lines = m_view->viewport()->height() / lineHeight + 2;
    QTextBlock first = m_view->firstVisibleBlockOf();
    if (!first.isValid()) first = m_doc->begin();
    QTextBlock last = first;
    for (int i = 0; i < lines && last.next().isValid(); ++i)
        last = last.next();
    materialise(ToModel(first.position()), ToModel(last.position() + last.length() - 1) + 1);
}

void RichTextBox::materialiseAroundView(qsizetype viewPos) {
    // The caret's line, and the end of the line before it, whose format a write at a line start takes.
    if (m_uncoloured.empty()) return;
    const QTextBlock block = m_doc->findBlock(static_cast<int>(viewPos));
    if (!block.isValid()) return;
    const qsizetype start = ToModel(block.position());
    materialise(std::max<qsizetype>(0, start - 2), ToModel(block.position() + block.length() - 1) + 1);
}

void RichTextBox::materialiseNextChunk() {
    if (m_uncoloured.empty()) return;
    const qsizetype s = m_uncoloured.front().first;
    materialise(s, s + kColourChunk);
    if (!m_uncoloured.empty()) m_layerTimer->start();
}

void RichTextBox::shiftLayer(qsizetype a, qsizetype removed, qsizetype inserted) {
    // The text in [a, a + removed) became inserted characters long: colours pending after it move with it;
    // the new text has its own format and nothing pending.
    if (m_uncoloured.empty()) return;
    const qsizetype b = a + removed, delta = inserted - removed;
    auto shift = [&](auto& ranges, auto startOf, auto endOf, auto make) {
        std::remove_reference_t<decltype(ranges)> out;
        out.reserve(ranges.size() + 1);
        for (const auto& r : ranges) {
            const qsizetype s = startOf(r), e = endOf(r);
            if (e <= a) {
                out.push_back(r);
            } else if (s >= b) {
                out.push_back(make(r, s + delta, e + delta));
            } else {
                if (s < a) out.push_back(make(r, s, a));
                if (e > b) out.push_back(make(r, a + inserted, e + delta));
            }
        }
        ranges = std::move(out);
    };
    shift(
        m_uncoloured, [](const auto& r) { return r.first; }, [](const auto& r) { return r.second; },
        [](const auto&, qsizetype s, qsizetype e) { return std::pair<qsizetype, qsizetype>(s, e); });
    shift(
        m_layer, [](const LayerRun& r) { return r.start; }, [](const LayerRun& r) { return r.end; },
        [](const LayerRun& r, qsizetype s, qsizetype e) {
            return LayerRun{s, e, r.key};
        });
    if (m_uncoloured.empty()) {
        m_layer.clear();
        m_layerTimer->stop();
    }
}

const RichTextBox::LayerRun* RichTextBox::pendingRunAt(qsizetype p) const {
    // The colour still to be given to the character at model position p, when it has one.
    auto r =
        std::upper_bound(m_uncoloured.begin(), m_uncoloured.end(), p,
                         [](qsizetype q, const std::pair<qsizetype, qsizetype>& x) { return q < x.second; });
    if (r == m_uncoloured.end() || r->first > p) return nullptr;
    auto run = std::upper_bound(m_layer.begin(), m_layer.end(), p,
                                [](qsizetype q, const LayerRun& x) { return q < x.end; });
    return run != m_layer.end() && run->start <= p ? &*run : nullptr;
}

// ---------------------------------------------------------------- editing

void RichTextBox::replaceModel(qsizetype a, qsizetype b, const QString& inserted, const QTextCharFormat& fmt,
                               bool recordUndo) {
    // Bring the view in step: the edited region widens over a CR before it and an LF after it, so that
    // pairs that form or break at its edges are shown right.
    qsizetype wa = (a > 0 && m_text[a - 1] == QLatin1Char('\r')) ? a - 1 : a;
    qsizetype wb = (b < m_text.size() && m_text[b] == QLatin1Char('\n')) ? b + 1 : b;
    const qsizetype va = toViewRaw(wa), vb = toViewRaw(wb);

    if (recordUndo) {
        UndoEntry entry{a, m_text.mid(a, b - a), b > a ? Runs(a, b - a) : QList<FormatRun>(), inserted,
                        false};
        m_undo.push_back(std::move(entry));
        m_redo.clear();
    }

    m_text.replace(a, b - a, inserted);
    updatePairs(a, b - a, inserted.size());
    shiftLayer(a, b - a, inserted.size());
    if (m_plainFormats && !inserted.isEmpty() && !(fmt == runFormat(0, false))) m_plainFormats = false;

    const qsizetype newEnd = wb - b + a + inserted.size();
    QString viewText = toViewText(m_text.mid(wa, newEnd - wa));
    ++m_syncing;
    QTextCursor c(m_doc);
    c.beginEditBlock();
    c.setPosition(static_cast<int>(va));
    c.setPosition(static_cast<int>(vb), QTextCursor::KeepAnchor);
    c.insertText(viewText, fmt);
    c.endEditBlock();
    setViewSelection(ToView(a + inserted.size()), ToView(a + inserted.size()));
    --m_syncing;
}

void RichTextBox::setViewSelection(qsizetype viewStart, qsizetype viewEnd) {
    QTextCursor c = m_view->textCursor();
    c.setPosition(static_cast<int>(viewStart));
    if (viewEnd != viewStart) c.setPosition(static_cast<int>(viewEnd), QTextCursor::KeepAnchor);
    ++m_syncing;
    m_view->setTextCursor(c);
    --m_syncing;
    materialiseAroundView(viewStart);
}

void RichTextBox::SetText(const QString& text) {
    m_layer.clear();
    m_uncoloured.clear();
    m_layerTimer->stop();
    ++m_syncing;
    m_text = text;
    rebuildPairs();
    if (text.contains(QLatin1String("\r\n")) ||
        (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))))
        m_break = QStringLiteral("\r\n");
    else if (text.contains(QLatin1Char('\n')))
        m_break = QStringLiteral("\n");
    else
        m_break = QStringLiteral("\r");
    const QTextCharFormat plain = runFormat(0, false);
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
        c.insertText(toViewText(text), plain);
        c.endEditBlock();
    }
    setViewSelection(0, 0);
    m_view->setCurrentCharFormat(plain);
    --m_syncing;
    m_undo.clear();
    m_redo.clear();
    m_plainFormats = true;
    resetPending();
    if (Change) Change();
    emitSelChangeIfMoved(true);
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
    if (pos < 0) Raise(errInvalidProperty);
    qsizetype v = ToView(std::min<qsizetype>(pos, m_text.size()));
    resetPending();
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
    QTextCursor c = m_view->textCursor();
    qsizetype a = ToModel(c.selectionStart());
    qsizetype b = ToModel(c.selectionEnd());
    QTextCharFormat fmt = c.hasSelection() ? formatAt(c.selectionStart()) : formatAtCaret(c.position());
    if (m_hasPending) fmt.merge(m_pending);
    replaceModel(a, b, text, fmt, true);
    resetPending();
    if (Change) Change();
    emitSelChangeIfMoved(true);
}

// A change the user made in the view (typing, IME, drop): the model follows.
void RichTextBox::onContentsChange(int pos, int removed, int added) {
    Q_UNUSED(added) // Qt's count can include the document's closing separator: the lengths decide
    if (m_syncing) return;
    // Until the model follows, its positions no longer match the document: nothing is coloured meanwhile.
    m_viewEditing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_viewEditing};
    const qsizetype before = m_text.size() - static_cast<qsizetype>(m_pairs.size());
    const qsizetype after = m_doc->characterCount() - 1;
    qsizetype rem = std::min<qsizetype>(removed, before - pos);
    qsizetype add = rem + after - before;
    if (rem < 0 || add < 0) { // cannot happen; keep the model whole rather than guess
        m_text = fromViewText(m_doc->toRawText());
        rebuildPairs();
        m_layer.clear();
        m_uncoloured.clear();
        m_viewEditing = false;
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
    qsizetype a = ToModel(pos);
    qsizetype b = ToModel(pos + rem);
    QString inserted;
    if (add > 0) {
        QTextCursor c(m_doc);
        c.setPosition(pos);
        c.setPosition(static_cast<int>(pos + add), QTextCursor::KeepAnchor);
        inserted = fromViewText(c.selectedText());
    }
    UndoEntry entry{a, m_text.mid(a, b - a), b > a ? Runs(a, b - a) : QList<FormatRun>(), inserted, true};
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
    m_text.replace(a, b - a, inserted);
    updatePairs(a, b - a, inserted.size());
    shiftLayer(a, b - a, inserted.size());
    m_viewEditing = false;
    if (add > 0) m_plainFormats = false; // typed in whatever format the view had at the caret
    resetPending();
    if (Change) Change();
}

void RichTextBox::onViewSelection() {
    if (m_syncing) return;
    materialiseAroundView(m_view->textCursor().position());
    resetPending();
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
    // Puts entry.removed back in place of entry.inserted, with its colours.
    qsizetype a = entry.pos;
    qsizetype b = std::min<qsizetype>(a + entry.inserted.size(), m_text.size());
    UndoEntry reverse{a, m_text.mid(a, b - a), b > a ? Runs(a, b - a) : QList<FormatRun>(), entry.removed,
                      false};
    QTextCharFormat fmt = formatAtCaret(ToView(a));
    replaceModel(a, b, entry.removed, fmt, false);
    if (!entry.removedRuns.isEmpty()) m_plainFormats = false;
    ++m_syncing;
    for (const FormatRun& r : entry.removedRuns) {
        QTextCursor c(m_doc);
        c.setPosition(static_cast<int>(ToView(r.start)));
        c.setPosition(static_cast<int>(toViewRaw(r.start + r.length)), QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setForeground(ToQColor(r.color));
        f.setProperty(kOleColorProperty, r.color);
        f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(r.italic);
        c.mergeCharFormat(f);
    }
    --m_syncing;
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
    SetSelText(Clipboard::GetText());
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
}

void RichTextBox::SaveFile(const QString& path, int format) {
    Q_UNUSED(format)
    FileIO::WriteAtomic(path, FileIO::Encode(m_text, m_encoding));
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
    const_cast<RichTextBox*>(this)->materialiseAroundView(ToView(pos));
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
