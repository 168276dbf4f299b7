/*
 * Gathers the settings of an asp:DataList in a tabbed dialog and turns them into markup in the
 * active editor. The constructor builds the controls and wires their clicks, Form_Load fills the
 * lists and hides the optional tabs, and the first showing resets the style pages. From then on
 * the controls themselves hold the state: the Do methods read them when Apply is pressed, each
 * giving one part of the tag, and cmdApply_Click joins the parts and writes them in one step. The
 * data-source panel shares the Columns tab's tree with the dialog, and the names picked there
 * become the item template's lines.
 */
#include "assistants/data/frmDataList.h"

#include "base/HTMLModule.h"
#include "database/mdlConnection.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "shell/MainFrameHooks.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"

#include <QApplication>

namespace {

// Makes a caption with an empty object name. Positions and widths are in twips, relative to the
// parent, so captions inside a frame start again from that frame's corner.
vb::Label* label(QWidget* parent, const QString& caption, int l, int t, int w = 1300) {
    auto* lbl = vb::MakeControl<vb::Label>(parent, QString(), l, t, w, 255);
    lbl->SetCaption(caption);
    return lbl;
}

// A number box with its up-down button: steps of one, never below 0, digits only.
vb::UpDown* numberBox(QWidget* parent, vb::TextBox*& box, const char* boxName, const char* arrowsName,
                      const QString& text, int l, int t) {
    // The box goes back through the reference, so one call sets both the text box member and, by
    // the return value, its up-down member.
    box = vb::MakeControl<vb::TextBox>(parent, QString::fromLatin1(boxName), l, t, 800, 315);
    box->SetText(text);
    box->KeyPress = [](int& k) { HTMLModule::NumericKeyFilter(k); };
    // The arrows start 20 twips after the 800 wide box: with l at 1300 the box ends at 2100 and
    // the arrows begin at 2120.
    auto* arrows = vb::MakeControl<vb::UpDown>(parent, QString::fromLatin1(arrowsName), l + 820, t, 255, 315);
    arrows->Min = 0;
    arrows->Max = 32767;
    arrows->SetBuddy(box);
    return arrows;
}

} // namespace

frmDataList::frmDataList() : vb::Form(QStringLiteral("frmDataList")) {
    SetCaption(QStringLiteral("DataList Assistant"));
    QWidget* c = Client();
    SSTab1 = vb::MakeControl<vb::TabControl>(c, QStringLiteral("SSTab1"), 60, 60, 6000, 3380);
    // Tabs are numbered from 0 in the order they are added: Main 0, Header 1, Body 2, Alternating
    // Item 3, Columns 4, Data 5. Form_Load and the check box handlers use these numbers, so a tab
    // put in between means changing them too.
    QWidget* main = SSTab1->AddTab(QStringLiteral("Main"));
    QWidget* stylePages[3] = {SSTab1->AddTab(QStringLiteral("Header")),
                              SSTab1->AddTab(QStringLiteral("Body")),
                              SSTab1->AddTab(QStringLiteral(" Alternating Item"))};
    QWidget* columns = SSTab1->AddTab(QStringLiteral("Columns"));
    QWidget* data = SSTab1->AddTab(QStringLiteral("Data"));
    chkData = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkData"), 60, 3520, 1600, 255);
    chkData->SetCaption(QStringLiteral("Data/Data Items"));
    chkAlt = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkAlt"), 1700, 3520, 2200, 255);
    chkAlt->SetCaption(QStringLiteral("Include Alternating Item"));
    cmdCancel = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdCancel"), 3900, 3480, 1000, 345);
    cmdCancel->SetCaption(QStringLiteral("Cancel"));
    cmdApply = vb::MakeControl<vb::CommandButton>(c, QStringLiteral("cmdApply"), 5000, 3480, 1000, 345);
    cmdApply->SetCaption(QStringLiteral("&Apply"));

    // Main
    label(main, QStringLiteral("ID"), 120, 180);
    txtID = vb::MakeControl<vb::TextBox>(main, QStringLiteral("txtID"), 1500, 120, 2000, 315);
    txtID->SetText(QStringLiteral("MyDataList"));
    label(main, QStringLiteral("Grid Lines"), 120, 540);
    cboGridLines = vb::MakeControl<vb::ComboBox>(main, QStringLiteral("cboGridLines"), 1500, 480, 2000, 315);
    auto* cell = vb::MakeControl<vb::Frame>(main, QStringLiteral("Frame1"), 120, 960, 2700, 1000);
    cell->SetCaption(QStringLiteral("Cell Contents"));
    label(cell, QStringLiteral("CellPadding"), 60, 300, 1200);
    updPad = numberBox(cell, txtPad, "txtPad", "updPad", QStringLiteral("2"), 1300, 240);
    label(cell, QStringLiteral("CellSpacing"), 60, 660, 1200);
    updSpace = numberBox(cell, txtSpace, "txtSpace", "updSpace", QStringLiteral("2"), 1300, 600);
    auto* repeat = vb::MakeControl<vb::Frame>(main, QStringLiteral("Frame2"), 3000, 960, 2800, 1000);
    repeat->SetCaption(QStringLiteral("Repeat"));
    label(repeat, QStringLiteral("Columns"), 60, 300, 900);
    updColumns = numberBox(repeat, txtColumns, "txtColumns", "updColumns", QStringLiteral("1"), 1000, 240);
    label(repeat, QStringLiteral("Direction"), 60, 660, 900);
    cboDirection =
        vb::MakeControl<vb::ComboBox>(repeat, QStringLiteral("cboDirection"), 1000, 600, 1600, 315);

    // Takes the three style tabs as an array, so style 0 is the header, 1 the body and 2 the
    // alternating item, each one less than its tab number.
    styles = std::make_unique<StylePages>(stylePages, cdlDataList, this);
    styles->FontChosen = [this] { cmdApply->SetFocus(); };

    // Columns
    label(columns, QStringLiteral("Available Columns"), 120, 60, 2000);
    tvColumns = vb::MakeControl<vb::TreeView>(columns, QStringLiteral("tvColumns"), 120, 300, 2500, 2600);
    label(columns, QStringLiteral("Selected Columns"), 3300, 60, 2000);
    lstSelected = vb::MakeControl<vb::ListBox>(columns, QStringLiteral("lstSelected"), 3300, 300, 2500, 2600);
    // Pointers to the button members, so that the loop can assign them. Names and captions are
    // matched by position, and both arrays have to keep the same order. The tops come out at 400,
    // 800, 1200 and 1600.
    const std::pair<vb::CommandButton**, const char*> buttons[] = {
        {&cmdSelect, "cmdSelect"}, {&cmdUp, "cmdUp"}, {&cmdDown, "cmdDown"}, {&cmdDelete, "cmdDelete"}};
    const QString captions[] = {QStringLiteral(">"), QStringLiteral("\u2191"), QStringLiteral("\u2193"),
                                QStringLiteral("X")};
    for (int i = 0; i < 4; ++i) {
        *buttons[i].first = vb::MakeControl<vb::CommandButton>(
            columns, QString::fromLatin1(buttons[i].second), 2700, 400 + 400 * i, 500, 315);
        (*buttons[i].first)->SetCaption(captions[i]);
    }

    // Data
    panel = std::make_unique<DataSourcePanel>(this, data, DataSourcePanel::Kind::DataList, mDatabaseName);
    // The panel works on the Columns tab's own tree, which is why that tab has to be built before
    // this point.
    panel->tvColumns = tvColumns;
    panel->ShowTab = [this](int tab) { SSTab1->SetTab(tab); };
    // Enter presses the panel's button rather than the dialog's Apply, which would write the tag
    // and close the window.
    panel->cmdApplyDSNLess->SetDefault(true);
    fraData = vb::MakeControl<vb::Frame>(data, QStringLiteral("fraData"), 120, 2500, 5600, 700);
    fraData->SetVisible(false);

    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    cmdSelect->Click = [this] { cmdSelect_Click(); };
    cmdUp->Click = [this] { cmdUp_Click(); };
    cmdDown->Click = [this] { cmdDown_Click(); };
    cmdDelete->Click = [this] { cmdDelete_Click(); };
    chkAlt->Click = [this] { chkAlt_Click(); };
    chkData->Click = [this] { chkData_Click(); };
    SetKeyPreview(true);
    SetBorderStyle(vb::vbFixedDialog);
    resize(vb::TwipsToPixels(6195), vb::TwipsToPixels(4305));
}

// Fills what the constructor left empty and puts the window in its starting state: Main in front
// and the three optional tabs hidden until their check boxes are ticked.
void frmDataList::Form_Load() {
    mdlCatalogue::FillImageList(imlIcons);
    tvColumns->SetImageList(&imlIcons);
    cboGridLines->AddItems(QStringLiteral("Both,Horizontal,None,Vertical").split(u','));
    cboGridLines->SetListIndex(0);
    cboDirection->AddItems({QStringLiteral("Horizontal"), QStringLiteral("Vertical")});
    cboDirection->SetListIndex(0);
    styles->LoadFonts();
    SSTab1->SetTab(0);
    styles->ShowAltPreviews(false);
    SSTab1->SetTabVisible(3, false);
    SSTab1->SetTabVisible(4, false);
    SSTab1->SetTabVisible(5, false);
    panel->Load();
    // Cleared after the panel has loaded, so the dialog starts with no recordset name or
    // connection string held over in these shared globals.
    gCurrentRsName.clear();
    gConnOpenString.clear();
    CenterOnScreen();
}

void frmDataList::showEvent(QShowEvent* e) {
    vb::Form::showEvent(e);
    if (m_shown) return;
    // Once, as the window first shows: the header's markers off and the option colours. A colour picked
    // or a marker set afterwards then survives a trip to the editor.
    m_shown = true;
    styles->MarkersOff(0);
    styles->LoadOptionColours();
    SSTab1->SetTab(0);
}

void frmDataList::Form_Activate() {
    // Back from another window of the program: the Main tab. Back from a dialog of this window (a colour,
    // font or file choice, a message) the user stays where they were.
    if (m_leftForForm) SSTab1->SetTab(0);
    m_leftForForm = false;
}

// Notes what took the focus, for Form_Activate to act on. The flag is set if the active window is
// one of the program's forms; a common dialog, or no active window at all after a switch to
// another program, leaves it false, and the tab then stays as it was.
void frmDataList::Form_Deactivate() {
    m_leftForForm = qobject_cast<vb::Form*>(QApplication::activeWindow()) != nullptr;
}

void frmDataList::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    // Key preview gives the form the key first; zeroing it keeps Escape from reaching the focused
    // control as well.
    KeyAscii = 0;
    vb::Unload(this);
}

void frmDataList::cmdCancel_Click() {
    vb::Unload(this);
}

void frmDataList::cmdSelect_Click() {
    const vb::Node node = tvColumns->SelectedItem();
    // With no node selected nothing is added. Names are not compared with those already listed, so
    // picking a node twice lists it twice.
    if (!node.IsNull()) lstSelected->AddItem(node.Text());
}

void frmDataList::cmdDelete_Click() {
    const int index = lstSelected->ListIndex();
    if (index >= 0) lstSelected->RemoveItem(index);
}

// The order of this list is the order in which DoColumns passes the names on, so moving an entry
// moves its line in the template.
void frmDataList::cmdUp_Click() {
    lstSelected->MoveCurrent(-1);
}

void frmDataList::cmdDown_Click() {
    lstSelected->MoveCurrent(1);
}

void frmDataList::chkAlt_Click() {
    // The same box decides in cmdApply_Click whether the alternating style is written; hiding the
    // tab leaves its settings in place for the next tick.
    const bool on = chkAlt->Value() == vb::vbChecked;
    SSTab1->SetTabVisible(3, on);
    styles->ShowAltPreviews(on);
}

// Shows or hides Columns and Data together, since the columns are picked from the tree the data
// panel shares. Ticking goes straight to Data, where the source is chosen first.
void frmDataList::chkData_Click() {
    const bool on = chkData->Value() == vb::vbChecked;
    SSTab1->SetTabVisible(4, on);
    SSTab1->SetTabVisible(5, on);
    if (on)
        SSTab1->SetTab(5);
    else
        fraData->SetVisible(false);
    gDotNetChosen = QStringLiteral("True");
}

QString frmDataList::DoMain() const {
    // The values are matched by position: ID, grid lines, padding, spacing, columns, direction.
    // All six are strings, so two swapped by mistake would still compile.
    return DataListMarkup::MainLines({txtID->Text(), cboGridLines->Text(), txtPad->Text(), txtSpace->Text(),
                                      txtColumns->Text(), cboDirection->Text()});
}

QString frmDataList::DoHeader() const {
    // The number is given twice: once to pick the style page's settings, once to tell StyleLines
    // which of the three styles it is writing.
    return DataGridMarkup::StyleLines(styles->Style(0), 0);
}

QString frmDataList::DoBody() const {
    return DataGridMarkup::StyleLines(styles->Style(1), 1);
}

QString frmDataList::DoAlt() const {
    return DataGridMarkup::StyleLines(styles->Style(2), 2);
}

QString frmDataList::DoColumns() const {
    QStringList names;
    for (int i = 0; i < lstSelected->ListCount(); ++i)
        names.append(lstSelected->List(i));
    return DataListMarkup::ColumnLines(names);
}

void frmDataList::cmdApply_Click() {
    HTMLModule::TrapAssistant(this, HTMLModule::Caller(Name(), QStringLiteral("cmdApply_Click")), [this] {
        QString attributes = DoMain() + DoHeader() + DoBody();
        if (chkAlt->Value() == vb::vbChecked) attributes += DoAlt();
        // An empty list gives an empty string here, so DoColumns is called with at least one name
        // to write.
        const QString columnLines = lstSelected->ListCount() > 0 ? DoColumns() : QString();
        vb::RichTextBox* txt = nullptr;
        {
            // The inner block ends the write step before the document is recoloured. The place is
            // set before the write, because the tag goes in at the position the step then holds.
            Writing::WriteStep step(Writing::WriteStep::kInsertion);
            txt = &step.Box();
            step.ToMarkupPlace();
            step.Write(DataListMarkup::Tag(attributes, columnLines));
        }
        RecolorActiveDocument();
        // Read while the dialog is still loaded; unloading comes last, after the text box has been
        // used and the editor has the focus.
        gDataControlId = txtID->Text();
        txt->SetFocus();
        vb::Unload(this);
    });
}
