// Every caption of the main frame's command bars, tool by tool and in order, exactly as the program
// shows it: the menus and their popups, the toolbars, the status panels, the toolbox tabs' pane hosts
// and the tools on no band that commands still name.
#include "platform/CommandBar.h"
#include "shell/CommandBarLayout.h"
#include "support/TestEnv.h"

#include <QMainWindow>
#include <QtTest>
#include <memory>
#include <vector>

using namespace vb;

namespace {

// A separator in place of a caption; its name is checked only where one is given.
constexpr const char* kSep = nullptr;
// The caption begins with the text given (the rest is the program's own choice).
constexpr bool kStartsWith = true;

// One expected tool, checked by matches() and written out for failure texts by wanted(). Two
// pointers carry special meanings: a null caption stands for a separator, while an empty caption
// "" stands for a real tool whose caption must be empty, as with miFMRU1 to miFMRU4. Swapping one
// for the other changes the kind of tool that is accepted, not just the text.
struct Expected {
    // An empty name is a wildcard only on a separator, where {"", kSep} accepts any separator. On
    // a captioned entry, "" would demand a tool whose own name is empty; only null skips the name
    // check there, and it also loosens the caption check, since "&" is then ignored.
    const char* name; // null: any name (the menu bar's openers)
    // Compared character for character when a name is given, so the "&" of a mnemonic, trailing
    // dots and trailing spaces all count: "&New" does not match "New", and "&Fixed Background "
    // needs its last space.
    const char* caption;
    // Has an effect only on entries with both a name and a caption: matches() returns for
    // separators and for null names before it looks at this flag. Entries written with two values
    // get false, an exact comparison.
    bool startsWith = false;
};

// The expected contents of one band. The same tool name may stand in several bands with a
// different caption in each: miLink is "Lin&k" in miInsert, "&Link" in the band miLink and "Insert
// Link" in barStandard. That is why captions are listed under their band and not once for each
// tool name.
struct BandCaptions {
    // The key given to CommandBar::Band(), and also the name of the test's data row, so one band
    // can be run or found in the output by itself. It should be unique in the table, otherwise two
    // rows would check the same band.
    const char* band;
    // Position matters: entry i is compared with the band's tool i. Separators take up a position
    // and count towards the size, so the two in a row in miFormat and the one at its end must both
    // stay listed.
    std::vector<Expected> tools;
};

// Gives the one table that the data function, the test itself and noBandLeftOut() share. A band
// added to the layout with tools in it needs an entry here, unless it is of a kind that
// noBandLeftOut() passes over. Entries can be put in any order among themselves, since each band
// is looked up by name, but the tools inside an entry cannot.
const std::vector<BandCaptions>& expectedBands() {
    // Built on the first call and kept until the program ends. The reference to an entry that
    // everyToolOfEveryBand() holds therefore stays valid, and a row number taken in the data
    // function still names the same entry when the test reads it back.
    static const std::vector<BandCaptions> bands = {
        {"Main Menu",
         {{nullptr, "File"},
          {nullptr, "Edit"},
          {nullptr, "View"},
          {nullptr, "Insert"},
          {nullptr, "Format"},
          {nullptr, "ASP.Net"},
          {nullptr, "ASP"},
          {nullptr, "JavaScript"},
          {nullptr, "Web Page"},
          {nullptr, "Window"},
          {nullptr, "Help"}}},
        {"miFile",
         {
             {"miFNewTop", "&New"},
             {"miFOpen", "&Open..."},
             {"miClose", "&Close"},
             {"", kSep},
             {"miFSave", "&Save"},
             {"miFSaveAs", "Save &As..."},
             {"", kSep},
             {"miPreferences", "P&references"},
             {"", kSep},
             {"miFPrint", "&Print..."},
             {"miFMRUSep", kSep},
             {"miFMRU1", ""},
             {"miFMRU2", ""},
             {"miFMRU3", ""},
             {"miFMRU4", ""},
             {"", kSep},
             {"miFExit", "E&xit"},
         }},
        {"miNew",
         {
             {"miFNew", "Generic ASP/HTML &File"},
             {"miGlobalASA", "&Global ASA"},
             {"miCodePage", "&Code Behind Page"},
             {"miFASPNet", "ASP.&Net Page"},
         }},
        {"miCodeBehindNew",
         {
             {"miCBCSharp", "C #"},
             {"miCBVB", "VB"},
         }},
        {"miASPNetNew",
         {
             {"miASPNetC", "&C# Page"},
             {"miASPNetVB", "&VB Page"},
         }},
        {"miEdit",
         {
             {"miEUndo", "&Undo"},
             {"", kSep},
             {"miECut", "C&ut"},
             {"miECopy", "&Copy"},
             {"miEPaste", "&Paste"},
             {"miEClear", "C&lear"},
             {"", kSep},
             {"miEFind", "&Find..."},
             {"miFindNext", "Find &Next"},
             {"miEReplace", "&Replace..."},
             {"", kSep},
             {"miESelectAll", "Select &All"},
             {"miDefinition", "Definition"},
         }},
        {"miView",
         {
             {"miASPStructuresToolbar", "ASP Structures Toolbar"},
             {"miHTMLToolbar", "HTML Toolbar"},
             {"miBarDotNetAssistants", "DotNet Assistants"},
             {"miBarDotNetForms", "DotNet Forms"},
             {"miCodeBlocks", "DotNet Code Blocks"},
             {"miWebrixToolbox", "&Webrix Toolbox"},
             {"miDataMgr", "Webrix Data"},
             {"miCodeLib", "Webrix Code"},
         }},
        {"miInsert",
         {
             {"miAnchor", "&Anchor"},
             {"miLink", "Lin&k"},
             {"miImage", "&Image"},
             {"", kSep},
             {"miDate/Time(ASP)", "&Date/Time (ASP)"},
             {"", kSep},
             {"miFrames", "F&rames"},
             {"miForm", "&Form"},
             {"", kSep},
             {"miSpecialCharacters", "S&pecial Characters"},
             {"miHTMLSectionTags", "&HTML Section Tags"},
             {"miMetaTags", "&Meta Tags"},
             {"", kSep},
             {"miTable", "&Table"},
             {"miList", "&List"},
             {"", kSep},
             {"miStyleSheets", "&StyleSheets"},
             {"", kSep},
             {"miInsertName", "Insert \"&Name=\""},
             {"", kSep},
             {"miCodeLibrary", "Code Library"},
         }},
        {"miLink",
         {
             {"miLink", "&Link"},
             {"miMailTo", "MailTo"},
         }},
        {"miFrames",
         {
             {"miFramesetWithRows", "Frameset With &Rows"},
             {"miFramesetWithColumns", "Frameset With Columns"},
             {"miNewFrameSource", "&New Frame Source"},
             {"", kSep},
             {"miFramesAssistant", "F&rames Assistant"},
             {"", kSep},
             {"miName", "N&ame"},
             {"miTarget", "Ta&rget"},
             {"", kSep},
             {"miAttributes", "&Attributes"},
         }},
        {"miAttributes",
         {
             {"miMarginWidth", "Margin &Width"},
             {"miMarginHeight", "Margin &Height"},
             {"miNoResize", "No &Resize"},
             {"", kSep},
             {"miNoFramesTag", "&No Frames Tag"},
             {"miShowLinksinFrame", "Show &Links in Frame"},
         }},
        {"miForm",
         {
             {"miFormAssistant", "Form &Assistant"},
             {"miFormContentsAssistant", "&Form Contents Assistant"},
             {"miSelectList", "Select &List"},
             {"", kSep},
             {"miSetFormFieldFocus", "&Set Form Field Focus"},
             {"miSetFormFieldTabIndex", "Set Form Field &Tab Index"},
             {"miFormValidation", "Form Field Validation"},
         }},
        {"miSpecialCharacters",
         {
             {"miInternationalCharacters", "&International Characters"},
             {"", kSep},
             {"miNonBreakingSpace", "&Non Breaking Space"},
             {"miAmpersand", "&Ampersand"},
             {"miTrademark(TM)", "&Trademark (TM)"},
             {"miRegisteredTrademark", "&Registered Trademark"},
             {"miCopyright", "&Copyright"},
             {"", kSep},
             {"mi>", "&>"},
             {"mi<", "&<"},
         }},
        {"miHTMLSectionTags",
         {
             {"miLineBreak<BR>", "Line &Break <BR>"},
             {"miParagraph<P>", "&Paragraph <P>"},
             {"miHorizontalRule<HR>", "&Horizontal Rule <HR>"},
         }},
        {"miMetaTags",
         {
             {"miKeywords", "&Keywords"},
             {"miDescription", "&Description"},
             {"miAuthor", "&Author"},
             {"miNo-Cache", "&No-Cache"},
             {"miRefresh", "&Refresh"},
             {"miMetaTagAssistant", "&Meta Tag Assistant"},
         }},
        {"miTable",
         {
             {"miTableTag", "&Table Tag"},
             {"miTableRow", "Table &Row"},
             {"miTableCell", "Table &Cell"},
             {"", kSep},
             {"miBackgroundColor", "&Background Color"},
             {"", kSep},
             {"miCellAttributes", "Cell &Attributes"},
             {"", kSep},
             {"miCreateTableFromText", "Create Table From Text"},
             {"miTableAssistant", "Table &Assistant"},
         }},
        {"miCellAttributes",
         {
             {"miCellAlignment(Vertical)", "Cell Alignment(&Vertical)"},
             {"miCellAlignment(Horizontal)", "Cell Alignment(&Horizontal)"},
             {"", kSep},
             {"miCellWidth", "Cell &Width"},
             {"miCellHeight", "Cell Height"},
             {"", kSep},
             {"miCellSpacing", "Cell &Spacing"},
             {"miCellPadding", "Cell &Padding"},
             {"", kSep},
             {"miColSpan", "&ColSpan"},
             {"miRowSpan", "&RowSpan"},
             {"", kSep},
             {"miBackgroundColor", "&Background Color"},
             {"", kSep},
             {"miNoWrap", "&NoWrap"},
         }},
        {"miList",
         {
             {"miUnorderedList", "&Unordered List"},
             {"miOrderedList", "&Ordered List"},
             {"miMenuList", "&Menu List"},
             {"miListItem", "&List Item"},
             {"", kSep},
             {"miDefinitionList", "&Definition List"},
             {"miDefinitionTitle", "Definition &Title"},
             {"miDefinitionItem", "Definition &Item"},
             {"", kSep},
             {"miDirectoryList", "Directory List"},
             {"miListAssistant", "List &Assistant"},
         }},
        {"miStyleSheets",
         {
             {"miEmbeddedStyles", "&Embedded Styles"},
             {"miLinkToStylesheet", "&Link To Stylesheet"},
             {"miCreateStyleSheet", "&Create/Edit StyleSheet"},
         }},
        {"miCodeLibrary",
         {
             {"miCodeLibrarian", "&Code Librarian"},
             {"miInsertCodeintoLibrary", "Insert Code into Library"},
         }},
        {"miFormat",
         {
             {"miFoBold", "&Bold"},
             {"miFoItalic", "&Italic"},
             {"miFoUnderline", "&Underline"},
             {"", kSep},
             {"", kSep},
             {"miAlign", "Align"},
             {"", kSep},
             {"miHeader", "Hea&der"},
             {"miFont", "&Font"},
             {"", kSep},
             {"miNoLineBreaks(N)", "No Line Breaks (N)"},
             {"miPreformatted", "P&reformatted"},
             {"miBlockQuote", "B&lock Quote"},
             {"miDIR", "DIR"},
             {"", kSep},
             {"miSuperscript", "Su&perscript"},
             {"miSubscript", "Su&bscript"},
             {"", kSep},
             {"miComment", "Co&mment"},
             {"", kSep},
         }},
        {"miAlign",
         {
             {"miFoLeft", "&Left"},
             {"miFoCenter", "&Center"},
             {"miFoRight", "&Right"},
             {"miFoFull", "Full Justification"},
         }},
        {"miHeader",
         {
             {"miH1", "H&1"},
             {"miH2", "H&2"},
             {"miH3", "H&3"},
             {"miH4", "H&4"},
             {"miH5", "H&5"},
             {"miH6", "H&6"},
         }},
        {"miFont",
         {
             {"miFoColor", "&Color"},
             {"miSize", "&Size"},
             {"", kSep},
             {"miFontFormatAssistant", "&Font Format Assistant..."},
         }},
        {"miSize",
         {
             {"miFontSize1", "Font Size &1"},
             {"miFontSize2", "Font Size &2"},
             {"miFontSize3", "Font Size &3"},
             {"miFontSize4", "Font Size &4"},
             {"miFontSize5", "Font Size &5"},
             {"miFontSize6", "Font Size &6"},
         }},
        {"miDotNet",
         {
             {"miDotNetAssistants", "&Assistants"},
             {"miData", "&Data"},
             {"miClass", "&Class"},
             {"", kSep},
             {"miWebControls", "&Web Controls"},
             {"", kSep},
             {"miDotNetInsert", "&Insert"},
             {"miForm", "&Form"},
             {"", kSep},
             {"miComment", "&Comment"},
             {"miEvents", "&Events"},
         }},
        {"miDotNetAssistants",
         {
             {"miAdRotator", "Ad Rotator"},
             {"miDataGridAssistant", "&DataGrid"},
             {"miDataListAssistant", "Data&List"},
             {"miImportNamespace", "&Import Name Space"},
             {"miPageDirectives", "&Page Directives"},
             {"miTextControl", "&Text Control"},
             {"miUserControl", "&User Control Registration"},
             {"miDotNetValidator", "&Validator"},
             {"miSub", "Sub Assistant"},
         }},
        {"miDotNetData",
         {
             {"miDataSet", "&DataSet"},
             {"miDataReader", "Data &Reader"},
         }},
        {"miDataSet",
         {
             {"miSQL", "&SQL Client Connection/Adapter"},
             {"miOleDb", "&OleDb Connection/Adapter"},
         }},
        {"miDataReader",
         {
             {"miSQLReader", "SQL Connection"},
             {"miOleDbReader", "OleDb Connection"},
         }},
        {"miClass",
         {
             {"miClassVB", "&VB"},
             {"miClassC#", "&C#"},
         }},
        {"miClassVB",
         {
             {"miNewClassVB", "&New Class"},
             {"miImportsVB", "&Imports"},
             {"miNamespaceVB", "&Namespace"},
             {"miAddProcVB", "&Add Procedure"},
         }},
        {"miClassC#",
         {
             {"miNewClassC#", "&C#"},
             {"miUsingC#", "&Using"},
             {"miNamespaceC#", "&Namespace"},
             {"miAddProcC#", "&Add Procedure"},
         }},
        {"miWebControls",
         {
             {"miButton", "&Button"},
             {"miCalendar", "&Calendar"},
             {"miDataGrid", "&DataGrid"},
             {"miDataList", "Data&List"},
             {"miHyperLink", "&HyperLink"},
             {"miDotNetImage", "&Image"},
             {"miImageButton", "Image&Button"},
             {"miLabel", "&Label"},
             {"miLinkButton", "Link&Button"},
             {"miLiteral", "Literal"},
             {"miPanel", "&Panel"},
             {"miPlaceholder", "PlaceHolder"},
             {"miRepeater", "&Repeater"},
             {"miTable", "&Table"},
         }},
        {"miDotNetTable",
         {
             {"miDotNetTableStructure", "&Table Structure"},
             {"miDotNetTableRow", "Table &Row"},
             {"miDotNetTableCell", "Table &Cell"},
             {"", kSep},
             {"miDotNetTableAssistant", "Table Assistant"},
         }},
        {"miDotNetInsert",
         {
             {"miSub", "&Sub"},
             {"miScript", "&Script"},
             {"miTemplate", "&Template"},
             {"miRunatServer", "&Runat Server"},
             {"miErrorPage", "&Page Error Page"},
             {"miNotPostBack", "&If Not Page.IsPostBack"},
             {"miDatabinderEval", "DataBinder.Eval"},
             {"miContainerDataItem", "&Container.DataItem"},
         }},
        {"miSub",
         {
             {"miVBSub", "VB"},
             {"miC#Sub", "C#"},
             {"miPage_LoadVB", "Page_Load(VB)"},
             {"miPage_LoadC#", "Page_Load(C#)"},
         }},
        {"miScript",
         {
             {"miVBHdr", "VB Header"},
             {"miC#Hdr", "C# Header"},
         }},
        {"miTemplates",
         {
             {"miHeaderTemplate", "&Header Template"},
             {"miItemTemplate", "&Item Template"},
             {"miAlternatingItem", "&Alternating Item"},
             {"miSeparatorTemplate", "&Separator Template"},
             {"miSelectedItemTemplate", "Selected Item &Template"},
             {"miEditItemTemplate", "&Edit Item Template"},
             {"miFooterTemplate", "&Footer Template"},
         }},
        {"miDotNetForms",
         {
             {"miStructure", "&Form Structure"},
             {"", kSep},
             {"miTextBox", "&Text Box"},
             {"miListBox", "&List Box"},
             {"miCheckbox", "&Check Box"},
             {"miCheckBoxList", "Check &Box List"},
             {"miDDL", "&Drop Down List"},
             {"miRadioButton", "&Radio Button"},
             {"miRadioButtonList", "RadioButtonList"},
         }},
        {"miComment",
         {
             {"miDotNetComment", "&Comment"},
             {"miDotNetRemoveComment", "&Remove Comment"},
         }},
        {"miDotNetEvents",
         {
             {"miOnClick", "&OnClick"},
             {"miOnServerClick", "On&ServerClick"},
         }},
        {"miASP",
         {
             {"miConnection", "&Connection"},
             {"", kSep},
             {"miRequest", "Re&quest"},
             {"miResponse", "&Response"},
             {"miReplaceAssistant", "Replace &Assistant"},
             {"", kSep},
             {"miIncludeFile", "&Include File"},
             {"miGetFormFieldNames", "&Get Form Field Names"},
             {"miSessionDefinition", "&Session Definition"},
             {"", kSep},
             {"miVBScriptHeader", "&VB Script Header"},
             {"miScriptRunat", "Script R&unat"},
             {"miOpen/CloseScript", "&Open/Close Script"},
             {"", kSep},
             {"miHTMLEncode", "&HTML Encode"},
             {"miURLEncode", "&URL Encode"},
             {"", kSep},
             {"miConvert", "Co&nvert"},
             {"", kSep},
             {"miCreateASPHitCounter", "Create AS&P Hit Counter"},
         }},
        {"miConnection",
         {
             {"miADOAssistant", "&ADO Assistant"},
             {"miCDOAssistant", "&CDO Assistant"},
         }},
        {"miOpen/CloseScript",
         {
             {"miOpenScript", "&Open Script"},
             {"miCloseScript", "&Close Script"},
             {"miSurround", "&Surround"},
         }},
        {"miConvert",
         {
             {"miSQL-TexttoNumeric", "SQL - &Text to Numeric"},
             {"miResponseWrite-ReplaceDoubleQuotes", "Response.Write-Replace &DoubleQuotes"},
         }},
        {"miJavaScript",
         {
             {"miJavaScript", "&Java Script"},
             {"miDynamicJavaScript", "&Dynamic JavaScript"},
             {"miWindowOpenAssistant", "&Window.Open Assistant"},
             {"", kSep},
             {"miValidation", "Form Validation"},
             {"", kSep},
             {"miMouseMovements", "&Mouse Movements"},
             {"", kSep},
             {"miForLoop", "&For Loop"},
             {"miFunction", "Fu&nction"},
             {"miIf", "&If"},
             {"miIfElse", "If &Else"},
             {"miWhileLoop", "&While Loop"},
             {"miWithObject", "With &Object"},
             {"", kSep},
             {"miNavBar", "Nav Bar Assistant"},
         }},
        {"miMouseMovements",
         {
             {"miStatusBarMessage", "&Status Bar Message"},
             {"miWithFunction", "&With Function"},
         }},
        {"miWithFunction",
         {
             {"mionMouseOver", "onMouseOver"},
             {"mionMouseOut", "onMouseOut"},
         }},
        {"miWebPage",
         {
             {"miSelectColors", "&Select Colors"},
             {"miBackground", "&Background"},
             {"miViewAsWebPage", "&View As Web Page"},
             {"", kSep},
             {"miColorTags", "&Color Tags"},
             {"miCleanUpHTML", "C&lean Up HTML"},
             {"miStripHTMLTags", "Strip &HTML Tags"},
             {"", kSep},
             {"miConvert", "Conver&t"},
             {"", kSep},
             {"miLowerCaseTags", "Lower Case Tags"},
             {"miUpperCaseTags", "Upper Case Tags"},
             {"", kSep},
             {"miTurnWordWrapOff", "Turn &Word Wrap Off"},
             {"", kSep},
             {"miGoToLineNumber", "&Go To Line Number"},
             {"", kSep},
             {"miPublishPage", "&Publish Page"},
         }},
        {"miSelectColors",
         {
             {"miWebrixStandard", "Webrix Standard"},
             {"miSafeWebColors", "&Safe Web Colors"},
         }},
        {"miBackground",
         {
             {"miBackgroundImage", "&Background Image"},
             {"miFixedBackground", "&Fixed Background "},
         }},
        {"miWebPageConvert",
         {
             {"miIntToHTML", "Int'l Chars > HTML Tags"},
             {"miHTMLToInt", "HTML Tags > Int'l Chars"},
             {"", kSep},
             {"miConvertOpenCloseTags", "Convert Open/Close Tags"},
             {"miTextToHTML", "Convert Text to HTML"},
         }},
        {"miWindow",
         {
             {"miWTileH", "Tile &Horizontally"},
             {"miWTileV", "Tile &Vertically"},
             {"miWCascade", "&Cascade"},
             {"miWArrangeIcons", "&Arrange Icons"},
             {"miWWindowList", ""},
         }},
        {"miHelp",
         {
             {"miAboutWebrix", "&About Webrix"},
             {"miWebrixHelp", "&Webrix Help"},
             {"miShortcutList", "Shortcut &List"},
             {"", kSep},
             {"miEmailAuthor", "Create &Support Email"},
             {"miGoToWebrixWebPage", "Go To Webrix Web Page"},
             {"", kSep},
             {"miHTML40Reference", "HTML 4.0 Reference"},
             {"miASPReferenceSite", "ASP Reference - ", kStartsWith},
             {"miSQLSyntaxReference", "&SQL Syntax Reference"},
             {"miVBScriptReference(Onlineonly)", "&VBScript Reference (Online only)"},
         }},
        {"barStandard",
         {
             {"miFNew", "&New..."},
             {"miFOpen", "&Open..."},
             {"miFSave", "&Save"},
             {"", kSep},
             {"miFPrint", "&Print..."},
             {"", kSep},
             {"miEUndo", "&Undo"},
             {"", kSep},
             {"miECut", "C&ut"},
             {"miECopy", "&Copy"},
             {"miEPaste", "&Paste"},
             {"", kSep},
             {"miEFind", "&Find..."},
             {"miEReplace", "&Replace..."},
             {"", kSep},
             {"miAnchor", "Anchor"},
             {"miLink", "Insert Link"},
             {"miImage", "Insert Image"},
             {"", kSep},
             {"miFramesAssistant", "Frames Assistant"},
             {"miFontFormatAssistant", "Font Format Assistant"},
             {"miTableAssistant", "Table Assistant"},
             {"miFormAssistant", "Form Assistant"},
             {"", kSep},
             {"miColorTags", "Color Tags"},
         }},
        {"barFormat",
         {
             {"miFoColor", "&Color"},
             {"miFoBold", "&Bold"},
             {"miFoItalic", "&Italic"},
             {"miFoUnderline", "&Underline"},
             {"", kSep},
             {"miFoLeft", "&Left"},
             {"miFoCenter", "&Center"},
             {"miFoRight", "&Right"},
             {"miFoFull", "Full Justification"},
         }},
        {"barDotNetAssistants",
         {
             {"miAdRotator", "Ad Rotator"},
             {"miDataGridAssistant", "DataGrid"},
             {"miDataListAssistant", "DataList"},
             {"miDDLAssistant", "DropDownList"},
             {"miImportNamespace", "NameSpace"},
             {"miPageDirectives", "Page Directives"},
             {"miTextControl", "Text Box"},
             {"miUserControl", "User Control"},
             {"miDotNetValidator", "Validator"},
             {"miSub", "New SubRoutine"},
         }},
        {"barCodeBlocks",
         {
             {"miDirectives", "Directives"},
             {"miDataBinding", "Data Binding Code Blocs"},
             {"miContainer", "Container.DataItem"},
             {"miDataBinderCB", "DataBinder.Eval"},
         }},
        {"barWebControls",
         {
             {"miButton", "&Button"},
             {"miCalendar", "&Calendar"},
             {"miDataGrid", "&DataGrid"},
             {"miDataList", "Data&List"},
             {"miRepeater", "&Repeater"},
             {"miTable", "&Table"},
             {"", kSep},
             {"miHyperLink", "&HyperLink"},
             {"miDotNetImage", "&Image"},
             {"miImageButton", "Image&Button"},
             {"miLinkButton", "Link&Button"},
             {"", kSep},
             {"miLabel", "&Label"},
             {"miLiteral", "Literal"},
             {"miPanel", "&Panel"},
             {"miPlaceholder", "PlaceHolder"},
         }},
        {"barDotNetForms",
         {
             {"miStructure", "&Form Structure"},
             {"", kSep},
             {"miTextBox", "&Text Box"},
             {"miListBox", "&List Box"},
             {"miCheckbox", "&Check Box"},
             {"miCheckBoxList", "Check &Box List"},
             {"miDDL", "&Drop Down List"},
             {"miRadioButton", "&Radio Button"},
             {"miRadioButtonList", "RadioButtonList"},
         }},
        // A separator between every two tools.
        {"barHTML",
         {
             {"cbDocTools<BR>", "<BR>"},
             {"", kSep},
             {"cbDocTools<P>", "<P>"},
             {"", kSep},
             {"cbDocTools<HR>", "<HR>"},
             {"", kSep},
             {"cbDocToolsTable", "Table"},
             {"", kSep},
             {"cbDocToolsRow", "Row"},
             {"", kSep},
             {"cbDocToolsCell", "Cell"},
             {"", kSep},
             {"cbDocToolsComment", "Comment"},
             {"", kSep},
             {"cbDocToolsCopyright", "Copyright"},
             {"", kSep},
             {"cbDocToolsFormContents", "Form Contents"},
             {"", kSep},
             {"cbDocToolsView", "View"},
             {"", kSep},
             {"cbDocToolsPublish", "Publish"},
         }},
        // A separator between every two tools but the last two, which read as one label.
        {"barASP",
         {
             {"cbASPSelect", "Select"},
             {"", kSep},
             {"cbASPIfThenElse", "If-Then-Else"},
             {"", kSep},
             {"cbASPDoWhile", "Do While"},
             {"", kSep},
             {"cbASPForNext", "For - Next"},
             {"", kSep},
             {"cbASPASPComment", "ASP Comment"},
             {"", kSep},
             {"cbASPUnComment", "UnComment"},
             {"", kSep},
             {"cbASP<%", "<%"},
             {"", kSep},
             {"cbASP%>", "%>"},
             {"", kSep},
             {"cbASPObjects", "Objects"},
             {"", kSep},
             {"cbASP(Response", "(Response  - "},
             {"cbASPClear)", "Clear)"},
         }},
        {"sb",
         {
             {"tStatus", "Welcome to Webrix"},
             {"tFont", "             "},
             {"tWordWrap", ""},
             {"tCAPSStatus", "CAPS"},
             {"tNUMStatus", "NUM"},
             {"tInsertStatus", "INS"},
             {"tScroll", "Scroll Lock"},
             {"tTime", "9:02 PM"},
             {"tDate", "11/8/2004"},
             {"miNewPage", "New Page"},
             {"tlRefresh", "Refresh"},
             {"miSelect", "Select"},
             {"miTips", "Tip"},
         }},
        {"barTaskbar", {{"miTaskbarWindowList", ""}}},
        {"cbTags", {{"frmTags", "Tags"}}},
        {"cbLocalFiles", {{"frmLocalFiles", "Local Files"}}},
        {"cbDirLinks", {{"frmDirLinks", ""}}},
        {"cbRemoteFiles", {{"frmRemoteFiles", "Remote Files"}}},
    };
    // The same object at every call, handed out as const, so no test can alter what a later row
    // expects.
    return bands;
}

// The tools on no band that commands still name, with their stored captions.
const Expected kLooseTools[] = {
    {"miFPrintPreview", "Print Pre&view"},
    {"miFPageSetup", "Page Set&up"},
    {"miVOptions", "&Options"},
    {"miFoParagraph", "&Paragraph..."},
    {"miJoin/OpenWebrixToolbox", "Join/Open Webrix Toolbox"},
    {"miBorder", "B&order"},
    {"miFullLineBreak", "Full Line Break"},
    {"miFPChangeBlock", "FP Change Block"},
    {"miListExternalLinks", "List &External Links"},
};

// One line of text for a tool as it really is, used only in the failure text. A tool gives its
// name and quoted caption, such as miFOpen "&Open...", and a separator gives its name alone, such
// as <separator miFMRUSep>. The layout of the line must stay the same as in wanted(), or lines
// that agree would look different when the two texts are laid side by side.
QString shown(const CommandBarTool& t) {
    // The kind decides, not an empty caption: the tools for recent files have empty captions too,
    // and they must show as miFMRU1 "" and not as separators.
    return t.Kind() == ToolKind::Separator ? QStringLiteral("<separator %1>").arg(t.Name())
                                           : t.Name() + QStringLiteral(" \"") + t.Caption() + '"';
}

// The counterpart of shown() for an expected entry. Its line can differ from the real tool's line
// even where matches() accepts the tool: a menu bar opener is written as * "File" without its real
// name or "&", a caption known only by its beginning is cut short, and a separator with any name
// allowed is written as <separator >. These texts therefore explain a failure but cannot decide
// one.
QString wanted(const Expected& e) {
    // The null test has to come first, because fromUtf8() turns a null pointer into a null string,
    // which would print like an empty name. The "*" keeps "any name" apart from "".
    const QString name = e.name ? QString::fromUtf8(e.name) : QStringLiteral("*");
    // A null caption selects the separator form, the same rule as in matches(). An empty caption
    // is not null, so {"miFMRU1", ""} still gives the quoted form with nothing between the quotes.
    return e.caption ? name + QStringLiteral(" \"") + QString::fromUtf8(e.caption) + '"'
                     : QStringLiteral("<separator %1>").arg(name);
}

// Decides whether a real tool satisfies an expected entry. The cases are taken from the loosest
// need to the strictest: a separator first, then the kind and the name, then the caption without
// "&" for entries that have no name, and last the caption exactly or by its beginning. The order
// matters, as the later lines read e.caption and t.Name() on the strength of the checks before
// them.
bool matches(const CommandBarTool& t, const Expected& e) {
    // The three name tests run from left to right: null is ruled out before *e.name reads the
    // first character, and an empty name accepts the separator before names are compared. So {"",
    // kSep} takes any separator, while {"miFMRUSep", kSep} takes only the one with that name. The
    // return also keeps a null caption from reaching the text comparisons below.
    if (!e.caption) return t.Kind() == ToolKind::Separator && (!e.name || !*e.name || t.Name() == e.name);
    // Without this a separator could pass for a tool whose expected caption is empty, if its name
    // agreed and its own caption was empty as well.
    if (t.Kind() == ToolKind::Separator) return false;
    // A wrong name fails the entry even when the caption is right. This is what keeps apart tools
    // that read alike, such as the tools miSub and miVBSub if one were put in the other's place
    // with the same caption.
    if (e.name && t.Name() != QLatin1String(e.name)) return false;
    // Made once for both comparisons below; e.caption cannot be null here, since separators have
    // already returned.
    const QString expected = QString::fromUtf8(e.caption);
    // remove() changes the string it is called on, so it works on a copy and the tool's caption
    // stays as it was. A caption "&File" becomes "File" and matches the entry {nullptr, "File"};
    // where the mnemonic stands in an opener is not checked.
    if (!e.name) return QString(t.Caption()).remove('&') == expected; // the menu bar's openers
    // With the flag set, "ASP Reference - " accepts any caption that begins with those characters,
    // including one that ends right there. Without it the whole caption must be equal, upper and
    // lower case included.
    return e.startsWith ? t.Caption().startsWith(expected) : t.Caption() == expected;
}

} // namespace

// Builds one command bar for the whole run and compares it with the tables above. Qt Test calls
// initTestCase() first, then init() before each test and each data row, and cleanupTestCase()
// last. The tests only read the bar, so they do not depend on one another's order; a test that
// changed a caption or a band would have to undo it, because the bar is not built again between
// tests.
class TestCommandBarCaptions : public QObject {
    Q_OBJECT
    std::unique_ptr<QMainWindow> m_host;
    // Set in initTestCase() and valid for the test slots only. Its host window goes away in
    // cleanupTestCase(), so nothing should use the pointer after that.
    CommandBar* m_cb = nullptr;

private slots:
    // The order is needed: the test environment first, then the window, then the bar that is given
    // that window, and last the layout that fills the bar. The captions compared are the ones the
    // layout stores, read before any clock or status update made by these tests, which is why the
    // time panel is expected to hold the fixed text "9:02 PM" and not the current time.
    void initTestCase() {
        // Comes before the first widget is made, so that the window and the bar are created in the
        // environment the other shell tests use as well.
        testenv::Init();
        // A plain main window is host enough: the tests here read the bar's tools and never show
        // the window.
        m_host = std::make_unique<QMainWindow>();
        // The main window takes ownership of the central widget, so the bare new needs no matching
        // delete.
        m_host->setCentralWidget(new QWidget);
        // Made with the host window as its argument, so the window must exist by now and must
        // outlive every use of the bar.
        m_cb = new CommandBar(m_host.get());
        // Fills the bar that was just made. Before this call there is nothing for the tests to
        // compare, and each test relies on it having run once.
        CommandBarLayout::Build(*m_cb);
    }
    // Destroys the window at the end of the run, while the application object still exists; Qt
    // widgets must not outlive it.
    void cleanupTestCase() { m_host.reset(); }
    // Runs before every data row too, so once for each band in the table. It does not rebuild the
    // command bar.
    void init() { testenv::ResetCase(); }

    // Makes one row for each band, so that a wrong caption in one menu fails that row alone and
    // the remaining bands are still checked.
    void everyToolOfEveryBand_data() {
        // The column holds an index into expectedBands() and not the entry itself; an int travels
        // through Qt Test's data table without any type registration, and the test reads the entry
        // back by it.
        QTest::addColumn<int>("row");
        const auto& bands = expectedBands();
        // The size is cast to int so that the comparison has the same signedness as i, and i is
        // also the value stored in the int column.
        for (int i = 0; i < int(bands.size()); ++i)
            QTest::newRow(bands[i].band) << i;
    }
    // Compares one band with its entry in two layers: matches() gives the verdict, and the texts
    // from shown() and wanted() are gathered alongside it, to be printed only when the verdict is
    // no.
    void everyToolOfEveryBand() {
        // Takes the index that the data function stored for this row; it is in range because both
        // functions go over the same table.
        QFETCH(int, row);
        // A reference into the static table, so nothing is copied and it stays valid for the whole
        // test.
        const BandCaptions& expected = expectedBands()[row];
        // The band is looked up by name, so its place among the other bands has no influence on
        // the result.
        const CommandBarBand& band = m_cb->Band(QString::fromUtf8(expected.band));
        // The whole band as one text, so that a failure shows every difference at once.
        QStringList have, want;
        // Goes over all the band's tools, also those beyond the expected number, so that a surplus
        // tool appears in the failure text.
        for (CommandBarTool* t : band.Tools())
            have << shown(*t);
        // A different number of tools is a failure at once. It also protects the loop below: with
        // 3 entries expected and 2 tools present, same starts out false and Tools()[2] is never
        // read.
        bool same = band.ToolCount() == int(expected.tools.size());
        // Runs to the end even after a mismatch, because want has to hold the full list for the
        // failure text. Stopping early would make every later tool look like a surplus one.
        for (size_t i = 0; i < expected.tools.size(); ++i) {
            // Added before the comparison and whatever its outcome, so want gets one line for each
            // expected entry.
            want << wanted(expected.tools[i]);
            // The test of same has to stand before the call to matches(): it skips the indexing
            // when the counts differ, and skips further comparisons once one tool has failed. The
            // flag goes from true to false and is never set back.
            if (same && !matches(*band.Tools()[i], expected.tools[i])) same = false;
        }
        // Guarded by the flag because the two texts may rightly differ when all is well: in "Main
        // Menu" the expected lines begin with "*" while the real ones carry the openers' names.
        // When QCOMPARE fails it reports both texts and returns from the test.
        if (!same) QCOMPARE(have.join('\n'), want.join('\n'));
        // Reached with true after a match. It also makes the row fail if matches() refused a tool
        // although the two texts came out equal, a case the comparison above would let through.
        QVERIFY(same);
    }

    // Every band that holds tools is in the table above, but the pane bands whose host tools carry no
    // caption of their own.
    void noBandLeftOut() {
        // The names of the bands in the table, collected once so that each band of the bar can be
        // looked up among them.
        QStringList listed;
        // Only the names are taken here; what the bands contain is the business of
        // everyToolOfEveryBand(). The two tests complement each other: that one goes from the
        // table to the bar, this one from the bar to the table.
        for (const BandCaptions& b : expectedBands())
            listed << QString::fromUtf8(b.band);
        // Gathers every band that is not covered instead of stopping at the first, so one run
        // names them all.
        QStringList missing;
        // For each band of the bar, the band itself and its child bands are looked at together. A
        // band is reported only if it holds tools, is not in the table and is neither a docking
        // pane nor a child menu bar. An empty band passes without an entry, and a pane band that
        // is in the table, such as cbTags, is checked by its own row.
        for (CommandBarBand* b : m_cb->Bands()) {
            // Starts the list with the band itself, so that parent and children go through the
            // same condition below.
            QList<CommandBarBand*> all{b};
            // Appends the whole list of child bands after the parent.
            all += b->ChildBands();
            for (CommandBarBand* band : all)
                if (band->ToolCount() > 0 && !listed.contains(band->Name()) &&
                    band->Kind() != BandKind::DockingPane && band->Kind() != BandKind::ChildMenuBar)
                    missing << band->Name();
        }
        // Compared with an empty list rather than tested for emptiness, so that a failure prints
        // what the list holds.
        QCOMPARE(missing, QStringList());
    }

    // Checks the tools that no band lists, which the band tests above cannot reach. This loop does
    // not go through matches(), so the special forms do not apply: each entry in kLooseTools needs
    // a real name and a full caption, and a null name, a separator or a caption given by its
    // beginning would not be understood here.
    void toolsOnNoBand() {
        // The first entry that fails ends the test, since the checks below return from it; the
        // entries after it are not looked at in that run.
        for (const Expected& e : kLooseTools) {
            // The lookup is by name alone, so the order of kLooseTools has no meaning.
            const CommandBarTool* t = m_cb->FindLooseTool(QString::fromUtf8(e.name));
            // Has to come before the caption is read: it leaves the test when the tool was not
            // found, so t is not null on the next line. The tool's name is the message, as a bare
            // null pointer would not say which entry is missing.
            QVERIFY2(t, e.name);
            // Exact, with "&" and dots included: "Page Setup" would not do for "Page Set&up".
            QCOMPARE(t->Caption(), QString::fromUtf8(e.caption));
        }
    }
};

// Supplies main(), which makes the application object before the test object, as the window built
// in initTestCase() needs one. The .moc file is included below because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_MAIN(TestCommandBarCaptions)
#include "test_command_bar_captions.moc"
