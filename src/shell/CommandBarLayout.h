// The main frame's command-bar layout: every band and tool the frame carries from the start, with its
// captions, keys, tips, pictures, initial flags and places. Built from tables into an empty control.
//
// What it builds (band names; the tools of each are in the tables of the .cpp files):
//   "Main Menu" (menu bar) opening miFile, miEdit, miView, miInsert, miFormat, miDotNet, miASP,
//     miJavaScript, miWebPage, miWindow, miHelp and their popups;
//   toolbars barStandard and barFormat (row 0), barDotNetAssistants and barCodeBlocks (row 1),
//     barWebControls and barDotNetForms (row 2), barHTML (row 3), barASP (row 4), barTaskbar (bottom);
//   the status bar "sb" with its thirteen panels;
//   docking panes barToolBox (left, hidden, tabs cbTags, cbLocalFiles, cbDirLinks, cbRemoteFiles, right
//     tabs, docked width 2800), barServer and barCode (right, shown), each with its pane-host tools;
//   the child menu bars mnuChildDoc and mnuPreview (records only);
//   the tools on no band that commands still name (miFPrintPreview, miFPageSetup, miVOptions, ...).
// Pane hosts stay empty: the frame puts its pane forms into them.
#pragma once

#include <QIcon>
#include <QString>

namespace vb {
class CommandBar;
}

namespace CommandBarLayout {

// Builds the whole layout into cb, which holds no band yet, and places the bars.
void Build(vb::CommandBar& cb);

// The picture of a tool or toolbox tab by its name: the desktop icon theme's where one fits, else the
// program's own; a null icon for names without a picture.
QIcon ToolImage(const QString& name);

} // namespace CommandBarLayout
