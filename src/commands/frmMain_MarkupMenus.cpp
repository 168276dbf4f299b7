// The hidden Insert menu's markup items (the editor's right-click menu raises the same handlers as the
// command bar), the way the markup commands open assistants, and the style block they hand over.
#include "shell/frmMain.h"

#include "assistants/Registry.h"

#include <QMenu>

namespace {

// The object name holds the menu's identifier, apart from the visible caption, whose ampersand
// only marks the access key. The parent menu owns the new submenu, so callers keep the pointer
// just to fill it.
QMenu* addSubmenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

} // namespace

// Fills mnuInsert and mnuTableAttributes, both of which must exist before this runs because
// entries are added straight into them. Submenus are appended on each call, so a second call would
// show them twice.
void frmMain::BuildMarkupMenus() {
    // Binds a menu entry to a member function of this frame. The pointer type admits only handlers
    // that take no argument and return nothing. The stored call keeps a bare pointer to the frame,
    // so the frame has to outlive the entries. The new entry is passed back for the few callers
    // that keep it.
    auto item = [this](QMenu* menu, const char* name, const char* caption,
                       void (frmMain::*handler)() = nullptr) {
        // Stays empty when no handler is given, so AddMenuItem receives a function that must be
        // tested before it is called.
        std::function<void()> run;
        if (handler) run = [this, handler] { (this->*handler)(); };
        return AddMenuItem(menu, QLatin1String(name), QString::fromUtf8(caption), run);
    };

    item(mnuInsert, "mnuInsertAnchor", "&Anchor", &frmMain::mnuInsertAnchor_Click);
    QMenu* link = addSubmenu(mnuInsert, QStringLiteral("mnuLink"), QStringLiteral("Lin&k"));
    item(link, "mnuInsertLink", "&Link", &frmMain::mnuInsertLink_Click);
    item(link, "mnuInsertMailto", "MailTo", &frmMain::mnuInsertMailto_Click);
    item(mnuInsert, "mnuInsertImage", "&Image", &frmMain::mnuInsertImage_Click);

    QMenu* frames = addSubmenu(mnuInsert, QStringLiteral("mnuInsertFrames"), QStringLiteral("&Frames"));
    item(frames, "mnuInsertFramesRows", "Frameset With &Rows", &frmMain::mnuInsertFramesRows_Click);
    item(frames, "mnuInsertFramesColumns", "Frameset With Columns", &frmMain::mnuInsertFramesColumns_Click);
    item(frames, "mnuInsertFramesScroll", "&New Frame Source", &frmMain::mnuInsertFramesScroll_Click);
    item(frames, "mnuInsertFrame", "F&rames Assistant", &frmMain::mnuInsertFrame_Click);
    item(frames, "mnuInsertFramesName", "N&ame", &frmMain::mnuInsertFramesName_Click);
    item(frames, "mnuInsertFramesTarget", "Ta&rget", &frmMain::mnuInsertFramesTarget_Click);
    QMenu* frameAttributes =
        addSubmenu(frames, QStringLiteral("mnuInsertFramesAtt"), QStringLiteral("&Attributes"));
    item(frameAttributes, "mnuInsertFramesAttWidth", "Margin &Width",
         &frmMain::mnuInsertFramesAttWidth_Click);
    item(frameAttributes, "mnuInsertFramesAttHeight", "Margin &Height",
         &frmMain::mnuInsertFramesAttHeight_Click);
    item(frameAttributes, "mnuInsertFramesAttNoRe", "No &Resize", &frmMain::mnuInsertFramesAttNoRe_Click);
    item(frameAttributes, "mnuInsertFramesAttNoFra", "&No Frames Tag",
         &frmMain::mnuInsertFramesAttNoFra_Click);
    item(frameAttributes, "mnuInsertFramesAttShow", "Show &Links in Frame",
         &frmMain::mnuInsertFramesAttShow_Click);

    QMenu* meta = addSubmenu(mnuInsert, QStringLiteral("mnuInsertMeta"), QStringLiteral("&Meta Tags"));
    item(meta, "mnuInsertMetaKey", "&Keywords", &frmMain::DoKeywords);
    item(meta, "mnuInsertMetaDescription", "&Description", &frmMain::DoDescription);
    item(meta, "mnuInsertMetaAuthor", "&Author", &frmMain::DoAuthor);
    item(meta, "mnuNoCache", "&No-Cache", &frmMain::mnuNoCache_Click);
    item(meta, "mnuInsertMetaRefresh", "&Refresh", &frmMain::DoRefresh);
    item(meta, "mnuMetaTagAssistant", "&Meta Tag Assistant", &frmMain::mnuMetaTagAssistant_Click);

    QMenu* table = addSubmenu(mnuInsert, QStringLiteral("mnuInsertTable"), QStringLiteral("&Table"));
    item(table, "mnuTableTags", "&Table Tag", &frmMain::Table);
    item(table, "mnuTableRow", "Table &Row", &frmMain::Row);
    item(table, "mnuTableCell", "Table &Cell", &frmMain::mnuTableCell_Click);
    item(table, "mnuTableBorder", "B&order", &frmMain::mnuTableBorder_Click);
    item(table, "mnuTableBackground", "&Background Color", &frmMain::mnuTableBackground_Click);
    // Hangs an already existing menu at this place in the table submenu instead of creating one.
    // Its entries are added further down, which works because the submenu refers to the same menu
    // object. Adding it this way does not make the table submenu its owner.
    table->addMenu(mnuTableAttributes);
    item(table, "mnuCreateTable", "Create Table From Text", &frmMain::mnuCreateTable_Click);
    item(table, "mnuTableWizard", "Table &Assistant", &frmMain::mnuTableWizard_Click);

    item(mnuTableAttributes, "mnuTableVert", "Cell Alignment(&Vertical)", &frmMain::mnuTableVert_Click);
    item(mnuTableAttributes, "mnuTableHor", "Cell Alignment(&Horizontal)", &frmMain::mnuTableHor_Click);
    item(mnuTableAttributes, "mnuTableWidth", "Cell &Width", &frmMain::mnuTableWidth_Click);
    item(mnuTableAttributes, "mnuTableHeight", "Cell Height", &frmMain::mnuTableHeight_Click);
    // The spacing and padding entries are kept in members, while the other entries' return values
    // are dropped. Despite the captions, their handlers look for TABLE just left of the caret,
    // where the cell entries around them look for TD.
    mnuTableSpace = item(mnuTableAttributes, "mnuTableSpace", "Cell &Spacing", &frmMain::mnuTableSpace_Click);
    mnuTablePad = item(mnuTableAttributes, "mnuTablePad", "Cell &Padding", &frmMain::mnuTablePad_Click);
    item(mnuTableAttributes, "mnuInsertTableColspan", "&ColSpan", &frmMain::mnuInsertTableColspan_Click);
    item(mnuTableAttributes, "mnuInsertTableRowspan", "&RowSpan", &frmMain::mnuInsertTableRowspan_Click);
    // Ends in the same code as the Background Color entry of the table submenu, since its handler
    // just calls mnuTableBackground_Click. Neither checks the word before the caret.
    item(mnuTableAttributes, "mnuBkgColor", "&Background Color", &frmMain::mnuBkgColor_Click);
    item(mnuTableAttributes, "mnuInsertTableNoWrap", "&NoWrap", &frmMain::mnuInsertTableNoWrap_Click);

    QMenu* style = addSubmenu(mnuInsert, QStringLiteral("mnuInsertStyle"), QStringLiteral("&StyleSheets"));
    item(style, "mnuInsertStyleEmbed", "&Embedded Styles", &frmMain::mnuInsertStyleEmbed_Click);
    item(style, "mnuInsertStyleLink", "&Link To Stylesheet", &frmMain::InsertLink);
    item(style, "mnuCreate", "&Create StyleSheet", &frmMain::mnuCreate_Click);

    item(mnuInsert, "mnuInsertName", "Insert \"&Name=\"", &frmMain::mnuInsertName_Click);
    item(mnuInsert, "mnuDateTime", "&Date/Time (ASP)", &frmMain::mnuDateTime);
}

namespace {

// Common path of both OpenAssistant overloads. A callable entry in AssistantOpeners takes the
// place of the registry for that name, and the requested way of opening is then ignored. A name
// without an entry yields an empty function, which tests false and falls through to the registry.
void openAssistant(frmMain& main, const QString& name, std::optional<Assistants::Opens> how) {
    if (const auto standIn = main.AssistantOpeners.value(name)) {
        standIn();
        return;
    }
    Assistants::Open(name, how, &main);
}

} // namespace

// Passes an empty optional, so the registry is told nothing about how to open the form.
void frmMain::OpenAssistant(const QString& name) {
    openAssistant(*this, name, std::nullopt);
}

void frmMain::OpenAssistant(const QString& name, Assistants::Opens how) {
    openAssistant(*this, name, how);
}

// Looks in the same two places as openAssistant but opens nothing. Callers can therefore ask
// before they change state, as mnuTabs_Click does before it sets gFieldTabIndexMode.
bool frmMain::HasAssistant(const QString& name) const {
    return AssistantOpeners.contains(name) || Assistants::Find(name) != nullptr;
}

// Hands the block over once: the member is emptied in the same step, so a second call without a
// new block returns an empty string.
QString frmMain::TakeStyleBlock() {
    return std::exchange(StyleBlockHandOver, QString());
}
