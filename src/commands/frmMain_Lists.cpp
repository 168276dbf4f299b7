// Insert > List: the list containers, list items, definition tags, the directory list and the list
// assistant.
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

void frmMain::DoUnOrdered() {
    writeContainer(QStringLiteral("ul"));
}
void frmMain::DoOrdered() {
    writeContainer(QStringLiteral("ol"));
}
void frmMain::DoMenu() {
    writeContainer(QStringLiteral("menu"));
}
void frmMain::DoList() {
    writeContainer(QStringLiteral("dl"));
}

void frmMain::DoListItem() {
    WrapAndReselect(QStringLiteral("<li>"), QStringLiteral("</li>"), mdlColor::kListItemColor);
}

void frmMain::Dir() {
    WrapAndReselect(QStringLiteral("<DIR>"), QStringLiteral("</DIR>"), kKeepColor);
}

void frmMain::mnuUn_Click() {
    DoUnOrdered();
}
void frmMain::mnuOrdered_Click() {
    DoOrdered();
}
void frmMain::mnuListMenu_Click() {
    DoMenu();
}
void frmMain::mnuListDef_Click() {
    DoList();
}
void frmMain::mnuListItem_Click() {
    DoListItem();
}
void frmMain::mnuDIR_Click() {
    Dir();
}
void frmMain::mnuListTitle_Click() {
    Write(QStringLiteral("<DT>"));
}
void frmMain::mnuListDefItem_Click() {
    Write(QStringLiteral("<DD>"));
}
void frmMain::mnuListAssistant_Click() {
    OpenAssistant(QStringLiteral("frmList"));
}
