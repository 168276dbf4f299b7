/*
 * Collects the buttons of a rollover bar one at a time and writes the finished bar and its script
 * into the page. The browse handlers fill the boxes; a number button turns the boxes into a
 * RolloverBar::Button and appends its pieces to four member texts, which Apply joins and writes.
 * The caption of lblSoFar holds the placement count, which gives each button its place and tells
 * Apply whether there is anything to write. The orientation is read at each placement, the table
 * choice only on Apply. Start Over has to reset the count and the four texts together.
 */
#include "assistants/markup/frmGen2.h"

#include "assistants/markup/RolloverBar.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "platform/Picture.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "writing/WriteStep.h"

const QString frmGen2::kDirPrompt = QStringLiteral("(Choose Directory for Web Page)");

namespace {

const QString kImageFilter = QStringLiteral("Graphics Files(*.gif;*.jpg) |*.gif;*.jpg|");

vb::Label* label(QWidget* parent, const char* name, const char* caption, int left, int top, int width) {
    auto* l = vb::MakeControl<vb::Label>(parent, QLatin1String(name), left, top, width, 255);
    l->SetCaption(QLatin1String(caption));
    return l;
}

vb::CommandButton* dots(QWidget* parent, const char* name, int left, int top) {
    auto* b = vb::MakeControl<vb::CommandButton>(parent, QLatin1String(name), left, top, 375, 315);
    b->SetCaption(QStringLiteral("..."));
    return b;
}

} // namespace

frmGen2::frmGen2() : vb::Form(QStringLiteral("frmGen2")) {
    SetCaption(QStringLiteral("Javascript Rollover Generator"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fraFormat = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraFormat"), 120, 60, 8415, 1335);
    fraFormat->SetCaption(QStringLiteral("Format/Positioning"));
    cmdDir = vb::MakeControl<vb::CommandButton>(fraFormat, QStringLiteral("cmdDir"), 120, 270, 2055, 345);
    cmdDir->SetCaption(QStringLiteral("Set Relative Directory"));
    cmdDir->SetToolTipText(QStringLiteral("Choose Path where web page resides"));
    txtDir = vb::MakeControl<vb::TextBox>(fraFormat, QStringLiteral("txtDir"), 2280, 300, 6015, 285);
    txtDir->SetText(kDirPrompt);
    txtDir->SetFontItalic(true);
    txtDir->lineEdit()->setFrame(false);
    chkTable = vb::MakeControl<vb::CheckBox>(fraFormat, QStringLiteral("chkTable"), 120, 780, 1695, 255);
    chkTable->SetCaption(QStringLiteral("Create In Table"));
    optVertical =
        vb::MakeControl<vb::OptionButton>(fraFormat, QStringLiteral("optVertical"), 1920, 780, 1335, 255);
    optVertical->SetCaption(QStringLiteral("Vertically"));
    optHorizontal =
        vb::MakeControl<vb::OptionButton>(fraFormat, QStringLiteral("optHorizontal"), 3360, 780, 1455, 255);
    optHorizontal->SetCaption(QStringLiteral("Horizontally"));
    chkASP = vb::MakeControl<vb::CheckBox>(fraFormat, QStringLiteral("chkASP"), 4920, 780, 975, 255);
    chkASP->SetCaption(QStringLiteral("ASP ?"));
    lblOrder = label(Client(), "lblOrder", "Items in this section must be chosen before any others below",
                     120, 1440, 8415);
    lblOrder->SetForeColor(vb::vbRed);
    lblOrder->SetFontItalic(true);

    fraMain = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraMain"), 120, 1740, 8415, 2775);
    fraMain->SetCaption(QStringLiteral("Choose Images"));
    label(fraMain, "lblPrimary", "Primary Image:", 120, 330, 1335);
    // The only box here loaded at index 1; the other box arrays start at 0, so the primary image
    // is reached as txtImage1(1) throughout.
    txtImage1.Load(1, fraMain, 1500, 270, 2895, 315);
    cmdBrowse1 = dots(fraMain, "cmdBrowse1", 4440, 270);
    label(fraMain, "lblOver", "(Over State) :", 120, 750, 1335);
    txtImage2.Load(0, fraMain, 1500, 690, 2895, 315);
    cmdBrowse2 = dots(fraMain, "cmdBrowse2", 4440, 690);
    label(fraMain, "lblDown", "(Down State) :", 120, 1170, 1335);
    txtImage3 = vb::MakeControl<vb::TextBox>(fraMain, QStringLiteral("txtImage3"), 1500, 1110, 2895, 315);
    cmdBrowse3 = dots(fraMain, "cmdBrowse3", 4440, 1110);
    label(fraMain, "lblWidth", "Width:", 120, 1590, 615);
    txtWidth1.Load(0, fraMain, 780, 1530, 615, 315);
    label(fraMain, "lblHeight", "Height:", 1500, 1590, 615);
    txtHeight1.Load(0, fraMain, 2160, 1530, 615, 315);
    label(fraMain, "lblAlt", "Alt:", 2880, 1590, 375);
    txtAlt1 = vb::MakeControl<vb::TextBox>(fraMain, QStringLiteral("txtAlt1"), 3300, 1530, 1095, 315);
    label(fraMain, "lblURL", "URL:", 120, 2010, 1335);
    txtURL.Load(0, fraMain, 1500, 1950, 2895, 315);
    cmdBrowseFile = dots(fraMain, "cmdBrowseFile", 4440, 1950);
    label(fraMain, "lblStatus", "Status Bar:", 120, 2430, 1335);
    txtStatus = vb::MakeControl<vb::TextBox>(fraMain, QStringLiteral("txtStatus"), 1500, 2370, 3315, 315);
    txtStatus->SetText(QStringLiteral("Status Bar Message goes here"));
    Picture1 = vb::MakeControl<vb::PictureBox>(fraMain, QStringLiteral("Picture1"), 4920, 270, 1095, 1095);
    Picture2 = vb::MakeControl<vb::PictureBox>(fraMain, QStringLiteral("Picture2"), 6060, 270, 1095, 1095);
    Picture3 = vb::MakeControl<vb::PictureBox>(fraMain, QStringLiteral("Picture3"), 7200, 270, 1095, 1095);

    label(Client(), "lblPlace", "Click on the buttons to place in Rollover set:", 120, 4620, 4215);
    // All ten exist from the start but stay hidden until frmGen1 shows the wanted number. With a
    // step of 495 the tenth starts at 4575 and ends at 5010, just left of the list at 5160.
    // Captions run one ahead of the index: index 0 reads "1".
    for (int i = 0; i < 10; ++i) {
        vb::CommandButton* b = cmdImages.Load(i, Client(), 120 + i * 495, 4920, 435, 435);
        b->SetCaption(QString::number(i + 1));
        b->SetFontSize(12);
        b->SetVisible(false);
    }
    label(Client(), "lblOrderList", "Buttons in Order:", 5160, 4620, 1695);
    lstFiles = vb::MakeControl<vb::ListBox>(Client(), QStringLiteral("lstFiles"), 5160, 4920, 3375, 1095);
    fraSoFar = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraSoFar"), 120, 5460, 1575, 555);
    fraSoFar->SetCaption(QStringLiteral("Buttons So Far"));
    fraSoFar->SetVisible(false);
    // Although its frame is hidden, this label is working state: Placed reads the count from its
    // caption, which starts out empty.
    lblSoFar = vb::MakeControl<vb::Label>(fraSoFar, QStringLiteral("lblSoFar"), 120, 240, 1335, 255);
    const auto button = [this](const char* name, const char* caption, int left) {
        auto* b = vb::MakeControl<vb::CommandButton>(Client(), QLatin1String(name), left, 6180, 1335, 375);
        b->SetCaption(QLatin1String(caption));
        return b;
    };
    cmdClear = button("cmdClear", "Start Over", 2520);
    cmdCurrent = button("cmdCurrent", "Clear Current", 3960);
    cmdExit = button("cmdExit", "&Cancel", 5760);
    cmdApply = button("cmdApply", "&Apply", 7200);

    optVertical->SetValue(true);
    cmdDir->Click = [this] { cmdDir_Click(); };
    cmdBrowse1->Click = [this] { cmdBrowse1_Click(); };
    cmdBrowse2->Click = [this] { cmdBrowse2_Click(); };
    cmdBrowse3->Click = [this] { cmdBrowse3_Click(); };
    cmdBrowseFile->Click = [this] { cmdBrowseFile_Click(); };
    chkASP->Click = [this] { chkASP_Click(); };
    cmdImages.Click = [this](int Index) { cmdImages_Click(Index); };
    cmdClear->Click = [this] { cmdClear_Click(); };
    cmdCurrent->Click = [this] { cmdCurrent_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    // No key preview: Escape leaves the generator open.
    setFixedSize(vb::TwipsToPixels(8655), vb::TwipsToPixels(6735));
}

void frmGen2::Form_Load() {
    if (gCurrentDir.isEmpty() && !gWorkingDir.isEmpty()) txtDir->SetText(gWorkingDir);
    // Red marks the prompt as still standing in for a folder; cmdDir_Click turns the text black
    // once one is chosen.
    txtDir->SetForeColor(txtDir->Text() == kDirPrompt ? vb::vbRed : vb::vbBlack);
    CenterOnScreen();
}

// An empty caption reads as 0, which covers both a fresh generator and the state after Start Over.
int frmGen2::Placed() const {
    return static_cast<int>(vb::Val(lblSoFar->Caption()));
}

// The link box is not among these; cmdImages_Click empties it itself after a placement.
void frmGen2::ClearTextBoxes() {
    for (vb::TextBox* box : {txtImage1(1), txtImage2(0), txtImage3, txtWidth1(0), txtHeight1(0), txtStatus})
        box->SetText(QString());
    for (vb::PictureBox* preview : {Picture1, Picture2, Picture3})
        preview->SetPicture(vb::Picture());
}

// Runs at each placement, just before the markup is made, so a changed orientation affects only
// the buttons placed afterwards.
void frmGen2::ChkPositioning() {
    m_vertical = optVertical->Value();
    m_horizontal = optHorizontal->Value();
}

// Runs on Apply, because the table is wrapped round the whole bar; the last state of the box is
// the one that counts.
void frmGen2::CheckTables() {
    m_table = chkTable->Value() == vb::vbChecked;
}

// The flag is used twice: by Markup at each placement and by Script on Apply. Both see the same
// value only if the box is set before the first button is placed, as the red note on the form
// asks.
void frmGen2::chkASP_Click() {
    m_asp = chkASP->Value() == vb::vbChecked;
}

void frmGen2::cmdDir_Click() {
    const QString folder =
        mdlUtil::TrimAtNul(vb::BrowseForFolder(QStringLiteral("This is the title"), QString(), this));
    // An empty result leaves the earlier folder, or the prompt, in place.
    if (folder.isEmpty()) return;
    txtDir->SetText(folder);
    // The folder is kept twice: belowWebFolder measures paths against the text of txtDir, while
    // the file dialogs open in m_startFolder. Typing in the box changes only the first.
    m_startFolder = folder;
    txtDir->SetForeColor(vb::vbBlack);
    txtDir->SetFontItalic(false);
}

// The prompt counts as no folder, so its wording never gets into a path comparison.
QString frmGen2::belowWebFolder(const QString& path) const {
    const QString folder = txtDir->Text() == kDirPrompt ? QString() : txtDir->Text();
    return RolloverBar::BelowFolder(folder, path);
}

bool frmGen2::browseImage(vb::PictureBox* preview, vb::TextBox* box) {
    // Set on every browse because cmdBrowseFile_Click shares this dialog object and switches it
    // off. Raising an error on Cancel is what makes the steps after ShowOpen be skipped.
    cdlImageProp.CancelError = true;
    cdlImageProp.Filter = kImageFilter;
    cdlImageProp.InitDir = m_startFolder;
    // A cancelled dialog or a file that holds no picture ends the browse quietly.
    return vb::ResumeNext([&] {
        cdlImageProp.ShowOpen(this);
        // The picture is loaded before either control is touched, so a file that cannot be read
        // leaves both preview and box as they were.
        const vb::Picture picture = vb::LoadPicture(cdlImageProp.FileName);
        preview->SetPicture(picture);
        box->SetText(belowWebFolder(cdlImageProp.FileName));
    });
}

void frmGen2::cmdBrowse1_Click() {
    // Takes away the red that cmdImages_Click puts on an empty box.
    txtImage1(1)->SetBackColor(vb::vbWhite);
    if (!browseImage(Picture1, txtImage1(1))) return;
    // A filled step is locked and the focus moves on to the next image. Placing the button, Clear
    // Current or Start Over unlocks it again.
    cmdBrowse1->SetEnabled(false);
    cmdBrowse2->SetFocus();
    // The sizes of the chosen picture, in pixels.
    txtWidth1(0)->SetText(QString::number(Picture1->Picture().Width()));
    txtHeight1(0)->SetText(QString::number(Picture1->Picture().Height()));
}

void frmGen2::cmdBrowse2_Click() {
    txtImage2(0)->SetBackColor(vb::vbWhite);
    if (!browseImage(Picture2, txtImage2(0))) return;
    cmdBrowse2->SetEnabled(false);
    cmdBrowse3->SetFocus();
}

void frmGen2::cmdBrowse3_Click() {
    cmdBrowse3->SetEnabled(false);
    if (!browseImage(Picture3, txtImage3)) return;
    cmdBrowseFile->SetFocus();
}

void frmGen2::cmdBrowseFile_Click() {
    txtURL(0)->SetBackColor(vb::vbWhite);
    // No error handler surrounds this dialog, so Cancel must not raise an error; LastCancelled is
    // asked instead, and the link then keeps its text.
    cdlImageProp.CancelError = false;
    cdlImageProp.Filter =
        QStringLiteral("Web Files (*.asp;*.htm, *.html) |*.asp;*.htm, *.html | All Files (*.*) | *.* |");
    cdlImageProp.InitDir = m_startFolder;
    cdlImageProp.ShowOpen(this);
    if (!cdlImageProp.LastCancelled()) txtURL(0)->SetText(belowWebFolder(cdlImageProp.FileName));
}

// Checks the primary image, the over image and the link in that order; the first empty one turns
// red, gets attention and ends the click with nothing stored. Otherwise the boxes become one
// button of the bar and are emptied for the next.
void frmGen2::cmdImages_Click(int Index) {
    vb::TextBox* primary = txtImage1(1);
    vb::TextBox* over = txtImage2(0);
    vb::TextBox* url = txtURL(0);
    // Colours the box as well as testing it: a filled one goes back to white, so an earlier red
    // mark does not linger.
    const auto missing = [](vb::TextBox* box) {
        if (!box->Text().isEmpty()) {
            box->SetBackColor(vb::vbWhite);
            return false;
        }
        box->SetBackColor(vb::vbRed);
        return true;
    };
    if (missing(primary)) {
        cmdBrowse1->SetEnabled(true);
        cmdBrowse1->SetFocus();
        return;
    }
    // The focus moves before the test, so that it already rests on this box if the box turns out
    // to be empty.
    over->SetFocus();
    if (missing(over)) {
        cmdBrowse2->SetEnabled(true);
        return;
    }
    // The down image is not tested, so a button can be placed without one.
    txtImage3->SetFocus();
    if (missing(url)) {
        url->SetFocus();
        return;
    }
    // Read before the count is raised, so places run from 0. Pressing "3" as the very first button
    // gives number 2 and place 0.
    const int place = Placed();
    RolloverBar::Button b;
    b.number = Index;
    b.place = place;
    b.primary = RolloverBar::WebPath(primary->Text());
    b.over = RolloverBar::WebPath(over->Text());
    b.down = RolloverBar::WebPath(txtImage3->Text());
    b.link = RolloverBar::WebPath(url->Text());
    b.status = txtStatus->Text();
    // Copied now because the box is emptied before the list entry is added; the list shows the
    // link as it stood in the box, not its WebPath form.
    const QString linkBox = url->Text();
    // The four texts grow in step, one piece each per placement. Apply joins them without
    // comparing them, so a piece added to one and not the others would leave script and bar out of
    // step.
    m_arrayText += RolloverBar::ArrayLine(b);
    m_preloadText += RolloverBar::PreloadPiece(b);
    m_nameText += RolloverBar::NamePiece(b);
    // Has to come before Markup, which takes the orientation from m_vertical.
    ChkPositioning();
    m_markupText += RolloverBar::Markup(b, m_vertical, m_asp);
    lblSoFar->SetCaption(QString::number(place + 1));
    ClearTextBoxes();
    for (vb::CommandButton* browse : {cmdBrowse1, cmdBrowse2, cmdBrowse3})
        browse->SetEnabled(true);
    url->SetText(QString());
    cmdBrowse1->SetFocus();
    // Locks as many buttons from the left as have been placed. On the third placement place is 2,
    // so indexes 0 to 2 are locked; the bound of 10 keeps the loop inside the array.
    for (int i = 0; i <= place && i < 10; ++i)
        cmdImages(i)->SetEnabled(false);
    lstFiles->AddItem(linkBox);
    cmdImages(Index)->SetEnabled(false);
    // Index 9 is the last button and has no successor to make bold, so the focus goes to Apply
    // instead.
    if (Index + 1 < 10)
        cmdImages(Index + 1)->SetFontBold(true);
    else
        cmdApply->SetFocus();
}

void frmGen2::cmdClear_Click() {
    ClearTextBoxes();
    // An empty caption makes Placed return 0, so the next button gets place 0 again and Apply
    // refuses until one is placed.
    lblSoFar->SetCaption(QString());
    // All ten can be enabled regardless of the chosen count, since the surplus ones remain hidden.
    for (int i = 0; i < 10; ++i)
        cmdImages(i)->SetEnabled(true);
    for (vb::CommandButton* browse : {cmdBrowse1, cmdBrowse2, cmdBrowse3})
        browse->SetEnabled(true);
    m_arrayText.clear();
    m_preloadText.clear();
    m_nameText.clear();
    m_markupText.clear();
    lstFiles->Clear();
    cmdBrowse1->SetFocus();
}

// Drops only what is in the boxes; buttons already placed, their texts and the count stay.
void frmGen2::cmdCurrent_Click() {
    ClearTextBoxes();
    cmdBrowse1->SetEnabled(true);
    cmdBrowse2->SetEnabled(true);
}

// The page is not written to before Apply, so there is nothing to take back.
void frmGen2::cmdExit_Click() {
    vb::Unload(this);
}

void frmGen2::cmdApply_Click() {
    // With no button placed there is no bar to write: the generator stays open.
    if (Placed() == 0) return;
    HTMLModule::TrapAssistant(
        this, HTMLModule::Caller(QStringLiteral("frmGen2"), QStringLiteral("cmdApply_Click")), [this] {
            CheckTables();
            qsizetype markupAt = 0;
            vb::RichTextBox* txt = nullptr;
            {
                // The inner block ends the write step before the page is recoloured. The box
                // pointer and markupAt are declared outside it because the caret is set
                // afterwards.
                Writing::WriteStep step(Writing::WriteStep::kHourglass | Writing::WriteStep::kUpdateLock);
                txt = &step.Box();
                txt->SetSelStart(gSavedSelStart);
                // The bar goes in first, while the saved caret position still fits the text; a
                // script inserted earlier in the page would have shifted it. MarkupOffset then
                // moves the position from the start of the bar to the first button's markup.
                markupAt =
                    step.Write(RolloverBar::Bar(m_markupText, m_table)) + RolloverBar::MarkupOffset(m_table);
                // Searched after the bar is in, so the position found already allows for a bar
                // standing ahead of it. The tag is six characters long: found at 8, the script
                // goes in at 14. Without the tag it goes to the start of the page.
                const qsizetype head = txt->Text().indexOf(QStringLiteral("<head>"), 0, Qt::CaseInsensitive);
                const qsizetype scriptAt = head < 0 ? 0 : head + 6;
                txt->SetSelStart(scriptAt);
                step.Focus();
                const QString script = RolloverBar::Script(m_arrayText, m_nameText, m_preloadText, m_asp);
                step.Write(script);
                // A script inserted ahead of the bar pushes it along: with the markup at 200 and
                // 500 characters written at 14, it is now at 700. A bar ahead of the script stays
                // where it was.
                if (scriptAt <= markupAt) markupAt += script.size();
            }
            // Taken before colouring, so that a changed length shows that the text has moved. If
            // the search that follows finds nothing, its -1 is raised to 0 and the caret goes to
            // the start of the page.
            const qsizetype length = txt->Text().size();
            frmMain::instance().NewColorTags();
            // Colouring tidies upper-case list tags, which moves the text: the bar is then found by its
            // first characters.
            if (txt->Text().size() != length)
                markupAt = std::max<qsizetype>(
                    0, txt->Text().indexOf(m_markupText.left(10), 0, Qt::CaseInsensitive));
            txt->SetSelStart(markupAt);
            // Comes last because the lines above still read m_markupText and m_table.
            vb::Unload(this);
        });
}
