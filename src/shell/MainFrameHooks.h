// What the preferences, help, About, tip and shortcut windows and the editor windows ask of the main
// frame. The main frame sets these hooks when it loads; a hook left empty does nothing (and the editor
// hooks answer "no editor window"), so each of those windows also works on its own. What an editor
// window only tells the frame (its caret line, command states, menus, activation) goes by its signals.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class frmEdit;

struct MainFrameHooks {
    // The main window: owner of modal boxes (About) and of links opened through the shell.
    std::function<QWidget*()> MainWindow;
    // Whether frmMain.ActiveForm is an editor window.
    std::function<bool()> HasActiveEditor;
    // The active editor's txtEdit.SelStart.
    std::function<qint32()> ActiveEditorSelStart;
    // Gives the active editor's txtEdit the focus and, when pos >= 0, puts its caret there.
    std::function<void(qint32 pos)> FocusActiveEditor;
    // Gives the main frame the focus.
    std::function<void()> FocusMainFrame;

    // frmLocalFiles.SetDrive: the local-files pane moves to gWorkingDir.
    std::function<void()> LocalFilesSetDrive;
    // The local-files pane's File1 takes the pattern and is refreshed (called only while that pane is
    // loaded and visible).
    std::function<void(const QString& pattern)> LocalFilesSetPattern;

    // The toolbox band barToolBox: its child-band tab style (3 sliding, 4 top, 5 bottom, 6 left,
    // 7 right), its docked width in twips, and the refresh that writes the docked width into the
    // band's size setting and recalculates the command-bar layout.
    std::function<void(qint32 style)> SetToolboxTabStyle;
    std::function<void(qint32 twips)> SetToolboxDockedWidth;
    std::function<void()> RefreshToolboxBand;
    // frmMain.DoTabs (captions of the toolbox's child bands: "Both" or "Image") and frmMain.doCaptions.
    std::function<void(const QString& childTabStyle)> DoTabs;
    std::function<void()> doCaptions;

    // Shows frmUDC, the user-defined tag combinations, modeless.
    std::function<void()> ShowUserDefinedTags;
    // The hidden font group of the preferences: the active editor's whole text takes the font, and
    // the status-bar panel tFont shows it (frmMain.ShowFontPanel; editor windows call it too).
    std::function<void(const QString& name, int size)> SetActiveEditorFont;
    std::function<void()> ShowFontPanel;

    // Help menu: frmSyntax modeless (SQL syntax help), and the external-links list of the active
    // document in the toolbox (checks miWebrixToolbox and miDataMgr, shows their bands, runs
    // frmMain.ListLinks).
    std::function<void()> ShowSqlSyntax;
    std::function<void()> ListExternalLinks;

    // ---- the editor windows
    // The command-bar layout changes kept in a file: loaded when a window opens, saved when one closes;
    // and the layout recalculated.
    std::function<void(const QString& file)> LoadLayoutChanges;
    std::function<void(const QString& file)> SaveLayoutChanges;
    std::function<void()> RecalcLayout;
    // A tool of the command bars by band and name (the status-bar panels are tools of band "sb").
    std::function<void(const QString& band, const QString& tool, const QString& caption)> SetToolCaption;
    std::function<void(const QString& band, const QString& tool, bool on)> SetToolEnabled;
    std::function<void(const QString& band, const QString& tool, bool on)> SetToolChecked;
    // frmMain.RecolorDocument: the active document coloured again.
    std::function<void()> RecolorDocument;
    // The window made the active one, then frmMain.Save on it: true when saved.
    std::function<bool(frmEdit* window)> SaveWindow;
    // Before a remote document's window closes (frmRemoteFiles): a local copy changed since it came from
    // the site or was last sent is offered for upload, and the copy goes. False: the window stays open.
    std::function<bool(frmEdit* window)> ReleaseRemoteDocument;
    // frmMain.SaveAs on the active window; then frmMain.Cancel (true when the user cancelled) and the
    // file name the save dialog holds.
    std::function<void()> SaveAs;
    std::function<bool()> Cancelled;
    std::function<QString()> SaveDialogFileName;
    // HTMLModule.OpenNewEditorWindow: a new, active editor window; and frmMain.GetFormFields, the
    // form-field lists filled again from the active document.
    std::function<void()> OpenNewEditorWindow;
    // frmMain.OpenTheFile: the file in an editor window of the frame (one already open comes to the
    // front); with front, the frame comes to the front too.
    std::function<void(const QString& path, bool front)> OpenDocument;
    std::function<void()> GetFormFields;
    // frmMain.GetVariablesMain: the request assistant's variable list filled again from the document.
    std::function<void()> GetVariablesMain;
};

// The one set of hooks.
MainFrameHooks& FrameHooks();

// frmMain.RecolorDocument through its hook (nothing without a frame).
void RecolorActiveDocument();

// A file the user asked to read as text (a search's log, a file the search found): in the desktop's text
// editor, or, where the desktop names none, in an editor window of the frame (the program is a text
// editor itself). focus brings what shows it to the front. False when neither could open it.
bool OpenAsText(const QString& path, bool focus = true);
