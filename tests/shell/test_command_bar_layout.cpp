// The main frame's command-bar layout as built from its tables: every band, a broad sample of tools with
// their captions, keys, tips and flags, the keys bound twice, the names the state code reaches, pictures,
// the status panels, the toolbox tabs and the rows of toolbars.
#include "platform/CommandBar.h"
#include "platform/StatusText.h"
#include "platform/VbError.h"
#include "shell/CommandBarLayout.h"
#include "support/TestEnv.h"

#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace vb;

namespace {

// One main window with the command bar built on it, made fresh in each test so that no change
// carries over. The ToolClick handler captures this, so a Frame has to stay where it was
// constructed; the QMainWindow member already rules out copying.
struct Frame {
    QMainWindow host;
    CommandBar* cb;
    QStringList clicks;
    Frame() {
        // The fixed size keeps the toolbar geometry that rowsOfToolbars() compares independent of
        // the platform's default window size.
        host.resize(1250, 850);
        // The main window takes ownership of this widget. It only fills the centre, so that bars
        // and panes are laid out around something.
        host.setCentralWidget(new QWidget);
        cb = new CommandBar(&host);
        CommandBarLayout::Build(*cb);
        // The handler is installed after Build, so clicks holds just what happens afterwards. Each
        // entry reads band/tool, for example "miNew/miFNew", because the same tool name can sit on
        // several bands and the name alone would not show which one answered. The tool must be on
        // a band, since its Band() is dereferenced here.
        cb->ToolClick = [this](CommandBarTool& t) { clicks << t.Band()->Name() + "/" + t.Name(); };
    }
};

// Joins a tool's shortcuts with "; " in the order the tool holds them, so a comparison checks the
// order as well as the keys: miFSave gives "Ctrl+S; Shift+F12; Alt+Shift+F12". PortableText keeps
// the spelling the same on each platform and in each language. A tool without shortcuts gives an
// empty string, which is what the empty keys column in tools_data() stands for.
QString KeysText(const CommandBarTool& t) {
    QStringList keys;
    for (QKeyCombination k : t.Shortcuts())
        keys << QKeySequence(k).toString(QKeySequence::PortableText);
    return keys.join("; ");
}

} // namespace

// QtTest runs each private slot as a test and finds rows by name: everyBand_data() feeds
// everyBand(), tools_data() feeds tools(). A renamed test must take its _data partner with it.
// Each test builds its own Frame, so the tests do not depend on the order in which they run.
class TestCommandBarLayout : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test and so before any Frame is built.
    void initTestCase() { testenv::Init(); }
    // QtTest calls this before each test function and again before each data row, so a row of
    // everyBand() or tools() starts in the same way as a whole test does.
    void init() { testenv::ResetCase(); }

    // One row for each band of the layout, child bands included. Adding or removing a band means
    // changing this table and also the total in noOtherBands(). The band name serves as the row's
    // tag, so a failure names the band directly.
    void everyBand_data() {
        QTest::addColumn<QString>("band");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("tools");
        QTest::addColumn<QString>("parent");
        // The kinds travel through the data table as int, and everyBand() casts Kind() the same
        // way before comparing.
        const int menuBar = int(BandKind::MenuBar), popup = int(BandKind::Popup),
                  toolbar = int(BandKind::Toolbar), pane = int(BandKind::DockingPane),
                  child = int(BandKind::ChildBand), childMenu = int(BandKind::ChildMenuBar);
        // The tools number counts each entry on the band, separators and hidden entries too.
        // miFile has 17: they run from miFNewTop at index 0 to miFExit at index 16, with a
        // nameless entry at 3 and the hidden recent-file entries among them. An empty parent marks
        // a band that is not a child of another.
        struct Row {
            const char* band;
            int kind;
            const char* caption;
            int tools;
            const char* parent;
        };
        const Row rows[] = {
            {"Main Menu", menuBar, "Menu Bar", 11, ""},
            {"miFile", popup, "File", 17, ""},
            {"miNew", popup, "New", 4, ""},
            {"miCodeBehindNew", popup, "Code Behind Page", 2, ""},
            {"miASPNetNew", popup, "ASP.Net Page", 2, ""},
            {"miEdit", popup, "Edit", 13, ""},
            {"miView", popup, "View", 8, ""},
            {"miInsert", popup, "Insert", 21, ""},
            {"miLink", popup, "Link", 2, ""},
            {"miFrames", popup, "Frames", 10, ""},
            {"miAttributes", popup, "Attributes", 6, ""},
            {"miForm", popup, "Form", 7, ""},
            {"miSpecialCharacters", popup, "Special Characters", 10, ""},
            {"miHTMLSectionTags", popup, "HTML Section Tags", 3, ""},
            {"miMetaTags", popup, "Meta Tags", 6, ""},
            {"miTable", popup, "Table", 10, ""},
            {"miCellAttributes", popup, "Cell Attributes", 15, ""},
            {"miList", popup, "List", 11, ""},
            {"miStyleSheets", popup, "StyleSheets", 3, ""},
            {"miCodeLibrary", popup, "Code Library", 2, ""},
            {"miFormat", popup, "Format", 20, ""},
            {"miAlign", popup, "Align", 4, ""},
            {"miHeader", popup, "Header", 6, ""},
            {"miFont", popup, "Font", 4, ""},
            {"miSize", popup, "Size", 6, ""},
            {"miDotNet", popup, "ASP.Net", 11, ""},
            {"miDotNetAssistants", popup, "Assistants", 9, ""},
            {"miDotNetData", popup, "Data", 2, ""},
            {"miDataSet", popup, "DataSet", 2, ""},
            {"miDataReader", popup, "Data Reader", 2, ""},
            {"miClass", popup, "Class", 2, ""},
            {"miClassVB", popup, "VB", 4, ""},
            {"miClassC#", popup, "C#", 4, ""},
            {"miWebControls", popup, "Web Controls", 14, ""},
            {"miDotNetTable", popup, "Table", 5, ""},
            {"miDotNetInsert", popup, "Insert", 8, ""},
            {"miSub", popup, "Sub", 4, ""},
            {"miScript", popup, "Script", 2, ""},
            {"miTemplates", popup, "Template", 7, ""},
            {"miDotNetForms", popup, "Form", 9, ""},
            {"miComment", popup, "Comment", 2, ""},
            {"miDotNetEvents", popup, "Events", 2, ""},
            {"miASP", popup, "ASP", 20, ""},
            {"miConnection", popup, "Connection", 2, ""},
            {"miOpen/CloseScript", popup, "Open/Close Script", 3, ""},
            {"miConvert", popup, "Convert", 2, ""},
            {"miJavaScript", popup, "JavaScript", 16, ""},
            {"miMouseMovements", popup, "Mouse Movements", 2, ""},
            {"miWithFunction", popup, "With Function", 2, ""},
            {"miWebPage", popup, "Web Page", 18, ""},
            {"miSelectColors", popup, "Select Colors", 2, ""},
            {"miBackground", popup, "Background", 2, ""},
            {"miWebPageConvert", popup, "Convert", 5, ""},
            {"miWindow", popup, "Window", 5, ""},
            {"miHelp", popup, "Help", 11, ""},
            {"barStandard", toolbar, "Standard", 25, ""},
            {"barFormat", toolbar, "Format", 9, ""},
            {"barDotNetAssistants", toolbar, "ASP.Net Assistants", 10, ""},
            {"barCodeBlocks", toolbar, "Code Blocks", 4, ""},
            {"barWebControls", toolbar, "Web Controls", 16, ""},
            {"barDotNetForms", toolbar, "DotNet Forms", 9, ""},
            {"barHTML", toolbar, "HTML Code", 21, ""},
            {"barASP", toolbar, "ASP Code", 20, ""},
            {"sb", int(BandKind::StatusBar), "Status Bar", 13, ""},
            {"barTaskbar", toolbar, "Tasks", 1, ""},
            {"barToolBox", pane, "Webrix ToolBox", 1, ""},
            {"cbTags", child, "Tags", 1, "barToolBox"},
            {"cbLocalFiles", child, "Local", 1, "barToolBox"},
            {"cbDirLinks", child, "Links", 1, "barToolBox"},
            {"cbRemoteFiles", child, "Remote", 1, "barToolBox"},
            {"barServer", pane, "Data Server", 1, ""},
            {"cbDataServer", child, "Data Server", 0, "barServer"},
            {"barCode", pane, "Code Librarian", 1, ""},
            {"cbCode", child, "Code Librarian", 0, "barCode"},
            {"mnuChildDoc", childMenu, "Main Menu", 8, ""},
            {"mnuPreview", childMenu, "Preview Menu", 0, ""},
        };
        for (const Row& r : rows)
            QTest::newRow(r.band) << r.band << r.kind << r.caption << r.tools << r.parent;
    }
    void everyBand() {
        QFETCH(QString, band);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, tools);
        QFETCH(QString, parent);
        Frame f;
        // Band() is asked for child bands by their bare name as well, so rows such as cbTags need
        // no special path through barToolBox.
        CommandBarBand& b = f.cb->Band(band);
        QCOMPARE(int(b.Kind()), kind);
        QCOMPARE(b.Caption(), caption);
        QCOMPARE(b.ToolCount(), tools);
        // A band without a parent yields a null QString, which compares equal to the empty text
        // from the table. The test on Parent() must come first, as top-level bands have none to
        // ask for a name.
        QCOMPARE(b.Parent() ? b.Parent()->Name() : QString(), parent);
    }

    // The counterpart of everyBand(): that test proves the listed bands exist, this one proves
    // there are no further ones. It walks the top-level bands and, one level down, their child
    // bands.
    void noOtherBands() {
        Frame f;
        QStringList names;
        for (CommandBarBand* b : f.cb->Bands()) {
            names << b->Name();
            for (CommandBarBand* c : b->ChildBands())
                names << c->Name();
        }
        // 76 is the number of rows in everyBand_data(). The size is checked before the next line,
        // because removeDuplicates() alters the list.
        QCOMPARE(names.size(), 76);
        // removeDuplicates() returns how many entries it took out, so 0 means that each name is
        // unique. The lookups by name in these tests rely on that.
        QCOMPARE(names.removeDuplicates(), 0);
    }

    // A sample of tools chosen to cover the different cases: openers, several keys on one tool,
    // nameless separators, hidden and disabled entries, names with punctuation, and the same name
    // on different bands. Each row describes a tool as it stands directly after Build, before any
    // state code has run.
    void tools_data() {
        QTest::addColumn<QString>("band");
        QTest::addColumn<int>("index"); // position on the band, or -1: the first tool of the name
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("flags"); // E enabled, C checked, V visible
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("desc");
        // The strings are compared exactly, so ampersands, trailing dots and trailing blanks
        // count: the description "Inserts a Link " ends in a blank. An empty string is also an
        // expectation, not a gap. An empty opens column, for instance, asserts that the tool opens
        // no popup.
        struct Row {
            const char* band;
            int index;
            const char *name, *caption, *keys, *opens, *flags, *tip, *desc;
        };
        const Row rows[] = {
            {"Main Menu", 0, "miFile", "&File", "", "miFile", "EV", "", ""},
            {"Main Menu", 5, "miDotNet", "ASP.&Net", "", "miDotNet", "EV", "", ""},
            {"Main Menu", 10, "miHelp", "&Help", "", "miHelp", "EV", "", ""},
            {"miFile", 0, "miFNewTop", "&New", "Ctrl+N", "miNew", "EV", "", ""},
            {"miFile", 1, "miFOpen", "&Open...", "Ctrl+O; Ctrl+Alt+F12", "", "EV", "Open",
             "Opens an existing document"},
            {"miFile", 2, "miClose", "&Close", "Ctrl+W", "", "EV", "", ""},
            {"miFile", 3, "", "", "", "", "EV", "", ""},
            {"miFile", 4, "miFSave", "&Save", "Ctrl+S; Shift+F12; Alt+Shift+F12", "", "EV", "Save",
             "Saves the active document"},
            {"miFile", 5, "miFSaveAs", "Save &As...", "Ctrl+Shift+S", "", "EV", "Save As",
             "Saves the active document with a new name"},
            {"miFile", 7, "miPreferences", "P&references", "", "", "EV", "", ""},
            {"miFile", 9, "miFPrint", "&Print...", "Ctrl+P; Ctrl+Shift+F12", "", "EV", "Print",
             "Prints the active document"},
            {"miFile", 10, "miFMRUSep", "", "", "", "E", "", ""},
            {"miFile", 11, "miFMRU1", "", "", "", "E", "", ""},
            {"miFile", 14, "miFMRU4", "", "", "", "E", "", ""},
            {"miFile", 16, "miFExit", "E&xit", "Alt+F4", "", "EV", "",
             "Quits the application, prompts to save any unsaved changes"},
            {"miNew", 0, "miFNew", "Generic ASP/HTML &File", "Ctrl+N", "", "EV", "New Document",
             "Creates a new document"},
            {"miNew", 2, "miCodePage", "&Code Behind Page", "", "miCodeBehindNew", "EV", "", ""},
            {"miCodeBehindNew", 0, "miCBCSharp", "C #", "", "", "EV", "", ""},
            {"miASPNetNew", 1, "miASPNetVB", "&VB Page", "Ctrl+Alt+V", "", "EV", "", ""},
            {"miEdit", 0, "miEUndo", "&Undo", "Ctrl+Z; Alt+Backspace", "", "EV", "Undo",
             "Reverses the last action"},
            {"miEdit", 2, "miECut", "C&ut", "Ctrl+X; Shift+Del", "", "EV", "Cut",
             "Cuts the selection and puts it on the clipboard"},
            {"miEdit", 3, "miECopy", "&Copy", "Ctrl+C; Ctrl+Num+0", "", "EV", "Copy",
             "Copies the selection and puts it on the clipboard"},
            {"miEdit", 4, "miEPaste", "&Paste", "Ctrl+V; Shift+Ins", "", "EV", "Paste",
             "Inserts the clipboard contents into the document"},
            {"miEdit", 5, "miEClear", "C&lear", "", "", "EV", "Clear", "Erases the selection"},
            {"miEdit", 8, "miFindNext", "Find &Next", "F3", "", "V", "", ""},
            {"miEdit", 11, "miESelectAll", "Select &All", "Ctrl+A; Ctrl+Num+5", "", "EV", "Select All",
             "Selects the entire document"},
            {"miEdit", 12, "miDefinition", "Definition", "", "", "E", "", ""},
            {"miView", 0, "miASPStructuresToolbar", "ASP Structures Toolbar", "F12", "", "EV", "", ""},
            {"miView", 1, "miHTMLToolbar", "HTML Toolbar", "F11", "", "EV", "", ""},
            {"miView", 2, "miBarDotNetAssistants", "DotNet Assistants", "", "", "EV", "DotNet Assistants",
             ""},
            {"miView", 4, "miCodeBlocks", "DotNet Code Blocks", "", "", "EV", "Code Blocks", ""},
            {"miView", 5, "miWebrixToolbox", "&Webrix Toolbox", "Ctrl+F12", "", "EV", "", ""},
            {"miView", 6, "miDataMgr", "Webrix Data", "Ctrl+F11", "", "EV", "", ""},
            {"miView", 7, "miCodeLib", "Webrix Code", "Ctrl+F10", "", "EV", "", ""},
            {"miInsert", 1, "miLink", "Lin&k", "", "miLink", "EV", "Insert Link", "Inserts a Link "},
            {"miInsert", 4, "miDate/Time(ASP)", "&Date/Time (ASP)", "", "", "EV", "", ""},
            {"miInsert", 18, "miInsertName", "Insert \"&Name=\"", "", "", "EV", "", ""},
            {"miInsert", 20, "miCodeLibrary", "Code Library", "", "miCodeLibrary", "EV", "", ""},
            {"miLink", 0, "miLink", "&Link", "", "", "EV", "Insert Link", "Inserts a Link "},
            {"miAttributes", 5, "miShowLinksinFrame", "Show &Links in Frame", "", "", "EV", "", ""},
            {"miSpecialCharacters", 2, "miNonBreakingSpace", "&Non Breaking Space", "Shift+F1", "", "EV", "",
             ""},
            {"miSpecialCharacters", 8, "mi>", "&>", "", "", "EV", "", ""},
            {"miHTMLSectionTags", 2, "miHorizontalRule<HR>", "&Horizontal Rule <HR>", "", "", "EV", "", ""},
            {"miTable", 4, "miBackgroundColor", "&Background Color", "", "", "EV", "", ""},
            {"miCellAttributes", 12, "miBackgroundColor", "&Background Color", "", "", "EV", "", ""},
            {"miCellAttributes", 0, "miCellAlignment(Vertical)", "Cell Alignment(&Vertical)", "", "", "EV",
             "", ""},
            {"miCodeLibrary", 0, "miCodeLibrarian", "&Code Librarian", "F6", "", "EV", "", ""},
            {"miFormat", 0, "miFoBold", "&Bold", "Ctrl+B; Ctrl+Shift+B", "", "EV", "Bold",
             "Toggle the font bold setting on/off"},
            {"miFormat", 18, "miComment", "Co&mment", "", "", "EV", "", ""},
            {"miAlign", 1, "miFoCenter", "&Center", "Shift+F2", "", "EV", "Align Center",
             "Center-justifies the current paragraph"},
            {"miFont", 0, "miFoColor", "&Color", "", "", "E", "Change color",
             "Change the color of the current selection"},
            {"miFont", 3, "miFontFormatAssistant", "&Font Format Assistant...", "", "", "EV",
             "Font Format Assistant", "Font Format Assistant"},
            {"miSize", 5, "miFontSize6", "Font Size &6", "", "", "EV", "", ""},
            {"miDotNet", 7, "miForm", "&Form", "", "miDotNetForms", "EV", "", ""},
            {"miDotNet", 9, "miComment", "&Comment", "", "miComment", "EV", "", ""},
            {"miDotNetAssistants", 3, "miImportNamespace", "&Import Name Space", "Ctrl+Alt+N", "", "EV", "",
             ""},
            {"miClassC#", 0, "miNewClassC#", "&C#", "", "", "EV", "", ""},
            {"miWebControls", 13, "miTable", "&Table", "", "miDotNetTable", "EV", "", ""},
            {"miDotNetTable", 2, "miDotNetTableCell", "Table &Cell", "Ctrl+Shift+C; Ctrl+L", "", "EV", "",
             ""},
            {"miDotNetInsert", 2, "miTemplate", "&Template", "", "miTemplates", "EV", "", ""},
            {"miDotNetForms", 1, "miSeparator", "", "", "", "EV", "", ""},
            {"miASP", 6, "miIncludeFile", "&Include File", "Ctrl+Alt+I", "", "EV", "", ""},
            {"miASP", 12, "miOpen/CloseScript", "&Open/Close Script", "", "miOpen/CloseScript", "EV", "", ""},
            {"miConnection", 1, "miCDOAssistant", "&CDO Assistant", "F4", "", "EV", "", ""},
            {"miOpen/CloseScript", 2, "miSurround", "&Surround", "Ctrl+F3", "", "EV", "", ""},
            {"miJavaScript", 0, "miJavaScript", "&Java Script", "", "", "EV", "", ""},
            {"miWithFunction", 1, "mionMouseOut", "onMouseOut", "", "", "EV", "", ""},
            {"miWebPage", 8, "miConvert", "Conver&t", "", "miWebPageConvert", "EV", "", ""},
            {"miWebPage", 13, "miTurnWordWrapOff", "Turn &Word Wrap Off", "", "", "ECV", "", ""},
            {"miWebPage", 17, "miPublishPage", "&Publish Page", "Shift+F9", "", "EV", "", ""},
            {"miBackground", 1, "miFixedBackground", "&Fixed Background ", "", "", "EV", "", ""},
            {"miWebPageConvert", 1, "miHTMLToInt", "HTML Tags > Int'l Chars", "Shift+F12", "", "EV", "", ""},
            {"miHelp", 4, "miEmailAuthor", "Create &Support Email", "", "", "EV", "Create Support Email",
             "Support Email"},
            {"miHelp", 10, "miVBScriptReference(Onlineonly)", "&VBScript Reference (Online only)", "", "",
             "EV", "", ""},
            {"barStandard", 0, "miFNew", "&New...", "Ctrl+N", "", "EV", "New Document",
             "Creates a new document"},
            {"barStandard", 1, "miFOpen", "&Open...", "Ctrl+O; Ctrl+Alt+F12", "", "EV", "Open New Document",
             "Opens an existing document"},
            {"barStandard", 13, "miEReplace", "&Replace...", "Ctrl+H", "", "EV", "Replace",
             "Finds the specified text and replaces it with different text"},
            {"barStandard", 15, "miAnchor", "Anchor", "", "", "EV", "Insert a Named Anchor",
             "Inserts a Named Anchor - Visible or Invisible"},
            {"barStandard", 16, "miLink", "Insert Link", "", "miLink", "EV", "Insert Link",
             "Inserts a Link "},
            {"barStandard", 22, "miFormAssistant", "Form Assistant", "", "", "EV", "Form Assistant",
             "Form Assisntant"},
            {"barStandard", 24, "miColorTags", "Color Tags", "", "", "EV", "Color Tags",
             "Colors Tags in document based on Webrix color formatting"},
            {"barFormat", 0, "miFoColor", "&Color", "", "", "E", "Change color",
             "Change the color of the current selection"},
            {"barFormat", 8, "miFoFull", "Full Justification", "", "", "EV", "Full Justification", ""},
            {"barDotNetAssistants", 4, "miImportNamespace", "NameSpace", "", "", "EV", "NameSpace", ""},
            {"barDotNetAssistants", 9, "miSub", "New SubRoutine", "", "", "EV", "New SubRoutine", ""},
            {"barCodeBlocks", 0, "miDirectives", "Directives", "", "", "EV", "Directive Code Blocks",
             "Directive Code Blocks"},
            {"barWebControls", 5, "miTable", "&Table", "", "miDotNetTable", "EV", "Table", ""},
            {"barWebControls", 7, "miHyperLink", "&HyperLink", "", "", "EV", "Hyperlink", ""},
            {"barDotNetForms", 6, "miDDL", "&Drop Down List", "", "", "EV", "DropDownList", ""},
            {"barHTML", 0, "cbDocTools<BR>", "<BR>", "", "", "EV", "Line Break", ""},
            {"barHTML", 20, "cbDocToolsPublish", "Publish", "", "", "EV", "", ""},
            {"barASP", 18, "cbASP(Response", "(Response  - ", "", "", "EV", "", ""},
            {"barASP", 19, "cbASPClear)", "Clear)", "", "", "EV", "", ""},
            {"barTaskbar", 0, "miTaskbarWindowList", "", "", "", "EV", "", ""},
            {"barServer", 0, "frmDataServer", "", "Ctrl+F11", "", "EV", "", ""},
            {"barCode", 0, "frmCode", "", "Ctrl+F10", "", "EV", "", ""},
            {"cbDirLinks", 0, "frmDirLinks", "", "", "", "EV", "Links", ""},
            {"cbLocalFiles", 0, "frmLocalFiles", "Local Files", "", "", "EV", "Local Files", ""},
        };
        // The tag combines band, index and name because the name alone is not unique.
        // miBackgroundColor is listed at miTable 4 and at miCellAttributes 12, and the tags
        // "miTable 4 miBackgroundColor" and "miCellAttributes 12 miBackgroundColor" keep the two
        // apart in the output.
        for (const Row& r : rows)
            QTest::newRow(qPrintable(QString("%1 %2 %3").arg(r.band).arg(r.index).arg(r.name)))
                << r.band << r.index << r.name << r.caption << r.keys << r.opens << r.flags << r.tip
                << r.desc;
    }
    // Finds the tool by its position and then checks the name, so a row fails when a tool moves as
    // well as when it changes. Inserting a tool into the layout therefore shifts the expected
    // index of each sampled tool behind it on that band.
    void tools() {
        QFETCH(QString, band);
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, keys);
        QFETCH(QString, opens);
        QFETCH(QString, flags);
        QFETCH(QString, tip);
        QFETCH(QString, desc);
        Frame f;
        CommandBarBand& b = f.cb->Band(band);
        // QVERIFY leaves the test on failure, so a band that has become too short is reported here
        // and the subscript below is not reached.
        QVERIFY(index < b.ToolCount());
        CommandBarTool& t = *b.Tools()[index];
        QCOMPARE(t.Name(), name);
        QCOMPARE(t.Caption(), caption);
        QCOMPARE(KeysText(t), keys);
        QCOMPARE(t.SubBand(), opens);
        // Each of the three letters is checked both ways, so a missing letter is an expectation
        // too. "E" on miFMRU1 asserts enabled, unchecked and hidden; "V" on miFindNext asserts
        // visible but disabled; "ECV" on miTurnWordWrapOff is the sampled tool that starts
        // checked.
        QCOMPARE(t.Enabled(), flags.contains('E'));
        QCOMPARE(t.Checked(), flags.contains('C'));
        QCOMPARE(t.Visible(), flags.contains('V'));
        QCOMPARE(t.ToolTipText(), tip);
        QCOMPARE(t.Description(), desc);
    }

    // Covers the tools that are not plain buttons, and the category, neither of which has a column
    // in tools_data().
    void toolKinds() {
        Frame f;
        QCOMPARE(f.cb->Band("miFile").Tool("miFMRUSep").Kind(), ToolKind::Separator);
        QCOMPARE(f.cb->Band("barDotNetForms").Tool("miSeparator").Kind(), ToolKind::Separator);
        QCOMPARE(f.cb->Band("miWindow").Tool("miWWindowList").Kind(), ToolKind::WindowList);
        QCOMPARE(f.cb->Band("barTaskbar").Tool("miTaskbarWindowList").Kind(), ToolKind::WindowList);
        // The hosts are looked up by tool name across the whole command bar, so this does not
        // depend on which band holds them. The first match is the one examined.
        for (const char* host : {"frmToolBox", "frmDataServer", "frmCode"})
            QCOMPARE(f.cb->ToolsNamed(host).value(0)->Kind(), ToolKind::PaneHost);
        for (const char* host : {"frmTags", "frmLocalFiles", "frmDirLinks", "frmRemoteFiles"})
            QCOMPARE(f.cb->ToolsNamed(host).value(0)->Kind(), ToolKind::PaneHost);
        // The category need not follow the band a tool sits on. miNoWrap is on the band captioned
        // "Cell Attributes" yet its category is "Insert", while cbDocToolsRow has the caption of
        // its own toolbar, "HTML Code".
        QCOMPARE(f.cb->Band("miFile").Tool("miFSave").Category(), QString("File"));
        QCOMPARE(f.cb->Band("miCellAttributes").Tool("miNoWrap").Category(), QString("Insert"));
        QCOMPARE(f.cb->Band("barHTML").Tool("cbDocToolsRow").Category(), QString("HTML Code"));
    }

    // Checks the status bar panel by panel, in order. The texts are those the layout itself
    // supplies, including the ones for time and date: they are constants in the table, so the
    // comparison does not depend on the clock.
    void statusPanels() {
        Frame f;
        struct Panel {
            const char* name;
            ToolKind kind;
            const char* caption;
            bool enabled;
        };
        const Panel panels[] = {
            {"tStatus", ToolKind::Label, "Welcome to Webrix", true},
            {"tFont", ToolKind::Button, "             ", true},
            {"tWordWrap", ToolKind::Label, "", true},
            {"tCAPSStatus", ToolKind::Label, "CAPS", false},
            {"tNUMStatus", ToolKind::Label, "NUM", true},
            {"tInsertStatus", ToolKind::Label, "INS", false},
            {"tScroll", ToolKind::Label, "Scroll Lock", false},
            {"tTime", ToolKind::Label, "9:02 PM", true},
            {"tDate", ToolKind::Label, "11/8/2004", true},
            {"miNewPage", ToolKind::Button, "New Page", false},
            {"tlRefresh", ToolKind::Button, "Refresh", false},
            {"miSelect", ToolKind::Button, "Select", true},
            {"miTips", ToolKind::Button, "Tip", true},
        };
        const auto& tools = f.cb->Band("sb").Tools();
        // Must come before the loop. The loop runs over the band's tools but also subscripts
        // panels, so equal lengths keep both in range.
        QCOMPARE(int(tools.size()), int(std::size(panels)));
        for (size_t i = 0; i < tools.size(); ++i) {
            QCOMPARE(tools[i]->Name(), QString(panels[i].name));
            QCOMPARE(tools[i]->Kind(), panels[i].kind);
            QCOMPARE(tools[i]->Caption(), QString(panels[i].caption));
            QCOMPARE(tools[i]->Enabled(), panels[i].enabled);
            // Each panel needs a real widget, labels as well as buttons, since the state code
            // writes its texts through the tool and they have to appear somewhere.
            QVERIFY(tools[i]->Widget());
        }
        // The status text is shown on its panel.
        f.cb->Band("sb").Tool("tStatus").SetCaption("Line: 1   Col: 1");
        QCOMPARE(qobject_cast<vb::StatusText*>(f.cb->Band("sb").Tool("tStatus").Widget())->text(),
                 QString("Line: 1   Col: 1"));
    }

    // Looks at shortcuts that lead to differently named tools, then at which tool wins. A key on
    // two tools of the same name is not a conflict here: Ctrl+O belongs to miFOpen on both miFile
    // and barStandard and counts as one name.
    void keysBoundToTwoTools() {
        Frame f;
        // Keys whose tools carry different names: exactly the four of the layout.
        QMap<QString, QStringList> shared;
        for (QKeyCombination k : f.cb->BoundShortcuts()) {
            QStringList names;
            for (CommandBarTool* t : f.cb->Tools())
                if (t->Band() && t->Shortcuts().contains(k) && !names.contains(t->Name())) names << t->Name();
            if (names.size() > 1) shared.insert(QKeySequence(k).toString(QKeySequence::PortableText), names);
        }
        // QMap keeps its keys sorted, so this list has to be written in sorted order, whatever
        // order the layout binds them in. The name lists below are different: they follow the
        // order in which Tools() returns the tools.
        QCOMPARE(shared.keys(), (QStringList{"Ctrl+F10", "Ctrl+F11", "Ctrl+N", "Shift+F12"}));
        QCOMPARE(shared.value("Ctrl+N"), (QStringList{"miFNewTop", "miFNew"}));
        QCOMPARE(shared.value("Shift+F12"), (QStringList{"miFSave", "miHTMLToInt"}));
        QCOMPARE(shared.value("Ctrl+F11"), (QStringList{"miDataMgr", "frmDataServer"}));
        QCOMPARE(shared.value("Ctrl+F10"), (QStringList{"miCodeLib", "frmCode"}));
        // Who answers each under the rule.
        auto owner = [&](QKeyCombination k) {
            // Gives the owner in the same band/tool form as Frame::clicks, or an empty string when
            // no tool answers the key.
            CommandBarTool* t = f.cb->ShortcutOwner(k);
            return t ? t->Band()->Name() + "/" + t->Name() : QString();
        };
        // Three tools carry Ctrl+N: miFNewTop on miFile, and miFNew on both miNew and barStandard.
        // miFNewTop merely opens the miNew popup, so the key has to end at the entry that creates
        // the document.
        QCOMPARE(owner(Qt::CTRL | Qt::Key_N), QString("miNew/miFNew"));
        QCOMPARE(owner(Qt::SHIFT | Qt::Key_F12), QString("miFile/miFSave"));
        // For Ctrl+F11 and Ctrl+F10 the View menu entries win over the pane hosts frmDataServer
        // and frmCode, which carry the same keys.
        QCOMPARE(owner(Qt::CTRL | Qt::Key_F11), QString("miView/miDataMgr"));
        QCOMPARE(owner(Qt::CTRL | Qt::Key_F10), QString("miView/miCodeLib"));
        QCOMPARE(owner(Qt::CTRL | Qt::Key_S), QString("miFile/miFSave"));
        // Tools on no band answer no key: Ctrl+Alt+I stays Include File's, Ctrl+F12 the Toolbox entry's.
        QCOMPARE(owner(Qt::CTRL | Qt::ALT | Qt::Key_I), QString("miASP/miIncludeFile"));
        // The Toolbox entry on the View menu must keep this key even where a tool without a band
        // carries it as well.
        QCOMPARE(owner(Qt::CTRL | Qt::Key_F12), QString("miView/miWebrixToolbox"));
    }

    // Follows real key events and triggered actions through to ToolClick, where
    // keysBoundToTwoTools() only asks who would answer.
    void keysAndClicksReachToolClick() {
        Frame f;
        f.host.show();
        f.host.activateWindow();
        // Shortcuts are delivered to the active window, so without this wait the key presses below
        // could be lost and the list of clicks would come out short.
        QVERIFY(QTest::qWaitForWindowActive(&f.host));
        QTest::keyClick(&f.host, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(&f.host, Qt::Key_F12, Qt::ShiftModifier);
        QTest::keyClick(&f.host, Qt::Key_F11, Qt::ControlModifier);
        // The keypad modifier matters: the second key of miESelectAll is "Ctrl+Num+5", which is a
        // different combination from Ctrl with the 5 of the main keyboard.
        QTest::keyClick(&f.host, Qt::Key_5, Qt::ControlModifier | Qt::KeypadModifier);
        f.cb->Band("barStandard").Tool("miFNew").Action()->trigger();
        // miTable has a miBackgroundColor too. The band in the recorded text shows that the click
        // came from the cell's entry and not from the table's.
        f.cb->Band("miCellAttributes").Tool("miBackgroundColor").Action()->trigger();
        // Openers and disabled tools run nothing.
        f.cb->Band("miInsert").Tool("miFrames").Action()->trigger();
        // On this toolbar miLink opens the miLink popup. The entry of the same name inside that
        // popup is the one that opens nothing further.
        f.cb->Band("barStandard").Tool("miLink").Action()->trigger();
        QTest::keyClick(&f.host, Qt::Key_F3); // Find Next starts disabled
        // Comparing the whole list checks three things at once: each expected click arrived, in
        // this order, and neither the openers nor the disabled tool added one. A key answered by
        // two tools would show up here as an extra entry.
        QCOMPARE(f.clicks,
                 (QStringList{"miNew/miFNew", "miFile/miFSave", "miView/miDataMgr", "miEdit/miESelectAll",
                              "barStandard/miFNew", "miCellAttributes/miBackgroundColor"}));
    }

    // Code elsewhere addresses bands and tools by these strings, so a misspelt or renamed one
    // would not be caught by the compiler. This test turns such a change into a failure that names
    // the tool.
    void namesTheStateCodeReaches() {
        Frame f;
        // Pairs of a band and the tools looked up on it. The names are taken literally, with
        // characters such as "<%", "%>" and unbalanced brackets being part of the key.
        const QList<QPair<QString, QStringList>> reached = {
            {"barStandard",
             {"miFramesAssistant", "miFontFormatAssistant", "miTableAssistant", "miFormAssistant"}},
            {"miFile", {"miClose", "miFSaveAs", "miFPrint", "miFSave"}},
            {"barASP",
             {"cbASPSelect", "cbASPIfThenElse", "cbASPDoWhile", "cbASPForNext", "cbASPASPComment",
              "cbASPUnComment", "cbASP<%", "cbASP%>", "cbASPObjects", "cbASP(Response", "cbASPClear)"}},
            {"barDotNetAssistants",
             {"miAdRotator", "miDataGridAssistant", "miDataListAssistant", "miImportNamespace",
              "miPageDirectives", "miTextControl", "miUserControl", "miDotNetValidator", "miSub"}},
            {"barHTML",
             {"cbDocTools<BR>", "cbDocTools<P>", "cbDocTools<HR>", "cbDocToolsTable", "cbDocToolsRow",
              "cbDocToolsCell", "cbDocToolsComment", "cbDocToolsCopyright", "cbDocToolsFormContents",
              "cbDocToolsView", "cbDocToolsPublish"}},
            {"barWebControls",
             {"miButton", "miCalendar", "miDataGrid", "miDataList", "miHyperLink", "miDotNetImage",
              "miImageButton", "miLabel", "miLinkButton", "miPanel", "miLiteral", "miPlaceholder",
              "miRepeater", "miTable"}},
            {"barCodeBlocks", {"miContainer", "miDataBinderCB", "miDirectives", "miDataBinding"}},
            {"barDotNetForms",
             {"miStructure", "miSeparator", "miTextBox", "miListBox", "miDDL", "miCheckbox", "miCheckBoxList",
              "miRadioButton", "miRadioButtonList"}},
            {"miEdit", {"miESelectAll", "miECut", "miECopy", "miEClear", "miEPaste", "miFindNext"}},
            {"miCodeLibrary", {"miInsertCodeintoLibrary"}},
            {"miView",
             {"miASPStructuresToolbar", "miHTMLToolbar", "miBarDotNetAssistants", "miCodeBlocks",
              "miBarDotNetForms", "miWebrixToolbox", "miDataMgr", "miCodeLib"}},
            {"miWebPage", {"miTurnWordWrapOff"}},
            {"sb", {"tStatus", "tFont", "tWordWrap", "tlRefresh"}},
            {"barToolBox", {"frmToolBox"}},
            {"cbTags", {"frmTags"}},
            {"cbLocalFiles", {"frmLocalFiles"}},
            {"cbDirLinks", {"frmDirLinks"}},
            {"cbRemoteFiles", {"frmRemoteFiles"}},
            {"barServer", {"frmDataServer"}},
            {"barCode", {"frmCode"}},
        };
        // FindTool() is used because its result can be tested for null, and the message gives band
        // and tool, as in "miFile/miClose". The loop stops at the first name that is not found.
        for (const auto& [band, tools] : reached)
            for (const QString& tool : tools)
                QVERIFY2(f.cb->Band(band).FindTool(tool), qPrintable(band + "/" + tool));
        // Bands that are themselves looked up by name. Some of them, such as miInsert and
        // miFormat, do not occur in the table above, so this list is needed as well.
        for (const char* band :
             {"miEdit", "miView", "miInsert", "miFormat", "miJavaScript", "miASP", "miDotNet", "miWebPage",
              "miWindow", "miConnection", "barFormat", "barDotNetAssistants", "barASP", "barHTML",
              "barDotNetForms", "barCodeBlocks", "barServer", "barCode", "barToolBox"})
            QVERIFY(f.cb->FindBand(band));
        // The recent-file entries take their numbers in the tag later.
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(f.cb->Band("miFile").Tool(QString("miFMRU%1").arg(i)).Tag(), QString());
    }

    // The layout also defines tools that it places on no band. They can be reached through
    // FindLooseTool() alone, and they must stay invisible and without a band whether or not they
    // are enabled.
    void toolsOnNoBand() {
        Frame f;
        struct Loose {
            const char* name;
            const char* caption;
            bool enabled;
        };
        const Loose loose[] = {
            {"miFPrintPreview", "Print Pre&view", true},
            {"miFPageSetup", "Page Set&up", true},
            {"miVOptions", "&Options", true},
            {"miFoParagraph", "&Paragraph...", true},
            {"miJoin/OpenWebrixToolbox", "Join/Open Webrix Toolbox", false},
            {"miBorder", "B&order", true},
            {"miFullLineBreak", "Full Line Break", true},
            {"miFPChangeBlock", "FP Change Block", true},
            {"miListExternalLinks", "List &External Links", false},
        };
        for (const Loose& l : loose) {
            CommandBarTool* t = f.cb->FindLooseTool(l.name);
            QVERIFY2(t, l.name);
            QCOMPARE(t->Caption(), QString(l.caption));
            QCOMPARE(t->Enabled(), l.enabled);
            QVERIFY(!t->Visible());
            QVERIFY(!t->Band());
        }
        // A loose tool keeps its shortcut as data although the key belongs to miIncludeFile, as
        // keysBoundToTwoTools() checks with its owner lookup.
        QCOMPARE(KeysText(*f.cb->FindLooseTool("miFPrintPreview")), QString("Ctrl+Alt+I"));
    }

    // Each tool that names a popup must name one that exists and is of the Popup kind; this
    // catches a misspelt link between two tables of the layout.
    void openersCarryTheirPopups() {
        Frame f;
        int openers = 0;
        for (CommandBarTool* t : f.cb->Tools()) {
            if (t->SubBand().isEmpty()) continue;
            CommandBarBand* popup = f.cb->FindBand(t->SubBand());
            QVERIFY2(popup && popup->Kind() == BandKind::Popup, qPrintable(t->Name()));
            // Openers on the child menu bars are checked for an existing popup only: they are
            // neither compared by menu nor counted. For the others the action must hold the very
            // QMenu of the popup band, so a popup with two openers, such as miDotNetTable from
            // miWebControls and from barWebControls, shows one shared menu.
            if (t->Band()->Kind() != BandKind::ChildMenuBar) {
                QCOMPARE(t->Action()->menu(), popup->Menu());
                ++openers;
            }
        }
        // 11 and 43 make 54, which is also the number of popup rows in everyBand_data(). The last
        // 2 are miLink on barStandard and miTable on barWebControls, which open popups that a menu
        // opens too.
        QCOMPARE(openers, 11 + 43 + 2); // the menu bar's, the popups', the two toolbar openers
    }

    void picturesWhereTheBarsShowThem() {
        Frame f;
        // Checks the half-open range from up to but not including to, and skips anything that is
        // not a button, such as the separator in barDotNetForms. The upper bound must not exceed
        // the band's tool count, as the subscript is unchecked. QVERIFY2 returns from this lambda
        // only, so after a failure the remaining bands are still examined and the test is
        // nevertheless marked as failed.
        auto pictured = [&](const char* band, int from, int to) {
            const auto& tools = f.cb->Band(band).Tools();
            for (int i = from; i < to; ++i)
                if (tools[i]->Kind() == ToolKind::Button)
                    QVERIFY2(!tools[i]->Image().isNull(), qPrintable(QString(band) + "/" + tools[i]->Name()));
        };
        pictured("barStandard", 0, 25);
        pictured("barFormat", 0, 9);
        // Stops at 17 of the band's 21 tools, because the entries at the end include
        // cbDocToolsView and cbDocToolsPublish, which are expected to have no picture.
        pictured("barHTML", 0, 17);
        pictured("barDotNetAssistants", 0, 10);
        pictured("barWebControls", 0, 16);
        pictured("barCodeBlocks", 0, 4);
        pictured("barDotNetForms", 0, 9);
        for (const char* caption : {"cbDocToolsView", "cbDocToolsPublish"})
            QVERIFY(f.cb->Band("barHTML").Tool(caption).Image().isNull());
        // The ASP toolbar consists of text buttons alone, so a picture on one of them would be a
        // change of the layout. The same holds for the status bar below.
        for (CommandBarTool* t : f.cb->Band("barASP").Tools())
            QVERIFY(t->Image().isNull());
        for (CommandBarTool* t : f.cb->Band("sb").Tools())
            QVERIFY(t->Image().isNull());
        // The menu entries of a pictured name carry the same picture; the toolbox tabs have theirs.
        QVERIFY(!f.cb->Band("miFile").Tool("miFSave").Image().isNull());
        QVERIFY(!f.cb->Band("miFormat").Tool("miFoBold").Image().isNull());
        for (CommandBarBand* c : f.cb->Band("barToolBox").ChildBands())
            QVERIFY(!c->Image().isNull());
        // A toolbar button without picture shows its caption.
        QToolBar* html = f.cb->Band("barHTML").ToolBar();
        // widgetForAction() returns the button that the toolbar made for this action, so the check
        // sees the text on the actual widget and not merely the caption stored in the tool.
        auto* view = qobject_cast<QToolButton*>(
            html->widgetForAction(f.cb->Band("barHTML").Tool("cbDocToolsView").Action()));
        QCOMPARE(view->text(), QString("View"));
    }

    // Checks the docking panes as first built: the toolbox hidden on the left with its tabs, the
    // data server and code panes visible on the right.
    void panesAndTabs() {
        Frame f;
        CommandBarBand& box = f.cb->Band("barToolBox");
        QVERIFY(!box.Visible());
        QCOMPARE(box.DockingArea(), DockSide::Left);
        QCOMPARE(box.DockedWidth(), 2800);
        QCOMPARE(box.ChildBandStyle(), int(cbsRightTabs));
        // The tab widget is found by its object name "tabs", which the pane has to keep for this
        // lookup and for the one that expects no tabs further down.
        auto* tabs = box.DockWidget()->findChild<QTabWidget*>("tabs");
        QVERIFY(tabs);
        // East is how the cbsRightTabs style of the band has to show in the Qt widget; the two
        // checks together tie the stored style to what is drawn.
        QCOMPARE(tabs->tabPosition(), QTabWidget::East);
        QStringList captions, tips;
        for (int i = 0; i < tabs->count(); ++i) {
            captions << tabs->tabText(i);
            tips << tabs->tabToolTip(i);
        }
        QCOMPARE(captions, (QStringList{"Tags", "Local", "Links", "Remote"}));
        // Tips and captions differ on purpose: the tab reads "Local" while its tip is "Local
        // Files", the same text that tools_data() lists as the tip of frmLocalFiles.
        QCOMPARE(tips, (QStringList{"Tags", "Local Files", "Links", "Remote Files"}));
        for (const char* pane : {"barServer", "barCode"}) {
            QVERIFY(f.cb->Band(pane).Visible());
            QCOMPARE(f.cb->Band(pane).DockingArea(), DockSide::Right);
            QVERIFY(!f.cb->Band(pane).DockWidget()->findChild<QTabWidget*>(
                "tabs")); // its child band holds nothing
        }
        // Both panes share one dock line, and the smaller offset puts barServer before barCode
        // within it. Only the order is checked, so the offsets themselves may change.
        QCOMPARE(f.cb->Band("barServer").DockLine(), f.cb->Band("barCode").DockLine());
        QVERIFY(f.cb->Band("barServer").DockingOffset() < f.cb->Band("barCode").DockingOffset());
        // A pane form put into its host shows inside the pane.
        auto* tree = new QLabel("tags");
        f.cb->Band("barToolBox").ChildBand("cbTags").Tool("frmTags").SetPane(tree);
        QVERIFY(box.DockWidget()->isAncestorOf(tree));
        // The label is taken out of its host before it is deleted, so the host does not hold it at
        // that moment. The test created the label and frees it itself.
        f.cb->Band("barToolBox").ChildBand("cbTags").Tool("frmTags").SetPane(nullptr);
        delete tree;
    }

    // Compares positions on screen instead of stored dock values. The expected rows from top to
    // bottom are Standard with Format, the assistants with Code Blocks, Web Controls with DotNet
    // Forms, then HTML and ASP each on a row of its own.
    void rowsOfToolbars() {
        Frame f;
        f.host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.host));
        auto y = [&](const char* band) { return f.cb->Band(band).ToolBar()->y(); };
        auto x = [&](const char* band) { return f.cb->Band(band).ToolBar()->x(); };
        // The layout may settle a little after the window is exposed, so this first comparison is
        // retried until it holds or times out. The plain comparisons below rely on that wait
        // having happened.
        QTRY_COMPARE(y("barFormat"), y("barStandard"));
        QVERIFY(x("barFormat") > x("barStandard"));
        QCOMPARE(y("barCodeBlocks"), y("barDotNetAssistants"));
        QVERIFY(y("barDotNetAssistants") > y("barStandard"));
        QCOMPARE(y("barDotNetForms"), y("barWebControls"));
        QVERIFY(y("barWebControls") > y("barDotNetAssistants"));
        QVERIFY(y("barHTML") > y("barWebControls"));
        QVERIFY(y("barASP") > y("barHTML"));
        QCOMPARE(f.host.toolBarArea(f.cb->Band("barTaskbar").ToolBar()), Qt::BottomToolBarArea);
        // Visible() is the band's own state, while isVisible() on the widget is true only if its
        // window is shown too, which is why the host is shown above. The status bar is included,
        // so the widget is fetched through Widget() and not ToolBar().
        for (const char* band : {"barStandard", "barFormat", "barDotNetAssistants", "barCodeBlocks",
                                 "barWebControls", "barDotNetForms", "barHTML", "barASP", "barTaskbar", "sb"})
            QVERIFY2(f.cb->Band(band).Visible() && f.cb->Band(band).Widget()->isVisible(), band);
    }

    // Saves changes from one frame and loads them into another. Each value set here differs from
    // what Build gives: barHTML starts visible, miHTMLToolbar unchecked, and barToolBox hidden
    // with its tabs on the right. A load that did nothing would therefore fail.
    void layoutFileKeepsTheFramesChanges() {
        const QString file = testenv::ProgramFolder() + "/UserChanges.chg";
        {
            // This frame lives in its own block and is destroyed before the second one is built,
            // so the changes can reach the second frame through the file alone.
            Frame f;
            f.cb->Band("barHTML").SetVisible(false);
            f.cb->Band("miView").Tool("miHTMLToolbar").SetChecked(true);
            f.cb->Band("barToolBox").SetVisible(true);
            f.cb->Band("barToolBox").SetChildBandStyle(cbsTopTabs);
            f.cb->SaveLayoutChanges(file);
        }
        Frame f;
        QVERIFY(f.cb->LoadLayoutChanges(file));
        QVERIFY(!f.cb->Band("barHTML").Visible());
        QVERIFY(f.cb->Band("miView").Tool("miHTMLToolbar").Checked());
        QVERIFY(f.cb->Band("barToolBox").Visible());
        QCOMPARE(f.cb->Band("barToolBox").ChildBandStyle(), int(cbsTopTabs));
        // This tool was not touched before saving. It is checked by the layout itself, and loading
        // the changes must leave it that way.
        QVERIFY(f.cb->Band("miWebPage").Tool("miTurnWordWrapOff").Checked());
    }
};

// Generates main() with the application object that the widgets need. The .moc include has to
// follow because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCommandBarLayout)
#include "test_command_bar_layout.moc"
