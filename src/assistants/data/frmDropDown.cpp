/*
 * Collects the entries of a drop-down list, or the database fields that fill it, and writes the
 * resulting markup into the editor. Two check boxes steer the dialog: chkPlus switches from a
 * plain select list to the ASP.NET control, and chkData, offered just in that mode, replaces typed
 * entries with bound fields and opens the data-source panel below. Typed entries live in two list
 * boxes matched by row. Settings() gathers the controls into one value for the generator, and
 * cmdCreate_Click checks the input, writes the markup, closes the dialog and hands the focus on.
 */
#include "assistants/data/frmDropDown.h"

#include "base/HTMLModule.h"
#include "database/mdlConnection.h"
#include "editor/Extract.h"
#include "platform/EventGuard.h"
#include "platform/Keys.h"
#include "platform/Menus.h"
#include "platform/RichTextBox.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"

#include <QCursor>

namespace {
// Window height in twips with the data panel closed. The panel's frame is placed at exactly this
// top, so it lies below the visible edge until showPanel makes the window taller.
constexpr int kHeight = 3930;
constexpr int kPanelHeight = 3300;
} // namespace

// Builds the controls, the data panel and the shared context menu, then wires the handlers.
// Starting states, such as the hidden field boxes and the caption of Label2, are left to
// Form_Load.
frmDropDown::frmDropDown() : vb::Form(QStringLiteral("frmDropDown")) {
    SetCaption(QStringLiteral("Select/Drop Down List Creator"));
    QWidget* c = Client();
    Label1 = vb::MakeControl<vb::Label>(c, QStringLiteral("Label1"), 120, 60, 3000, 300);
    Label1->SetCaption(QStringLiteral("Select List Creator"));
    chkPlus = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkPlus"), 4800, 60, 1500, 255);
    chkPlus->SetCaption(QStringLiteral("ASP.Net"));
    Label2 = vb::MakeControl<vb::Label>(c, QStringLiteral("Label2"), 120, 480, 800, 255);
    txtID = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtID"), 960, 420, 2000, 315);
    Label3 = vb::MakeControl<vb::Label>(c, QStringLiteral("Label3"), 3120, 480, 800, 255);
    Label3->SetCaption(QStringLiteral("Width:"));
    txtWidth = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtWidth"), 3960, 420, 900, 315);
    Label4 = vb::MakeControl<vb::Label>(c, QStringLiteral("Label4"), 120, 900, 800, 255);
    Label4->SetCaption(QStringLiteral("Item: "));
    txtItem = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtItem"), 960, 840, 2000, 315);
    Label6 = vb::MakeControl<vb::Label>(c, QStringLiteral("Label6"), 3120, 900, 800, 255);
    Label6->SetCaption(QStringLiteral("Value:"));
    txtValue = vb::MakeControl<vb::TextBox>(c, QStringLiteral("txtValue"), 3960, 840, 1500, 315);
    cmdAdd = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdAdd"), 5580, 840, 900, 315);
    cmdAdd->SetCaption(QStringLiteral("A&dd"));
    cmdAdd->SetDefault(true);
    Label7 = vb::MakeControl<vb::Label>(c, QStringLiteral("Label7"), 120, 1260, 1500, 255);
    Label7->SetCaption(QStringLiteral("Items"));
    lstItem = vb::MakeControl<vb::ListBox>(c, QStringLiteral("lstItem"), 120, 1500, 2800, 1300);
    Label8 = vb::MakeControl<vb::Label>(c, QStringLiteral("Label8"), 3120, 1260, 1500, 255);
    Label8->SetCaption(QStringLiteral("Values"));
    lstValue = vb::MakeControl<vb::ListBox>(c, QStringLiteral("lstValue"), 3120, 1500, 2000, 1300);
    chkData = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkData"), 120, 2880, 3000, 255);
    chkData->SetCaption(QStringLiteral("Use DB Text and Value Fields"));
    fraFields = vb::MakeControl<vb::Frame>(c, QStringLiteral("fraFields"), 3120, 2820, 3400, 540);
    auto* lblText = vb::MakeControl<vb::Label>(fraFields, QString(), 60, 60, 1300, 220);
    lblText->SetCaption(QStringLiteral("DataTextField"));
    txtTextField =
        vb::MakeControl<vb::TextBox>(fraFields, QStringLiteral("txtTextField"), 60, 260, 1600, 270);
    auto* lblValue = vb::MakeControl<vb::Label>(fraFields, QString(), 1740, 60, 1300, 220);
    lblValue->SetCaption(QStringLiteral("DataValueField"));
    txtValueField =
        vb::MakeControl<vb::TextBox>(fraFields, QStringLiteral("txtValueField"), 1740, 260, 1600, 270);
    chkSelected = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkSelected"), 120, 3180, 3000, 255);
    chkSelected->SetCaption(QStringLiteral("Make Selected Item Selected"));
    cmdCreate = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdCreate"), 5580, 1500, 900, 345);
    cmdCreate->SetCaption(QStringLiteral("&Apply"));
    cmdReset = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdReset"), 5580, 1920, 900, 345);
    cmdReset->SetCaption(QStringLiteral("Reset"));
    cmdExit = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdExit"), 5580, 2340, 900, 345);
    cmdExit->SetCaption(QStringLiteral("&Cancel"));
    SSFrame1 =
        vb::MakeControl<vb::Frame>(c, QStringLiteral("SSFrame1"), 60, kHeight, 6450, kPanelHeight - 120);
    panel = std::make_unique<DataSourcePanel>(this, SSFrame1, DataSourcePanel::Kind::DropDown, mDatabaseName);
    mnuVariables.setObjectName(QStringLiteral("mnuVariables"));
    // Both list boxes share one menu with two entries of the same caption; the popup handler shows
    // the one that belongs to the list clicked.
    mnuRemoveVariables = mnuVariables.addAction(QStringLiteral("Remove"));
    mnuRemoveVariables->setObjectName(QStringLiteral("mnuRemoveVariables"));
    mnuRemove2 = mnuVariables.addAction(QStringLiteral("Remove"));
    mnuRemove2->setObjectName(QStringLiteral("mnuRemove2"));
    vb::OnClick(mnuRemoveVariables, this, [this] { mnuRemoveVariables_Click(); });
    vb::OnClick(mnuRemove2, this, [this] { mnuRemove2_Click(); });

    chkPlus->Click = [this] { chkPlus_Click(); };
    chkData->Click = [this] { chkData_Click(); };
    cmdAdd->Click = [this] { cmdAdd_Click(); };
    lstItem->DblClick = [this] { lstItem_DblClick(); };
    // Makes the mouse handler for either list: true stands for the item list, false for the value
    // list. The handler's own coordinates are ignored, as the menu opens at the cursor's screen
    // position.
    auto popup = [this](bool itemList) {
        return [this, itemList](int button, int, float, float) {
            if (button != vb::vbRightButton) return;
            mnuRemoveVariables->setVisible(itemList);
            mnuRemove2->setVisible(!itemList);
            vb::PopupMenu(mnuVariables, QCursor::pos());
        };
    };
    lstItem->MouseDown = popup(true);
    lstValue->MouseDown = popup(false);
    txtID->KeyDown = [](int& keyCode, int) {
        // Enter in the name box is turned into Tab, so it moves on to the next box instead of
        // pressing Add, the default button.
        if (keyCode == vb::vbKeyReturn) keyCode = vb::vbKeyTab;
    };
    cmdCreate->Click = [this] { cmdCreate_Click(); };
    cmdReset->Click = [this] { cmdReset_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    // The panel's Get buttons also fill the dialog's own field boxes.
    panel->cmdDataTextField->Click = [this] {
        panel->cmdDataTextField_Click();
        txtTextField->SetText(panel->txtDataTextField->Text());
    };
    panel->cmdDataValueField->Click = [this] {
        panel->cmdDataValueField_Click();
        txtValueField->SetText(panel->txtDataValueField->Text());
    };
    SetKeyPreview(true);
    SetBorderStyle(vb::vbFixedDialog);
    resize(vb::TwipsToPixels(6630), vb::TwipsToPixels(kHeight));
}

// Starts the dialog as a plain select list: no ASP.NET, no bound fields, and the width box
// disabled because it belongs to the ASP.NET mode.
void frmDropDown::Form_Load() {
    panel->Load();
    // The shared recordset name and connection string are emptied after the panel has loaded, so
    // nothing chosen earlier carries over into this dialog.
    gCurrentRsName.clear();
    gConnOpenString.clear();
    fraFields->SetVisible(false);
    chkData->SetVisible(false);
    chkPlus->SetValue(0);
    Label2->SetCaption(QStringLiteral("Name:"));
    Label3->SetEnabled(false);
    txtWidth->SetEnabled(false);
    CenterOnScreen();
}

void frmDropDown::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

// Fits the window's height to the two check boxes and leaves its width alone. The panel shows if
// both are ticked: 3930 + 3300 = 7230 twips, otherwise 3930. Both check box handlers call this
// last.
void frmDropDown::showPanel() {
    const bool on = chkPlus->Value() == vb::vbChecked && chkData->Value() == vb::vbChecked;
    resize(width(), vb::TwipsToPixels(kHeight + (on ? kPanelHeight : 0)));
}

void frmDropDown::chkPlus_Click() {
    const bool on = chkPlus->Value() == vb::vbChecked;
    Label1->SetCaption(on ? QStringLiteral("DropDown List Creator") : QStringLiteral("Select List Creator"));
    Label3->SetEnabled(on);
    txtWidth->SetEnabled(on);
    // Leaving ASP.NET mode empties the width as well as disabling it, so Settings() does not pass
    // on a value the user can no longer edit.
    if (!on) txtWidth->SetText(QString());
    chkData->SetVisible(on);
    // The tick in chkData outlives its being hidden, so both boxes are tested here; ticking
    // ASP.Net again brings the field boxes back.
    fraFields->SetVisible(on && chkData->Value() == vb::vbChecked);
    showPanel();
}

void frmDropDown::chkData_Click() {
    const bool on = chkData->Value() == vb::vbChecked;
    fraFields->SetVisible(on);
    // Typed entries and bound fields exclude each other, so the whole entry area, Add button
    // included, is disabled while fields are in use. The lists keep their contents.
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, txtItem, Label6, txtValue, Label7, lstItem,
                                                      Label8, lstValue, cmdAdd})
        w->setEnabled(!on);
    showPanel();
}

void frmDropDown::cmdAdd_Click() {
    const QString item = txtItem->Text();
    const QString value = txtValue->Text();
    if (!item.isEmpty()) lstItem->AddItem(item);
    // An item without a value uses its own text as the value: "Red" alone puts "Red" in both
    // lists, which keeps the rows level. With both boxes empty nothing is added.
    if (!value.isEmpty())
        lstValue->AddItem(value);
    else if (!item.isEmpty())
        lstValue->AddItem(item);
    txtItem->SetText(QString());
    txtValue->SetText(QString());
    // Back to the item box, so that entries can be typed one after another with Enter pressing
    // Add.
    txtItem->SetFocus();
}

// A double click marks the entry that is to be preselected: on the third item it stores 2, which
// Settings() hands to the generator. A single click just highlights. The matching value is
// highlighted too, if that row exists.
void frmDropDown::lstItem_DblClick() {
    const int index = lstItem->ListIndex();
    if (index < 0) return;
    mSelectedIndex = index;
    if (index < lstValue->ListCount()) lstValue->SetListIndex(index);
}

// Takes the same row out of both lists, since items and values belong together by position. An
// index of -1, meaning no selection, is ignored, and each list is checked against its own count.
// The index is a copy, so the selection changing after the first removal does not affect the
// second.
void frmDropDown::removeEntry(int index) {
    if (index < 0) return;
    if (index < lstItem->ListCount()) lstItem->RemoveItem(index);
    if (index < lstValue->ListCount()) lstValue->RemoveItem(index);
}

void frmDropDown::mnuRemoveVariables_Click() {
    removeEntry(lstItem->ListIndex());
}

// Differs from the other menu entry just in whose selection it reads; either way the item and its
// value go together.
void frmDropDown::mnuRemove2_Click() {
    removeEntry(lstValue->ListIndex());
}

// Empties the entries and the name and puts the preselected row back to 0. The check boxes, the
// width and the field boxes keep what they hold.
void frmDropDown::cmdReset_Click() {
    lstItem->Clear();
    lstValue->Clear();
    txtID->SetText(QString());
    txtID->SetFocus();
    mSelectedIndex = 0;
}

void frmDropDown::cmdExit_Click() {
    vb::Unload(this);
}

void frmDropDown::IsSelected() {
    mSelectedAttr = SelectList::SelectedAttr(Settings(), lstItem->ListIndex());
}

// A snapshot of the controls for the markup generator, taken afresh at each call, so it has to be
// read before the dialog is unloaded.
SelectList::Settings frmDropDown::Settings() const {
    SelectList::Settings s;
    s.aspNet = chkPlus->Value() == vb::vbChecked;
    // Bound fields count in ASP.NET mode alone; a tick left in the hidden chkData is disregarded
    // for a plain select list.
    s.dataBound = s.aspNet && chkData->Value() == vb::vbChecked;
    s.id = txtID->Text();
    s.width = txtWidth->Text();
    s.textField = txtTextField->Text();
    s.valueField = txtValueField->Text();
    s.selectedIndex = mSelectedIndex;
    // Row i of both lists makes entry i, so the entries keep the order in which they were added
    // and mSelectedIndex refers to the same rows.
    for (int i = 0; i < lstItem->ListCount(); ++i)
        s.entries.append({lstItem->List(i), lstValue->List(i)});
    return s;
}

void frmDropDown::cmdCreate_Click() {
    HTMLModule::Trap(QStringLiteral("cmdCreate"), [this] {
        // Entries are asked for when the list is not filled from database fields. This check comes
        // before the one for the name, but if the name is missing too the focus goes there first,
        // as it is the earlier box.
        if (chkData->Value() != vb::vbChecked && lstItem->ListCount() == 0) {
            vb::MsgBox(QStringLiteral("There are no items in the list yet"), vb::vbOKOnly, QString());
            if (!txtID->Text().isEmpty())
                txtItem->SetFocus();
            else
                txtID->SetFocus();
            return;
        }
        if (txtID->Text().isEmpty()) {
            vb::MsgBox(QStringLiteral("You must name the Select List"), vb::vbOKOnly, QString());
            txtID->SetFocus();
            return;
        }
        {
            // The block ends the write step before the dialog is unloaded and the focus moves to
            // another window.
            Writing::WriteStep step;
            step.Write(SelectList::Markup(Settings()));
            step.Black();
        }
        vb::Unload(this);
        // With the dialog gone, the focus goes to the contents window if that is visible,
        // otherwise to the editor. Either lookup may give null, and the focus is then left where
        // it is.
        if (Extract::IsFormVisible(QStringLiteral("frmcontents"))) {
            if (vb::Form* contents = vb::FindForm(QStringLiteral("frmContents"))) contents->SetFocus();
        } else if (vb::RichTextBox* txt = Writing::EditorOrNull()) {
            txt->SetFocus();
        }
    });
}
