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
//
// Wiring the main frame to it (cb is the frame's vb::CommandBar, abDDWordPad):
//   create          cb = new vb::CommandBar(this); CommandBarLayout::Build(*cb);  (the frame owns it as a
//   child) tool clicks     cb->ToolClick = [this](vb::CommandBarTool& t) { DispatchCommandTool(t); };
//   t.Name(), t.Tag();
//                   window-list entries arrive as "miChildWindow" (Tag: the entry's index) after
//                   cb->WindowListActivate(index) ran; openers, labels and pane hosts never arrive.
//   window lists    cb->WindowListEntries = the MDI children's captions and which one is active;
//                   cb->WindowListActivate = activate child i; call cb->RefreshWindowLists() when children
//                   open, close, activate or change caption (the Tasks band; menus refill when opened).
//   band notes      cb->BandClose = the band-closed handler (a floating toolbar's close box was used);
//                   cb->BandHide = the band-hidden handler (a pane's close box was used); the band is
//                   hidden already for both; BandHide's "Boolean placement setting" is
//                   band.SetDockWhenShown(true).
//                   cb->ChildBandChange = the toolbox tab handler (child.Name() is "cbDirLinks", ...).
//                   cb->QueryFileDrop = the Boolean query: set it to true so that files dragged over the
//                   bars are taken; cb->FileDrop = open each dropped path.
//   state routines  cb->Band("miFile").Tool("miFSave").SetEnabled(on); Checked()/SetChecked(); Visible();
//                   band.SetVisible(on); band.SetDockLine(band.ToolCount() + 1); band.SetDockingOffset(0);
//                   cb->RecalcLayout(); a missing name raises error 35601 (let it reach the caller).
//                   EnableBandTools: for (auto* t : band.Tools()) if (name not excepted) t->SetEnabled(on).
//   panes           cb->Band("cbTags").Tool("frmTags").SetPane(&frmTags::instance()); likewise frmLocalFiles,
//                   frmDirLinks, frmRemoteFiles (child bands of barToolBox), frmCode (barCode), frmDataServer
//                   (barServer).
//   toolbox         Band("barToolBox").SetChildBandStyle(3..7); ChildBand("cbTags").SetCaption("Tags" or "");
//                   SetDockedWidth(4300 or 2800), SetWidth(the same), RecalcLayout().
//   status bar      Band("sb").Tool("tStatus").SetCaption(text); Band("sb").Refresh().
//   layout file     at load: cb->LoadLayoutChanges(mdlUtil::AppFolder() + "UserChanges.chg") (false: nothing
//                   applied); at close: cb->SaveLayoutChanges(same path) inside the frame's error trap.
// The panels tTime, tDate, tCAPSStatus, tNUMStatus, tInsertStatus and tScroll keep their stored texts; the
// frame may keep them live by setting their captions.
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
