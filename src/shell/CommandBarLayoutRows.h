// The row shapes of the command-bar layout tables (internal to CommandBarLayout*.cpp).
#pragma once

#include "platform/CommandBar.h"

#include <vector>

namespace CommandBarLayout::detail {

// One tool. Keys are portable key texts separated by "; " ("Ctrl+O; Ctrl+Alt+F12"; the numeric keypad is
// "Num+"). Flags: H hidden, D disabled, C checked; the kind, when not a button: S separator (a row named
// "-" is an unnamed separator), L label, P pane host, W window list.
struct ToolRow {
    const char* name;
    const char* caption = "";
    const char* keys = "";
    const char* opens = "";
    const char* flags = "";
    const char* tip = "";
    const char* desc = "";
};

struct ChildRow {
    const char* name;
    const char* caption;
    std::vector<ToolRow> tools;
};

struct BandRow {
    const char* name;
    const char* caption;
    vb::BandKind kind;
    const char* category; // the customisation group its tools fall in
    std::vector<ToolRow> tools;
    vb::DockSide side = vb::DockSide::Top;
    int line = 0;
    int offset = 0;
    bool visible = true;
    int dockedWidth = 0;
    std::vector<ChildRow> children = {};
};

std::vector<BandRow> MenuBands();  // the menu bar and every popup, in menu order
std::vector<BandRow> BarBands();   // toolbars, status bar, docking panes, child menu bars
std::vector<ToolRow> LooseTools(); // tools on no band that commands still name

} // namespace CommandBarLayout::detail
