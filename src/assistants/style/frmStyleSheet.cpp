// The builder's window, its tag list and rule text, Embed, Save SS and closing (the four tabs are in
// frmStyleSheet_Tabs.cpp).
#include "assistants/style/frmStyleSheet.h"

#include "assistants/Captioned.h"
#include "assistants/style/frmAdd.h"
#include "assistants/style/frmSafe.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "platform/Dialogs.h"
#include "platform/FileIO.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"

using Assistants::Captioned;
using Assistants::Placed;

// Builds the controls first and connects the handlers last, so no handler can run into a pointer
// that is not set yet.
frmStyleSheet::frmStyleSheet() : vb::Form(QStringLiteral("frmStyleSheet")) {
    SetCaption(QStringLiteral("StyleSheets"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = Captioned<vb::Label>(Client(), "Label1", "Current Tag", 60, 135, 1020, 255);
    cboTags = Placed<vb::ComboBox>(Client(), "cboTags", 1140, 75, 1935, 315);
    btnNew = Captioned<vb::CommandButton>(Client(), "btnNew", "Add Tag", 3135, 75, 915, 315);
    btnNew->SetToolTipText(QStringLiteral("Add New HTML Tag to List"));
    SoftBttn1 = Captioned<vb::CommandButton>(Client(), "SoftBttn1", "Remove", 4110, 75, 915, 315);
    SoftBttn1->SetToolTipText(QStringLiteral("Remove Tag Currently Viewed Tag from list"));

    // The order of the AddTab calls fixes the tab numbers, counted from 0. The tag and tab
    // handlers test for 2, the colour tab, so a tab put in before it would break them.
    SSTab1 = Placed<vb::TabControl>(Client(), "SSTab1", 60, 480, 4965, 3825);
    buildFontTab(SSTab1->AddTab(QStringLiteral("1- Font")));
    buildAlignTab(SSTab1->AddTab(QStringLiteral("2- Align")));
    buildColorTab(SSTab1->AddTab(QStringLiteral("3 - Color")));
    buildBackgroundTab(SSTab1->AddTab(QStringLiteral("Background")));

    rtbText = Placed<vb::RichTextBox>(Client(), "rtbText", 5100, 75, 3525, 3420);
    chkStyleSheet =
        Captioned<vb::CheckBox>(Client(), "chkStyleSheet", "Separate  StyleSheet?", 5100, 3540, 3525, 255);
    cmdClear = Captioned<vb::CommandButton>(Client(), "cmdClear", "C&lear", 5100, 3870, 840, 375);
    cmdSave = Captioned<vb::CommandButton>(Client(), "cmdSave", "&Save SS", 5995, 3870, 840, 375);
    cmdSave->SetCancel(true);
    cmdEmbed = Captioned<vb::CommandButton>(Client(), "cmdEmbed", "&Embed", 6890, 3870, 840, 375);
    cmdEmbed->SetToolTipText(QStringLiteral("Insert StyleSheet into Active Document"));
    frmCancel = Captioned<vb::CommandButton>(Client(), "frmCancel", "&Cancel", 7785, 3870, 840, 375);
    txtDir = Placed<vb::TextBox>(Client(), "txtDir", 0, 0, 100, 100);
    txtDir->SetVisible(false);

    cboTags->Click = [this] { cboTags_Click(); };
    SSTab1->TabClick = [this](int previous) { SSTab1_Click(previous); };
    btnNew->Click = [this] { btnNew_Click(); };
    SoftBttn1->Click = [this] { SoftBttn1_Click(); };
    cmdClear->Click = [this] { cmdClear_Click(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdEmbed->Click = [this] { cmdEmbed_Click(); };
    frmCancel->Click = [this] { frmCancel_Click(); };
    // The colour tab's sliders and swatches take the tab's whole height below its tab strip.
    setFixedSize(vb::TwipsToPixels(8685), vb::TwipsToPixels(4365));
}

frmStyleSheet::~frmStyleSheet() = default;

// The rule text has to be in place before the last loop, which reads the selectors out of it to
// extend the tag list.
void frmStyleSheet::Form_Load() {
    CenterOnScreen();
    optBackground->SetValue(true);
    for (const char* tag : {"BODY", "A:LINK", "A:VISITED", "A:HOVER"})
        cboTags->AddItem(QLatin1String(tag));
    cboTags->SetListIndex(0);
    fillLists();
    // The page's style block, when the command that opened the builder handed one over; the user's
    // clipboard is never read or emptied.
    const QString block = frmMain::instance().TakeStyleBlock();
    // Only text that begins with the tag is taken, in either case of letters. An empty block or
    // anything else gives an empty BODY rule, which matches the first entry of the tag list.
    if (block.left(6).compare(QLatin1String("<STYLE"), Qt::CaseInsensitive) == 0)
        rtbText->SetText(block);
    else
        rtbText->SetText(QStringLiteral("BODY {\r\n\r\n}"));
    SSTab1->SetTab(0);
    for (const QString& selector : StyleRules::BlockSelectors(rtbText->Text()))
        cboTags->AddItem(selector);
}

void frmStyleSheet::Form_Activate() {
    SetFocus();
}

// A new tag starts with no colour chosen, so the colours picked for the previous one are not
// applied to it by accident. If the colour tab is in front and web-safe colours are on, the
// palette opens for the new tag.
void frmStyleSheet::cboTags_Click() {
    clearAll();
    if (SSTab1->Tab() == 2 && gWebSafeColors) openPalette();
}

void frmStyleSheet::SSTab1_Click(int PreviousTab) {
    Q_UNUSED(PreviousTab)
    if (SSTab1->Tab() == 2 && gWebSafeColors) openPalette();
}

// Opened modeless, so the builder stays usable beside it.
void frmStyleSheet::btnNew_Click() {
    SetFocus();
    frmAdd::instance().Show(vb::vbModeless);
}

// Touches the list only; a rule already written for the tag stays in the text. Afterwards the
// first entry is selected, if one is left.
void frmStyleSheet::SoftBttn1_Click() {
    // Only an entry of the list is removed: a typed selector is not one.
    const int i = cboTags->ListIndex();
    // ListIndex is below 0 when no entry is selected, and the comparison guards against a text
    // typed over a selected entry.
    if (i >= 0 && cboTags->List(i) == cboTags->Text()) cboTags->RemoveItem(i);
    if (cboTags->ListCount() > 0) cboTags->SetListIndex(0);
    cboTags->SetFocus();
}

// Leaves lblHex and lblText visible while lblLink is hidden, the combination that
// frmSafe::CurrentMode takes for the style sheet. Hiding a different set here would send the
// palette's colours somewhere else.
void frmStyleSheet::DoWebSafe() {
    frmSafe& safe = frmSafe::instance();
    for (QWidget* w : std::initializer_list<QWidget*>{
             safe.optLinks, safe.optVisit, safe.optActive, safe.lblLink, safe.lblVisit, safe.lblActive,
             safe.Label3, safe.Label4, safe.Label6, safe.txtLink, safe.txtVisit, safe.txtActive})
        w->setVisible(false);
}

// The palette is prepared before it shows, so the link choices do not flash up. Being modeless, it
// can outlive the builder, and its writer checks for that.
void frmStyleSheet::openPalette() {
    DoWebSafe();
    frmSafe::instance().Show(vb::vbModeless);
}

// Works with the text of the tag box, so a typed selector counts as much as one from the list.
// When the rule exists, lines go into it as place says; otherwise newBody, which may hold more
// than lines, becomes the content of a new rule.
bool frmStyleSheet::writeRule(StyleRules::Place place, const QString& lines, const QString& newBody) {
    const QString text = rtbText->Text();
    gSearchText = cboTags->Text();
    gFoundPos = static_cast<qint32>(StyleRules::FindRule(text, gSearchText));
    // Only a position above 0 counts as a hit. gSavedSelStart keeps its old value when the rule is
    // missing.
    const bool found = gFoundPos > 0;
    if (found) gSavedSelStart = gFoundPos;
    const StyleRules::Edit edit = found ? StyleRules::IntoRule(text, gFoundPos, place, lines)
                                        : StyleRules::NewRule(text, gSearchText, newBody);
    // Each insertion is made in the text as the earlier ones left it, so the positions must hold
    // in exactly this order. Selecting zero characters makes SetSelText insert without replacing
    // anything.
    for (const StyleRules::Insertion& insertion : edit.inserts) {
        rtbText->Select(insertion.at, 0);
        rtbText->SetSelText(insertion.text);
    }
    // The caret position refers to the finished text and is therefore set after the last
    // insertion.
    rtbText->SetSelStart(edit.caret);
    rtbText->SetFocus();
    return found;
}

// Passes the same lines for both cases, so a tag without a rule gets one that holds just the
// colours.
bool frmStyleSheet::WriteColorLines(const QString& lines) {
    return writeRule(StyleRules::Place::AtClosing, lines, lines);
}

void frmStyleSheet::DoRefresh() {
    rtbText->SetText(StyleRules::Compact(rtbText->Text()));
}

// After Unload no member is used any more. The editor gets the focus last, once the builder is out
// of the way, and only if there is one.
void frmStyleSheet::closeToEditor() {
    vb::Unload(this);
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) txt->SetFocus();
}

void frmStyleSheet::cmdClear_Click() {
    rtbText->SetText(QString());
}

// The text is compacted first, so the page receives the same text the pane shows. The builder
// closes only after a successful write; on an error the rules stay for another try.
void frmStyleSheet::cmdEmbed_Click() {
    DoRefresh();
    const bool embedded =
        HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmStyleSheet"), QStringLiteral("cmdEmbed")) +
                             QStringLiteral("\r\nThere seems to be a missing '</Head>' element"),
                         [this] {
                             Writing::WriteStep step;
                             gSearchText = QStringLiteral("<STYLE TYPE");
                             const auto place = StyleRules::Embedding(step.Box().Text(), rtbText->Text());
                             // A missing place is raised as an error so that it ends in Trap,
                             // whose message names the closing head tag, and the lines below never
                             // use an empty result.
                             if (!place) vb::Raise(vb::errInvalidProperty);
                             gSavedSelStart = static_cast<qint32>(place->at);
                             gSavedSelEnd = static_cast<qint32>(place->at + place->length);
                             // Replaces length characters from at, so a length of 0 simply
                             // inserts.
                             step.WriteOver(place->at, place->length, place->text);
                         });
    if (embedded) closeToEditor();
}

// Runs in two stages that fail separately: saving the file, then linking it to the document. If
// linking fails with an editor open, the file is already written and the builder stays open.
void frmStyleSheet::cmdSave_Click() {
    if (chkStyleSheet->Value() != vb::vbChecked) {
        // The rules stay: the user ticks the box, or embeds them.
        vb::MsgBox(QStringLiteral("You don't have the 'Separate Stylesheet box checked"), vb::vbOKOnly);
        return;
    }
    // Cancelling the dialog, like a failure to write the file, ends the command with the builder open.
    const bool saved = vb::CatchToErr([this] {
        // Makes Cancel raise an error, which skips the write and leaves saved false, the same way
        // out as a failed write.
        cdlStyleSheet.CancelError = true;
        cdlStyleSheet.Flags = vb::cdlOFNOverwritePrompt | vb::cdlOFNPathMustExist;
        cdlStyleSheet.Filter = QStringLiteral("StyleSheet (*.css)|*.css");
        cdlStyleSheet.DefaultExt.clear();
        cdlStyleSheet.ShowSave(this);
        vb::FileIO::WriteAtomic(cdlStyleSheet.FileName,
                                vb::FileIO::Encode(rtbText->Text(), vb::FileIO::Encoding::Utf8));
        // Set only after the write has succeeded, so the name kept here belongs to a file that
        // exists. FileTitle is the name without its folder.
        gStyleSheetFile = cdlStyleSheet.FileTitle;
    });
    vb::Err().Clear();
    if (!saved) return;
    const bool linked = vb::CatchToErr([] { frmMain::instance().InsertStyle(); });
    // The number must be read before Clear wipes it; it tells a missing editor apart from other
    // failures.
    const bool noEditor = vb::Err().Number == vb::errObjectNotSet;
    vb::Err().Clear();
    // With no editor window there is nothing to link into: the builder only closes.
    if (linked || noEditor) closeToEditor();
}

void frmStyleSheet::frmCancel_Click() {
    closeToEditor();
}
