/*
 * Gathers list items in a dialog and writes them to the editor as one HTML list. The style buttons
 * decide which of the two type lists is enabled, and chosenType later reads the choice from that
 * same list. Items collect in lstList through cmdAdd_Click and leave it through cmdDelete_Click.
 * cmdApply_Click hands style, type and items to Markup, which builds the coloured block without
 * touching the form, and writes the result in a single step.
 */
#include "assistants/markup/frmList.h"

#include "base/HTMLModule.h"
#include "platform/Dialogs.h"
#include "platform/EventGuard.h"
#include "platform/Keys.h"
#include "platform/Menus.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

#include <QMenu>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString caller(const char* proc) {
    return HTMLModule::Caller(QStringLiteral("frmList"), QLatin1String(proc));
}

// An item's text is output as well as caption: chosenType returns it and Markup puts it unchanged
// into the type attribute. Case counts, since "I" and "i" are different numberings.
vb::ListBox* typeList(QWidget* parent, const char* name, int left, std::initializer_list<const char*> items) {
    auto* l = vb::MakeControl<vb::ListBox>(parent, QLatin1String(name), left, 270, 855, 1080);
    l->SetFontName(QStringLiteral("Times New Roman"));
    l->SetFontSize(8.25);
    for (const char* item : items)
        l->AddItem(QLatin1String(item));
    return l;
}

vb::CommandButton* button(QWidget* parent, const char* name, int left, int top, const QString& caption) {
    auto* b = vb::MakeControl<vb::CommandButton>(parent, QLatin1String(name), left, top, 1095, 345);
    b->SetCaption(caption);
    return b;
}

// One type list enabled for the style, the other disabled without a choice.
void enableTypes(vb::ListBox* on, vb::ListBox* off) {
    on->SetEnabled(true);
    // Dropping the choice means that picking "A", switching to unordered and back again leaves no
    // numbering type chosen.
    off->SetListIndex(-1);
    off->SetEnabled(false);
}

} // namespace

frmList::frmList() : vb::Form(QStringLiteral("frmList")) {
    SetCaption(QStringLiteral("List Assistant"));
    fraStyle = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraStyle"), 120, 60, 2055, 975);
    fraStyle->SetCaption(QStringLiteral("Style"));
    optOrdered =
        vb::MakeControl<vb::OptionButton>(fraStyle, QStringLiteral("optOrdered"), 120, 300, 1815, 255);
    optOrdered->SetCaption(QStringLiteral("Ordered (Numbered)"));
    optUnordered =
        vb::MakeControl<vb::OptionButton>(fraStyle, QStringLiteral("optUnordered"), 120, 600, 1815, 255);
    optUnordered->SetCaption(QStringLiteral("Unordered (bulleted)"));
    fraType = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraType"), 2280, 60, 2055, 1455);
    fraType->SetCaption(QStringLiteral("Type"));
    lstNum = typeList(fraType, "lstNum", 120, {"I", "i", "A", "a", "1"});
    lstBullet = typeList(fraType, "lstBullet", 1080, {"Bullet", "Circle", "Disk", "Square"});
    txtList = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtList"), 120, 1620, 3015, 315);
    cmdAdd = button(Client(), "cmdAdd", 3240, 1605, QStringLiteral("A&dd"));
    cmdAdd->SetDefault(true);
    lstList = vb::MakeControl<vb::ListBox>(Client(), QStringLiteral("lstList"), 120, 2040, 3015, 1425);
    cmdDelete = button(Client(), "cmdDelete", 3240, 2040, QStringLiteral("Delete"));
    cmdApply = button(Client(), "cmdApply", 2040, 3570, QStringLiteral("&Apply"));
    cmdCancel = button(Client(), "cmdCancel", 3240, 3570, QStringLiteral("&Cancel"));
    // The form is the menu's Qt parent and so deletes it; the action belongs to the menu in the
    // same way.
    mnuDelete = new QMenu(this);
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));
    mnuDeleteIt = mnuDelete->addAction(QStringLiteral("&Delete"));
    mnuDeleteIt->setObjectName(QStringLiteral("mnuDeleteIt"));

    optOrdered->Click = [this] { optOrdered_Click(); };
    optUnordered->Click = [this] { optUnordered_Click(); };
    // Sends the focus back to the item box, so typing can go on straight after a numbering is
    // picked.
    lstNum->Click = [this] { txtList->SetFocus(); };
    cmdAdd->Click = [this] { cmdAdd_Click(); };
    cmdDelete->Click = [this] { cmdDelete_Click(); };
    // The menu entry and the Delete button share one handler, so both remove the current choice of
    // lstList.
    vb::OnClick(mnuDeleteIt, this, [this] { cmdDelete_Click(); });
    lstList->MouseDown = [this](int button, int shift, float x, float y) {
        lstList_MouseDown(button, shift, x, y);
    };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    resize(vb::TwipsToPixels(4455), vb::TwipsToPixels(4095));
    SetBorderStyle(vb::vbFixedDialog);
}

// Each item takes a line of its own, indented by a tab. Ordered, type "A" and the items "x" and
// "y" give four lines: the ol tag with type="A", two li lines and the closing tag. With no items
// just the two outer tags would come out, which cmdApply_Click prevents by refusing an empty list.
Writing::Block frmList::Markup(bool ordered, const QString& type, const QStringList& items) {
    const QString tag = ordered ? QStringLiteral("ol") : QStringLiteral("ul");
    // An empty type leaves the whole attribute out, not an empty one in, so the browser's default
    // marker applies.
    const QString typeAttribute =
        type.isEmpty() ? QString() : QStringLiteral(" type=\"") + type + QLatin1Char('"');
    Writing::Block block;
    block.Add(QLatin1Char('<') + tag + typeAttribute + QLatin1Char('>') + kCrLf, mdlColor::kListColor);
    for (const QString& item : items) {
        block.Add(QStringLiteral("\t<li>"), mdlColor::kListItemColor);
        // The text is a piece of its own so that it can have its own colour. It is not escaped, so
        // markup typed into an item works as markup.
        block.Add(item, mdlColor::kBlack);
        block.Add(QStringLiteral("</li>") + kCrLf, mdlColor::kListItemColor);
    }
    // No line break follows the closing tag; text after the insertion point continues on the same
    // line.
    block.Add(QStringLiteral("</") + tag + QLatin1Char('>'), mdlColor::kListColor);
    return block;
}

void frmList::Form_Load() {
    CenterOnScreen();
    // Form_Load does not set up the type lists itself; their state for this style is the work of
    // optOrdered_Click.
    optOrdered->SetValue(true);
}

void frmList::Form_Activate() {
    txtList->SetFocus();
}

void frmList::optOrdered_Click() {
    enableTypes(lstNum, lstBullet);
}

void frmList::optUnordered_Click() {
    enableTypes(lstBullet, lstNum);
}

QString frmList::chosenType() const {
    const vb::ListBox* types = optOrdered->Value() ? lstNum : lstBullet;
    // An index of -1 means nothing is chosen, and List must not be asked for it. The result is
    // then empty and Markup writes no type.
    return types->ListIndex() >= 0 ? types->List(types->ListIndex()) : QString();
}

// Keeps the order of the list box, which becomes the order in the page.
QStringList frmList::items() const {
    QStringList all;
    for (int i = 0; i < lstList->ListCount(); ++i)
        all << lstList->List(i);
    return all;
}

void frmList::cmdAdd_Click() {
    HTMLModule::Trap(caller("cmdAdd"), [this] {
        // An empty box adds nothing, so pressing Enter twice does not create a blank item.
        // Duplicates are accepted.
        if (txtList->Text().isEmpty()) return;
        lstList->AddItem(txtList->Text());
        txtList->SetText(QString());
        // A click on Add takes the focus away; giving it back lets the next item be typed at once.
        txtList->SetFocus();
    });
}

void frmList::cmdDelete_Click() {
    // Without a choice there is no index to remove, and just the focus moves.
    if (lstList->ListIndex() >= 0) lstList->RemoveItem(lstList->ListIndex());
    txtList->SetFocus();
}

void frmList::lstList_MouseDown(int Button, int Shift, float X, float Y) {
    Q_UNUSED(Shift)
    if (Button != vb::vbRightButton) return;
    // The mouse position arrives in twips relative to the list, while the menu wants screen
    // pixels, so it is converted first and mapped second.
    vb::PopupMenu(*mnuDelete, lstList->mapToGlobal(QPoint(vb::TwipsToPixels(X), vb::TwipsToPixels(Y))));
}

void frmList::cmdApply_Click() {
    // A missing editor window is reported like any other error, and the items stay for another try.
    HTMLModule::Trap(caller("cmdApply"), [this] {
        // Checked before the step is created, so a refused Apply leaves the editor alone and the
        // dialog open.
        if (lstList->ListCount() == 0) {
            vb::MsgBox(QStringLiteral("You must enter list items"), vb::vbOKOnly);
            return;
        }
        Writing::WriteStep step;
        step.Write(Markup(optOrdered->Value(), chosenType(), items()));
        step.Black();
        // Reached only after the write has gone through; clearing any earlier would lose the items
        // when it fails.
        lstList->Clear();
        vb::Unload(this);
    });
}

void frmList::cmdCancel_Click() {
    vb::Unload(this);
}
