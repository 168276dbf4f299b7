/*
 * Runs the Code Librarian, the modal dialog that lists, inserts, edits, moves and deletes snippets
 * over one connection held while it is open. The category box decides what the list shows, and a
 * click in the list loads the item and notes its id for updating and deleting. Add and edit mode
 * live in two flags, the check boxes and the look of the update button, whose caption and colour
 * are read back as state. After a change the list is usually filled again and the pane's tree
 * rebuilt. If filling fails the dialog may unload itself, so code that follows tests for that.
 */
#include "toolbox/frmCodeLibrary.h"

#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "help/HTMLHelp.h"
#include "platform/DataErrors.h"
#include "platform/Dialogs.h"
#include "platform/EventGuard.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "toolbox/CodeLibrary.h"
#include "toolbox/frmCode.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"

#include <QMenu>

namespace {

// Heights and button tops of the two layouts. The item frame starts at 3960 and is 915 high, so it
// ends at 4875; the tall layout puts the buttons at 4950, just below it. In the short layout they
// take the frame's own top.
constexpr int kShortHeight = 4845;
constexpr int kTallHeight = 5760;
constexpr int kShortButtonsTop = 3960;
constexpr int kTallButtonsTop = 4950;

// Shown both when the library cannot be opened and when the list cannot be filled.
const QString kCannotOpen = QStringLiteral("Make sure the file 'Procedures.mdb' is located\r\n"
                                           "in your Webrix directory\r\n"
                                           "Make sure properties are not set to 'Read-Only'");
const QString kSelectFirst = QStringLiteral("First, Right Click to select item");

template <class C> C* make(QWidget* parent, const char* name, int left, int top, int width, int height) {
    return vb::MakeControl<C>(parent, QLatin1String(name), left, top, width, height);
}

vb::CommandButton* button(QWidget* parent, const char* name, const char* caption, int left, int top,
                          int width, int height) {
    auto* b = make<vb::CommandButton>(parent, name, left, top, width, height);
    b->SetCaption(QString::fromUtf8(caption));
    return b;
}

bool ticked(const vb::CheckBox* box) {
    return box->Value() == vb::vbChecked;
}

} // namespace

frmCodeLibrary::frmCodeLibrary() : vb::Form(QStringLiteral("frmCodeLibrary")) {
    SetCaption(QStringLiteral("Code Librarian"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(vb::vbFixedDialog);
    QWidget* c = Client();
    List1 = make<vb::ListBox>(c, "List1", 90, 300, 3510, 2790);
    // Sorting means a new row need not land at the end, which FillListBox allows for.
    List1->SetSorted(true);
    Label1 = make<vb::Label>(c, "Label1", 3780, 90, 2000, 225);
    Label1->SetCaption(QStringLiteral("Actual Code:"));
    Text1 = new vb::TextBox(c, true);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->Move(3780, 315, 4485, 2790);
    Text1->plainEdit()->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->plainEdit()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->plainEdit()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Frame2 = make<vb::Frame>(c, "Frame2", 90, 3255, 2085, 600);
    Frame2->SetCaption(QStringLiteral("Code Items"));
    chkItem = make<vb::CheckBox>(Frame2, "chkItem", 90, 255, 975, 255);
    chkItem->SetCaption(QStringLiteral("Add Item"));
    chkEdit = make<vb::CheckBox>(Frame2, "chkEdit", 1065, 255, 975, 255);
    chkEdit->SetCaption(QStringLiteral("Edit Item"));

    fraCat = make<vb::Frame>(c, "fraCat", 2250, 3240, 6225, 600);
    fraCat->SetCaption(QStringLiteral("Categories"));
    cboCat = new vb::ComboBox(fraCat, vb::vbComboDropdownList);
    cboCat->setObjectName(QStringLiteral("cboCat"));
    cboCat->Move(90, 225, 2295, 315);
    cmdSelect = button(fraCat, "cmdSelect", "&Select", 2445, 225, 855, 315);
    Check1 = make<vb::CheckBox>(fraCat, "Check1", 3375, 255, 1665, 255);
    Check1->SetCaption(QStringLiteral("Add New Category"));
    cmdChange = button(fraCat, "cmdChange", "Assign Category", 5055, 225, 1095, 315);

    fraItem = make<vb::Frame>(c, "fraItem", 90, 3960, 4515, 915);
    fraItem->SetCaption(QStringLiteral("Insert New Item"));
    lblName = make<vb::Label>(fraItem, "lblName", 90, 285, 615, 255);
    lblName->SetCaption(QStringLiteral("Name:"));
    txtItemName = make<vb::TextBox>(fraItem, "txtItemName", 720, 255, 1650, 315);
    txtItemName->SetMaxLength(50);
    cmdDelete = button(fraItem, "cmdDelete", "&Delete", 2445, 210, 975, 315);
    cmdUpdate = button(fraItem, "cmdUpdate", "Insert", 3465, 210, 975, 315);
    cmdUpdate->SetBackColor(vb::vbButtonFace);
    cmdCancel = button(fraItem, "cmdCancel", "Cance&l", 2445, 555, 975, 315);

    fraNewCat = make<vb::Frame>(c, "fraNewCat", 4680, 3960, 3795, 915);
    fraNewCat->SetCaption(QStringLiteral("New Category"));
    Label3 = make<vb::Label>(fraNewCat, "Label3", 90, 285, 615, 255);
    Label3->SetCaption(QStringLiteral("Name:"));
    txtCat = make<vb::TextBox>(fraNewCat, "txtCat", 720, 255, 2010, 315);
    txtCat->SetMaxLength(50);
    cmdAddCat = button(fraNewCat, "cmdAddCat", "Update", 2805, 225, 855, 345);
    // The lower frames share their place with the buttons of the short layout, so they start
    // hidden. The name label and box are hidden one by one as well, because DoNew shows them one
    // by one.
    for (QWidget* w :
         std::initializer_list<QWidget*>{fraItem, lblName, txtItemName, fraNewCat, Label3, txtCat, cmdAddCat})
        w->setVisible(false);

    cmdHelp = button(c, "cmdHelp", "&Help", 4365, kShortButtonsTop, 1335, 375);
    cmdClose = button(c, "cmdClose", "E&xit", 5782, kShortButtonsTop, 1335, 375);
    // Makes Esc act as a click on this button.
    cmdClose->SetCancel(true);
    cmdApply = button(c, "cmdApply", "&Apply", 7200, kShortButtonsTop, 1335, 375);

    mnuOptions = new QMenu(QStringLiteral("Options"), this);
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuRemove = mnuOptions->addAction(QStringLiteral("&Remove"));
    mnuRemove->setObjectName(QStringLiteral("mnuRemove"));
    vb::OnClick(mnuRemove, this, [this] { mnuRemove_Click(); });

    // Handlers are attached after the last control has been made, since they reach for controls
    // all over the dialog.
    List1->Click = [this] { List1_Click(); };
    List1->DblClick = [this] { List1_DblClick(); };
    List1->MouseDown = [this](int b, int s, float x, float y) { List1_MouseDown(b, s, x, y); };
    cboCat->Click = [this] { cboCat_Click(); };
    cmdSelect->Click = [this] { cmdSelect_Click(); };
    chkItem->Click = [this] { chkItem_Click(); };
    chkEdit->Click = [this] { chkEdit_Click(); };
    Check1->Click = [this] { Check1_Click(); };
    cmdUpdate->Click = [this] { cmdUpdate_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    cmdDelete->Click = [this] { cmdDelete_Click(); };
    cmdChange->Click = [this] { cmdChange_Click(); };
    cmdAddCat->Click = [this] { cmdAddCat_Click(); };
    cmdHelp->Click = [this] { cmdHelp_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    SetWidth(8580);
    SetHeight(kShortHeight);
}

// A failed load is dealt with before prepare sees the form: the form is unloaded, so that the next
// call can start afresh, and the focus goes back to the editor if there is one.
void frmCodeLibrary::ShowLibrarian(const std::function<void(frmCodeLibrary&)>& prepare) {
    frmCodeLibrary& f = instance();
    if (f.LoadFailed()) {
        vb::Unload(&f);
        if (vb::RichTextBox* txt = Writing::EditorOrNull()) txt->SetFocus();
        return;
    }
    // Has to come before Show, which in modal form does not return until the dialog is closed.
    if (prepare) prepare(f);
    f.Show(vb::vbModal);
}

// ---------------------------------------------------------------- load and the library

void frmCodeLibrary::Form_Load() {
    CenterOnScreen();
    MakeShort();
    try {
        DoConn();
    } catch (const vb::VbError&) {
        // The library cannot be opened: the same words as a list that cannot be filled.
        vb::MsgBox(kCannotOpen, vb::vbOKOnly, QString());
        // The form cannot simply vanish while it loads, so the failure is noted for ShowLibrarian
        // to act on.
        m_loadFailed = true;
        return;
    }
    AddCats();
    vb::DoEvents();
    // Entry 0 is the "choose" entry, so the first fill lists the items without a category.
    if (cboCat->ListCount() > 0) cboCat->SetListIndex(0);
    FillListBox();
    // Set after the first fill on purpose: FillListBox reads it to decide between unloading the
    // dialog and merely noting the failure.
    m_loaded = true;
    m_adding = m_editing = false;
}

void frmCodeLibrary::Form_Unload(int&) {
    // After a failed open there is nothing to close. An error while closing is dropped, as the
    // dialog is going away regardless.
    if (m_conn.State() == vb::ado::adStateOpen) vb::CatchToErr([this] { m_conn.Close(); });
    vb::Err().Clear();
}

void frmCodeLibrary::DoConn() {
    m_conn = CodeLibrary::Open();
}

void frmCodeLibrary::AddCats() {
    // This entry comes first, so index 0 exists even when the names cannot be read; callers rely
    // on that to reset the box.
    cboCat->AddItem(kChooseCategory);
    try {
        for (const QString& name : CodeLibrary::CategoryNames(m_conn))
            cboCat->AddItem(name);
    } catch (const vb::VbError& e) {
        if (e.Number() == vb::data::adErrNoSuchTable) doSetup();
    }
}

// Works on the dialog's own connection, where the pane's doSetup opens a separate one.
void frmCodeLibrary::doSetup() {
    CodeLibrary::Upgrade(m_conn);
}

// No selection and the "choose" entry both count as no category.
bool frmCodeLibrary::showsCategory() const {
    return cboCat->ListIndex() >= 0 && cboCat->Text() != kChooseCategory;
}

void frmCodeLibrary::rebuildPane() {
    frmCode::instance().LoadTree();
    frmCode::instance().tvwCode->update();
}

// Lists the items of the chosen category, or the loose ones when none is chosen. The item id is
// dropped first, so an empty list leaves nothing to update or delete.
void frmCodeLibrary::FillListBox() {
    List1->Clear();
    Text1->SetText(QString());
    m_itemId = -1;
    try {
        const QList<CodeLibrary::Item> items = showsCategory()
                                                   ? CodeLibrary::ItemsOfCategory(m_conn, cboCat->Text())
                                                   : CodeLibrary::UncategorisedItems(m_conn);
        for (const CodeLibrary::Item& item : items) {
            List1->AddItem(item.name);
            // The row's place is asked for because the list is sorted: adding "Alpha" after "Beta"
            // puts it at 0, not at 1.
            List1->SetItemData(List1->NewIndex(), item.id);
        }
        if (List1->ListCount() > 0) List1->SetListIndex(0);
    } catch (const vb::VbError& e) {
        // An object that is not set passes without a message; the dialog still ends as after other
        // errors.
        if (e.Number() != vb::errObjectNotSet) vb::MsgBox(kCannotOpen, vb::vbOKOnly, QString());
        vb::Err().Clear();
        // Once loaded, the dialog closes itself here. Callers that go on using its controls must
        // check IsLoaded first.
        if (m_loaded) {
            vb::Unload(this);
        } else {
            m_loadFailed = true;
        }
    }
}

// ---------------------------------------------------------------- the list and the code box

void frmCodeLibrary::List1_Click() {
    const int index = List1->ListIndex();
    if (index < 0) return;
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmCodeLibrary"), QStringLiteral("List1_Click")),
                     [&] {
                         const qint64 id = List1->ItemData(index).toLongLong();
                         const std::optional<CodeLibrary::Item> item = CodeLibrary::ItemById(m_conn, id);
                         // An item deleted elsewhere since the list was filled gets -1, an empty
                         // code box and the name from the list, so neither update nor delete can
                         // hit a stale id.
                         m_itemId = item ? id : -1;
                         Text1->SetText(item ? item->text : QString());
                         txtItemName->SetText(item ? item->name : List1->List(index));
                         List1->SetBackColor(vb::vbWhite);
                         cmdDelete->SetEnabled(true);
                     });
}

void frmCodeLibrary::List1_DblClick() {
    vb::RichTextBox* txt = Writing::EditorOrNull();
    if (!txt) return;
    Writing::WriteStep step;
    // Writes what the box holds now, changes not yet stored included, and leaves the dialog open.
    step.Write(Text1->Text());
}

void frmCodeLibrary::List1_MouseDown(int Button, int, float, float) {
    // Button 2 is the right mouse button.
    if (Button == 2) mnuOptions->popup(QCursor::pos());
}

void frmCodeLibrary::cmdApply_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmCodeLibrary"), QStringLiteral("cmdApply_click")), [this] {
            Writing::WriteStep step;
            step.Write(Text1->Text());
            // The text is read while the box still exists, then the dialog goes, and the editor
            // gets the focus last; a modal dialog still open would hold it back.
            vb::Unload(this);
            step.Focus();
        });
}

void frmCodeLibrary::cmdHelp_Click() {
    HTMLHelp& help = HTMLHelp::Instance();
    help.CHMFile = mdlUtil::AppFolder() + QStringLiteral("codelibrarian.chm");
    HTMLHelp::HWND owner = HTMLHelp::HandleOf(this);
    help.HHDisplayIndex(owner);
}

void frmCodeLibrary::cmdClose_Click() {
    vb::Unload(this);
}

// ---------------------------------------------------------------- categories

void frmCodeLibrary::cboCat_Click() {
    cboCat->SetBackColor(vb::vbWhite);
    // While adding, a change of category empties the name, unless it is "NewCode". The caption and
    // the colour together tell add mode, as "Insert" is also the caption at the start.
    if (m_loaded && cmdUpdate->Caption() == QLatin1String("Insert") && cmdUpdate->BackColor() == kAddColor &&
        txtItemName->Text() != QLatin1String("NewCode"))
        txtItemName->SetText(QString());
}

void frmCodeLibrary::cmdSelect_Click() {
    FillListBox();
}

void frmCodeLibrary::cmdChange_Click() {
    // True means that no error came up, not that an item moved. With no category, no code or no
    // row chosen, nothing is stored, yet the pane is rebuilt.
    const bool moved = vb::CatchToErr([this] {
        const int index = List1->ListIndex();
        if (showsCategory() && !Text1->Text().isEmpty() && index >= 0) {
            const qint32 category = CodeLibrary::CategoryId(m_conn, cboCat->Text());
            CodeLibrary::MoveItem(m_conn, List1->ItemData(index).toLongLong(), category);
            FillListBox();
        }
    });
    vb::Err().Clear();
    if (!moved) return;
    cboCat->SetFocus();
    rebuildPane();
}

void frmCodeLibrary::cmdAddCat_Click() {
    // Blanks alone count as no name, but a name that passes is stored as typed, untrimmed.
    const QString name = txtCat->Text();
    if (name.trimmed().isEmpty()) {
        // A category needs a name: nothing is stored until the box holds one.
        txtCat->SetBackColor(vb::vbRed);
        txtCat->SetFocus();
        return;
    }
    txtCat->SetBackColor(vb::vbWhite);
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmCodeLibrary"), QStringLiteral("cmdAddCat_Click")),
                     [&] {
                         CodeLibrary::AddCategory(m_conn, name);
                         // AddCats appends, so without clearing each name would appear twice.
                         cboCat->Clear();
                         AddCats();
                         cboCat->SetListIndex(0);
                         txtCat->SetText(QString());
                         rebuildPane();
                     });
}

void frmCodeLibrary::Check1_Click() {
    if (!ticked(chkItem) && !ticked(chkEdit) && !ticked(Check1)) MakeShort();
    const bool on = ticked(Check1);
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, txtCat, cmdAddCat, fraNewCat})
        w->setVisible(on);
    if (on) {
        MakeTall();
    } else {
        // The item frame still needs the tall layout, so unticking the category box leaves the
        // height alone.
        if (fraItem->Visible()) return;
        MakeShort();
    }
    txtCat->SetText(QString());
    txtCat->SetBackColor(vb::vbWhite);
    if (cboCat->ListCount() > 0) cboCat->SetListIndex(0);
}

// ---------------------------------------------------------------- add and edit modes

void frmCodeLibrary::DoNew() {
    lblName->setVisible(true);
    txtItemName->setVisible(true);
    // More than decoration: cboCat_Click and cmdCancel_Click read this colour to know that an item
    // is being added.
    cmdUpdate->SetBackColor(kAddColor);
    chkItem->SetValue(vb::vbChecked);
}

void frmCodeLibrary::DoEdit() {
    // Red points at the category box when there is no category or no code to edit.
    if (!showsCategory() || Text1->Text().isEmpty()) cboCat->SetBackColor(vb::vbRed);
    // cmdUpdate_Click goes by this caption: "Update" changes the current item, "Insert" adds a new
    // one.
    cmdUpdate->SetCaption(QStringLiteral("Update"));
    cmdDelete->SetEnabled(true);
    chkItem->SetValue(vb::vbUnchecked);
    fraItem->SetCaption(QStringLiteral("Edit Item"));
}

void frmCodeLibrary::chkItem_Click() {
    // Adding an item and adding a category exclude each other, so the category box is unticked
    // before the add mode starts.
    if (ticked(Check1)) Check1->SetValue(vb::vbUnchecked);
    if (ticked(chkItem)) {
        m_adding = true;
        doCheckBoxes();
    } else {
        MakeShort();
        m_adding = false;
    }
}

void frmCodeLibrary::chkEdit_Click() {
    if (ticked(chkEdit)) {
        m_editing = true;
        doCheckBoxes();
    } else {
        MakeShort();
        m_editing = false;
    }
}

// Brings the dialog in line with the check boxes. A tick raises its flag but a missing tick does
// not lower it; the click handlers and cmdCancel_Click do that. Editing is tested first and ends
// the call, so the add steps run only when no edit is under way.
void frmCodeLibrary::doCheckBoxes() {
    if (ticked(chkEdit)) m_editing = true;
    if (ticked(chkItem)) m_adding = true;
    if (m_adding || m_editing || ticked(Check1)) {
        MakeTall();
        // A new item starts with empty boxes; an edit keeps the loaded name and code.
        if (m_adding || ticked(Check1)) {
            txtItemName->SetText(QString());
            Text1->SetText(QString());
        }
    }
    if (m_editing) {
        DoEdit();
        return;
    }
    if (m_adding) {
        fraItem->setVisible(true);
        DoNew();
    }
    if (List1->ListCount() == 0) txtItemName->SetText(QString());
    if (m_adding) {
        chkEdit->SetValue(vb::vbUnchecked);
        cmdUpdate->SetCaption(QStringLiteral("Insert"));
        cmdDelete->SetEnabled(false);
        fraItem->SetCaption(QStringLiteral("Insert New Item"));
        // With no rows and no item id, neither a list click nor a delete can touch a stored item
        // while a new one is typed.
        List1->Clear();
        m_itemId = -1;
    }
    if (!m_editing && !m_adding) fraItem->setVisible(false);
    if (!ticked(chkItem) && !ticked(chkEdit)) {
        cmdCancel_Click();
        fraItem->setVisible(false);
        if (!fraNewCat->Visible()) {
            cmdClose->SetEnabled(true);
            MakeShort();
        }
    }
}

void frmCodeLibrary::MakeTall() {
    for (vb::CommandButton* b : {cmdClose, cmdApply, cmdHelp})
        b->SetTop(kTallButtonsTop);
    SetHeight(kTallHeight);
    // The tall layout also serves the new category alone, and then the item frame stays hidden.
    if (ticked(chkItem) || ticked(chkEdit)) fraItem->setVisible(true);
}

// Besides shrinking the dialog this unticks both item boxes, so it ends add and edit mode on
// screen. The new category frame is left to Check1_Click.
void frmCodeLibrary::MakeShort() {
    SetHeight(kShortHeight);
    for (vb::CommandButton* b : {cmdClose, cmdApply, cmdHelp})
        b->SetTop(kShortButtonsTop);
    fraItem->setVisible(false);
    chkEdit->SetValue(vb::vbUnchecked);
    chkItem->SetValue(vb::vbUnchecked);
    cboCat->SetBackColor(vb::vbWhite);
}

void frmCodeLibrary::cmdCancel_Click() {
    // Code typed for a new item is thrown away; in edit mode the box keeps its text.
    if (cmdUpdate->Caption() == QLatin1String("Insert")) Text1->SetText(QString());
    if (cmdUpdate->BackColor() == kAddColor) {
        cmdUpdate->SetBackColor(vb::vbButtonFace);
        lblName->setVisible(false);
        txtItemName->setVisible(false);
    }
    cmdClose->SetEnabled(true);
    m_adding = m_editing = false;
    MakeShort();
}

// ---------------------------------------------------------------- changes to the library

void frmCodeLibrary::cmdUpdate_Click() {
    cboCat->SetBackColor(vb::vbWhite);
    const bool inserting = cmdUpdate->Caption() == QLatin1String("Insert");
    if (!showsCategory()) {
        cboCat->SetBackColor(vb::vbRed);
        return;
    }
    if (inserting && txtItemName->Text().isEmpty()) {
        txtItemName->SetBackColor(vb::vbRed);
        return;
    }
    try {
        const qint32 category = CodeLibrary::CategoryId(m_conn, cboCat->Text());
        if (inserting)
            CodeLibrary::InsertItem(m_conn, txtItemName->Text(), Text1->Text(), category);
        else if (m_itemId >= 0)
            CodeLibrary::UpdateItem(m_conn, m_itemId, txtItemName->Text(), Text1->Text(), category);
    } catch (const vb::VbError& e) {
        // No current record is answered by marking the category box; other errors show their
        // number. Either way the mode and the typed text stay, so the user can try again.
        if (e.Number() == vb::data::adErrNoCurrentRecord)
            cboCat->SetBackColor(vb::vbRed);
        else
            vb::MsgBox(QString::number(e.Number()), vb::vbOKOnly, QString());
        vb::Err().Clear();
        return;
    }
    if (inserting) {
        List1->Clear();
        Text1->SetText(QString());
        chkItem->SetValue(vb::vbUnchecked);
    }
    FillListBox();
    // The refill may have unloaded the dialog, and the controls below must not be used then.
    if (!IsLoaded()) return;
    lblName->setVisible(false);
    cmdUpdate->SetBackColor(vb::vbButtonFace);
    txtItemName->SetBackColor(vb::vbWhite);
    if (m_editing) {
        chkEdit->SetValue(vb::vbUnchecked);
        m_editing = false;
        MakeShort();
        cmdClose->SetEnabled(true);
        fraItem->setVisible(false);
    }
    rebuildPane();
}

void frmCodeLibrary::cmdDelete_Click() {
    // No item is loaded: the list is empty, a new item is being added, or the row's item is gone.
    if (m_itemId < 0) return;
    try {
        CodeLibrary::DeleteItem(m_conn, m_itemId);
    } catch (const vb::VbError& e) {
        vb::MsgBox(e.Description(), vb::vbOKOnly, QString());
        vb::Err().Clear();
        return;
    }
    FillListBox();
    // If the refill unloaded the dialog, the pane is not rebuilt from here.
    if (IsLoaded()) rebuildPane();
}

void frmCodeLibrary::mnuRemove_Click() {
    const int index = List1->ListIndex();
    if (index < 0) {
        vb::MsgBox(kSelectFirst, vb::vbOKOnly, QString());
        return;
    }
    try {
        // A fresh connection, which then serves as the dialog's.
        vb::ado::Connection fresh = CodeLibrary::Open();
        // Goes by the selected row, not by m_itemId.
        CodeLibrary::DeleteItem(fresh, List1->ItemData(index).toLongLong());
        // The old connection is given up after the delete has succeeded; if opening or deleting
        // fails, the dialog keeps the one it had.
        if (m_conn.State() == vb::ado::adStateOpen) m_conn.Close();
        m_conn = fresh;
    } catch (const vb::VbError&) {
        vb::Err().Clear();
        vb::MsgBox(kSelectFirst, vb::vbOKOnly, QString());
        return;
    }
    // Takes out the one row without a refill, so code box and item id are cleared by hand.
    List1->RemoveItem(index);
    Text1->SetText(QString());
    m_itemId = -1;
    rebuildPane();
}
