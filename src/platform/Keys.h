// Key codes as the forms use them (the platform's virtual-key numbering) and shift states.
#pragma once

#include <QKeyEvent>
#include <QString>

class QWidget;

namespace vb {

enum KeyCodes : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
};

enum ShiftState : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum MouseButtons : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

int KeyCodeFromQt(int qtKey);
int QtKeyFromKeyCode(int keyCode);
int ShiftFromModifiers(Qt::KeyboardModifiers mods);
Qt::KeyboardModifiers ModifiersFromShift(int shift);
int ButtonFromQt(Qt::MouseButton b);
// The character code a key press types (KeyAscii): 13 for Enter, 9 for Tab, 8 for Backspace, 27 for
// Escape, control letters 1..26, else the text's first character; 0 when it types nothing.
int KeyAsciiOf(const QKeyEvent* e);

// Queues keystrokes, delivered once the events already pending have run, to target (null: the widget
// that has the focus at delivery), each as a press and a release that go through the widget's key
// handling. The runtime's key-sending syntax: plain characters; "~" Enter; "+", "^" and "%" hold Shift,
// Ctrl or Alt for the next key; "{c}" the character c itself (for the reserved + ^ % ~ ( ) { } [ ] and
// any other); named keys {BACKSPACE} {BS} {BKSP} {DELETE} {DEL} {ENTER} {ESC} {TAB} {LEFT} {RIGHT}
// {UP} {DOWN} {HOME} {END}. Error 5 for an unknown name or an unclosed brace.
// With Wait the keys are delivered before SendKeys returns, ahead of any key the user has pressed since:
// a key handler that passes its key on keeps it in its place among the keys that follow.
void SendKeys(const QString& keys, QWidget* target = nullptr, bool Wait = false);

// Lets pending window events run (painting, timers, posted work) while the user's keys and clicks wait,
// in their order, for the event loop: for work done inside the handling of a key, where a key pressed
// later must not be handled first.
void DoEventsKeepingInput();

} // namespace vb
