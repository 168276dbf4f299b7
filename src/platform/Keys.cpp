/*
 * Translates key codes, shift states and mouse buttons between Qt's values and the forms' numbers,
 * and turns a string of keystrokes into Qt key events. The translations are plain functions
 * without state. SendKeys works in two steps: parseKeys reads the whole string into a list, using
 * namedKey and characterKey for the single keys, and a lambda then sends that list to a widget, at
 * once or from a zero timer. A bad string therefore raises its error before a single key has been
 * sent.
 */
#include "platform/Keys.h"

#include "platform/VbError.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vb {

// Several Qt keys may share one code: Return and the keypad's Enter both give 13, Tab and Backtab
// both give 9. Function keys are counted from F1, so F5 gives 112 + 4 = 116.
int KeyCodeFromQt(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k; // same codes
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
        return vbKeyMenu;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_Period:
        return 190;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Minus:
        return 189;
    case Qt::Key_Less:
    case Qt::Key_Greater:
        return 188;
    default:
        // A character key without a case keeps its Qt code: the semicolon gives 59.
        return k & 0xFFFF;
    }
}

// Expects a key code, not a character: 112 is F1 here although it is also the letter p, and 46 is
// Delete although it is also the full stop. Where KeyCodeFromQt folds two keys into one, the main
// key comes back: 13 gives Return, 9 gives Tab.
int QtKeyFromKeyCode(int c) {
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= '0' && c <= '9') return c;
    if (c >= vbKeyF1 && c < vbKeyF1 + 24) return Qt::Key_F1 + (c - vbKeyF1);
    switch (c) {
    case vbKeyBack:
        return Qt::Key_Backspace;
    case vbKeyTab:
        return Qt::Key_Tab;
    case vbKeyReturn:
        return Qt::Key_Return;
    case vbKeyEscape:
        return Qt::Key_Escape;
    case vbKeySpace:
        return Qt::Key_Space;
    case vbKeyPageUp:
        return Qt::Key_PageUp;
    case vbKeyPageDown:
        return Qt::Key_PageDown;
    case vbKeyEnd:
        return Qt::Key_End;
    case vbKeyHome:
        return Qt::Key_Home;
    case vbKeyLeft:
        return Qt::Key_Left;
    case vbKeyUp:
        return Qt::Key_Up;
    case vbKeyRight:
        return Qt::Key_Right;
    case vbKeyDown:
        return Qt::Key_Down;
    case vbKeyInsert:
        return Qt::Key_Insert;
    case vbKeyDelete:
        return Qt::Key_Delete;
    default:
        return c;
    }
}

// The masks are separate bits and add up: Shift with Alt gives 1 + 4 = 5. Other modifiers, such as
// the keypad's, are dropped.
int ShiftFromModifiers(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

Qt::KeyboardModifiers ModifiersFromShift(int s) {
    Qt::KeyboardModifiers m;
    if (s & vbShiftMask) m |= Qt::ShiftModifier;
    if (s & vbCtrlMask) m |= Qt::ControlModifier;
    if (s & vbAltMask) m |= Qt::AltModifier;
    return m;
}

int ButtonFromQt(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return vbLeftButton;
    case Qt::RightButton:
        return vbRightButton;
    case Qt::MiddleButton:
        return vbMiddleButton;
    default:
        return 0;
    }
}

// The keys named in the switch are decided by their key, whatever text the event carries; the rest
// go by Ctrl first and by their text last.
int KeyAsciiOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    // Taken from the key, so the event's text does not matter: Ctrl+C gives 67 - 65 + 1 = 3.
    // Ctrl+M gives 13, the same as Enter.
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return e->key() - Qt::Key_A + 1;
    QString t = e->text();
    if (t.isEmpty()) return 0;
    QChar c = t.at(0);
    // Control characters a handler has no use for count as nothing typed; only Backspace, Tab,
    // Enter and Escape pass below 32.
    if (c.unicode() < 32 && c.unicode() != 8 && c.unicode() != 9 && c.unicode() != 13 && c.unicode() != 27)
        return 0;
    return c.unicode();
}

namespace {

// One keystroke to send. Key and text are both filled in because receivers read either: KeyAsciiOf
// takes most characters from the text.
struct SentKey {
    int key = 0;
    QString text;
    Qt::KeyboardModifiers modifiers;
};

// The table is built at the first call and looked up in capitals, so {esc} and {ESC} are the same.
// The entry is returned as a copy, which lets parseKeys set its modifiers without changing the
// table.
SentKey namedKey(const QString& name) {
    static const QHash<QString, SentKey> names = {
        {QStringLiteral("BACKSPACE"), {Qt::Key_Backspace, QStringLiteral("\b"), {}}},
        {QStringLiteral("BS"), {Qt::Key_Backspace, QStringLiteral("\b"), {}}},
        {QStringLiteral("BKSP"), {Qt::Key_Backspace, QStringLiteral("\b"), {}}},
        {QStringLiteral("DELETE"), {Qt::Key_Delete, QString(QChar(0x7F)), {}}},
        {QStringLiteral("DEL"), {Qt::Key_Delete, QString(QChar(0x7F)), {}}},
        {QStringLiteral("ENTER"), {Qt::Key_Return, QStringLiteral("\r"), {}}},
        {QStringLiteral("ESC"), {Qt::Key_Escape, QString(QChar(27)), {}}},
        {QStringLiteral("TAB"), {Qt::Key_Tab, QStringLiteral("\t"), {}}},
        {QStringLiteral("LEFT"), {Qt::Key_Left, QString(), {}}},
        {QStringLiteral("RIGHT"), {Qt::Key_Right, QString(), {}}},
        {QStringLiteral("UP"), {Qt::Key_Up, QString(), {}}},
        {QStringLiteral("DOWN"), {Qt::Key_Down, QString(), {}}},
        {QStringLiteral("HOME"), {Qt::Key_Home, QString(), {}}},
        {QStringLiteral("END"), {Qt::Key_End, QString(), {}}},
    };
    auto it = names.constFind(name.toUpper());
    if (it == names.constEnd()) Raise(errInvalidCall, QStringLiteral("Invalid key name: ") + name);
    return *it;
}

// "a" and "A" both get key 65 and differ only in their text; a capital does not set Shift by
// itself.
SentKey characterKey(QChar c) {
    if (c == u'\r' || c == u'\n') return {Qt::Key_Return, QStringLiteral("\r"), {}};
    // Printable ASCII characters have the key code of the character (letters: the capital's).
    return {static_cast<int>(c.toUpper().unicode()), QString(c), {}};
}

QList<SentKey> parseKeys(const QString& keys) {
    QList<SentKey> out;
    Qt::KeyboardModifiers held;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        SentKey k;
        if (c == u'+' || c == u'^' || c == u'%') {
            // Modifiers gather until a key uses them: "^+a" sends one A with Ctrl and Shift. A
            // modifier at the end of the string sends nothing.
            held |= c == u'+' ? Qt::ShiftModifier : c == u'^' ? Qt::ControlModifier : Qt::AltModifier;
            continue;
        }
        if (c == u'{') {
            // "{}}" names the closing brace itself.
            const qsizetype close = keys.indexOf(u'}', i + 2);
            if (close < 0) Raise(errInvalidCall, QStringLiteral("Unclosed brace in keys: ") + keys);
            const QString inside = keys.mid(i + 1, close - i - 1);
            k = inside.size() == 1 ? characterKey(inside.at(0)) : namedKey(inside);
            // The loop's own step then moves past the closing brace: in "{ESC}a" the brace is at 4
            // and reading goes on at 5.
            i = close;
        } else if (c == u'~') {
            k = characterKey(u'\r');
        } else {
            k = characterKey(c);
        }
        k.modifiers = held;
        // A modifier holds for one key only: in "+ab" Shift goes with a, not with b.
        held = {};
        out.append(k);
    }
    return out;
}

} // namespace

void SendKeys(const QString& keys, QWidget* target, bool Wait) {
    const QList<SentKey> parsed = parseKeys(keys);
    // The target may be destroyed before a queued delivery runs; the guarded pointer then reads
    // null. anyTarget is noted apart from it, so that a lost target is not mistaken for a call
    // without one and its keys do not go to whatever has the focus.
    QPointer<QWidget> to(target);
    const bool anyTarget = target == nullptr;
    auto deliver = [parsed, to, anyTarget] {
        for (const SentKey& k : parsed) {
            // Looked up again for each key, since the key before it may have moved the focus or
            // closed the target.
            QWidget* w = anyTarget ? QApplication::focusWidget() : to.data();
            while (w && w->focusProxy())
                w = w->focusProxy();
            // With nobody to receive it, this key and the rest of the list are dropped.
            if (!w) return;
            QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
            QCoreApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
            QCoreApplication::sendEvent(w, &release);
        }
    };
    // The lambda holds its own copies of the list and the pointer, so it can run after SendKeys
    // has returned.
    if (Wait)
        deliver();
    else
        QTimer::singleShot(0, qApp, deliver);
}

// Timers run here, so keys queued by SendKeys without Wait can be delivered during this call,
// although the user's own are held back.
void DoEventsKeepingInput() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vb
