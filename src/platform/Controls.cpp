/*
 * Gives Qt widgets the properties and events of Visual Basic controls. Input events and toolkit
 * signals reach the handler fields (Click, Change, KeyDown and so on) through Deliver, and a
 * handler that was not set is skipped. Several property setters change the widget with the
 * m_silent counter raised, so that its signals stay quiet, and then call Click or Change
 * themselves once the new state is in place. Index checks raise their error before the counter
 * goes up, since an error after it would leave the control mute. Text crosses the interface with
 * CR LF line ends while the multi-line editor holds single line feeds, and mouse positions cross
 * it in twips.
 */
#include "platform/Controls.h"
#include "platform/DialogButtons.h"

#include "platform/EventGuard.h"
#include "platform/VbError.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace vb {

// Turns one Qt event of target into the handlers of ev, reported in the name of control; the two
// differ when a control wraps an inner editor. True means the event is used up and the widget must
// not see it, which can happen only for keys: focus and mouse events are reported and then passed
// on.
bool RouteInputEvent(ControlEvents& ev, QWidget* control, QWidget* target, QEvent* e) {
    switch (e->type()) {
    case QEvent::FocusIn:
        if (ev.GotFocus) Deliver(control, "GotFocus", ev.GotFocus);
        return false;
    case QEvent::FocusOut:
        if (ev.LostFocus) Deliver(control, "LostFocus", ev.LostFocus);
        return false;
    case QEvent::KeyPress: {
        // The replacement key sent further down comes back through this same filter; it must pass
        // straight to the widget, or the handlers would run again for one keystroke.
        if (ev.resending) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ev.KeyDown) {
            // A key with no key code of its own (one that types a character outside the BMP) cannot have
            // been taken by the handler: only a code it set to 0 takes the key.
            const int original = KeyCodeFromQt(ke->key());
            // The handler gets code by reference. Setting it to 0 drops the key, KeyPress
            // included; a change to another non-zero code has no effect, as the value is not used
            // afterwards.
            int code = original;
            Deliver(control, "KeyDown", [&] { ev.KeyDown(code, ShiftFromModifiers(ke->modifiers())); });
            if (code == 0 && original != 0) return true;
        }
        // Keys that yield no character give 0 here and raise no KeyPress.
        int ascii = KeyAsciiOf(ke);
        if (ev.KeyPress && ascii != 0) {
            int original = ascii;
            Deliver(control, "KeyPress", [&] { ev.KeyPress(ascii); });
            if (ascii == 0) return true;
            // The handler chose another character, so the original event is swallowed and a new
            // one sent in its place. For example, "a" (97) changed to 65 is sent as key 65 with
            // the text "A"; 98 changed to 99 is sent as key 67 with the text "c", because Qt's
            // letter keys carry the upper-case codes.
            if (ascii != original) {
                const QString text = QString(QChar(ascii));
                int key = static_cast<int>(QChar(ascii).toUpper().unicode());
                // Return, Backspace and Tab act by their key and not by their text, so these three
                // codes need Qt's own key values.
                if (ascii == 13)
                    key = Qt::Key_Return;
                else if (ascii == 8)
                    key = Qt::Key_Backspace;
                else if (ascii == 9)
                    key = Qt::Key_Tab;
                // Ctrl is taken off because an editor would read the character with Ctrl held as a
                // command instead of typing it.
                QKeyEvent replaced(QEvent::KeyPress, key, ke->modifiers() & ~Qt::ControlModifier, text);
                ev.resending = true;
                QCoreApplication::sendEvent(target, &replaced);
                ev.resending = false;
                return true;
            }
        }
        return false;
    }
    case QEvent::KeyRelease:
        if (ev.KeyUp) {
            auto* ke = static_cast<QKeyEvent*>(e);
            int code = KeyCodeFromQt(ke->key());
            Deliver(control, "KeyUp", [&] { ev.KeyUp(code, ShiftFromModifiers(ke->modifiers())); });
            return code == 0;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        float x = static_cast<float>(PixelsToTwips(static_cast<int>(me->position().x())));
        float y = static_cast<float>(PixelsToTwips(static_cast<int>(me->position().y())));
        int shift = ShiftFromModifiers(me->modifiers());
        if (e->type() == QEvent::MouseButtonPress) {
            // A fresh press starts a new click, so a mark left by a double click whose release
            // never arrived cannot suppress it.
            ev.afterDoubleClick = false;
            if (ev.MouseDown)
                Deliver(control, "MouseDown", [&] { ev.MouseDown(ButtonFromQt(me->button()), shift, x, y); });
        }
        if (e->type() == QEvent::MouseMove && ev.MouseMove) {
            // A move has no single button of its own; the buttons held down are combined into a
            // mask, which is 0 when the pointer only passes over.
            int buttons = 0;
            if (me->buttons() & Qt::LeftButton) buttons |= vbLeftButton;
            if (me->buttons() & Qt::RightButton) buttons |= vbRightButton;
            Deliver(control, "MouseMove", [&] { ev.MouseMove(buttons, shift, x, y); });
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            // Reads the mark and clears it in one step. Qt sends press, release, double click,
            // release, so the handlers run as MouseDown, MouseUp, Click, DblClick, MouseUp: the
            // second release reports no second Click.
            const bool endsDoubleClick = std::exchange(ev.afterDoubleClick, false);
            if (ev.MouseUp)
                Deliver(control, "MouseUp", [&] { ev.MouseUp(ButtonFromQt(me->button()), shift, x, y); });
            // Only controls without a clicked signal of their own set clickOnMouseUp. A Click
            // needs the left button and a release inside the widget, so dragging off before
            // letting go cancels it.
            if (ev.clickOnMouseUp && !endsDoubleClick && me->button() == Qt::LeftButton &&
                target->rect().contains(me->position().toPoint()) && ev.Click)
                Deliver(control, "Click", ev.Click);
        }
        return false;
    }
    case QEvent::MouseButtonDblClick:
        ev.afterDoubleClick = true;
        if (ev.DblClick) Deliver(control, "DblClick", ev.DblClick);
        return false;
    default:
        return false;
    }
}

// ---- Label

namespace {

// Alt and a label's letter: the focus goes to the next control in the tab order that can take it.
class LabelShortcuts : public QObject {
protected:
    // Walks the focus chain from the label. The chain is a ring, so the walk ends when it returns
    // to the label. The event is consumed even when no control can take the focus, which keeps
    // QLabel from moving it to the buddy, here the label itself.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return false;
        auto* label = static_cast<QWidget*>(o);
        for (QWidget* w = label->nextInFocusChain(); w && w != label; w = w->nextInFocusChain()) {
            if (w->window() == label->window() && w->isEnabled() && w->isVisible() &&
                (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::ShortcutFocusReason);
                break;
            }
        }
        return true;
    }
};

// One filter serves all labels, since it keeps no state and finds the label from the event's
// receiver. It is created at first use and never deleted, so it outlives the labels that use it.
QObject* labelShortcuts() {
    static LabelShortcuts* filter = new LabelShortcuts;
    return filter;
}

} // namespace

Label::Label(QWidget* parent) : Control<QLabel>(parent) {
    clickOnMouseUp = true;
    setMouseTracking(true); // MouseMove while the pointer passes over, as forms use for hover texts
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    // A label with a buddy draws "&x" as an underlined x and "&&" as "&", and takes Alt+x, which moves
    // the focus to the control after the label.
    setBuddy(this);
    installEventFilter(labelShortcuts());
}

// 1 is right, 2 is centred and any other value is left; the text stays at the top in each case.
void Label::SetAlignment(int a) {
    Qt::Alignment h = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    setAlignment(h | Qt::AlignTop);
    if (isVisible()) FitText(*this);
}

// Wrapping goes off first, because a wrapping label has no single natural width for adjustSize to
// take. Turning the property off leaves size and wrapping as they are.
void Label::SetAutoSize(bool on) {
    if (!on) return;
    setWordWrap(false);
    adjustSize();
}

// ---- TextBox

TextBox::TextBox(QWidget* parent, bool multiLine) : Control<QWidget>(parent) {
    // Exactly one of m_multi and m_line is set, here and for good; the other methods test m_line
    // or m_multi to choose the branch. The filter is needed because keys and focus go to the inner
    // editor and not to this widget.
    if (multiLine) {
        m_multi = new QPlainTextEdit(this);
        m_multi->setTabChangesFocus(true);
        m_multi->installEventFilter(this);
        QObject::connect(m_multi, &QPlainTextEdit::textChanged, [this] {
            if (!m_silent && Change) Deliver(this, "Change", Change);
        });
    } else {
        m_line = new QLineEdit(this);
        m_line->installEventFilter(this);
        QObject::connect(m_line, &QLineEdit::textChanged, [this] {
            if (!m_silent && Change) Deliver(this, "Change", Change);
        });
    }
    // Focus given to the box itself lands in the editor, so callers need not know about the inner
    // widget.
    setFocusProxy(editor());
}

QWidget* TextBox::editor() const {
    return m_multi ? static_cast<QWidget*>(m_multi) : static_cast<QWidget*>(m_line);
}

// No layout manages the editor; it follows the box's size only through this call.
void TextBox::resizeEvent(QResizeEvent* e) {
    Control<QWidget>::resizeEvent(e);
    editor()->setGeometry(rect());
}

bool TextBox::eventFilter(QObject* o, QEvent* e) {
    // Enter in a one-line box clicks the form's default button before the box's key events see it: a
    // box that takes only some keys would otherwise swallow it.
    if (o == m_line && e->type() == QEvent::KeyPress && !resending) {
        const auto* ke = static_cast<QKeyEvent*>(e);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (enter && (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (CommandButton* b = DialogButton(window(), true)) {
                b->DoClick();
                return true;
            }
        }
    }
    if (o == editor() && RouteInputEvent(*this, this, editor(), e)) return true;
    return Control<QWidget>::eventFilter(o, e);
}

// The multi-line editor separates lines with a bare line feed, so "a\nb" comes back as "a\r\nb",
// four characters long. The selection methods count positions over this longer form.
QString TextBox::Text() const {
    if (m_line) return m_line->text();
    QString t = m_multi->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

// Cuts the text to the maximum length, if one is set, before comparing. QLineEdit emits nothing
// when its text stays the same, hence the direct call to Change in that case.
void TextBox::SetText(const QString& t) {
    QString v = m_maxLength > 0 ? t.left(m_maxLength) : t;
    if (m_line) {
        if (m_line->text() == v) {
            if (Change) Change(); // the runtime fires Change on every assignment
            return;
        }
        FromCode([&] { m_line->setText(v); });
        if (isVisible()) FitText(*this);
    } else {
        QString plain = v;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        FromCode([&] { m_multi->setPlainText(plain); });
    }
}

// Adds text at the end without replacing what is there. In a multi-line box maxLines becomes the
// editor's block limit, and lines beyond it are dropped from the top; 0 means no limit. A one-line
// box ignores maxLines and goes through SetText, so its maximum length applies.
void TextBox::AppendText(const QString& t, int maxLines) {
    if (m_line) {
        SetText(m_line->text() + t);
        return;
    }
    QString plain = t;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_multi->setMaximumBlockCount(maxLines);
    // A cursor separate from the editor's own does the insertion, so the user's selection does not
    // have to be moved to the end first.
    QTextCursor end(m_multi->document());
    end.movePosition(QTextCursor::End);
    FromCode([&] { end.insertText(plain); });
}

// Positions over Text (CR LF counts two) to and from the multi-line editor's positions.
static int toEditorPos(const QString& text, int pos) {
    // Counts every character except a line feed that follows a carriage return. In "a\r\nb"
    // position 3, before the "b", becomes 2. Position 2, between CR and LF, also becomes 2, so it
    // falls after the line break. A position past the end stops at the end.
    int p = 0;
    for (int i = 0; i < pos && i < text.size(); ++i)
        if (!(text[i] == QLatin1Char('\n') && i > 0 && text[i - 1] == QLatin1Char('\r'))) ++p;
    return p;
}

static int fromEditorPos(const QString& text, int pos) {
    // The way back: each editor step moves one character on, or two across a CR LF pair. In
    // "a\r\nb" editor position 2 becomes 3, before the "b".
    int p = 0, i = 0;
    while (p < pos && i < text.size()) {
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        ++i;
        ++p;
    }
    return i;
}

// With nothing selected this is the caret's position.
int TextBox::SelStart() const {
    if (m_line) return m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
    QTextCursor c = m_multi->textCursor();
    return fromEditorPos(Text(), c.selectionStart());
}

// Places the caret and drops any selection, so code that selects a range must set SelStart first
// and SelLength after it. Positions outside the text are brought to its nearest end.
void TextBox::SetSelStart(int pos) {
    pos = std::clamp(pos, 0, static_cast<int>(Text().size()));
    if (m_line) {
        m_line->deselect();
        m_line->setCursorPosition(pos);
        return;
    }
    QTextCursor c = m_multi->textCursor();
    c.setPosition(toEditorPos(Text(), pos));
    m_multi->setTextCursor(c);
}

int TextBox::SelLength() const {
    if (m_line) return m_line->selectedText().size();
    QTextCursor c = m_multi->textCursor();
    QString t = Text();
    return fromEditorPos(t, c.selectionEnd()) - fromEditorPos(t, c.selectionStart());
}

// Selects len characters from the current start, cut to what is left: with 10 characters and a
// start of 7, a length of 5 selects 3. A negative length selects nothing.
void TextBox::SetSelLength(int len) {
    int start = SelStart();
    int total = static_cast<int>(Text().size());
    len = std::clamp(len, 0, total - start);
    if (m_line) {
        m_line->setSelection(start, len);
        return;
    }
    QString t = Text();
    QTextCursor c = m_multi->textCursor();
    c.setPosition(toEditorPos(t, start));
    // KeepAnchor leaves the anchor at the start set just before and moves only the caret, which is
    // what makes the selection.
    c.setPosition(toEditorPos(t, start + len), QTextCursor::KeepAnchor);
    m_multi->setTextCursor(c);
}

QString TextBox::SelText() const {
    if (m_line) return m_line->selectedText();
    QString s = m_multi->textCursor().selectedText();
    // QTextCursor gives line breaks in selected text as the Unicode paragraph separator and not as
    // a line feed, so that is the character to replace here.
    s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return s;
}

// Replaces the selection, or inserts at the caret when there is none.
void TextBox::SetSelText(const QString& t) {
    if (m_line) {
        FromCode([&] { m_line->insert(t); });
        return;
    }
    QString plain = t;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    FromCode([&] { m_multi->textCursor().insertText(plain); });
}

bool TextBox::Locked() const {
    return m_line ? m_line->isReadOnly() : m_multi->isReadOnly();
}
void TextBox::SetLocked(bool on) {
    if (m_line)
        m_line->setReadOnly(on);
    else
        m_multi->setReadOnly(on);
}

// The one-line editor enforces the limit while the user types. The multi-line editor has no such
// setting, so there the limit takes effect only in SetText. Zero or less means no limit of one's
// own: 32767 is QLineEdit's default.
void TextBox::SetMaxLength(int n) {
    m_maxLength = n;
    if (m_line) FromCode([&] { m_line->setMaxLength(n > 0 ? n : 32767); });
}

// Any non-empty string turns masking on, but the character itself is not used; the style draws its
// own. A multi-line box ignores the call.
void TextBox::SetPasswordChar(const QString& c) {
    if (m_line) m_line->setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::SetAlignment(int a) {
    Qt::Alignment h = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (m_line) m_line->setAlignment(h | Qt::AlignVCenter);
}

// ---- CommandButton

CommandButton::CommandButton(QWidget* parent) : Control<QPushButton>(parent) {
    // In a dialog, an auto-default button with the focus becomes the one Enter presses; that
    // choice is left to the Default property, which DialogButton reads.
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, [this] {
        if (Click) Deliver(this, "Click", Click);
    });
}

// Runs the handler directly, without the clicked signal and the button's pressed look. A disabled
// button does nothing.
void CommandButton::DoClick() {
    if (isEnabled() && Click) Click();
}

bool CommandButton::event(QEvent* e) {
    // Alt and the caption's letter click at once, the button drawn pressed while its Click runs (the
    // toolkit would hold it pressed for a tenth of a second before clicking). A letter that more than
    // one button takes moves the focus, as the toolkit does.
    if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(e)->isAmbiguous() && isEnabled()) {
        setDown(true);
        // Painting must happen now: setDown only schedules it, and Click may run long before the
        // event loop paints again.
        repaint();
        setDown(false);
        click();
        return true;
    }
    return Control<QPushButton>::event(e);
}

// Finds the button for Enter (enter true, by Default) or for Esc (enter false, by Cancel). Hidden
// and disabled buttons are passed over, and the first match wins. Visibility is judged relative to
// the window, so a button still counts while the window itself is not shown. Null means there is
// none.
CommandButton* DialogButton(QWidget* window, bool enter) {
    if (!window) return nullptr;
    for (CommandButton* b : window->findChildren<CommandButton*>())
        if (b->isVisibleTo(window) && b->isEnabled() && (enter ? b->Default() : b->Cancel())) return b;
    return nullptr;
}

// ---- CheckBox

CheckBox::CheckBox(QWidget* parent) : Control<QCheckBox>(parent) {
    QObject::connect(this, &QCheckBox::clicked, [this] {
        if (!m_silent && Click) Deliver(this, "Click", Click);
    });
}

int CheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked:
        return vbChecked;
    case Qt::PartiallyChecked:
        return vbGrayed;
    default:
        return vbUnchecked;
    }
}

// Setting the value it already has does nothing and raises no Click; a real change raises one, as
// a user's click does.
void CheckBox::SetValue(int v) {
    if (v == Value()) return;
    ++m_silent;
    setTristate(v == vbGrayed || isTristate());
    setCheckState(v == vbChecked ? Qt::Checked : v == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    --m_silent;
    if (Click) Click();
}

// ---- OptionButton

OptionButton::OptionButton(QWidget* parent) : Control<QRadioButton>(parent) {
    QObject::connect(this, &QRadioButton::clicked, [this] {
        if (!m_silent && Click) Deliver(this, "Click", Click);
    });
}

void OptionButton::SetValue(bool v) {
    ++m_silent;
    if (v)
        setChecked(true);
    else {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusiveness is
        // lifted for the moment of the change. All buttons of the group may then be off.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
    }
    --m_silent;
    // Switching on raises Click even when the button was already on; switching off raises none.
    if (v && Click) Click();
}

// ---- Frame, PictureBox

Frame::Frame(QWidget* parent) : Control<QGroupBox>(parent) {
    clickOnMouseUp = true;
}

PictureBox::PictureBox(QWidget* parent) : Control<QLabel>(parent) {
    clickOnMouseUp = true;
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureBox::SetPicture(const vb::Picture& picture) {
    m_picture = picture;
    setPixmap(picture.Pixmap());
    fitPicture();
}

void PictureBox::LoadPicture(const QString& path) {
    SetPicture(vb::LoadPicture(path));
}

void PictureBox::SetAutoSize(bool on) {
    m_autoSize = on;
    fitPicture();
}

void PictureBox::SetBorderStyle(int style) {
    m_borderStyle = style;
    setFrameStyle(style == 1 ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    setLineWidth(style == 1 ? 2 : 0);
    fitPicture();
}

// Fits the control to the picture plus the frame on both sides: a 100 by 50 picture with the
// 2-pixel border gives 104 by 54. Without AutoSize or a picture the size stays. The picture,
// AutoSize and border setters each end here, so they can be called in any order.
void PictureBox::fitPicture() {
    if (!m_autoSize || m_picture.IsNull()) return;
    resize(m_picture.Width() + 2 * frameWidth(), m_picture.Height() + 2 * frameWidth());
}

// ---- ComboBox

ComboBox::ComboBox(QWidget* parent, int style) : Control<QComboBox>(parent), m_style(style) {
    // This must come before the lineEdit() test below, as the edit field exists only in an
    // editable box.
    setEditable(style != vbComboDropdownList);
    // Otherwise Enter in the edit field would add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    // activated comes only from a user's choice, also when the same entry is picked again; changes
    // made by code raise Click in SetListIndex instead.
    QObject::connect(this, qOverload<int>(&QComboBox::activated), [this](int) {
        if (!m_silent && Click) Deliver(this, "Click", Click);
    });
    if (lineEdit()) {
        lineEdit()->installEventFilter(this);
        QObject::connect(lineEdit(), &QLineEdit::textEdited, [this] {
            if (!m_silent && Change) Deliver(this, "Change", Change);
        });
    }
}

QString ComboBox::Text() const {
    return isEditable() ? currentText() : (currentIndex() >= 0 ? itemText(currentIndex()) : QString());
}

// An editable box takes any text and raises Change. A plain drop-down list accepts only text that
// matches an entry, without regard to case, and raises Click through SetListIndex; other text is
// an error.
void ComboBox::SetText(const QString& t) {
    if (isEditable()) {
        ++m_silent;
        setCurrentIndex(findText(t, Qt::MatchExactly));
        // Must follow setCurrentIndex, which overwrites the edit field, and leaves it empty when
        // the text matches no entry.
        setEditText(t);
        --m_silent;
        if (Change) Change();
        return;
    }
    int i = findText(t, Qt::MatchFixedString);
    if (i < 0) Raise(errInvalidProperty);
    SetListIndex(i);
}

// Without an index a sorted box inserts after the last entry that is less than or equal, ignoring
// case: "banana" goes between "apple" and "Pear", and equal entries keep their order of arrival.
// An index given by the caller is used even in a sorted box; one out of range appends.
void ComboBox::AddItem(const QString& item, int index) {
    ++m_silent;
    QString keep = isEditable() ? currentText() : QString();
    if (m_sorted && index < 0) {
        int i = 0;
        while (i < count() && QString::compare(itemText(i), item, Qt::CaseInsensitive) <= 0)
            ++i;
        index = i;
    }
    if (index < 0 || index > count()) index = count();
    int current = currentIndex();
    insertItem(index, item);
    // Adding an item never picks one.
    if (current < 0) setCurrentIndex(-1);
    // Qt may pick the first entry added to an empty box, and undoing that clears the edit field,
    // so the text kept above is put back.
    if (isEditable()) setEditText(keep);
    --m_silent;
}

void ComboBox::AddItems(const QStringList& items) {
    if (m_sorted || m_style == 1) {
        for (const QString& item : items)
            AddItem(item);
        return;
    }
    ++m_silent;
    QString keep = isEditable() ? currentText() : QString();
    int current = currentIndex();
    // One bulk insertion replaces a call for each entry; sorted boxes cannot use it, because every
    // entry needs its own place.
    insertItems(count(), items);
    if (current < 0) setCurrentIndex(-1);
    if (isEditable()) setEditText(keep);
    --m_silent;
}

void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) Raise(errInvalidCall);
    ++m_silent;
    removeItem(index);
    --m_silent;
}

void ComboBox::Clear() {
    ++m_silent;
    clear();
    if (isEditable()) setEditText(QString());
    --m_silent;
}

QString ComboBox::List(int index) const {
    return index >= 0 && index < count() ? itemText(index) : QString();
}

void ComboBox::SetList(int index, const QString& text) {
    if (index >= 0 && index < count()) setItemText(index, text);
}

// -1 means no entry and also empties the edit field. Click is raised even when the index does not
// change.
void ComboBox::SetListIndex(int index) {
    if (index < -1 || index >= count()) Raise(errInvalidProperty);
    ++m_silent;
    setCurrentIndex(index);
    if (index < 0 && isEditable()) setEditText(QString());
    --m_silent;
    if (Click) Click();
}

// ---- ListBox

void ConnectListClicks(QListWidget* list, ControlEvents& events, const int& silent) {
    // The handlers and the counter are held by reference and read when the signal comes, so a
    // handler set later still works; both must live as long as the list.
    QObject::connect(list, &QListWidget::itemClicked, list, [list, &events, &silent] {
        if (!silent && events.Click) Deliver(list, "Click", events.Click);
    });
    QObject::connect(list, &QListWidget::currentRowChanged, list, [list, &events, &silent](int) {
        // Arrow keys move the current item and click it, as in the original list box.
        if (!silent && list->hasFocus() && QApplication::mouseButtons() == Qt::NoButton && events.Click)
            Deliver(list, "Click", events.Click);
    });
}

ListBox::ListBox(QWidget* parent) : ViewControl<QListWidget>(parent) {
    ConnectListClicks(this, *this, m_silent);
}

void ListBox::AddItem(const QString& item, int index) {
    ++m_silent;
    if (m_sorted && index < 0) {
        int i = 0;
        while (i < count() && QString::compare(this->item(i)->text(), item, Qt::CaseInsensitive) <= 0)
            ++i;
        index = i;
    }
    if (index < 0 || index > count()) index = count();
    insertItem(index, item);
    // Style 1 is the list with check boxes. An item shows its box only once it has a check state,
    // so each new one starts unchecked.
    if (m_style == 1) {
        this->item(index)->setFlags(this->item(index)->flags() | Qt::ItemIsUserCheckable);
        this->item(index)->setCheckState(Qt::Unchecked);
    }
    m_newIndex = index;
    --m_silent;
}

void ListBox::AddItems(const QStringList& items) {
    if (m_sorted || m_style == 1) {
        for (const QString& item : items)
            AddItem(item);
        return;
    }
    ++m_silent;
    insertItems(count(), items);
    --m_silent;
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) Raise(errInvalidCall);
    ++m_silent;
    // takeItem hands the item over to the caller, who has to delete it.
    delete takeItem(index);
    --m_silent;
}

// Moves the current entry by the given number of rows and keeps it current. With by = 1, row 2 is
// taken out and put back at 3, below its former neighbour. It returns false and changes nothing
// when no row is current or the target lies outside the list; on success SetListIndex raises
// Click.
bool ListBox::MoveCurrent(int by) {
    const int from = currentRow();
    const int to = from + by;
    if (from < 0 || to < 0 || to >= count()) return false;
    ++m_silent;
    QListWidgetItem* entry = takeItem(from);
    insertItem(to, entry);
    --m_silent;
    SetListIndex(to);
    return true;
}

void ListBox::Clear() {
    ++m_silent;
    clear();
    --m_silent;
}

QString ListBox::List(int index) const {
    return index >= 0 && index < count() ? item(index)->text() : QString();
}

void ListBox::SetList(int index, const QString& text) {
    if (index >= 0 && index < count()) item(index)->setText(text);
}

void ListBox::SetListIndex(int index) {
    if (index < -1 || index >= count()) Raise(errInvalidProperty);
    ++m_silent;
    setCurrentRow(index);
    // Clearing the current row need not clear the highlight, so the selection is dropped
    // separately.
    if (index < 0) clearSelection();
    --m_silent;
    if (Click) Click();
}

QString ListBox::Text() const {
    return currentRow() >= 0 ? item(currentRow())->text() : QString();
}

// With check boxes, "selected" means checked and not highlighted; SetSelected follows the same
// rule.
bool ListBox::Selected(int index) const {
    if (index < 0 || index >= count()) Raise(errInvalidCall);
    if (m_style == 1) return item(index)->checkState() == Qt::Checked;
    return item(index)->isSelected();
}

void ListBox::SetSelected(int index, bool on) {
    if (index < 0 || index >= count()) Raise(errInvalidCall);
    ++m_silent;
    if (m_style == 1)
        item(index)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    else
        item(index)->setSelected(on);
    --m_silent;
}

int ListBox::SelCount() const {
    return static_cast<int>(selectedItems().size());
}

void ListBox::SetMultiSelect(int mode) {
    setSelectionMode(mode == 1   ? QAbstractItemView::MultiSelection
                     : mode == 2 ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
}

QVariant ListBox::ItemData(int index) const {
    return index >= 0 && index < count() ? item(index)->data(Qt::UserRole) : QVariant();
}

void ListBox::SetItemData(int index, const QVariant& v) {
    if (index >= 0 && index < count()) item(index)->setData(Qt::UserRole, v);
}

int ListBox::TopIndex() const {
    return count() ? row(itemAt(0, 0)) : -1;
}
void ListBox::SetTopIndex(int index) {
    if (index >= 0 && index < count()) scrollToItem(item(index), QAbstractItemView::PositionAtTop);
}

// Takes a position in twips and gives the row under it, or -1 outside the visible area or in the
// empty space below the last entry.
int ItemFromPoint(const QListWidget& list, float X, float Y) {
    const QPoint at(TwipsToPixels(X), TwipsToPixels(Y));
    if (!list.viewport()->rect().contains(at)) return -1;
    QListWidgetItem* hit = list.itemAt(at);
    return hit ? list.row(hit) : -1;
}

// ---- Timer

Timer::Timer(QObject* parent) : QTimer(parent) {
    QObject::connect(this, &QTimer::timeout, [this] {
        if (TimerEvent) Deliver(this, "Timer", TimerEvent);
    });
}

// A QTimer with interval 0 would fire without pause, while here 0 means stopped. Because m_enabled
// is kept apart from the running state, an enabled timer starts as soon as it gets a positive
// interval, whichever of the two is set first. Setting either one again restarts the count.
void Timer::SetInterval(int ms) {
    setInterval(ms);
    if (m_enabled && ms > 0)
        start();
    else
        stop();
}

void Timer::SetEnabled(bool on) {
    m_enabled = on;
    if (on && interval() > 0)
        start();
    else
        stop();
}

// ---- UpDown

UpDown::UpDown(QWidget* parent) : Control<QWidget>(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    up->setObjectName(QStringLiteral("up"));
    down->setObjectName(QStringLiteral("down"));
    layout->addWidget(up);
    layout->addWidget(down);
    // The whole step runs inside Deliver, so the buddy's update is covered as well as the Change
    // handler.
    QObject::connect(up, &QToolButton::clicked, [this] { Deliver(this, "Change", [this] { Up(); }); });
    QObject::connect(down, &QToolButton::clicked, [this] { Deliver(this, "Change", [this] { Down(); }); });
}

// The link runs both ways: the former buddy forgets this control before the new one is told of it.
// Null only releases the former buddy.
void UpDown::SetBuddy(TextBox* buddy) {
    if (m_buddy) m_buddy->m_stepper = nullptr;
    m_buddy = buddy;
    if (buddy) buddy->m_stepper = this;
}

// Past an end the value jumps to the other end with Wrap, or else stops there. With Min 0, Max 10
// and Increment 3, going up from 9 gives 12, which becomes 0 with Wrap (the excess is not carried
// over) and 10 without. The value and the buddy's text are set before Change runs, so its handler
// sees both.
void UpDown::SetValue(int v) {
    if (v > Max) v = Wrap ? Min : Max;
    if (v < Min) v = Wrap ? Max : Min;
    m_value = v;
    if (m_buddy) m_buddy->SetText(QString::number(v));
    if (Change) Change();
}

void UpDown::Up() {
    // The buddy's text counts over the stored value, so a number typed by the user is stepped
    // from: typing 7 and going up by 1 gives 8. Text that is no number counts as 0, and decimals
    // are cut off.
    if (m_buddy) m_value = static_cast<int>(m_buddy->Text().toDouble());
    SetValue(m_value + Increment);
}

void UpDown::Down() {
    if (m_buddy) m_value = static_cast<int>(m_buddy->Text().toDouble());
    SetValue(m_value - Increment);
}

// ---- TabControl

TabControl::TabControl(QWidget* parent) : Control<QTabWidget>(parent) {
    QObject::connect(this, &QTabWidget::currentChanged, [this](int index) {
        // The handler is told the tab that was left, which the signal does not carry. m_previous
        // is updated before the handler runs, so a tab switch made inside it reports the right
        // previous tab.
        int previous = m_previous;
        m_previous = index;
        if (TabClick) Deliver(this, "Click", [this, previous] { TabClick(previous); });
    });
}

QWidget* TabControl::AddTab(const QString& caption) {
    auto* page = new QWidget(this);
    FromCode([&] { addTab(page, caption); });
    return page;
}

// An index outside the tabs raises an error; choosing the tab already shown does nothing, so
// TabClick does not run.
void TabControl::SetTab(int index) {
    if (index < 0 || index >= count()) Raise(errInvalidProperty);
    if (index == currentIndex()) return;
    FromCode([&] { setCurrentIndex(index); });
}

} // namespace vb
