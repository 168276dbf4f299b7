// The sixteen fixed colours in which the editor shows each kind of markup. Each entry sets the colour of
// the active editor's selection, or of the text written next; entry 8 also sets bold. With no editor
// window open they raise error 91.
#pragma once

#include "platform/VbColor.h"

namespace mdlColor {

inline constexpr vb::OleColor kMarkupColors[17] = {
    0, // (entries count from 1)
    0xFF3838, 0xBB00BB, 0xB20000, 0x8F8950, 0x9900FF, 0xAC0000, 0x36577C, 0x000000,
    0xAAAAFF, 0x293778, 0x118111, 0x910091, 0x004FFF, 0x217FFF, 0xF400FF, 0x0000FF,
};

// Entry n (1..16) applied to the active editor.
void SetMarkupColor(int entry);
void SetMarkupColor1();
void SetMarkupColor2();
void SetMarkupColor3();
void SetMarkupColor4();
void SetMarkupColor5();
void SetMarkupColor6();
void SetMarkupColor7();
void SetMarkupColor8();
void SetMarkupColor9();
void SetMarkupColor10();
void SetMarkupColor11();
void SetMarkupColor12();
void SetMarkupColor13();
void SetMarkupColor14();
void SetMarkupColor15();
void SetMarkupColor16();

} // namespace mdlColor
