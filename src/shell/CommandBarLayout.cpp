// Builds the command-bar layout from its tables, with the tips shared by name and the tools' pictures.
#include "shell/CommandBarLayout.h"

#include "platform/LazyPicture.h"
#include "shell/CommandBarLayoutRows.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QKeySequence>
#include <QStandardPaths>

// Resources of a static library are registered by hand.
static void InitIconResources() {
    // The macro declares a function at the scope where it is used, so it fails to link inside a
    // namespace. That is why this wrapper stands at global scope, ahead of CommandBarLayout.
    Q_INIT_RESOURCE(icons);
}

namespace CommandBarLayout {

using namespace detail;
using vb::CommandBar;
using vb::CommandBarBand;
using vb::CommandBarTool;
using vb::ToolKind;

namespace {

// Tips and descriptions that every tool of the name carries, in menus as on the toolbars; a row's own tip
// or description wins.
struct NamedTip {
    // Compared whole and case-sensitively with the row's name.
    const char* name;
    const char* tip;
    // Empty leaves the tool's description empty too, unless its row has one, as with miFoFull.
    const char* desc;
};
// A tip shown in several places is changed here once, but a row that states its own text is not
// affected by the change.
const NamedTip kNamedTips[] = {
    {"miFNew", "New Document", "Creates a new document"},
    {"miFOpen", "Open New Document", "Opens an existing document"},
    {"miFSave", "Save", "Saves the active document"},
    {"miFPrint", "Print", "Prints the active document"},
    {"miEUndo", "Undo", "Reverses the last action"},
    {"miECut", "Cut", "Cuts the selection and puts it on the clipboard"},
    {"miECopy", "Copy", "Copies the selection and puts it on the clipboard"},
    {"miEPaste", "Paste", "Inserts the clipboard contents into the document"},
    {"miEFind", "Find", "Finds the specified text"},
    {"miEReplace", "Replace", "Finds the specified text and replaces it with different text"},
    {"miAnchor", "Insert a Named Anchor", "Inserts a Named Anchor - Visible or Invisible"},
    {"miLink", "Insert Link", "Inserts a Link "},
    {"miImage", "Insert Image", "Inserts a web image into the open document"},
    {"miFramesAssistant", "Frames Assistant", "Frameset Assistant"},
    {"miFontFormatAssistant", "Font Format Assistant", "Font Format Assistant"},
    {"miTableAssistant", "Table Assistant", "Table Assistant"},
    {"miFormAssistant", "Form Assistant", "Form Assisntant"},
    {"miColorTags", "Color Tags", "Colors Tags in document based on Webrix color formatting"},
    {"miFoColor", "Change color", "Change the color of the current selection"},
    {"miFoBold", "Bold", "Toggle the font bold setting on/off"},
    {"miFoItalic", "Italic", "Toggle the font italic setting on/off"},
    {"miFoUnderline", "Underline", "Toggle the font underline setting on/off"},
    {"miFoLeft", "Align Left", "Left-justifies the current paragraph"},
    {"miFoCenter", "Align Center", "Center-justifies the current paragraph"},
    {"miFoRight", "Align Right", "Right-justifies the current paragraph"},
    {"miFoFull", "Full Justification", ""},
};

// Pictures by tool (or toolbox tab) name: a desktop theme icon where a standard one fits, else one of
// the program's own (":/webrix/icons/<own>.svg"). Every tool of the name shows it, in menus too.
struct ImageRow {
    const char* name;
    // Tried first when not empty. A theme that lacks the icon gives a null one, and only then is
    // the own picture used.
    const char* theme;
    // The bare file name, without folder or extension. Each row below fills just one of the two
    // sources, so a theme row whose icon is missing from the theme shows no picture.
    const char* own;
};
// The first row with a matching name wins, so a second row for the same name would have no effect.
// Different names may share a picture: "table" serves miTableAssistant, cbDocToolsTable and
// miTable.
const ImageRow kImages[] = {
    // File and Edit
    {"miFNew", "document-new", ""},
    {"miFOpen", "document-open", ""},
    {"miFSave", "document-save", ""},
    {"miFSaveAs", "document-save-as", ""},
    {"miFPrint", "document-print", ""},
    {"miClose", "window-close", ""},
    {"miFExit", "application-exit", ""},
    {"miPreferences", "preferences-system", ""},
    {"miEUndo", "edit-undo", ""},
    {"miECut", "edit-cut", ""},
    {"miECopy", "edit-copy", ""},
    {"miEPaste", "edit-paste", ""},
    {"miEClear", "edit-clear", ""},
    {"miEFind", "edit-find", ""},
    {"miEReplace", "edit-find-replace", ""},
    {"miESelectAll", "edit-select-all", ""},
    {"miAboutWebrix", "help-about", ""},
    {"miWebrixHelp", "help-browser", ""},
    // Insert and the assistants
    {"miAnchor", "", "anchor"},
    {"miLink", "insert-link", ""},
    {"miImage", "insert-image", ""},
    {"miFramesAssistant", "", "frames"},
    {"miFontFormatAssistant", "", "font"},
    {"miTableAssistant", "", "table"},
    {"miFormAssistant", "", "form"},
    {"miColorTags", "", "colortags"},
    // Format
    {"miFoColor", "", "color"},
    {"miFoBold", "format-text-bold", ""},
    {"miFoItalic", "format-text-italic", ""},
    {"miFoUnderline", "format-text-underline", ""},
    {"miFoLeft", "format-justify-left", ""},
    {"miFoCenter", "format-justify-center", ""},
    {"miFoRight", "format-justify-right", ""},
    {"miFoFull", "format-justify-fill", ""},
    // HTML Code
    {"cbDocTools<BR>", "", "br"},
    {"cbDocTools<P>", "", "p"},
    {"cbDocTools<HR>", "", "hr"},
    {"cbDocToolsTable", "", "table"},
    {"cbDocToolsRow", "", "row"},
    {"cbDocToolsCell", "", "cell"},
    {"cbDocToolsComment", "", "comment"},
    {"cbDocToolsCopyright", "", "copyright"},
    {"cbDocToolsFormContents", "", "formfield"},
    // ASP.Net Assistants
    {"miAdRotator", "", "adrotator"},
    {"miDataGridAssistant", "", "datagrid"},
    {"miDataListAssistant", "", "datalist"},
    {"miDDLAssistant", "", "dropdown"},
    {"miImportNamespace", "", "namespace"},
    {"miPageDirectives", "", "directive"},
    {"miTextControl", "", "textbox"},
    {"miUserControl", "", "usercontrol"},
    {"miDotNetValidator", "", "validator"},
    {"miSub", "", "sub"},
    // Web Controls
    {"miButton", "", "button"},
    {"miCalendar", "", "calendar"},
    {"miDataGrid", "", "datagrid"},
    {"miDataList", "", "datalist"},
    {"miRepeater", "", "repeater"},
    {"miTable", "", "table"},
    {"miHyperLink", "insert-link", ""},
    {"miDotNetImage", "insert-image", ""},
    {"miImageButton", "", "imagebutton"},
    {"miLinkButton", "", "linkbutton"},
    {"miLabel", "", "label"},
    {"miLiteral", "", "literal"},
    {"miPanel", "", "panel"},
    {"miPlaceholder", "", "placeholder"},
    // Code Blocks
    {"miDirectives", "", "directive"},
    {"miDataBinding", "", "databinding"},
    {"miContainer", "", "container"},
    {"miDataBinderCB", "", "databinder"},
    // DotNet Forms
    {"miStructure", "", "form"},
    {"miTextBox", "", "textbox"},
    {"miListBox", "", "listbox"},
    {"miCheckbox", "", "checkbox"},
    {"miCheckBoxList", "", "checkboxlist"},
    {"miDDL", "", "dropdown"},
    {"miRadioButton", "", "radio"},
    {"miRadioButtonList", "", "radiolist"},
    // Toolbox tabs
    {"cbTags", "", "tags"},
    {"cbLocalFiles", "folder", ""},
    {"cbDirLinks", "insert-link", ""},
    {"cbRemoteFiles", "network-server", ""},
};

// Without a desktop session no icon theme is set: look for the stock one where the desktop keeps themes.
void EnsureIconTheme() {
    static bool done = false;
    if (done) return;
    // Set before the work, so the search runs once per process even when it finds no theme.
    done = true;
    // "hicolor" is the fallback theme of the icon theme standard and may hold no standard icons,
    // so it counts as no theme. Any other name is the desktop's choice and stays.
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor")) return;
    QStringList paths = QIcon::themeSearchPaths();
    // A colon-separated list: "/usr/share:/opt/x" adds /usr/share/icons and /opt/x/icons to the
    // search.
    QStringList dataDirs =
        QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The defaults the XDG base directory standard gives for an unset or empty variable.
    if (dataDirs.isEmpty()) dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    for (const QString& dir : dataDirs) {
        const QString icons = dir + QStringLiteral("/icons");
        if (!paths.contains(icons)) paths.append(icons);
    }
    // The search paths must be in place before lookups in the theme can find its files in the
    // added folders. They stay set even if the loop below finds nothing.
    QIcon::setThemeSearchPaths(paths);
    // The first folder with the theme's index file ends the search. With no hit the theme name
    // stays as it was, and rows with an own picture still get it.
    for (const QString& dir : paths)
        if (QFileInfo::exists(dir + QStringLiteral("/Adwaita/index.theme"))) {
            QIcon::setThemeName(QStringLiteral("Adwaita"));
            return;
        }
}

// The separator is a semicolon followed by a space, so a semicolon can itself be a key: "Ctrl+;;
// Ctrl+K" gives Ctrl+; and Ctrl+K.
QList<QKeyCombination> ParseKeys(const char* keys) {
    QList<QKeyCombination> out;
    for (const QString& part : QString::fromUtf8(keys).split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        // Portable text reads the same on every platform and in every language, as fixed tables
        // need.
        const QKeySequence seq = QKeySequence::fromString(part, QKeySequence::PortableText);
        // A shortcut here is a single key combination. A chord such as "Ctrl+K, Ctrl+C" counts two
        // and is dropped without notice, as is a text that yields none.
        if (seq.count() == 1) out.append(seq[0]);
    }
    return out;
}

// Flags are single, case-sensitive letters in any order, so "HD" and "DH" mean the same.
bool Has(const char* flags, char f) {
    return QByteArray(flags).contains(f);
}

ToolKind KindOf(const ToolRow& row) {
    // The kinds are tested in order and the first match wins, so a row named "-" is a separator
    // whatever its flags say. H, D and C play no part here; SetUp applies them.
    if (QByteArray(row.name) == "-" || Has(row.flags, 'S')) return ToolKind::Separator;
    if (Has(row.flags, 'L')) return ToolKind::Label;
    if (Has(row.flags, 'P')) return ToolKind::PaneHost;
    if (Has(row.flags, 'W')) return ToolKind::WindowList;
    return ToolKind::Button;
}

// Runs on a tool already created, since it reads the tool's kind and band. Both banded and loose
// tools pass through it.
void SetUp(CommandBarTool& tool, const ToolRow& row, const QString& category) {
    const QString name = QString::fromUtf8(row.name);
    QString tip = QString::fromUtf8(row.tip), desc = QString::fromUtf8(row.desc);
    for (const NamedTip& named : kNamedTips)
        if (name == QLatin1String(named.name)) {
            // Tip and description are filled separately: a row with its own tip but no description
            // still takes the shared description.
            if (tip.isEmpty()) tip = QString::fromUtf8(named.tip);
            if (desc.isEmpty()) desc = QString::fromUtf8(named.desc);
        }
    tool.SetToolTipText(tip);
    tool.SetDescription(desc);
    tool.SetCategory(category);
    // Tests the first character, so the row's texts may be empty but never null; the defaults in
    // ToolRow keep to this.
    if (*row.opens) tool.SetSubBand(QString::fromUtf8(row.opens));
    if (*row.keys) tool.SetShortcuts(ParseKeys(row.keys));
    // Loose tools have no band, so the null test must come before the band's kind is read. They do
    // get pictures; status bar panels and kinds other than buttons do not.
    if (tool.Kind() == ToolKind::Button && (!tool.Band() || tool.Band()->Kind() != vb::BandKind::StatusBar))
        tool.SetImage(ToolImage(name));
    // Each letter only moves a tool away from its initial state; without the letter, the state it
    // was created with stays.
    if (Has(row.flags, 'D')) tool.SetEnabled(false);
    if (Has(row.flags, 'C')) tool.SetChecked(true);
    if (Has(row.flags, 'H')) tool.SetVisible(false);
}

void AddTools(CommandBarBand& band, const std::vector<ToolRow>& rows, const QString& category) {
    for (const ToolRow& row : rows) {
        // The "-" is only a mark in the table and must not become a name. A separator that needs a
        // name uses flag S instead and keeps it.
        const QString name = QByteArray(row.name) == "-" ? QString() : QString::fromUtf8(row.name);
        CommandBarTool& tool = band.AddTool(KindOf(row), name, QString::fromUtf8(row.caption));
        SetUp(tool, row, category);
    }
}

} // namespace

QIcon ToolImage(const QString& name) {
    static QHash<QString, QIcon> cache;
    auto hit = cache.constFind(name);
    // Names without a picture are cached as well, so the table is scanned once per name.
    if (hit != cache.constEnd()) return *hit;
    QIcon icon;
    for (const ImageRow& row : kImages) {
        if (name != QLatin1String(row.name)) continue;
        // Looked up in the desktop's theme, or read from its file, once it is first shown: most commands
        // show only in menus not opened yet.
        const QString theme = QString::fromUtf8(row.theme), own = QString::fromUtf8(row.own);
        // The texts are captured by value because the function runs after this call has returned.
        // Resources and theme are set up inside it, ahead of the lookups that depend on them, so
        // building the layout costs neither.
        icon = vb::LazyPicture([theme, own] {
            InitIconResources();
            EnsureIconTheme();
            QIcon found;
            if (!theme.isEmpty()) found = QIcon::fromTheme(theme);
            if (found.isNull() && !own.isEmpty())
                found = vb::SvgPicture(QStringLiteral(":/webrix/icons/%1.svg").arg(own));
            return found;
        });
        break;
    }
    cache.insert(name, icon);
    return icon;
}

namespace {

void AddBands(CommandBar& cb) {
    std::vector<BandRow> bands = MenuBands();
    // The returned list lives until the loop ends, so its rows can be moved out rather than copied
    // with their tool lists.
    for (BandRow& row : BarBands())
        bands.push_back(std::move(row));
    for (const BandRow& row : bands) {
        CommandBarBand& band =
            cb.AddBand(QString::fromUtf8(row.name), row.kind, QString::fromUtf8(row.caption), row.side);
        band.SetDockLine(row.line);
        band.SetDockingOffset(row.offset);
        band.SetDockedWidth(row.dockedWidth);
        const QString category = QString::fromUtf8(row.category);
        AddTools(band, row.tools, category);
        // Tools of a child band fall in the parent row's category, as ChildRow has none of its
        // own.
        for (const ChildRow& child : row.children) {
            CommandBarBand& c =
                band.AddChildBand(QString::fromUtf8(child.name), QString::fromUtf8(child.caption));
            // Tabs share the picture table with the tools, looked up by band name; a name not
            // listed there gets a null icon.
            c.SetImage(ToolImage(c.Name()));
            AddTools(c, child.tools, category);
        }
        // Popups and child menu bars have no place to be shown in.
        if (row.kind != vb::BandKind::Popup && row.kind != vb::BandKind::ChildMenuBar)
            band.SetVisible(row.visible);
    }
    for (const ToolRow& row : LooseTools()) {
        CommandBarTool& tool =
            cb.AddLooseTool(KindOf(row), QString::fromUtf8(row.name), QString::fromUtf8(row.caption));
        // With no band row to take a category from, these tools get an empty one.
        SetUp(tool, row, QString());
    }
}

} // namespace

void Build(CommandBar& cb) {
    // Every tool takes all it is given at once, when the bars are complete.
    struct Updating {
        CommandBar& cb;
        explicit Updating(CommandBar& c) : cb(c) { cb.BeginUpdate(); }
        // Ending the update in the destructor closes it even when an exception leaves AddBands, so
        // the control is not left in its updating state.
        ~Updating() { cb.EndUpdate(); }
    };
    {
        // The enclosing block ends the update before RecalcLayout runs, so the bars are placed
        // with their tools complete.
        const Updating updating(cb);
        AddBands(cb);
    }
    cb.RecalcLayout();
}

} // namespace CommandBarLayout
