/*
 * Collects the size, border, spacing, alignment and cell filler of an HTML table in a dialog and
 * writes the table into the editor, with a preview in an embedded browser. The input gathers in
 * m_values: readValues fills most of it, CheckRunat, CheckDotNet and GetBetween the rest, and
 * TableMarkup turns it into text. Changes reach the preview through a one-shot timer that ends in
 * CreateTable. Apply stops that timer, checks the input and calls BorderYes or BorderNo, so a
 * refused table leaves the document untouched.
 */
#include "assistants/markup/frmTableWizard.h"

#include "base/HTMLModule.h"
#include "editor/Module_Print.h"
#include "platform/App.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/Keys.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

#include <QTimer>

namespace {

const QString kCountsMessage = QStringLiteral("You must put numbers in the Rows & Columns input boxes");
const QString kShowCaption = QStringLiteral("Show Table");
const QString kHideCaption = QStringLiteral("Hide Table");

// A burst of changes (typing, a held spin arrow) rebuilds the preview once, this long after the last.
constexpr int kPreviewDelayMs = 100;

vb::TextBox* box(QWidget* parent, const char* name, int left, int top, int width, const QString& text) {
    auto* t = vb::MakeControl<vb::TextBox>(parent, QLatin1String(name), left, top, width, 315);
    t->SetText(text);
    return t;
}

vb::Label* label(QWidget* parent, const char* name, int left, int top, int width, const QString& caption) {
    auto* l = vb::MakeControl<vb::Label>(parent, QLatin1String(name), left, top, width, 255);
    l->SetCaption(caption);
    return l;
}

// Callers pass the buddy's left plus its width as left, so the arrows touch the box: txtRows
// starts at 720 and is 735 wide, which puts UpDown1 at 1455. The range limits the arrows; what the
// box holds is still checked in readValues.
vb::UpDown* spin(QWidget* parent, const char* name, int left, int top, vb::TextBox* buddy, int max) {
    auto* u = vb::MakeControl<vb::UpDown>(parent, QLatin1String(name), left, top, 255, 315);
    u->Min = 0;
    u->Max = max;
    u->SetBuddy(buddy);
    return u;
}

vb::OptionButton* option(QWidget* parent, const char* name, int top, const QString& caption,
                         const QString& tip) {
    auto* o = vb::MakeControl<vb::OptionButton>(parent, QLatin1String(name), 120, top, 1935, 240);
    o->SetCaption(caption);
    o->SetToolTipText(tip);
    return o;
}

// The list starts empty. Form_Load adds the items and selects the first one.
vb::ComboBox* list(QWidget* parent, const char* name, int top) {
    auto* c = new vb::ComboBox(parent, vb::vbComboDropdownList);
    c->setObjectName(QLatin1String(name));
    c->Move(1200, top, 915, 315);
    return c;
}

} // namespace

// Builds the controls with their starting values before any handler is attached, so filling the
// boxes here schedules no preview. The handlers come last because schedulePreview uses
// m_previewTimer, which has no value until it is created below.
frmTableWizard::frmTableWizard() : vb::Form(QStringLiteral("frmTableWizard")) {
    SetCaption(QStringLiteral("Table Assistant"));
    SSPanel1 = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("SSPanel1"), 120, 120, 4770, 3270);

    SSFrame2 = vb::MakeControl<vb::Frame>(SSPanel1, QStringLiteral("SSFrame2"), 120, 60, 2175, 1455);
    SSFrame2->SetCaption(QStringLiteral("Insert Table"));
    Label2 = label(SSFrame2, "Label2", 120, 330, 600, QStringLiteral("Rows:"));
    txtRows = box(SSFrame2, "txtRows", 720, 300, 735, QStringLiteral("1"));
    UpDown1 = spin(SSFrame2, "UpDown1", 1455, 300, txtRows, 400);
    Label3 = label(SSFrame2, "Label3", 120, 720, 600, QStringLiteral("Cols:"));
    txtCols = box(SSFrame2, "txtCols", 720, 690, 735, QStringLiteral("1"));
    UpDown2 = spin(SSFrame2, "UpDown2", 1455, 690, txtCols, 100);
    optBorder = vb::MakeControl<vb::CheckBox>(SSFrame2, QStringLiteral("optBorder"), 120, 1110, 900, 255);
    optBorder->SetCaption(QStringLiteral("Border"));
    txtBorder = box(SSFrame2, "txtBorder", 1020, 1080, 435, QString());
    UpDown5 = spin(SSFrame2, "UpDown5", 1455, 1080, txtBorder, 400);
    // The border number can be edited only while optBorder is checked; optBorder_Click switches
    // the box and its arrows together.
    txtBorder->SetEnabled(false);
    UpDown5->SetEnabled(false);

    SSFrame1 = vb::MakeControl<vb::Frame>(SSPanel1, QStringLiteral("SSFrame1"), 120, 1590, 2175, 1215);
    SSFrame1->SetCaption(QStringLiteral("Initial Cell Contents"));
    OptTab = option(SSFrame1, "OptTab", 270, QStringLiteral("Tab"), QStringLiteral("Insert Tab in Cell"));
    optSpace =
        option(SSFrame1, "optSpace", 495, QStringLiteral("Space"), QStringLiteral("Insert Space in Cell"));
    // "&&" shows the ampersand itself: it marks no shortcut letter.
    OptNbsp = option(SSFrame1, "OptNbsp", 720, QStringLiteral("&&NBSP;"),
                     QStringLiteral("HTML Non- Breaking Space"));
    OptNothing = option(SSFrame1, "OptNothing", 945, QStringLiteral("Nothing"),
                        QStringLiteral("Insert Nothing in Cell"));
    OptNothing->SetValue(true);

    SSFrame3 = vb::MakeControl<vb::Frame>(SSPanel1, QStringLiteral("SSFrame3"), 2400, 60, 2250, 1935);
    SSFrame3->SetCaption(QStringLiteral("Cell Contents Alignment"));
    Label7 = label(SSFrame3, "Label7", 120, 330, 1050, QStringLiteral("CellPadding"));
    txtPad = box(SSFrame3, "txtPad", 1200, 300, 660, QStringLiteral("2"));
    UpDown3 = spin(SSFrame3, "UpDown3", 1860, 300, txtPad, 100);
    Label8 = label(SSFrame3, "Label8", 120, 720, 1050, QStringLiteral("CellSpacing"));
    txtSpace = box(SSFrame3, "txtSpace", 1200, 690, 660, QStringLiteral("2"));
    UpDown4 = spin(SSFrame3, "UpDown4", 1860, 690, txtSpace, 400);
    Label5 = label(SSFrame3, "Label5", 120, 1110, 1050, QStringLiteral("Horizontal"));
    Combo1 = list(SSFrame3, "Combo1", 1080);
    Label6 = label(SSFrame3, "Label6", 120, 1500, 1050, QStringLiteral("Vertical"));
    combo2 = list(SSFrame3, "combo2", 1470);

    chkRunat = vb::MakeControl<vb::CheckBox>(SSPanel1, QStringLiteral("chkRunat"), 2400, 2100, 1800, 255);
    chkRunat->SetCaption(QStringLiteral("Make ASP.Net "));
    lblID = label(SSPanel1, "lblID", 2400, 2430, 375, QStringLiteral("ID: "));
    txtID = box(SSPanel1, "txtID", 2775, 2400, 1875, QString());
    lblID->SetVisible(false);
    txtID->SetVisible(false);

    cmdShow = vb::MakeControl<vb::CommandButton>(SSPanel1, QStringLiteral("cmdShow"), 120, 2850, 1335, 345);
    cmdCancel =
        vb::MakeControl<vb::CommandButton>(SSPanel1, QStringLiteral("cmdCancel"), 2400, 2850, 1095, 345);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdClose =
        vb::MakeControl<vb::CommandButton>(SSPanel1, QStringLiteral("cmdClose"), 3555, 2850, 1095, 345);
    cmdClose->SetCaption(QStringLiteral("&Apply"));
    cmdClose->SetDefault(true);

    // The browser starts at 4815, beyond the panel's initial width of 4770, so it needs the wider
    // form that cmdShow_Click sets.
    brwWebBrowser =
        vb::MakeControl<vb::WebBrowser>(SSPanel1, QStringLiteral("brwWebBrowser"), 4815, 120, 3180, 3025);
    brwWebBrowser->SetVisible(false);

    m_previewTimer = new QTimer(this);
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(kPreviewDelayMs);
    QObject::connect(m_previewTimer, &QTimer::timeout, this, [this] { CreateTable(); });

    // The boxes and lists that the preview shows; the content options and the id do not show in it.
    for (vb::TextBox* t : {txtRows, txtCols, txtPad, txtSpace, txtBorder})
        t->Change = [this] { schedulePreview(); };
    for (vb::ComboBox* c : {Combo1, combo2}) {
        c->Change = [this] { schedulePreview(); };
        c->Click = [this] { schedulePreview(); };
    }
    txtBorder->GotFocus = [this] { schedulePreview(); };
    for (vb::TextBox* t : {txtPad, txtSpace})
        t->GotFocus = [t] { Module_Print::SelectAllText(*t); };
    // Takes away the red mark that cmdClose_Click puts on an empty id as soon as the user edits
    // it.
    txtID->Change = [this] { txtID->SetBackColor(vb::vbWhite); };
    chkRunat->Click = [this] { CheckRunat(); };
    optBorder->Click = [this] { optBorder_Click(); };
    UpDown1->Change = [this] { UpDown1_Change(); };
    // Moving the focus into the border box also runs its GotFocus handler, which schedules a
    // preview.
    UpDown5->Change = [this] { txtBorder->SetFocus(); };
    cmdShow->Click = [this] { cmdShow_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
    SetKeyPreview(true);
}

// The name is fixed, so each preview overwrites the one before it.
QString frmTableWizard::PreviewFile() {
    return vb::ProductTempFolder() + QStringLiteral("/tmpTable.htm");
}

bool frmTableWizard::PreviewPending() const {
    return m_previewTimer->isActive();
}

// Fills the two lists, settles the layout with the browser hidden and builds a first preview page,
// so the page is ready before it is ever shown. CreateTable comes last because it reads the
// selected alignments and also cancels a rebuild that the selections may have scheduled.
void frmTableWizard::Form_Load() {
    SetBorderStyle(vb::vbFixedDialog);
    for (const char* item : {"left", "right", "center"})
        Combo1->AddItem(QLatin1String(item));
    Combo1->SetListIndex(0);
    for (const char* item : {"top", "middle", "bottom"})
        combo2->AddItem(QLatin1String(item));
    combo2->SetListIndex(0);
    centerMe();
    SSPanel1->Move(SSPanel1->Left(), SSPanel1->Top(), 4815, 3270);
    SetWidth(5035);
    doResize();
    cmdShow->SetCaption(kShowCaption);
    CreateTable();
}

void frmTableWizard::Form_Resize() {
    doResize();
}

// Escape closes the dialog without writing. The key is set to 0 so that it is not processed
// further, and the form sees it ahead of its controls because the constructor turned key preview
// on.
void frmTableWizard::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

// Stops a waiting rebuild so that it cannot run on a form that has been unloaded. Cancel stays as
// it came, so this handler never holds the form open.
void frmTableWizard::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel)
    m_previewTimer->stop();
}

void frmTableWizard::centerMe() {
    CenterOnScreen();
}

void frmTableWizard::doResize() {
    // Setting the form's size below can raise Form_Resize, which calls this method again; the flag
    // ends that inner call at once.
    if (m_resizing) return;
    m_resizing = true;
    SSPanel1->SetWidth(Width() - 240);
    SSPanel1->SetHeight(Height() - 455);
    brwWebBrowser->SetHeight(SSPanel1->Height() - 245);
    // With the browser shown, it fills what is left of the panel: a form width of 8355 gives a
    // panel of 8115 and a browser of 8115 - 4815 - 145 = 3155. With it hidden, the form and panel
    // snap to fixed sizes, which override whatever width the caller set just before.
    if (brwWebBrowser->Visible()) {
        brwWebBrowser->SetWidth(SSPanel1->Width() - brwWebBrowser->Left() - 145);
    } else {
        SSPanel1->Move(SSPanel1->Left(), SSPanel1->Top(), 4770, 3270);
        SetWidth(5035);
        SetHeight(3775);
    }
    m_resizing = false;
}

// Starts from an empty filler, so the Nothing option needs no branch of its own.
void frmTableWizard::GetBetween() {
    m_values.filler.clear();
    if (OptTab->Value())
        m_values.filler = QStringLiteral("\t");
    else if (OptNbsp->Value())
        m_values.filler = QStringLiteral("&nbsp;");
    else if (optSpace->Value())
        m_values.filler = QStringLiteral(" ");
}

// Runs on the click and again before each preview and each write, so the mode in m_values and the
// visibility of the id box follow the check box.
void frmTableWizard::CheckRunat() {
    m_values.aspNet = chkRunat->Value() == vb::vbChecked;
    lblID->SetVisible(m_values.aspNet);
    txtID->SetVisible(m_values.aspNet);
}

void frmTableWizard::CheckDotNet() {
    m_values.id = txtID->Text();
}

// Serves both the preview (applying false) and Apply (true). An empty count shows the message in
// both cases, while a count that does not convert, or a table that is too large, is reported only
// when applying. On false the caller must stop, since m_values may already hold part of the new
// input.
bool frmTableWizard::readValues(bool applying) {
    const QString rows = txtRows->Text(), cols = txtCols->Text();
    if (rows.isEmpty() || cols.isEmpty()) {
        vb::MsgBox(kCountsMessage, vb::vbOKOnly);
        return false;
    }
    // Both counts are checked before anything is written: a count that does not convert never leaves
    // half a table in the document. The preview keeps its last page meanwhile.
    const std::optional<int> rowCount = TableMarkup::Count(rows), colCount = TableMarkup::Count(cols);
    if (!rowCount || !colCount) {
        if (applying) vb::MsgBox(kCountsMessage, vb::vbOKOnly);
        return false;
    }
    m_values.rows = *rowCount;
    m_values.cols = *colCount;
    m_values.border = optBorder->Value() == vb::vbChecked;
    m_values.borderNumber = TableMarkup::BorderNumber(txtBorder->Text());
    m_values.pad = txtPad->Text();
    m_values.space = txtSpace->Text();
    m_values.align = Combo1->Text();
    m_values.valign = combo2->Text();
    // The length is worked out from the values alone, so an oversized table is turned down before
    // its text is built. A length equal to the limit still passes.
    const qint64 length =
        applying ? TableMarkup::TableLength(m_values) : TableMarkup::PreviewLength(m_values);
    if (length > TableMarkup::kMaxCharacters) {
        if (applying)
            vb::MsgBox(QStringLiteral("A table of %1 rows and %2 columns is too large to write.")
                           .arg(m_values.rows)
                           .arg(m_values.cols),
                       vb::vbExclamation | vb::vbOKOnly);
        return false;
    }
    return true;
}

// Starting a running timer restarts its interval: changes at 0, 40 and 80 ms give one rebuild at
// about 180 ms.
void frmTableWizard::schedulePreview() {
    m_previewTimer->start();
}

void frmTableWizard::CreateTable() {
    // This call does the work of a waiting rebuild, so the timer is stopped to avoid doing it
    // twice.
    m_previewTimer->stop();
    CheckRunat();
    if (!readValues(false)) return;
    const QString page = TableMarkup::PreviewPage(m_values);
    // A temporary folder that cannot be written only leaves the preview empty or stale.
    vb::CatchToErr([&] {
        const QString path = PreviewFile();
        // The file must be complete before the browser is sent to it.
        vb::FileIO::WriteScratch(path, vb::FileIO::ToWindows1252(page));
        brwWebBrowser->Navigate(path);
    });
    // A failed preview is not reported, and clearing the error keeps it from being taken for the
    // failure of a later step.
    vb::Err().Clear();
}

// Relies on m_values and m_tagColor, so cmdClose_Click must have set both before this runs.
void frmTableWizard::writeTable() {
    Writing::WriteStep step;
    step.Write(TableMarkup::Table(m_values, m_tagColor));
    step.Black();
}

// Whether the markup has a border is decided by m_values, not here: BorderNo writes through the
// same method. This one also gives the focus to the editor and traps errors under its own name.
void frmTableWizard::BorderYes() {
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmTableWizard"), QStringLiteral("borderYes")),
                     [this] {
                         writeTable();
                         Writing::Editor().SetFocus();
                     });
}

void frmTableWizard::BorderNo() {
    writeTable();
}

// Gathers everything before the first write, and each early return keeps the dialog open with its
// input. The color follows the check box: link color for a server control, table color for plain
// HTML.
void frmTableWizard::cmdClose_Click() {
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmTableWizard"), QStringLiteral("cmdClose_Click")), [this] {
            m_previewTimer->stop();
            m_tagColor = chkRunat->Value() == vb::vbChecked ? mdlColor::kLinkColor : mdlColor::kTableColor;
            CheckRunat();
            // A server control needs an id. An empty one is marked red and focused, and nothing is
            // written.
            if (m_values.aspNet && txtID->Text().isEmpty()) {
                txtID->SetBackColor(vb::vbRed);
                txtID->SetFocus();
                return;
            }
            CheckDotNet();
            GetBetween();
            if (!readValues(true)) return;
            if (m_values.border)
                BorderYes();
            else
                BorderNo();
            vb::Unload(this);
        });
}

void frmTableWizard::cmdCancel_Click() {
    vb::Unload(this);
}

void frmTableWizard::cmdShow_Click() {
    optBorder->SetFocus();
    // The button's caption is the record of whether the preview is shown, so both branches must
    // change it.
    if (cmdShow->Caption() == kShowCaption) {
        // Visibility is set before doResize, which picks its layout by it. Centering follows
        // because it depends on the final width, and the page is rebuilt last for the browser now
        // on view.
        brwWebBrowser->SetVisible(true);
        SSPanel1->SetWidth(8145);
        SetWidth(8355);
        doResize();
        cmdShow->SetCaption(kHideCaption);
        centerMe();
        CreateTable();
    } else {
        brwWebBrowser->SetVisible(false);
        SSPanel1->SetWidth(4815);
        SetWidth(4965);
        doResize();
        cmdShow->SetCaption(kShowCaption);
        centerMe();
    }
}

// The box is enabled before it gets the focus, because a disabled control cannot take it.
// Switching the border on starts it at 1, and switching it off empties the number.
void frmTableWizard::optBorder_Click() {
    const bool on = optBorder->Value() == vb::vbChecked;
    txtBorder->SetEnabled(on);
    UpDown5->SetEnabled(on);
    if (on) {
        txtBorder->SetText(QStringLiteral("1"));
        txtBorder->SetFocus();
    } else {
        txtBorder->SetText(QString());
    }
    schedulePreview();
}

void frmTableWizard::UpDown1_Change() {
    // Keeps the arrows from leaving zero rows: with 0 in the box, Val gives 0 and the text becomes
    // 1.
    if (UpDown1->Value() == 0) txtRows->SetText(vb::CStr(vb::Val(txtRows->Text()) + 1));
}
