// The view half of the rich-text control: the Scintilla view, the positions it counts, the styles that
// show the model's formats, and the view's properties.
#include "platform/RichTextView.h"

#include "platform/RichTextBox.h"
#include "platform/SteadyScrollBar.h"
#include "platform/VbError.h"
#include "platform/ViewUtf8.h"
#include "platform/ViewUtf8Units.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace vb {

using Sci = QsciScintillaBase;

namespace {
// The indicator that colours text whose colour has no style of its own.
constexpr int kColourIndicator = 8;
// Styles 32 to 39 are Scintilla's own: the model's formats take the other 248 of the 256. Past
// kColourStyles the formats share a style per (boldness, italics, underline, font, size) and take their
// colours from the indicator.
constexpr int kStyles = 248;
constexpr int kColourStyles = 200;
// Styles are handed to the view a piece at a time: no buffer as long as a whole page.
constexpr qsizetype kStylePiece = 256 * 1024;
// Past this many bytes between where the view's styling stands and where it is asked to go, only what
// shows is styled at once.
constexpr qsizetype kStyleAtOnce = 256 * 1024;
// A line is handed to the view in pieces of at most this many bytes, neighbours in different styles that
// look the same: the view measures a line a piece of one style at a time and remembers the width of short
// pieces it has measured (up to kMeasuredPieces of them, about one for every 16 bytes of the longest line),
// so that a line it lays out again after a key (a minified page is one line of megabytes) is mostly pieces
// it knows. A piece is a few words with what follows them, as few pieces as that allows: the view draws
// each piece on its own, and each costs the drawing more than its letters. Where pieces start and which
// style each takes follow from their own text, so that a key changes the pieces around it alone and the
// rest of the line stays known. A page of short lines keeps the view's smallest memory: it lays out only
// the lines it shows.
constexpr int kMeasuredPiece = 24;
constexpr qsizetype kFewestMeasuredPieces = 1024;
constexpr qsizetype kMeasuredPieces = 256 * 1024;
// The first formats' styles have such twins; later ones are measured in longer pieces.
constexpr int kTwinStyles = 72;

int styleId(int n) {
    return n < Sci::STYLE_DEFAULT ? n : n + (Sci::STYLE_LASTPREDEFINED - Sci::STYLE_DEFAULT + 1);
}

// A key that types its text: with no command modifier, no control character and no half of a surrogate
// pair, and something printable. Judged by whole characters: one outside the BMP is a pair of UTF-16
// units, and a combining mark or a joiner goes with the characters around it.
bool typesText(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = e->text();
    bool printable = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return false;
        }
        if (QChar::category(c) == QChar::Other_Control) return false;
        printable = printable || QChar::isPrint(c);
    }
    return printable;
}

// Text the view inserts by itself (keys it types, input methods) as the box's writers hand text to it
// (ViewUtf8): a character the view cannot count as one comes in as its stand-in.
QString heldAsWritten(const QString& text) {
    return FileIO::FromUtf8(ViewUtf8::Encode(text));
}

long rgb(const QColor& c) {
    return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16);
}

// The view's bytes that the styles go over, walked a character at a time; owed: units of the next run
// that the last one took (the second half of a pair it ended in); last: the style of the byte before.
struct StyledBytes {
    const unsigned char* p = nullptr;
    const unsigned char* end = nullptr;
    qsizetype owed = 0;
    char last = -1;
    bool lineGoesOn = false; // the last piece did not end its line
};

bool wordByte(unsigned char c) {
    return c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_';
}

// The end of the word at p and what follows it up to the next word or the line's end, or of its first
// kMeasuredPiece bytes (a character is not parted).
struct WordEnd {
    const unsigned char* at;
    bool endsLine;
};
WordEnd wordAndWhatFollows(const unsigned char* p, const unsigned char* end) {
    const unsigned char* limit = end - p > kMeasuredPiece ? p + kMeasuredPiece : end;
    const unsigned char* q = p;
    while (q < limit && wordByte(*q))
        ++q;
    while (q < limit && !wordByte(*q)) {
        const unsigned char c = *q++;
        if (c == '\n' || (c == '\r' && (q == end || *q != '\n'))) return {q, true};
    }
    while (q < end && q > p && (*q & 0xC0) == 0x80) // inside a character: it goes whole to the next piece
        --q;
    return {q > p ? q : limit, false};
}

quint32 hashOf(const unsigned char* p, const unsigned char* end) {
    quint32 h = 2166136261u;
    for (; p < end; ++p)
        h = (h ^ *p) * 16777619u;
    return h ^ (h >> 15);
}

// Appends the styles of the next `units` UTF-16 units of bytes to styles, in pieces (see kMeasuredPiece)
// that take the three looks of one format: the first or the second as the piece's text says, the third
// where the piece before took that one. A pair the units end inside is taken whole.
void appendStyles(std::string& styles, StyledBytes& bytes, qsizetype units,
                  const std::array<char, 3>& looks) {
    units -= bytes.owed;
    bytes.owed = 0;
    const unsigned char* end = bytes.p;
    while (units > 0 && end < bytes.end) {
        const unsigned char c = *end;
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        end = std::min(end + n, bytes.end);
        units -= n == 4 ? 2 : 1;
    }
    if (units < 0) bytes.owed = -units;
    const unsigned char* at = bytes.p;
    // The word found last that did not join the piece before: the next piece starts with it.
    std::optional<std::pair<WordEnd, quint32>> left;
    while (at < end) {
        // A piece: a word and what follows it, then the next ones while they fit, up to one whose text
        // starts a piece of its own (one in three) or a line's end. A line's pieces owe nothing to the
        // line before: styling it again leaves the lines around it as they were.
        WordEnd piece = left ? left->first : wordAndWhatFollows(at, end);
        quint32 h = left ? left->second : hashOf(at, piece.at);
        left.reset();
        while (!piece.endsLine) {
            const WordEnd next = wordAndWhatFollows(piece.at, end);
            if (next.at == piece.at) break;
            const quint32 nh = hashOf(piece.at, next.at);
            if (next.at - at > kMeasuredPiece || nh % 3 == 0) {
                left.emplace(next, nh);
                break;
            }
            h = h * 31 + nh;
            piece = next;
        }
        char look = looks[h & 1];
        if (look == bytes.last) look = looks[2];
        styles.append(size_t(piece.at - at), look);
        if (piece.endsLine) {
            // A line's end keeps the format's first look: a style changed up to it is taken by the view as
            // a change of the next line too, which, while it paints another, draws the whole view again.
            for (const unsigned char* e = piece.at; e > at && (e[-1] == '\n' || e[-1] == '\r'); --e)
                styles[styles.size() - size_t(piece.at - e) - 1] = looks[0];
        }
        bytes.last = piece.endsLine ? char(-1) : look;
        bytes.lineGoesOn = !piece.endsLine;
        at = piece.at;
    }
    bytes.p = end;
}
} // namespace

// ---------------------------------------------------------------- the view

namespace {
// The view's accessible: the editing component's own turns the caret into a character offset by walking
// the page from its start, on every repaint once it exists (the first accessibility event about the view
// makes it); a plain editable-text widget does not.
QAccessibleInterface* plainAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("QsciScintillaBase")) return nullptr;
    auto* view = dynamic_cast<RichTextView*>(object);
    return view ? new QAccessibleWidget(view, QAccessible::EditableText) : nullptr;
}
} // namespace

RichTextView::RichTextView() {
    // Asked before the component's own factory, which its first instance has installed by now.
    static const bool installed = [] {
        QAccessible::installFactory(plainAccessible);
        return true;
    }();
    Q_UNUSED(installed)
    replaceHorizontalScrollBar(new SteadyScrollBar(Qt::Horizontal));
    replaceVerticalScrollBar(new SteadyScrollBar(Qt::Vertical));
    // A new range of a scroll bar has the scroll area lay itself out again, which raises both bars and so
    // repaints the other one whole: a tall fill on every key that widens the longest line, and a layout
    // for each of the thousands of edits of a Replace All that moves the line count. The area is laid
    // out only when a bar comes or goes; its own range each bar draws itself.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        if (disconnect(bar, SIGNAL(rangeChanged(int, int)), this, SLOT(_q_showOrHideScrollBars())))
            connect(bar, &QScrollBar::rangeChanged, this,
                    [this, shows = bar->minimum() < bar->maximum()](int min, int max) mutable {
                        if ((min < max) == shows) return;
                        shows = min < max;
                        QMetaObject::invokeMethod(this, "_q_showOrHideScrollBars", Qt::QueuedConnection);
                    });
}

void RichTextView::fitMeasuredPieces(qsizetype lineBytes, bool anew) {
    // Each size set empties the memory, and the view measures every piece of a long line again: past a
    // new text's, it grows only once a line has outgrown it by a quarter, and then to twice the line
    // (a line that typing lengthens would have it emptied every few keys).
    qsizetype pieces = std::clamp<qsizetype>(lineBytes / 16, kFewestMeasuredPieces, kMeasuredPieces);
    if (!anew) {
        if (pieces <= m_measuredPieces + m_measuredPieces / 4) return;
        pieces = std::min(2 * pieces, kMeasuredPieces);
    }
    m_measuredPieces = pieces;
    SendScintilla(SCI_SETPOSITIONCACHE, static_cast<unsigned long>(pieces));
}

void RichTextView::showCaretAfterKey() {
    // The component restarts the blink only when its period changes.
    const long period = SendScintilla(SCI_GETCARETPERIOD);
    if (period <= 0) return;
    SendScintilla(SCI_SETCARETPERIOD, static_cast<unsigned long>(period + 1));
    SendScintilla(SCI_SETCARETPERIOD, static_cast<unsigned long>(period));
}

void RichTextView::fitScrollWidth() {
    // A paint that met a line wider than any before widens the view's scroll width; the view brings its
    // scroll bar up to date a moment later and then draws every line on screen again, though none has
    // changed (typing into the widest line did so on nearly every key). The bar takes the width
    // now instead, with the view's redraw held back: what the paint drew is what shows. A bar that is
    // yet to show is left to the view: its coming narrows the text and everything is drawn anew.
    const long width = SendScintilla(SCI_GETSCROLLWIDTH);
    if (width == m_scrollWidth) return;
    const long before = std::exchange(m_scrollWidth, width);
    if (horizontalScrollBar()->maximum() <= 0 || !viewport()->updatesEnabled()) return;
    // A width that grew goes up to the next quarter of the view: the bar of a line that typing lengthens
    // takes a new range, and draws itself again, every few dozen keys rather than on each.
    const long step = std::max(1, viewport()->width() / 4);
    const long fitted = width > before ? (width + step - 1) / step * step : width;
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
    if (fitted == width) SendScintilla(SCI_SETSCROLLWIDTH, static_cast<unsigned long>(width + 1));
    SendScintilla(SCI_SETSCROLLWIDTH, static_cast<unsigned long>(fitted));
    viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
    m_scrollWidth = fitted;
}

bool RichTextView::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && m_owner) {
        // The editing keys are the view's, not a menu's, as in any text editor.
        auto* ke = static_cast<QKeyEvent*>(e);
        static const QKeySequence::StandardKey editing[] = {QKeySequence::Copy,
                                                            QKeySequence::Paste,
                                                            QKeySequence::Cut,
                                                            QKeySequence::Undo,
                                                            QKeySequence::Redo,
                                                            QKeySequence::SelectAll,
                                                            QKeySequence::MoveToNextWord,
                                                            QKeySequence::MoveToPreviousWord,
                                                            QKeySequence::MoveToStartOfDocument,
                                                            QKeySequence::MoveToEndOfDocument,
                                                            QKeySequence::SelectNextWord,
                                                            QKeySequence::SelectPreviousWord,
                                                            QKeySequence::SelectStartOfLine,
                                                            QKeySequence::SelectEndOfLine,
                                                            QKeySequence::SelectStartOfDocument,
                                                            QKeySequence::SelectEndOfDocument,
                                                            QKeySequence::DeleteStartOfWord,
                                                            QKeySequence::DeleteEndOfWord};
        if (typesText(ke) ||
            std::any_of(std::begin(editing), std::end(editing), [ke](auto k) { return ke->matches(k); })) {
            ke->accept();
            return true;
        }
    }
    const bool done = QsciScintillaBase::event(e);
    if (m_owner) m_owner->viewEventDone();
    return done;
}

bool RichTextView::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::Paint && m_owner) m_owner->styleShown();
    const bool done = QsciScintillaBase::viewportEvent(e);
    if (e->type() == QEvent::Paint) fitScrollWidth();
    if (m_owner) m_owner->viewEventDone();
    return done;
}

void RichTextView::keyPressEvent(QKeyEvent* e) {
    if (!m_owner) return QsciScintillaBase::keyPressEvent(e);
    // The classic clipboard keys work whatever the desktop's key scheme; undo is the model's.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool shiftOnly = mods == Qt::ShiftModifier, ctrlOnly = mods == Qt::ControlModifier;
    const bool locked = m_owner->Locked();
    // Escape belongs to the form around the box (its Cancel button), as it did in a plain text box.
    if (e->key() == Qt::Key_Escape && mods == Qt::NoModifier) return e->ignore();
    if (e->key() == Qt::Key_Insert && ctrlOnly) return m_owner->Copy();
    if (e->key() == Qt::Key_Insert && shiftOnly && !locked) return m_owner->Paste();
    if (e->key() == Qt::Key_Delete && shiftOnly && !locked) return m_owner->Cut();
    if (e == QKeySequence::Undo) return m_owner->Undo();
    if (e == QKeySequence::Redo || (e->key() == Qt::Key_Y && ctrlOnly)) return m_owner->Redo();
    if (e == QKeySequence::Copy) return m_owner->Copy();
    if (locked) return QsciScintillaBase::keyPressEvent(e);
    if (e == QKeySequence::Cut) return m_owner->Cut();
    if (e == QKeySequence::Paste) return m_owner->Paste();
    // Typing, Enter, Backspace and Delete go through the box, as its own writes do.
    const bool plain = mods == Qt::NoModifier || shiftOnly;
    const int key = e->key();
    if (typesText(e) && m_owner->typeInView(e->text())) return;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter) && m_owner->typeInView(m_owner->LineBreak()))
        return;
    if (plain && key == Qt::Key_Backspace && m_owner->deleteInView(true)) return;
    if (mods == Qt::NoModifier && key == Qt::Key_Delete && m_owner->deleteInView(false)) return;
    if (QString text = heldAsWritten(e->text()); text != e->text()) {
        // A key that types no text (half of a pair alone) does only what its key does.
        if (!typesText(e)) text.clear();
        QKeyEvent standIn(e->type(), key, e->modifiers(), text, e->isAutoRepeat(), ushort(e->count()));
        return QsciScintillaBase::keyPressEvent(&standIn);
    }
    QsciScintillaBase::keyPressEvent(e);
}

void RichTextView::inputMethodEvent(QInputMethodEvent* e) {
    const QString commit = heldAsWritten(e->commitString()), preedit = heldAsWritten(e->preeditString());
    if (commit != e->commitString() || preedit != e->preeditString()) {
        QInputMethodEvent standIn(preedit, e->attributes());
        standIn.setCommitString(commit, e->replacementStart(), e->replacementLength());
        return inputMethodEvent(&standIn);
    }
    // Text being composed stands in the view for a while and goes again: the view's own history takes it
    // back, the model's history never sees it.
    const bool composing = !e->preeditString().isEmpty() && e->commitString().isEmpty();
    if (m_owner) m_owner->beginInputMethod(composing);
    QsciScintillaBase::inputMethodEvent(e);
    if (m_owner) m_owner->endInputMethod(composing);
}

void RichTextView::contextMenuEvent(QContextMenuEvent* e) {
    e->ignore(); // the owner's own menu opens on the right button
}

bool RichTextView::canInsertFromMimeData(const QMimeData* source) const {
    return source && source->hasText();
}

QByteArray RichTextView::fromMimeData(const QMimeData* source, bool& rectangular) const {
    // Dropped text takes the document's own line breaks, as pasted text does.
    rectangular = false;
    if (!m_owner || !source || !source->hasText()) return {};
    return ViewUtf8::Encode(m_owner->inDocumentStyle(source->text()));
}

// ---------------------------------------------------------------- positions

long RichTextBox::sci(unsigned int msg, unsigned long wParam, long lParam) const {
    return m_view->SendScintilla(msg, wParam, lParam);
}

bool RichTextBox::pairAt(qsizetype v) const {
    return v > 0 && sci(Sci::SCI_GETCHARAT, v - 1) == '\r' && sci(Sci::SCI_GETCHARAT, v) == '\n';
}

void RichTextBox::repairLineIndex() {
    // The view keeps its index of UTF-16 positions right through every edit but one that joins a lone CR
    // and a lone LF into a pair or parts a pair: that index is made anew (rare: a page of CR LF or LF
    // breaks only meets it where a lone CR or LF stands). Its own line starts are always right.
    if (!m_unitsIndexed) return;
    sci(Sci::SCI_RELEASELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
    sci(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
}

void RichTextBox::indexUnitsFor(QByteArrayView bytes) {
    // Made from the text the view holds before the bytes come, the index then follows them in.
    if (!m_unitsIndexed && ViewUtf8::AsciiEnd(bytes, 0) < bytes.size()) indexUnits();
}

void RichTextBox::indexUnits() {
    if (m_unitsIndexed) return;
    m_unitsIndexed = true;
    sci(Sci::SCI_ALLOCATELINECHARACTERINDEX, Sci::SC_LINECHARACTERINDEX_UTF16);
}

long RichTextBox::unitLineStart(long line) const {
    return m_unitsIndexed ? sci(Sci::SCI_INDEXPOSITIONFROMLINE, line, Sci::SC_LINECHARACTERINDEX_UTF16)
                          : sci(Sci::SCI_POSITIONFROMLINE, line);
}

long RichTextBox::lineOfUnit(qsizetype unit) const {
    return m_unitsIndexed ? sci(Sci::SCI_LINEFROMINDEXPOSITION, unit, Sci::SC_LINECHARACTERINDEX_UTF16)
                          : sci(Sci::SCI_LINEFROMPOSITION, unit);
}

// ---------------------------------------------------------------- the view's styles

void RichTextBox::configureStyle(int style, const CharFmt& f) {
    const QFont font = m_view->font();
    sci(Sci::SCI_STYLESETFORE, style, rgb(ToQColor(f.color)));
    sci(Sci::SCI_STYLESETBACK, style, rgb(m_view->palette().color(QPalette::Base)));
    sci(Sci::SCI_STYLESETBOLD, style, f.bold);
    sci(Sci::SCI_STYLESETITALIC, style, f.italic);
    sci(Sci::SCI_STYLESETUNDERLINE, style, f.underline);
    const QByteArray family = (f.family.isEmpty() ? font.family() : f.family).toUtf8();
    m_view->SendScintilla(Sci::SCI_STYLESETFONT, uintptr_t(style), family.constData());
    const double size = f.size > 0 ? f.size : font.pointSizeF();
    sci(Sci::SCI_STYLESETSIZEFRACTIONAL, style, std::lround(size * 100));
}

void RichTextBox::makeTwins(int style, const CharFmt& f) {
    if (m_stylesUsed + 2 > kTwinStyles) return;
    RichTextView::Twins& twins = m_view->twinStyles()[size_t(style)];
    twins.second = styleId(m_stylesUsed++);
    configureStyle(twins.second, f);
    twins.third = styleId(m_stylesUsed++);
    configureStyle(twins.third, f);
}

int RichTextBox::styleOf(int key) {
    if (m_keyStyle.size() < m_fmts.size()) {
        m_keyStyle.resize(m_fmts.size(), -1);
        m_keyByIndicator.resize(m_fmts.size(), false);
    }
    if (m_keyStyle[size_t(key)] >= 0) return m_keyStyle[size_t(key)];
    const CharFmt f = fmtOf(key);
    if (m_stylesUsed < kColourStyles || (f.color == 0 && m_stylesUsed < kStyles)) {
        const int style = styleId(m_stylesUsed++);
        configureStyle(style, f);
        m_keyStyle[size_t(key)] = style;
        makeTwins(style, f);
        return style;
    }
    // The table is full: the style of the same format in black, the colour from the indicator.
    CharFmt shape = f;
    shape.color = 0;
    const int shapeKey = keyOf(shape);
    const int style = shapeKey == key ? 0 : styleOf(shapeKey);
    m_keyStyle[size_t(key)] = style;
    m_keyByIndicator[size_t(key)] = f.color != 0 || style == 0;
    return style;
}

qsizetype RichTextBox::styleView(qsizetype viewFrom, qsizetype modelFrom, qsizetype modelTo) {
    // The styles of the model's formats over [modelFrom, modelTo), which starts at view position viewFrom.
    const auto [viewTo, endsInside] = viewOf(modelTo);
    const qsizetype byteCount = std::max<qsizetype>(0, (endsInside ? viewTo + 4 : viewTo) - viewFrom);
    std::string text(size_t(byteCount) + 1, '\0');
    m_view->SendScintilla(Sci::SCI_GETTEXTRANGE, long(viewFrom), long(viewFrom + byteCount), text.data());
    StyledBytes bytes{reinterpret_cast<const unsigned char*>(text.data()),
                      reinterpret_cast<const unsigned char*>(text.data()) + byteCount, 0};
    std::string styles;
    styles.reserve(size_t(byteCount) + 16);
    struct Colouring {
        qsizetype at, length;
        OleColor color;
    };
    std::vector<Colouring> colourings;
    auto looksOf = [this](int style) {
        const RichTextView::Twins twins = m_view->twinStyles()[size_t(style)];
        if (twins.second < 0) return std::array<char, 3>{char(style), char(style), char(style)};
        return std::array<char, 3>{char(style), char(twins.second), char(twins.third)};
    };
    // The piece before the text styled and the one after it keep their styles: the text's own pieces
    // take others beside them.
    const long viewLength = sci(Sci::SCI_GETLENGTH);
    const long charBefore = viewFrom > 0 ? sci(Sci::SCI_GETCHARAT, viewFrom - 1) : '\n';
    const char styleBefore =
        charBefore == '\n' || charBefore == '\r' ? char(-1) : char(sci(Sci::SCI_GETSTYLEAT, viewFrom - 1));
    bytes.last = styleBefore;
    qsizetype lastPieceAt = 0;
    std::array<char, 3> lastLooks{};
    m_runs.ForEach(modelFrom, modelTo, [&](qsizetype s, qsizetype e, int key) {
        const int style = styleOf(key);
        const qsizetype at = qsizetype(styles.size());
        lastLooks = looksOf(style);
        appendStyles(styles, bytes, e - s, lastLooks);
        if (qsizetype(styles.size()) > at)
            lastPieceAt = std::max(at, qsizetype(styles.find_last_not_of(styles.back()) + 1));
        if (m_keyByIndicator[size_t(key)])
            colourings.push_back({viewFrom + at, qsizetype(styles.size()) - at, fmtOf(key).color});
        return true;
    });
    if (bytes.lineGoesOn && viewFrom + qsizetype(styles.size()) < viewLength) {
        const char next = char(sci(Sci::SCI_GETSTYLEAT, viewFrom + long(styles.size())));
        const char prev = lastPieceAt > 0 ? styles[size_t(lastPieceAt - 1)] : styleBefore;
        if (next == styles.back())
            for (const char look : lastLooks)
                if (look != next && look != prev) {
                    std::fill(styles.begin() + lastPieceAt, styles.end(), look);
                    break;
                }
    }
    sci(Sci::SCI_STARTSTYLING, viewFrom, 0);
    m_view->SendScintilla(Sci::SCI_SETSTYLINGEX, styles.size(), static_cast<void*>(styles.data()));
    const bool anyColouring =
        std::find(m_keyByIndicator.begin(), m_keyByIndicator.end(), true) != m_keyByIndicator.end();
    if (!anyColouring) return qsizetype(styles.size());
    sci(Sci::SCI_SETINDICATORCURRENT, kColourIndicator);
    sci(Sci::SCI_INDICATORCLEARRANGE, viewFrom, long(styles.size()));
    for (const Colouring& c : colourings) {
        sci(Sci::SCI_SETINDICATORVALUE, Sci::SC_INDICVALUEBIT | rgb(ToQColor(c.color)));
        sci(Sci::SCI_INDICATORFILLRANGE, c.at, c.length);
    }
    return qsizetype(styles.size());
}

void RichTextBox::styleWritten(qsizetype viewFrom, qsizetype modelFrom, qsizetype modelTo) {
    // Text just written to the view at viewFrom for the model's [modelFrom, modelTo) takes its formats
    // when the view's styling reaches it (else it is styled in its turn). The view's edit took the halves
    // of a pair it parted: so do its styles.
    if (modelFrom > 0 && QChar::isHighSurrogate(unitAt(modelFrom - 1))) --modelFrom;
    if (modelTo < m_size && QChar::isLowSurrogate(unitAt(modelTo))) ++modelTo;
    if (modelFrom >= modelTo || sci(Sci::SCI_GETENDSTYLED) < viewFrom) return;
    styleView(viewFrom, modelFrom, modelTo);
}

void RichTextBox::styleRange(qsizetype from, qsizetype viewTo) {
    // The model's formats over the view's [from, viewTo); the view's styling stands at viewTo after it.
    qsizetype modelFrom = ToModel(from);
    const qsizetype modelTo = std::min(ToModel(viewTo), m_size);
    while (modelFrom < modelTo) {
        qsizetype to = std::min(modelTo, modelFrom + kStylePiece);
        if (to < modelTo && QChar::isHighSurrogate(unitAt(to - 1))) ++to;
        from += styleView(from, modelFrom, to);
        modelFrom = to;
    }
}

std::pair<qsizetype, qsizetype> RichTextBox::shownRange() const {
    // The view positions of the lines on screen, from the start of the first to the end of the last.
    const long first = sci(Sci::SCI_GETFIRSTVISIBLELINE);
    const long lastLine = sci(Sci::SCI_DOCLINEFROMVISIBLE, first + sci(Sci::SCI_LINESONSCREEN) + 1);
    return {sci(Sci::SCI_POSITIONFROMLINE, sci(Sci::SCI_DOCLINEFROMVISIBLE, first)),
            sci(Sci::SCI_GETLINEENDPOSITION, lastLine)};
}

void RichTextBox::onStyleNeeded(qsizetype viewTo) {
    // The view is about to show or measure text up to viewTo: what it has not styled since the last
    // change, from the start of that line, takes the model's formats. A long way down the page, only the
    // lines on screen and the line asked for take them now; the lines between are stand-ins, given their
    // formats when they show (a page opened and its end selected is not styled whole).
    if (!m_view || m_syncing || m_viewAhead) return;
    const long endStyled = sci(Sci::SCI_GETENDSTYLED);
    qsizetype from = sci(Sci::SCI_POSITIONFROMLINE, sci(Sci::SCI_LINEFROMPOSITION, endStyled));
    if (endStyled - from > kStyleAtOnce) from = endStyled; // a long line: what comes before still stands
    viewTo = std::min<qsizetype>(viewTo, sci(Sci::SCI_GETLENGTH));
    if (from >= viewTo) return;
    if (viewTo - from <= kStyleAtOnce) return styleRange(from, viewTo);
    const auto [shownFrom, shownTo] = shownRange();
    const qsizetype lineFrom = sci(Sci::SCI_POSITIONFROMLINE, sci(Sci::SCI_LINEFROMPOSITION, viewTo));
    std::vector<std::pair<qsizetype, qsizetype>> now;
    if (shownFrom < viewTo && shownTo > from)
        now.emplace_back(std::max(from, shownFrom), std::min(viewTo, shownTo));
    now.emplace_back(std::max(from, lineFrom), viewTo);
    std::sort(now.begin(), now.end());
    qsizetype at = from;
    for (auto [a, b] : now) {
        a = std::max(a, at);
        if (a >= b) continue;
        if (a > at) m_standIns.emplace_back(at, a);
        styleRange(a, b); // the view's styling passes the stand-ins before a
        at = b;
    }
}

void RichTextBox::styleStandIns(qsizetype viewFrom, qsizetype viewTo) {
    // The stand-ins over [viewFrom, viewTo) take the model's formats; where the view's styling stands
    // does not move.
    if (m_standIns.empty() || viewFrom >= viewTo) return;
    const long endStyled = sci(Sci::SCI_GETENDSTYLED);
    std::vector<std::pair<qsizetype, qsizetype>> left;
    for (const auto& [a, b] : m_standIns) {
        const qsizetype s = std::max(a, viewFrom), e = std::min(b, viewTo);
        if (s >= e) {
            left.emplace_back(a, b);
            continue;
        }
        if (a < s) left.emplace_back(a, s);
        styleRange(s, e);
        if (e < b) left.emplace_back(e, b);
    }
    m_standIns = std::move(left);
    sci(Sci::SCI_STARTSTYLING, endStyled, 0);
}

void RichTextBox::ensureStyled(qsizetype viewFrom, qsizetype viewTo) {
    onStyleNeeded(viewTo);
    styleStandIns(viewFrom, viewTo);
}

void RichTextBox::styleShown() {
    // Before the view paints: stand-ins that have come on screen take their formats.
    if (m_standIns.empty() || m_syncing || m_viewAhead) return;
    const auto [a, b] = shownRange();
    styleStandIns(a, b);
}

void RichTextBox::markStale(qsizetype modelFrom) {
    // The view styles again from the line of modelFrom on, as the lines show. Styles for formats that are
    // new are made now, not while the view paints.
    for (size_t key = 0; key < m_fmts.size(); ++key)
        styleOf(int(key));
    const qsizetype v = toViewRaw(modelFrom);
    qsizetype lineStart = sci(Sci::SCI_POSITIONFROMLINE, sci(Sci::SCI_LINEFROMPOSITION, v));
    if (v - lineStart > kStyleAtOnce) lineStart = v; // a long line: its styles before v still stand
    if (lineStart < sci(Sci::SCI_GETENDSTYLED)) sci(Sci::SCI_STARTSTYLING, lineStart, 0);
    while (!m_standIns.empty() && m_standIns.back().first >= lineStart)
        m_standIns.pop_back();
    if (!m_standIns.empty()) m_standIns.back().second = std::min(m_standIns.back().second, lineStart);
}

void RichTextBox::repaintView() {
    if (!m_frozen) m_view->viewport()->update();
}

void RichTextBox::repaintView(qsizetype modelFrom, qsizetype modelTo) {
    // Only the lines of [modelFrom, modelTo) that are on screen: a recoloured tag repaints its line, not
    // the whole view. Every line is as high as every other.
    if (m_frozen) return;
    const long top = sci(Sci::SCI_GETFIRSTVISIBLELINE);
    const long firstLine = sci(Sci::SCI_LINEFROMPOSITION, toViewRaw(modelFrom));
    const long lastLine = sci(Sci::SCI_LINEFROMPOSITION, toViewRaw(std::max(modelFrom, modelTo)));
    const long first = sci(Sci::SCI_VISIBLEFROMDOCLINE, firstLine) - top;
    const long last = sci(Sci::SCI_VISIBLEFROMDOCLINE, lastLine) + sci(Sci::SCI_WRAPCOUNT, lastLine) - top;
    const long height = sci(Sci::SCI_TEXTHEIGHT, 0);
    QWidget* shown = m_view->viewport();
    const long y = std::max(0L, first * height), bottom = std::min(long(shown->height()), last * height);
    if (bottom > y) shown->update(QRect(0, int(y), shown->width(), int(bottom - y)));
}

QTextDocument* RichTextBox::document() const {
    // Each line break is one paragraph separator: document positions count a CR LF as one.
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(m_view->font());
    QString plain;
    const QString& text = whole();
    plain.reserve(text.size());
    std::vector<qsizetype> pairs; // model positions of the LF of each CR LF
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') && i > 0 && text[i - 1] == QLatin1Char('\r')) {
            pairs.push_back(i);
            continue;
        }
        plain += (c == QLatin1Char('\r') || c == QLatin1Char('\n')) ? QChar(QChar::ParagraphSeparator) : c;
    }
    auto docPos = [&pairs](qsizetype p) {
        return int(p - (std::lower_bound(pairs.begin(), pairs.end(), p) - pairs.begin()));
    };
    QTextCursor c(doc.get());
    c.beginEditBlock();
    QTextCharFormat black;
    black.setForeground(QColor(Qt::black));
    c.insertText(plain, black);
    m_runs.ForEach(0, text.size(), [&](qsizetype s, qsizetype e, int key) {
        if (key == 0) return true;
        const CharFmt& f = fmtOf(key);
        QTextCharFormat cf;
        cf.setForeground(ToQColor(f.color));
        if (f.bold) cf.setFontWeight(QFont::Bold);
        if (f.italic) cf.setFontItalic(true);
        if (f.underline) cf.setFontUnderline(true);
        if (!f.family.isEmpty()) cf.setFontFamilies({f.family});
        if (f.size > 0) cf.setFontPointSize(f.size);
        c.setPosition(docPos(s));
        c.setPosition(docPos(e), QTextCursor::KeepAnchor);
        c.mergeCharFormat(cf);
        return true;
    });
    c.endEditBlock();
    m_formattedCopy = std::move(doc);
    return m_formattedCopy.get();
}

// ---------------------------------------------------------------- fonts

QString RichTextBox::FontName() const {
    return m_view->font().family();
}

void RichTextBox::SetFontName(const QString& name) {
    QFont f = m_view->font();
    f.setFamily(name);
    applyFont(f);
}

double RichTextBox::FontSize() const {
    return m_view->font().pointSizeF();
}

void RichTextBox::SetFontSize(double points) {
    if (points <= 0) Raise(errInvalidProperty);
    QFont f = m_view->font();
    f.setPointSizeF(points);
    applyFont(f);
}

void RichTextBox::applyFont(const QFont& f) {
    // The control's font is the view's default: every style without a font of its own takes it.
    m_view->setFont(f);
    configureStyle(Sci::STYLE_DEFAULT, CharFmt{});
    for (size_t key = 0; key < m_keyStyle.size(); ++key) {
        const int style = m_keyStyle[key];
        if (style < 0 || (m_keyByIndicator[key] && style != 0)) continue;
        configureStyle(style, fmtOf(int(key)));
        if (const RichTextView::Twins twins = m_view->twinStyles()[size_t(style)]; twins.second >= 0) {
            configureStyle(twins.second, fmtOf(int(key)));
            configureStyle(twins.third, fmtOf(int(key)));
        }
    }
    fitTabWidth();
    repaintView();
}

qreal RichTextBox::TabWidth() const {
    return kTabCharacters * QFontMetricsF(m_view->font()).horizontalAdvance(QLatin1Char(' '));
}

void RichTextBox::fitTabWidth() {
    // A tab is as wide as a fixed number of the font's spaces, whatever the font and its size.
    sci(Sci::SCI_SETTABWIDTH, kTabCharacters);
}

// ---------------------------------------------------------------- view properties

void RichTextBox::SetRightMargin(int twips) {
    m_rightMargin = twips;
    sci(Sci::SCI_SETWRAPMODE, twips == 0 ? Sci::SC_WRAP_WORD : Sci::SC_WRAP_NONE);
}

bool RichTextBox::Locked() const {
    return sci(Sci::SCI_GETREADONLY) != 0;
}

void RichTextBox::SetLocked(bool on) {
    // A locked control still shows its caret and lets the user select.
    sci(Sci::SCI_SETREADONLY, on);
}

qsizetype RichTextBox::GetLineFromChar(qsizetype pos) const {
    return sci(Sci::SCI_LINEFROMPOSITION, ToView(pos));
}

qsizetype RichTextBox::LineIndex(qsizetype line) const {
    if (line < 0 || line >= LineCount()) return -1;
    return unitLineStart(line);
}

qsizetype RichTextBox::LineCount() const {
    return sci(Sci::SCI_GETLINECOUNT);
}

QPoint RichTextBox::PosFromChar(qsizetype pos) const {
    // The line gets its formats first: a bold or larger run moves what follows it.
    const qsizetype v = ToView(pos);
    auto* self = const_cast<RichTextBox*>(this);
    const long line = sci(Sci::SCI_LINEFROMPOSITION, v);
    self->ensureStyled(sci(Sci::SCI_POSITIONFROMLINE, line), sci(Sci::SCI_GETLINEENDPOSITION, line));
    const QPoint p(int(sci(Sci::SCI_POINTXFROMPOSITION, 0, v)), int(sci(Sci::SCI_POINTYFROMPOSITION, 0, v)));
    return m_view->viewport()->mapTo(this, p);
}

QRect RichTextBox::CaretRect() const {
    const long caret = sci(Sci::SCI_GETCURRENTPOS);
    const QPoint p(int(sci(Sci::SCI_POINTXFROMPOSITION, 0, caret)),
                   int(sci(Sci::SCI_POINTYFROMPOSITION, 0, caret)));
    const int height = int(sci(Sci::SCI_TEXTHEIGHT, sci(Sci::SCI_LINEFROMPOSITION, caret)));
    return QRect(m_view->viewport()->mapTo(this, p),
                 QSize(std::max<int>(1, sci(Sci::SCI_GETCARETWIDTH)), height));
}

qsizetype RichTextBox::CharFromPos(const QPoint& pixels) const {
    const QPoint p = mapTo(m_view->viewport(), pixels);
    return ToModel(sci(Sci::SCI_POSITIONFROMPOINT, std::max(0, p.x()), std::max(0, p.y())));
}

void RichTextBox::ScrollToCaret() {
    sci(Sci::SCI_SCROLLCARET);
}

void RichTextBox::Refresh() {
    if (m_frozen || !m_view->isVisible()) return;
    // The lines on screen take their formats first: the paint then has nothing to style.
    const auto [from, to] = shownRange();
    ensureStyled(from, to);
    m_view->viewport()->repaint();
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

} // namespace vb
