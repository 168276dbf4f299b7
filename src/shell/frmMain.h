// The main frame: the multiple-document parent of the editor windows, with the command bars, the hidden
// menus that serve as command targets and right-click menus, and the document commands. The command
// families (src/commands) and the frame's writing and colouring procedures are its base classes, each
// declared in its own header, so that every procedure keeps its name on the frame.
#pragma once

#include "commands/AspCommands.h"
#include "commands/AspMemberMenus.h"
#include "commands/CodeLibraryCommands.h"
#include "commands/DotNetCommands.h"
#include "commands/EncodingCommands.h"
#include "commands/FormatCommands.h"
#include "commands/FramesCommands.h"
#include "commands/HeadCommands.h"
#include "commands/JavaScriptCommands.h"
#include "commands/LauncherCommands.h"
#include "commands/LinkCommands.h"
#include "commands/ListCommands.h"
#include "commands/MarkupMenus.h"
#include "commands/SpecialCommands.h"
#include "commands/TableCommands.h"
#include "commands/TableFromTextCommands.h"
#include "commands/ValidationCommands.h"
#include "commands/WebPageCommands.h"
#include "editor/EditorMenus.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "shell/FrameColouring.h"
#include "shell/FrameFormFields.h"
#include "shell/FrameHighlight.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class frmEdit;
class cMRUFileList;
class clsSubClass;
namespace Assistants {
enum class Opens : int;
}
namespace vb {
class CommandBar;
class CommandBarBand;
class CommandBarTool;
} // namespace vb

class frmMain : public vb::Form,
                public vb::DefaultInstance<frmMain>,
                public FrameHighlight,
                public FrameColouring,
                public FrameFormFields,
                public FormatCommands,
                public SpecialCommands,
                public ListCommands,
                public DotNetCommands,
                public MarkupMenus,
                public HeadCommands,
                public LinkCommands,
                public LauncherCommands,
                public TableCommands,
                public TableFromTextCommands,
                public FramesCommands,
                public AspCommands,
                public EncodingCommands,
                public JavaScriptCommands,
                public ValidationCommands,
                public AspMemberMenus,
                public WebPageCommands,
                public CodeLibraryCommands {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // ---- the active document
    // The active editor window; error 91 when no editor window is open.
    frmEdit& ActiveForm();
    frmEdit* ActiveFormOrNull();
    // The loaded editor windows in load order.
    QList<frmEdit*> EditorWindows() const;
    // Shows an editor window as a maximised child and makes it the active one (loading it first).
    void ShowEditorWindow(frmEdit* window);
    void ActivateEditorWindow(frmEdit* window);
    QMdiArea* MdiArea() const { return m_mdi; }

    // ---- the command bars
    vb::CommandBar* abDDWordPad = nullptr;

    // ---- command states
    void SetupCSMenus();
    void DisplayLineNumber();
    // State of a tool of the command bars (band and tool by name; error 35601 when the layout lacks it);
    // the status-bar panels are tools of band "sb".
    bool ToolEnabled(const QString& band, const QString& tool) const;
    void SetToolEnabled(const QString& band, const QString& tool, bool on);
    bool ToolChecked(const QString& band, const QString& tool) const;
    void SetToolChecked(const QString& band, const QString& tool, bool on);
    QString ToolCaption(const QString& band, const QString& tool) const;
    void SetToolCaption(const QString& band, const QString& tool, const QString& caption);
    bool BandVisible(const QString& band) const;
    void SetBandVisibleFlag(const QString& band, bool visible);
    // The five toolbar toggles of the View menu and the band notifications.
    void VisASPToolBar();
    void VisToolBar();
    void VisBarDotNetAssistants();
    void VisCodeBlocks();
    void VisDotNetForms();
    void mnuInsertHTML();
    void mnuAsPToolbar();
    void doTogglefind();
    void OnBandClosed(vb::CommandBarBand& band);
    void OnBandHidden(vb::CommandBarBand& band);
    // Saves and loads the user's command-bar changes (the layout file) and recomputes the layout.
    void SaveLayoutChanges(const QString& path);
    bool LoadLayoutChanges(const QString& path);
    void RecalcLayout();

    // ---- documents
    bool Save();
    void SaveAs();
    void GetDir();
    bool Cancel = false;
    vb::CommonDialog cdlEdit;
    std::unique_ptr<cMRUFileList> moMRU;
    void DisplayMRU();

    // ---- hidden menus: command targets and the editor's right-click menus
    QMenu* mnuInsert = nullptr;
    QMenu* mnuTableAttributes = nullptr;
    QMenu* mnuFont = nullptr;
    QAction* mnuLastPos = nullptr;
    QAction* mnuLastPosSeparator = nullptr;
    QAction* mnuInsertPaste = nullptr;
    QAction* mnuMyPasteseparator = nullptr;
    QAction* mnuTablePad = nullptr;
    QAction* mnuTableSpace = nullptr;
    QAction* mnuFormatDefinition = nullptr;
    QAction* mnuDefinitionSeparator = nullptr;
    QAction* mnuFormatCut = nullptr;
    QAction* mnuFormatCopy = nullptr;
    QAction* mnuMyCopySeparator = nullptr;
    QAction* mnuWhollll = nullptr;
    QAction* mnuFormatInsert = nullptr;
    // Adds an item to a hidden menu: named, captioned, running handler when chosen.
    QAction* AddMenuItem(QMenu* menu, const QString& name, const QString& caption,
                         std::function<void()> handler = {});
    QAction* AddMenuSeparator(QMenu* menu, const QString& name);

    // ---- assistants
    // Opens an assistant by its form name as its line in the assistant registry says
    // (assistants/Registry.cpp), or the other way when the caller names it (a form that one caller shows
    // modal and another modeless). A name no line registers opens nothing.
    void OpenAssistant(const QString& name);
    void OpenAssistant(const QString& name, Assistants::Opens how);
    // Whether OpenAssistant opens anything for the name (a registry line or a stand-in).
    bool HasAssistant(const QString& name) const;
    // Stand-ins: an opener here is used instead of the registry's line (tests record what opens).
    QHash<QString, std::function<void()>> AssistantOpeners;
    // The page's style block handed to the style-sheet builder or the meta tag assistant by the command
    // that opens it (empty when the page has none); the assistant takes it as it loads. The user's
    // clipboard is left alone.
    QString TakeStyleBlock();
    QString StyleBlockHandOver;

    // ---- command dispatch and document commands [dispatch]
    // Every tool click and shortcut of the command bars arrives here (see CommandDispatch).
    void DispatchCommandTool(const QString& toolName, const QVariant& tag = QVariant());
    void mnuUnderFile(int index);
    void mnuUnderNew(int index);
    void FileOpen();
    void OpenTheFile(const QString& path, const QString& title);
    // The one rule of every way a file opens: a file already open in an editor window (by any name of
    // it, links followed) is not opened again; that window comes to the front as it is, unsaved edits
    // and all. True when one did.
    bool ShowOpenDocument(const QString& path);
    void OpenRecentFile(int entry);
    void OpenDroppedFile(const QString& path);
    void OpenFile(const QString& name);
    void OutsideLoad(const QString& strFileToLoad);
    QString sFile;
    void NotYetAvailable();
    // Edit menu and clipboard
    void mnuEditUnder(int index);
    void Find();
    void Replace();
    void CopySelection();
    void DeleteSelection();
    void mnuFormatDefinition_Click();
    void mnuLastPos_Click();
    // Printing and publishing
    void DoPrint();
    void DoPublishing();
    // ---- start-up, panes, status bar [startup]
    void CheckMRUKey();
    void LoadRecentFiles();
    void DockPanes();
    void DoTabs(const QString& ToolBoxTags);
    void doCaptions();
    void mnuFileMgr();
    void ToggleDataServerPane();
    void ToggleCodeLibraryPane();
    void OnChildBandChange(vb::CommandBarBand& child);
    void ChangeEditorFont();
    // The status bar's font panel names the editor font of the page shown: "Choose Font/Size" while no
    // font is chosen, and nothing when no page is open or the active page shows its Preview tab.
    void ShowFontPanel();
    static QString FontPanelText(bool pageShown);
    void mnuWindowCascade();
    void mnuWindowTileHorizontally();
    void mnuWindowTileVertically();
    void ArrangeIcons();
    // Start-up: the toolbox's tab style, its captions and its docked width, each passed over on its own
    // when it fails.
    void ApplyToolboxStyle(int tabStyle, const QString& childTabStyle);
    // The word-wrap caption and status panel as the active window's own state says.
    void ShowWordWrapState(bool wrapOn);
    // The status bar's time and date panels.
    void ShowClock();
    bool gLocalFilesPending = false;
    // Sets the hooks through which the preferences, help and editor windows reach the frame.
    void SetFrameHooks();
    // True while the start-up order runs.
    bool Loading() const { return m_loading; }
    std::unique_ptr<clsSubClass> m_subClass;

    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

signals:
    // The active editor window changed: another one became active, or none is left (null). The panes
    // listen to this, not to the editor windows.
    void ActiveEditorChanged(frmEdit* editor);

public:
    // A new untitled editor window, shown and active (File > New and its kin).
    frmEdit* CreateDocumentWindow();

private:
    // What an editor window tells the frame, connected when the frame shows it (frmMain_Editors.cpp):
    // its caret line, command states, activation, closing, and the frame's menus it pops up.
    void connectEditor(frmEdit* window);
    void popupEditorMenu(EditorMenu menu, QPoint at);
    void showEditorMenuItems(EditorMenuItems items, bool on);
    // Sends ActiveEditorChanged when the active editor window is not the one last told.
    void noteActiveEditor();
    QPointer<frmEdit> m_activeEditor;
    void buildHiddenMenus();
    void onSubWindowActivated(QMdiSubWindow* sub);

    QMdiArea* m_mdi;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wireCommandBar();
    bool m_loading = false;
};

template <class Family> frmMain& FrameFamily<Family>::Frame() {
    return static_cast<frmMain&>(*this);
}
template <class Family> void FrameFamily<Family>::OpenAssistant(const QString& name) {
    Frame().OpenAssistant(name);
}
template <class Family> void FrameFamily<Family>::OpenAssistant(const QString& name, Assistants::Opens how) {
    Frame().OpenAssistant(name, how);
}
template <class Family> frmEdit& FrameFamily<Family>::ActiveForm() {
    return Frame().ActiveForm();
}

namespace HTMLModule {
// A new editor window for the file panes: created, shown as the active child, coloured when automatic
// colouring is on, with the editor font as the typing font.
void OpenNewEditorWindow();
} // namespace HTMLModule
