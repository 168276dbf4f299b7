#include "assistants/data/frmDataList.h"

#include "base/HTMLModule.h"
#include "database/mdlConnection.h"
#include "platform/Keys.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"

namespace {

vb::Label* label(QWidget* parent, const QString& caption, int l, int t, int w = 1300) {
    auto* lbl = vb::MakeControl<vb::Label>(parent, QString(), l, t, w, 255);
    lbl->SetCaption(caption);
    return lbl;
}

} // namespace

frmDataList::frmDataList() : vb::Form(QStringLiteral("frmDataList")) {
    SetCaption(QStringLiteral("DataList Assistant"));
    QWidget* c = Client();
    SSTab1 = vb::MakeControl<vb::TabControl>(c, QStringLiteral("SSTab1"), 60, 60, 6000, 3380);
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

    label(main, QStringLiteral("ID"), 120, 180);
    txtID = vb::MakeControl<vb::TextBox>(main, QStringLiteral("txtID"), 1500, 120, 2000, 315);
    txtID->SetText(QStringLiteral("MyDataList"));
    label(main, QStringLiteral("Grid Lines"), 120, 540);
    cboGridLines = vb::MakeControl<vb::ComboBox>(main, QStringLiteral("cboGridLines"), 1500, 480, 2000, 315);
    label(main, QStringLiteral("CellPadding"), 120, 900);
    txtPad = vb::MakeControl<vb::TextBox>(main, QStringLiteral("txtPad"), 1500, 840, 800, 315);
    label(main, QStringLiteral("CellSpacing"), 120, 1260);
    txtSpace = vb::MakeControl<vb::TextBox>(main, QStringLiteral("txtSpace"), 1500, 1200, 800, 315);
    label(main, QStringLiteral("RepeatColumns"), 120, 1620);
    txtColumns = vb::MakeControl<vb::TextBox>(main, QStringLiteral("txtColumns"), 1500, 1560, 800, 315);
    label(main, QStringLiteral("RepeatDirection"), 120, 1980);
    cboDirection = vb::MakeControl<vb::ComboBox>(main, QStringLiteral("cboDirection"), 1500, 1920, 2000, 315);

    styles = std::make_unique<StylePages>(stylePages, cdlDataList, this);
    styles->FontChosen = [this] { cmdApply->SetFocus(); };

    label(columns, QStringLiteral("Available Columns"), 120, 60, 2000);
    tvColumns = vb::MakeControl<vb::TreeView>(columns, QStringLiteral("tvColumns"), 120, 300, 2500, 2600);
    label(columns, QStringLiteral("Selected Columns"), 3300, 60, 2000);
    lstSelected = vb::MakeControl<vb::ListBox>(columns, QStringLiteral("lstSelected"), 3300, 300, 2500, 2600);
    cmdSelect = vb::MakeControl<vb::CommandButton>(columns, QStringLiteral("cmdSelect"), 2700, 400, 500, 315);
    cmdSelect->SetCaption(QStringLiteral(">"));

    panel = std::make_unique<DataSourcePanel>(this, data, DataSourcePanel::Kind::DataList, mDatabaseName);
    panel->tvColumns = tvColumns;
    panel->ShowTab = [this](int tab) { SSTab1->SetTab(tab); };
    panel->cmdApplyDSNLess->SetDefault(true);
    fraData = vb::MakeControl<vb::Frame>(data, QStringLiteral("fraData"), 120, 2500, 5600, 700);
    fraData->SetVisible(false);

    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    cmdSelect->Click = [this] { cmdSelect_Click(); };
    chkAlt->Click = [this] { chkAlt_Click(); };
    chkData->Click = [this] { chkData_Click(); };
    SetKeyPreview(true);
    SetBorderStyle(vb::vbFixedDialog);
    resize(vb::TwipsToPixels(6195), vb::TwipsToPixels(4305));
}

void frmDataList::Form_Load() {
    mdlCatalogue::FillImageList(imlIcons);
    tvColumns->SetImageList(&imlIcons);
    SSTab1->SetTabVisible(3, false);
    SSTab1->SetTabVisible(4, false);
    SSTab1->SetTabVisible(5, false);
    styles->ShowAltPreviews(false);
    cboGridLines->AddItems({QStringLiteral("Both"), QStringLiteral("Horizontal"), QStringLiteral("None"),
                            QStringLiteral("Vertical")});
    cboGridLines->SetListIndex(0);
    cboDirection->AddItems({QStringLiteral("Horizontal"), QStringLiteral("Vertical")});
    cboDirection->SetListIndex(0);
    styles->LoadFonts();
    SSTab1->SetTab(0);
    gCurrentRsName.clear();
    gConnOpenString.clear();
    panel->Load();
    CenterOnScreen();
}

void frmDataList::Form_Activate() {
    // The option colours load once, so a colour picked here survives coming back to the dialog.
    if (!m_coloursLoaded) styles->LoadOptionColours();
    m_coloursLoaded = true;
}

void frmDataList::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

void frmDataList::cmdCancel_Click() {
    vb::Unload(this);
}

void frmDataList::cmdSelect_Click() {
    const vb::Node node = tvColumns->SelectedItem();
    if (!node.IsNull()) lstSelected->AddItem(node.Text());
}

void frmDataList::chkAlt_Click() {
    const bool on = chkAlt->Value() == vb::vbChecked;
    SSTab1->SetTabVisible(3, on);
    styles->ShowAltPreviews(on);
}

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

QString frmDataList::DoColumns() const {
    QStringList names;
    for (int i = 0; i < lstSelected->ListCount(); ++i)
        names.append(lstSelected->List(i));
    return DataListMarkup::ColumnLines(names);
}

DataListMarkup::Settings frmDataList::Settings() const {
    DataListMarkup::Settings s;
    s.id = txtID->Text();
    s.gridLines = cboGridLines->Text();
    s.pad = txtPad->Text();
    s.space = txtSpace->Text();
    s.columns = txtColumns->Text();
    s.direction = cboDirection->Text();
    for (int i = 0; i < 3; ++i)
        s.styles[i] = styles->Style(i);
    s.alternating = chkAlt->Value() == vb::vbChecked;
    for (int i = 0; i < lstSelected->ListCount(); ++i)
        s.selected.append(lstSelected->List(i));
    return s;
}

void frmDataList::cmdApply_Click() {
    HTMLModule::TrapAssistant(this, HTMLModule::Caller(Name(), QStringLiteral("cmdApply_Click")), [this] {
        vb::RichTextBox* txt = nullptr;
        {
            Writing::WriteStep step(Writing::WriteStep::kInsertion);
            txt = &step.Box();
            step.Write(DataListMarkup::Markup(Settings()));
        }
        frmMain::instance().RecolorDocument();
        gDataControlId = txtID->Text();
        txt->SetFocus();
        vb::Unload(this);
    });
}
