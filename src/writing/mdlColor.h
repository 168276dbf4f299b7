// The colours in which the program writes and shows each kind of markup, defined here once: the sixteen
// palette entries of whole-document colouring, the names under which the writers use them, and the few
// colours outside the palette. Each SetMarkupColor entry sets the colour of the active editor's selection,
// or of the text written next; entry 8 also sets bold. With no editor window open they raise error 91.
#pragma once

#include "platform/VbColor.h"

namespace mdlColor {

inline constexpr vb::OleColor kMarkupColors[17] = {
    0, // (entries count from 1)
    0xFF3838, 0xBB00BB, 0xB20000, 0x8F8950, 0x9900FF, 0xAC0000, 0x36577C, 0x000000,
    0xAAAAFF, 0x293778, 0x118111, 0x910091, 0x004FFF, 0x217FFF, 0xF400FF, 0x0000FF,
};

// The writers' colours: the palette's entry for the kind of markup they write, black for the content.
inline constexpr vb::OleColor kBlack = 0;
inline constexpr vb::OleColor kScriptColor = kMarkupColors[1];    // ASP script, server-side code
inline constexpr vb::OleColor kTableColor = kMarkupColors[2];     // table tags
inline constexpr vb::OleColor kItalicColor = kMarkupColors[3];    // italics, item templates
inline constexpr vb::OleColor kHeadingColor = kMarkupColors[4];   // headings, the page skeleton, rules
inline constexpr vb::OleColor kParagraphColor = kMarkupColors[6]; // paragraphs, preformatted text
inline constexpr vb::OleColor kFormColor = kMarkupColors[7];      // forms and their fields
inline constexpr vb::OleColor kFramesColor = kMarkupColors[9];    // framesets
inline constexpr vb::OleColor kStyleColor = kMarkupColors[10];    // script tags, style blocks, templates
inline constexpr vb::OleColor kHeadColor = kMarkupColors[11];     // head, meta and "<!" lines
inline constexpr vb::OleColor kListItemColor = kMarkupColors[12]; // list items
inline constexpr vb::OleColor kListColor = kMarkupColors[13];     // ordered and unordered lists
inline constexpr vb::OleColor kFontColor = kMarkupColors[14];     // font tags
inline constexpr vb::OleColor kLinkColor = kMarkupColors[15];     // links, ASP.NET control tags
inline constexpr vb::OleColor kRedColor = kMarkupColors[16];      // images, centring

// Colours outside the palette.
inline constexpr vb::OleColor kBlue = 0xFF0000;      // server-script blocks when colouring, Replace calls
inline constexpr vb::OleColor kMetaColor = 0x6F6F6F; // META and MAP tags when colouring
inline constexpr vb::OleColor kTableScanColor = 0xFFAE53; // the table scans of the frame
inline constexpr vb::OleColor kListScanColor = 0x800080;  // the list scans of the frame

// Colours of the dialogs' own boxes and labels, which guide the user (besides vb::vbRed for a box that
// must be filled and vb::vbWhite for a box back to normal).
inline constexpr vb::OleColor kTrimBoxColor = 0xFF80FF;  // a path whose left part must be removed first
inline constexpr vb::OleColor kDimLabelColor = 0x505050; // labels of a part of the dialog switched off
inline constexpr vb::OleColor kActiveBorderColor =
    static_cast<vb::OleColor>(0x8000000Au); // the system colour of a swatch before any colour is picked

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
