// Insert > List: the list containers, list items, definition tags, the directory list and the list
// assistant.
#include "commands/ListCommands.h"

#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"
#include "writing/mdlColor.h"

using namespace InsertMoves;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A container in one uncoloured write: around the selection (the closing tag right after it), or around
// an empty line. The caret ends after the closing tag.
void writeContainer(const QString& tag) {
    const QString open = QStringLiteral("<%1>").arg(tag);
    const QString close = QStringLiteral("</%1>").arg(tag);
    const QString sel = Editor().SelText();
    Write(open + kCrLf + (sel.isEmpty() ? kCrLf : sel) + close);
}

} // namespace

void ListCommands::DoUnOrdered() {
    writeContainer(QStringLiteral("ul"));
}
void ListCommands::DoOrdered() {
    writeContainer(QStringLiteral("ol"));
}
void ListCommands::DoMenu() {
    writeContainer(QStringLiteral("menu"));
}
void ListCommands::DoList() {
    writeContainer(QStringLiteral("dl"));
}

void ListCommands::DoListItem() {
    WrapAndReselect(QStringLiteral("<li>"), QStringLiteral("</li>"), mdlColor::kListItemColor);
}

void ListCommands::Dir() {
    WrapAndReselect(QStringLiteral("<DIR>"), QStringLiteral("</DIR>"), kKeepColor);
}

void ListCommands::mnuUn_Click() {
    DoUnOrdered();
}
void ListCommands::mnuOrdered_Click() {
    DoOrdered();
}
void ListCommands::mnuListMenu_Click() {
    DoMenu();
}
void ListCommands::mnuListDef_Click() {
    DoList();
}
void ListCommands::mnuListItem_Click() {
    DoListItem();
}
void ListCommands::mnuDIR_Click() {
    Dir();
}
void ListCommands::mnuListTitle_Click() {
    Write(QStringLiteral("<DT>"));
}
void ListCommands::mnuListDefItem_Click() {
    Write(QStringLiteral("<DD>"));
}
void ListCommands::mnuListAssistant_Click() {
    OpenAssistant(QStringLiteral("frmList"));
}
