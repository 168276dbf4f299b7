// The frame's menus an editor window pops up (the right-click menus and the value menus at the caret),
// and the groups of their items a window shows, hides, enables or disables around them.
#pragma once

enum class EditorMenu { Insert, TableAttributes, Font, Variables, Cursors, DateTime };

enum class EditorMenuItems {
    Paste,       // the Insert menu's Paste and its separator (shown)
    Selection,   // the Font menu's definition, cut, copy and code-library items (shown)
    CellSpacing, // the cell spacing and padding items of the table attributes (enabled)
    LastPosition // the Insert menu's go-back-to-last-position item and its separator (shown)
};
