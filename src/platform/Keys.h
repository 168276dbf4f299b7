// Key codes as the forms use them (the platform's virtual-key numbering) and shift states.
#pragma once

#include <QKeyEvent>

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

} // namespace vb
