// The main frame: the multiple-document parent of the editor windows, with the command bars, the hidden
// menus that serve as command targets and right-click menus, and the document commands.
#pragma once

#include "platform/Dialogs.h"
#include "platform/Form.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class frmEdit;
class cMRUFileList;

class frmMain : public vb::Form, public vb::DefaultInstance<frmMain> {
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

    // ---- command states
    void SetupCSMenus();
    void DisplayLineNumber();
    // State of a tool of the command bars (band and tool by name); the status-bar panels are tools of
    // band "sb".
    bool ToolEnabled(const QString& band, const QString& tool) const;
    void SetToolEnabled(const QString& band, const QString& tool, bool on);
    bool ToolChecked(const QString& band, const QString& tool) const;
    void SetToolChecked(const QString& band, const QString& tool, bool on);
    QString ToolCaption(const QString& band, const QString& tool) const;
    void SetToolCaption(const QString& band, const QString& tool, const QString& caption);
    bool BandVisible(const QString& band) const;
    void SetBandVisibleFlag(const QString& band, bool visible);
    // Saves and loads the user's command-bar changes (the layout file) and recomputes the layout.
    void SaveLayoutChanges(const QString& path);
    bool LoadLayoutChanges(const QString& path);
    void RecalcLayout();

    // ---- documents
    bool Save();
    void SaveAs();
    void GetDir();
    void RecolorDocument();
    bool Cancel = false;
    vb::CommonDialog cdlEdit;
    std::unique_ptr<cMRUFileList> moMRU;
    void DisplayMRU();

    // ---- writing helpers: saving and re-selecting the selection around a wrap, fixed colours
    void PreHighlight();
    // Selects the saved selection again where the wrap wrote it (see WriteSavedSelection).
    void Highlight();
    // Selects gHighlightText, searched without regard to case from the saved caret.
    void FindAndHighlight();
    // Writes gSavedSelText at the caret and remembers where, for Highlight.
    void WriteSavedSelection();
    // Remembers that the saved selection was written back at pos (for writers that write it inside a
    // larger text).
    void NoteSavedSelectionAt(qsizetype pos) { m_highlightPos = pos; }
    void ColorBlack();
    void ColorTable();
    void Underline();
    void SubColor();
    void SubBold();
    void TableStart();
    void TableEnd();
    void CenterStart();
    void CenterEnd();
    void Unorder();
    void Order();
    void BoldStart();
    void EndBold();
    void colorBold();
    void ColorForms();
    qint32 gScanPos = 0;
    qint32 gScanEnd = 0;
    qint32 gScanColor = 0;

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

    // Command families add their procedures in their own block below, each implemented in its own .cpp.
    // ---- whole-document colouring, field scan, document-wide transforms [colouring]
    // ---- format, special character, section and list commands [format-commands]
    // ---- head, link, table and frame commands [markup-commands]
    // ---- ASP, script, encoding and JavaScript commands [script-commands]
    // The ASP menu (frmMain_Asp.cpp)
    void mnuUnderASP(int index);
    void mnuUnderASPConvert(int index);
    void mnuOScript();
    void mnuCScript();
    void mnuSurround();
    void ASPSurround();
    // Server encoder calls (frmMain_Encoding.cpp)
    void doHTMLEncode();
    void DoURLEncode();
    // The JavaScript menu (frmMain_JavaScript.cpp)
    void DoJs();
    void DoInsertDynamic();
    void DoMouseStatus();
    void DoWithFunctionOnMouseOver();
    void DoWithFunctionOnMouseOut();
    void mnuInsertScript_Click();
    void mnuInsertDynamic_Click();
    void mnuMouseStatus();
    void mnuJavaMouseOver_Click();
    void mnuJavaMouseOut_Click();
    void mnuInsertJavaFor_Click();
    void mnuInsertJavaFunction_Click();
    void mnuInsertJavaIf_Click();
    void mnuInsertJavaElse_Click();
    void mnuInsertJavaWhile_Click();
    void mnuInsertJavaWith();
    QMenu* mnuInsertJava = nullptr;
    // Form field validation script (frmMain_Validation.cpp)
    void AddValidation();
    // Scans the active document's form fields and returns the names as the focus dialog's field list
    // then holds them (document order, no repeats). The form-field scan installs it; unset, the
    // document counts as having no fields.
    std::function<QStringList()> ScanFormFieldNames;
    // The member menus that complete ASP code at the caret (frmMain_AspMembers.cpp). A menu array is
    // a list of items named "array(index)".
    QMenu* mnuConnection = nullptr;
    QMenu* mnuRecordset = nullptr;
    QMenu* mnuCursors = nullptr;
    QMenu* mnuLockType = nullptr;
    QMenu* mnuFileSystem = nullptr;
    QMenu* mnuServer = nullptr;
    QMenu* mnuCreateObject = nullptr;
    QMenu* mnuVBDateTime = nullptr;
    QMenu* mnuVar = nullptr;
    QMenu* mnuSetVar = nullptr;
    QMenu* mnuResponseContent = nullptr;
    QMenu* mnuRequestContent = nullptr;
    QList<QAction*> mnuUnderConnMeth, mnuUnderConnProp, mnuUnderMeth, mnuUnderProp, mnuUnderCursors,
        mnuUnderlock, mnuUnderFSOFile, mnuunderFolder, mnuUnderInfo, mnuUnderServer, mnuUnderCreate,
        mnuUnderDateTime, mnuUnderVar, mnuUnderSet, mnuUnderResp, mnuUnderRequestContent;
    void mnuUnderConnMeth_Click(int index);
    void mnuUnderConnProp_Click(int index);
    void mnuUnderMeth_Click(int index);
    void mnuUnderProp_Click(int index);
    void mnuUnderCursors_Click(int index);
    void mnuUnderlock_Click(int index);
    void mnuUnderFSOFile_Click(int index);
    void mnuunderFolder_Click(int index);
    void mnuUnderInfo_Click(int index);
    void mnuUnderServer_Click(int index);
    void mnuUnderCreate_Click(int index);
    void mnuUnderDateTime_Click(int index);
    void mnuUnderVar_Click(int index);
    void mnuSetVar_Click();
    void mnuUnderSet_Click(int index);
    void mnuUnderResp_Click(int index);
    void mnuUnderRequestContent_Click(int index);
    // The web address the Response menu's Redirect item writes.
    static inline const QString kRedirectAddress = QStringLiteral("http://www.example.com/");
    // ---- command dispatch and document commands [dispatch]
    // Every tool click and shortcut of the command bars arrives here (see CommandDispatch).
    void DispatchCommandTool(const QString& toolName, const QVariant& tag = QVariant());
    void mnuUnderFile(int index);
    void mnuUnderNew(int index);
    void FileOpen();
    void OpenTheFile(const QString& path, const QString& title);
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

    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    frmEdit* CreateDocumentWindow();
    void buildHiddenMenus();
    void buildScriptMenus(); // the member menus and the JavaScript menu
    void buildJavaScriptMenu();
    void onSubWindowActivated(QMdiSubWindow* sub);

    QMdiArea* m_mdi;
    struct ToolState {
        bool enabled = true;
        bool checked = false;
        QString caption;
    };
    QHash<QString, ToolState> m_tools;
    qsizetype m_highlightPos = -1;
};
