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
}

RichTextBox::~RichTextBox() = default;

QPlainTextEdit* RichTextBox::view() const {
    return m_view;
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
    QString out;
    out.reserve(model.size());
    const qsizetype n = model.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = model[i];
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && model[i + 1] == QLatin1Char('\n')) ++i;
            out += QLatin1Char('\n');
        } else {
            out += c;
        }
    }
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

QTextCharFormat RichTextBox::formatAt(qsizetype v) const {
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
    ++m_syncing;
    QTextCursor c = m_view->textCursor();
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

OleColor RichTextBox::SelColor() const { return colorOf(selectionFormat()); }

void RichTextBox::SetSelColor(OleColor color) {
    QTextCharFormat f;
    f.setForeground(ToQColor(color));
    f.setProperty(kOleColorProperty, color);
    applyFormat(f);
}

void RichTextBox::SetSelColor(const QString& colorText) { SetSelColor(ParseColor(colorText)); }

bool RichTextBox::SelBold() const { return selectionFormat().fontWeight() >= QFont::Bold; }

void RichTextBox::SetSelBold(bool on) {
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    applyFormat(f);
}

bool RichTextBox::SelItalic() const { return selectionFormat().fontItalic(); }

void RichTextBox::SetSelItalic(bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    applyFormat(f);
}

bool RichTextBox::SelUnderline() const { return selectionFormat().fontUnderline(); }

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
}

void RichTextBox::SetText(const QString& text) {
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
    QTextCharFormat plain;
    plain.setForeground(QColor(Qt::black));
    m_doc->clear();
    QTextCursor c(m_doc);
    c.setCharFormat(plain);
    c.insertText(toViewText(text), plain);
    setViewSelection(0, 0);
    m_view->setCurrentCharFormat(plain);
    --m_syncing;
    m_undo.clear();
    m_redo.clear();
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
    const qsizetype before = m_text.size() - static_cast<qsizetype>(m_pairs.size());
    const qsizetype after = m_doc->characterCount() - 1;
    qsizetype rem = std::min<qsizetype>(removed, before - pos);
    qsizetype add = rem + after - before;
    if (rem < 0 || add < 0) { // cannot happen; keep the model whole rather than guess
        m_text = fromViewText(m_doc->toRawText());
        rebuildPairs();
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
    resetPending();
    if (Change) Change();
}

void RichTextBox::onViewSelection() {
    if (m_syncing) return;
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
