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
class clsSubClass;
namespace Assistants {
enum class Opens : int;
}
namespace vb {
class CommandBar;
class CommandBarBand;
class CommandBarTool;
class ListBox;
} // namespace vb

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
    void RecolorDocument();
    bool Cancel = false;
    vb::CommonDialog cdlEdit;
    std::unique_ptr<cMRUFileList> moMRU;
    void DisplayMRU();

    // ---- writing helpers: saving and re-selecting the selection around a wrap, fixed colours (each the
    // writing wing's step under the frame's name; see writing/WriteStep.h)
    void PreHighlight();
    // Selects the saved selection again: where the open write step wrote it back, else searched from the
    // saved caret.
    void Highlight();
    // Selects gHighlightText, searched without regard to case from the saved caret.
    void FindAndHighlight();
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
    // Colouring: RecolorDocument (above) keeps the changed state and the caret; NewColorTags freezes the
    // view and shows the hourglass around ColorAllTags, which tidies the list tags, colours the server
    // script blocks (ASPColor) and every "<...>" span by its leading characters (IsTag), in one pass.
    void NewColorTags();
    void ColorAllTags();
    // Colours the current selection as the tag span would be coloured (nothing for an unknown tag).
    void IsTag(const QString& span);
    void ASPColor();
    void TagStart();
    // The field lists of the request assistant, the focus dialog and the tab-order dialog, filled from
    // the Name values of the document's INPUT, TEXTAREA, SELECT and OPTION tags.
    void GetFormFields();
    void IsFormField(const QString& span);
    void DoFields();
    QString gFieldTagText; // the tag IsFormField was given last
    void GetVariablesMain();
    void GetVariablesMain2();
    void GetVariablesMain3();
    void GetVariablesMain4();
    void GetVariablesMain5();
    // The Web Page menu (by item index) and the whole-document passes behind it.
    void mnuUnderWebPage_Click(int Index);
    void View();
    void TotalClean();
    void Clean13();
    void SearchTab();
    void Search3();
    void DoWordWrap();
    void SetTagCase(int mode); // 1 lower, 2 upper
    void TagzLower();
    void TagzUpper();
    // The Go To Line Number command: word wrap off, then the Go To dialog.
    void GoToLineNumber();
    // Adds the document's absolute link targets (addresses beginning with "http") to the links list.
    void ListLinks(vb::ListBox& List1);
    // The Convert items of the Web Page menu.
    void mnuCnvrt_Click();
    void mnuExtToHTML_Click();
    void mnuHTMLtoIntl_Click();
    void mnuTxtToHTML_Click();
    // Windows of later subsystems that these commands open: the tag stripper, given the active
    // document's file, and the publish dialog. Nothing happens while a hook is not set.
    std::function<void(const QString& path)> ShowTagStripper;
    std::function<void()> ShowPublishDialog;
    // ---- format, special character, section and list commands [format-commands]
    // Format wraps: bold, italic, the alignments and centring are whole commands (the tag tree calls
    // some of them); the menu items' handlers only call them.
    void Bold();
    void Italics();
    void AlignLeft();
    void AlignRight();
    void Center();
    void Full();
    void mnuFontBold_Click();
    void mnuFontItalics_Click();
    void mnuFormatUnderline_Click();
    void mnuTextAlignLeft_Click();
    void mnuTextAlignCenter_Click();
    void mnuTextAlignRight_Click();
    void mnuFull_Click();
    void mnuHeaderUnder_Click(int Index);   // H1 .. H6 for 0 .. 5
    void mnuFontSizeUnder_Click(int Index); // font size 1 .. 6 for 0 .. 5
    void mnuTextLine_Click();
    void mnuTextFull_Click();
    void mnuTextPre_Click();
    void mnuTextBlock_Click();
    void mnuDIRBreak_Click();
    void mnuFPChange_Click();
    void mnuTextSup_Click();
    void mnuTextSub_Click();
    void mnuTextComment_Click();
    // The font colour: the selection wrapped in a font tag of the chosen colour and shown in it.
    void mnuTextFontColor_Click();
    // Special characters and section tags
    void mnuSpecialNon_Click();
    void mnuSpecialAmp_Click();
    void mnuSpecialTM_Click();
    void mnuInsertSpecialReg_Click();
    void mnuSpecialCopyright_Click();
    void mnuSpecialRight_Click();
    void mnuSpecialLeft_Click();
    void DoBreak();
    void mnuTagLine_Click();
    void mnuTagPara_Click();
    void mnuTagHR_Click();
    // Lists
    void DoUnOrdered();
    void DoOrdered();
    void DoMenu();
    void DoList();
    void DoListItem();
    void Dir();
    void mnuUn_Click();
    void mnuOrdered_Click();
    void mnuListMenu_Click();
    void mnuListDef_Click();
    void mnuListItem_Click();
    void mnuDIR_Click();
    void mnuListTitle_Click();
    void mnuListDefItem_Click();
    void mnuListAssistant_Click();
    // ASP.NET page skeletons
    void doASPNetVB();
    void doASPNetCSharp();
    void doDotNetForm();
    // The select list creator (Select List, DropDownList), shown modal.
    void ShowSelectListGenerator();
    // ---- head, link, table and frame commands [markup-commands]
    // The hidden Insert menu's Table (with Cell Attributes), Frames, Meta Tags and StyleSheets items and
    // "Name=".
    void BuildMarkupMenus();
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

    // head: meta tags and style sheets
    void DoKeywords();
    void DoDescription();
    void DoAuthor();
    void DoRefresh();
    void mnuNoCache_Click();
    void mnuInsertStyleEmbed_Click();
    void InsertLink();
    void InsertStyle();
    void mnuCreate_Click();
    void mnuMetaTagAssistant_Click();
    // links, names and backgrounds
    void mnuInsertName_Click();
    void mnuWebFixed_Click();
    // the items that only open an assistant (frmMain_Launchers.cpp)
    void mnuInsertAnchor_Click();
    void mnuInsertLink_Click();
    void mnuInsertMailto_Click();
    void mnuInsertImage_Click();
    void ImageSelect();
    void mnuWebImage_Click();
    void mnuInternational_Click();
    void mnuFocus_Click();
    void mnuTabs_Click();
    void mnuFormsAssistant_Click();
    void mnuInsertFormContents_Click();
    void mnuFormatAssistant_Click();
    void mnuPick_Click();
    void mnuSafe_Click();
    // tables
    void Table();
    void Row();
    void mnuTableBorder_Click();
    void mnuInsertTableColspan_Click();
    void mnuInsertTableRowspan_Click();
    void mnuInsertTableNoWrap_Click();
    void mnuTableVert_Click();
    void mnuTableHor_Click();
    void mnuTableWidth_Click();
    void mnuTableHeight_Click();
    void mnuTableSpace_Click();
    void mnuTablePad_Click();
    void mnuTableBackground_Click();
    void mnuBkgColor_Click();
    // The table cell assistant (modal, on the saved selection and caret) and the table assistant.
    void Cell();
    void mnuTableCell_Click();
    void mnuTableWizard_Click();
    // table from text
    void mnuCreateTable_Click();
    void TableFromText();
    QString FormatCells(const QString& line);
    // frames
    void mnuInsertFramesRows_Click();
    void mnuInsertFramesColumns_Click();
    void mnuInsertFramesScroll_Click();
    void mnuInsertFramesName_Click();
    void mnuInsertFramesTarget_Click();
    void mnuInsertFramesAttWidth_Click();
    void mnuInsertFramesAttHeight_Click();
    void mnuInsertFramesAttNoRe_Click();
    void mnuInsertFramesAttNoFra_Click();
    void mnuInsertFramesAttShow_Click();
    void mnuInsertFrame_Click();
    // ---- ASP, script, encoding and JavaScript commands [script-commands]
    // The ASP menu (frmMain_Asp.cpp)
    void mnuUnderASP(int index);
    void mnuUnderASPConvert(int index);
    void mnuUnderConnection(int index);
    void mnuOScript();
    void mnuCScript();
    void mnuSurround();
    void ASPSurround();
    // Insert > Date/Time (ASP): the date assistant writes at the caret kept here.
    void mnuDateTime();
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
    void mnuOpenAssist_Click();
    // Nav Bar: gSavedSelStart := the caret, then the rollover generator's count dialog (frmGen1)
    void ShowRolloverGenerator();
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
    // ---- code library commands [code-library]
    // Insert > Code Library by item index: 0 the Code Librarian, 1 Insert Code into Library; an error
    // gives the focus back to the editor and reports nothing.
    void mnuCodeBank(int Index);
    // With a selection: the Code Librarian in add mode, the selection as the new snippet's code.
    void InsertCode();
    // The hidden Insert menu's Code Library items.
    void BuildCodeLibraryMenu();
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
    // Sets the hooks through which the preferences and help windows reach the frame.
    void SetFrameHooks();
    // True while the start-up order runs.
    bool Loading() const { return m_loading; }
    std::unique_ptr<clsSubClass> m_subClass;

    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    frmEdit* CreateDocumentWindow();
    void buildHiddenMenus();
    void buildScriptMenus(); // the member menus and the JavaScript menu
    void buildJavaScriptMenu();
    void onSubWindowActivated(QMdiSubWindow* sub);

    QMdiArea* m_mdi;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wireCommandBar();
    bool m_loading = false;
};
