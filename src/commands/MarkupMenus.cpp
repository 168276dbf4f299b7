// The hidden Insert menu's markup items: the editor's right-click menu raises the same handlers as the
// command bar.
#include "commands/MarkupMenus.h"

#include "base/MemberCall.h"
#include "shell/frmMain.h"

#include <QMenu>

namespace {

// QMenu::addMenu with a caption creates the submenu, appends it to the parent and leaves the
// parent as its owner, so callers use the returned pointer only to fill the menu and must not
// delete it.
QMenu* addSubmenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

} // namespace

// Fills menus that the frame already holds: mnuInsert and mnuTableAttributes must exist before the
// call, while mnuTableSpace and mnuTablePad are set by it. A second call would append the submenus
// again.
void MarkupMenus::BuildMarkupMenus() {
    frmMain& f = Frame();
    // The handlers come from the command families, but a pointer to a base class member converts
    // to a frmMain member pointer, so one parameter type takes them all, provided they return
    // nothing and need no arguments.
    auto item = [&f](QMenu* menu, const char* name, const char* caption,
                     void (frmMain::*handler)() = nullptr) {
        std::function<void()> run;
        // The handler is copied because the parameter is gone once this lambda returns. The frame
        // is held by reference, so it must outlive the items. Without a handler, run stays empty
        // and is passed on that way.
        if (handler) run = [&f, handler] { CallMember(f, handler); };
        return f.AddMenuItem(menu, QLatin1String(name), QString::fromUtf8(caption), run);
    };

    item(f.mnuInsert, "mnuInsertAnchor", "&Anchor", &frmMain::mnuInsertAnchor_Click);
    QMenu* link = addSubmenu(f.mnuInsert, QStringLiteral("mnuLink"), QStringLiteral("Lin&k"));
    item(link, "mnuInsertLink", "&Link", &frmMain::mnuInsertLink_Click);
    item(link, "mnuInsertMailto", "MailTo", &frmMain::mnuInsertMailto_Click);
    item(f.mnuInsert, "mnuInsertImage", "&Image", &frmMain::mnuInsertImage_Click);

    QMenu* frames = addSubmenu(f.mnuInsert, QStringLiteral("mnuInsertFrames"), QStringLiteral("&Frames"));
    item(frames, "mnuInsertFramesRows", "Frameset With &Rows", &frmMain::mnuInsertFramesRows_Click);
    item(frames, "mnuInsertFramesColumns", "Frameset With Columns", &frmMain::mnuInsertFramesColumns_Click);
    item(frames, "mnuInsertFramesScroll", "&New Frame Source", &frmMain::mnuInsertFramesScroll_Click);
    item(frames, "mnuInsertFrame", "F&rames Assistant", &frmMain::mnuInsertFrame_Click);
    item(frames, "mnuInsertFramesName", "N&ame", &frmMain::mnuInsertFramesName_Click);
    item(frames, "mnuInsertFramesTarget", "Ta&rget", &frmMain::mnuInsertFramesTarget_Click);
    // Created after the other Frames items because addMenu appends: this submenu closes the Frames
    // menu.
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

    QMenu* meta = addSubmenu(f.mnuInsert, QStringLiteral("mnuInsertMeta"), QStringLiteral("&Meta Tags"));
    // Four of the Meta Tags items call the Do methods directly instead of going through a Click
    // handler.
    item(meta, "mnuInsertMetaKey", "&Keywords", &frmMain::DoKeywords);
    item(meta, "mnuInsertMetaDescription", "&Description", &frmMain::DoDescription);
    item(meta, "mnuInsertMetaAuthor", "&Author", &frmMain::DoAuthor);
    item(meta, "mnuNoCache", "&No-Cache", &frmMain::mnuNoCache_Click);
    item(meta, "mnuInsertMetaRefresh", "&Refresh", &frmMain::DoRefresh);
    item(meta, "mnuMetaTagAssistant", "&Meta Tag Assistant", &frmMain::mnuMetaTagAssistant_Click);

    QMenu* table = addSubmenu(f.mnuInsert, QStringLiteral("mnuInsertTable"), QStringLiteral("&Table"));
    item(table, "mnuTableTags", "&Table Tag", &frmMain::Table);
    item(table, "mnuTableRow", "Table &Row", &frmMain::Row);
    item(table, "mnuTableCell", "Table &Cell", &frmMain::mnuTableCell_Click);
    item(table, "mnuTableBorder", "B&order", &frmMain::mnuTableBorder_Click);
    item(table, "mnuTableBackground", "&Background Color", &frmMain::mnuTableBackground_Click);
    // This overload attaches a menu that already exists and does not take ownership of it. Its
    // place in the Table menu is fixed here, between the background colour and Create Table From
    // Text; its items can still be added afterwards, since it is the same menu object.
    table->addMenu(f.mnuTableAttributes);
    item(table, "mnuCreateTable", "Create Table From Text", &frmMain::mnuCreateTable_Click);
    item(table, "mnuTableWizard", "Table &Assistant", &frmMain::mnuTableWizard_Click);

    item(f.mnuTableAttributes, "mnuTableVert", "Cell Alignment(&Vertical)", &frmMain::mnuTableVert_Click);
    item(f.mnuTableAttributes, "mnuTableHor", "Cell Alignment(&Horizontal)", &frmMain::mnuTableHor_Click);
    item(f.mnuTableAttributes, "mnuTableWidth", "Cell &Width", &frmMain::mnuTableWidth_Click);
    item(f.mnuTableAttributes, "mnuTableHeight", "Cell Height", &frmMain::mnuTableHeight_Click);
    // Only this item and mnuTablePad are kept in frame members. They also differ in use: their
    // handlers expect the caret just after the word TABLE, while the alignment, size, span and
    // NoWrap handlers around them expect it after TD.
    f.mnuTableSpace =
        item(f.mnuTableAttributes, "mnuTableSpace", "Cell &Spacing", &frmMain::mnuTableSpace_Click);
    f.mnuTablePad = item(f.mnuTableAttributes, "mnuTablePad", "Cell &Padding", &frmMain::mnuTablePad_Click);
    item(f.mnuTableAttributes, "mnuInsertTableColspan", "&ColSpan", &frmMain::mnuInsertTableColspan_Click);
    item(f.mnuTableAttributes, "mnuInsertTableRowspan", "&RowSpan", &frmMain::mnuInsertTableRowspan_Click);
    // The handler forwards to mnuTableBackground_Click, so this item and the Background Color item
    // of the Table menu do the same thing, with no check for TABLE or TD at the caret.
    item(f.mnuTableAttributes, "mnuBkgColor", "&Background Color", &frmMain::mnuBkgColor_Click);
    item(f.mnuTableAttributes, "mnuInsertTableNoWrap", "&NoWrap", &frmMain::mnuInsertTableNoWrap_Click);

    QMenu* style = addSubmenu(f.mnuInsert, QStringLiteral("mnuInsertStyle"), QStringLiteral("&StyleSheets"));
    item(style, "mnuInsertStyleEmbed", "&Embedded Styles", &frmMain::mnuInsertStyleEmbed_Click);
    item(style, "mnuInsertStyleLink", "&Link To Stylesheet", &frmMain::InsertLink);
    item(style, "mnuCreate", "&Create StyleSheet", &frmMain::mnuCreate_Click);

    item(f.mnuInsert, "mnuInsertName", "Insert \"&Name=\"", &frmMain::mnuInsertName_Click);
    item(f.mnuInsert, "mnuDateTime", "&Date/Time (ASP)", &frmMain::mnuDateTime);
}
