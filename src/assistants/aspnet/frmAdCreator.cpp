/*
 * Runs a dialog with two halves: the top row writes an AdRotator tag that names an ad file, and
 * the lower frame, shown on request, composes such a file. Add turns the entry boxes into text in
 * rtbXML, and Save wraps that text, writes it to disk and puts the path in txtFile, from which
 * Apply makes the tag. Load goes the other way, bringing a file into rtbXML without its wrapper so
 * that Save can add it again. The browse, load and save steps share the one dialog object cdl, so
 * each sets the properties it relies on before showing it.
 */
#include "assistants/aspnet/frmAdCreator.h"

#include "assistants/aspnet/AdFile.h"
#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "base/mdlUtil.h"
#include "platform/FileIO.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"

namespace {

const QString kXmlFilter = QStringLiteral("XML Files (*.xml)|*.xml");

QString caller(const char* proc) {
    return HTMLModule::Caller(QStringLiteral("frmAdCreator"), QLatin1String(proc));
}

// The path relative to the active document's folder (the folder helper tells the user when the document
// has no file yet, and the path stays as it is).
QString relativeToDocument(const QString& path) {
    // The active document is looked up at each call, so the path is relative to whichever document
    // is active when the file is picked or saved.
    return mdlUtil::RelativePathTo(mdlUtil::FolderOfFile(Writing::Editor().FileName), path);
}

} // namespace

frmAdCreator::frmAdCreator() : vb::Form(QStringLiteral("frmAdCreator")) {
    SetCaption(QStringLiteral("Ad Rotator Control Assistant"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The check box sits outside fraAdFile, so it can still be clicked while that frame is
    // disabled.
    chkCreate = vb::MakeControl<vb::CheckBox>(Client(), QStringLiteral("chkCreate"), 120, 150, 1695, 255);
    chkCreate->SetCaption(QStringLiteral("Create Ad File?"));
    fraAdFile = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraAdFile"), 1860, 0, 5715, 555);
    lblFile = vb::MakeControl<vb::Label>(fraAdFile, QStringLiteral("lblFile"), 120, 210, 615, 255);
    lblFile->SetCaption(QStringLiteral("Ad File"));
    txtFile = vb::MakeControl<vb::TextBox>(fraAdFile, QStringLiteral("txtFile"), 780, 150, 2415, 315);
    cmdBrowse =
        vb::MakeControl<vb::CommandButton>(fraAdFile, QStringLiteral("cmdBrowse"), 3240, 150, 375, 315);
    cmdBrowse->SetCaption(QStringLiteral("..."));
    cmdUnload =
        vb::MakeControl<vb::CommandButton>(fraAdFile, QStringLiteral("cmdUnload"), 3720, 150, 915, 315);
    cmdUnload->SetCaption(QStringLiteral("Cancel"));
    cmdUnload->SetCancel(true);
    cmdApply = vb::MakeControl<vb::CommandButton>(fraAdFile, QStringLiteral("cmdApply"), 4680, 150, 915, 315);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    cmdApply->SetDefault(true);

    fraCreate = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraCreate"), 120, 660, 7455, 3255);
    fraCreate->SetCaption(QStringLiteral("Create or Edit Ad File"));
    // Each row moves top down by 420 twips, so the six boxes stand at 300, 720, 1140, 1560, 1980
    // and 2400.
    int top = 300;
    const auto row = [&](const char* labelName, const char* caption, const char* boxName, vb::Label*& label,
                         vb::TextBox*& box, bool withButton) {
        label = vb::MakeControl<vb::Label>(fraCreate, QLatin1String(labelName), 120, top + 60, 1335, 255);
        label->SetCaption(QLatin1String(caption));
        // The narrower box leaves room for a browse button: it ends at 1500 + 1455 = 2955, the
        // button starts at 3000 and ends at 3375, the same right edge as a full-width box.
        box = vb::MakeControl<vb::TextBox>(fraCreate, QLatin1String(boxName), 1500, top,
                                           withButton ? 1455 : 1875, 315);
        top += 420;
    };
    row("lblCampaign", "Campaign Name", "txtCampaign", lblCampaign, txtCampaign, false);
    row("lblImage", "Image URL", "txtImage", lblImage, txtImage, true);
    // The button takes its height on the form from the box, so the row must be made first.
    cmdImage = vb::MakeControl<vb::CommandButton>(fraCreate, QStringLiteral("cmdImage"), 3000,
                                                  txtImage->Top(), 375, 315);
    cmdImage->SetCaption(QStringLiteral("..."));
    row("lblNavigate", "Navigate URL", "txtNavigate", lblNavigate, txtNavigate, true);
    cmdNavigate = vb::MakeControl<vb::CommandButton>(fraCreate, QStringLiteral("cmdNavigate"), 3000,
                                                     txtNavigate->Top(), 375, 315);
    cmdNavigate->SetCaption(QStringLiteral("..."));
    row("lblAlternate", "Alternate Text", "txtAlternate", lblAlternate, txtAlternate, false);
    row("lblKeyword", "Keyword", "txtKeyword", lblKeyword, txtKeyword, false);
    row("lblImpressions", "Impressions", "txtImpressions", lblImpressions, txtImpressions, false);
    cmdAdd = vb::MakeControl<vb::CommandButton>(fraCreate, QStringLiteral("cmdAdd"), 3480, 1260, 495, 375);
    cmdAdd->SetCaption(QStringLiteral(">>"));
    // Add stays disabled until adBox_Change sees text in one of the boxes it watches.
    cmdAdd->SetEnabled(false);
    rtbXML = vb::MakeControl<vb::RichTextBox>(fraCreate, QStringLiteral("rtbXML"), 4080, 300, 3255, 2355);
    cmdClear =
        vb::MakeControl<vb::CommandButton>(fraCreate, QStringLiteral("cmdClear"), 4080, 2760, 975, 345);
    cmdClear->SetCaption(QStringLiteral("Clear"));
    cmdLoad = vb::MakeControl<vb::CommandButton>(fraCreate, QStringLiteral("cmdLoad"), 5220, 2760, 975, 345);
    cmdLoad->SetCaption(QStringLiteral("&Load"));
    cmdSave = vb::MakeControl<vb::CommandButton>(fraCreate, QStringLiteral("cmdSave"), 6360, 2760, 975, 345);
    cmdSave->SetCaption(QStringLiteral("&Save"));

    chkCreate->Click = [this] { chkCreate_Click(); };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdUnload->Click = [this] { cmdUnload_Click(); };
    cmdBrowse->Click = [this] { cmdBrowse_Click(); };
    cmdImage->Click = [this] { cmdImage_Click(); };
    cmdNavigate->Click = [this] { cmdNavigate_Click(); };
    cmdAdd->Click = [this] { cmdAdd_Click(); };
    cmdClear->Click = [this] { cmdClear_Click(); };
    cmdLoad->Click = [this] { cmdLoad_Click(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    // The handler captures the box pointer by value, because the loop variable is gone by the time
    // the user types.
    for (vb::TextBox* box : {txtCampaign, txtImage, txtNavigate, txtAlternate, txtImpressions})
        box->Change = [this, box] { adBox_Change(box); };
    // Key preview lets the form see keys before the focused control does, so Form_KeyPress can
    // close on Escape from any box.
    SetKeyPreview(true);
}

QString frmAdCreator::Tag(const QString& adFile) {
    return QStringLiteral("<asp:AdRotator AdvertisementFile=\"") + adFile +
           QStringLiteral("\" Runat=\"Server\" />");
}

// Shared by Clear and Save. It empties the composed entries along with the boxes, so Save may call
// it only once the file is written.
void frmAdCreator::ClearText() {
    for (vb::TextBox* box : {txtCampaign, txtImage, txtNavigate, txtAlternate, txtImpressions})
        box->SetText(QString());
    rtbXML->SetText(QString());
}

void frmAdCreator::Form_Load() {
    SetWidth(7725);
    SetHeight(1185);
    // Folded, the top row alone shows, whatever height the desktop's title bar takes from the window.
    fraCreate->SetVisible(false);
    CenterOnScreen();
}

void frmAdCreator::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    // Zero marks the key as handled, so it goes no further to the focused control.
    KeyAscii = 0;
    vb::Unload(this);
}

void frmAdCreator::chkCreate_Click() {
    const bool unfold = chkCreate->Value() == vb::vbChecked;
    SetWidth(unfold ? 7710 : 7725);
    SetHeight(unfold ? 4365 : 1185);
    fraCreate->SetVisible(unfold);
    if (unfold) CenterOnScreen();
    // While the lower frame is open the whole top row is off, Apply and Cancel included. Folding
    // the form again or a successful save turns it back on.
    fraAdFile->SetEnabled(!unfold);
}

void frmAdCreator::cmdApply_Click() {
    HTMLModule::TrapAssistant(this, caller("cmdApply_Click"), [this] {
        Writing::WriteStep step;
        // The name goes into the tag as it stands in the box, whether typed or put there by Browse
        // or Save; whether the file exists is not checked.
        step.Write(Tag(txtFile->Text()));
        vb::Unload(this);
    });
}

void frmAdCreator::cmdUnload_Click() {
    vb::Unload(this);
}

void frmAdCreator::pickRelative(vb::TextBox* box, const QString& filter) {
    // A cancelled dialog, or anything failing on the way, leaves the box as it was.
    vb::ResumeNext([&] {
        cdl.Filter = filter;
        // Cancelling then raises an error, which is what keeps the line that sets the box from
        // running with no file chosen.
        cdl.CancelError = true;
        cdl.ShowOpen(this);
        box->SetText(relativeToDocument(cdl.FileName));
    });
}

void frmAdCreator::cmdBrowse_Click() {
    pickRelative(txtFile, kXmlFilter);
}

void frmAdCreator::cmdImage_Click() {
    pickRelative(txtImage, QStringLiteral("Web Image Files (*.gif;*.jpg)|*.gif;*.jpg"));
}

void frmAdCreator::cmdNavigate_Click() {
    pickRelative(txtNavigate,
                 QStringLiteral("Web Documents (*.asp;*.aspx;*.htm;*.html)|*.asp;*.aspx;*.htm;*.html|"
                                "All Files (*.*)|*.*"));
}

void frmAdCreator::adBox_Change(vb::TextBox* box) {
    // Takes away the red that cmdAdd_Click gives a required box left empty.
    box->SetBackColor(vb::vbWhite);
    // The button is only ever switched on here and not off again when the text is deleted, so
    // cmdAdd_Click checks the boxes itself.
    if (!box->Text().isEmpty()) cmdAdd->SetEnabled(true);
}

void frmAdCreator::cmdAdd_Click() {
    // These four are required; alternate text and keyword may be empty, and their lines are then
    // left out of the entry. The check stops at the first empty box: with image and impressions
    // both missing, one click turns only the image box red and adds nothing.
    for (vb::TextBox* box : {txtCampaign, txtImage, txtNavigate, txtImpressions}) {
        if (box->Text().isEmpty()) {
            box->SetBackColor(vb::vbRed);
            return;
        }
    }
    // The entry goes in at the caret of rtbXML and replaces any selection there. The values must
    // follow the field order of AdFile::Ad: all six are strings, so a swapped pair would still
    // compile.
    rtbXML->SetSelText(AdFile::Entry({txtCampaign->Text(), txtImage->Text(), txtNavigate->Text(),
                                      txtAlternate->Text(), txtKeyword->Text(), txtImpressions->Text()}));
    // The keyword box is not in this list, so its text stays for the next entry.
    for (vb::TextBox* box : {txtCampaign, txtImage, txtNavigate, txtAlternate, txtImpressions})
        box->SetText(QString());
}

void frmAdCreator::cmdClear_Click() {
    ClearText();
    // Undoes the disabling done by a complete load, so that another file can be read into the
    // emptied box.
    cmdLoad->SetEnabled(true);
}

void frmAdCreator::cmdLoad_Click() {
    vb::ResumeNext([this] {
        cdl.Filter = kXmlFilter;
        cdl.CancelError = true;
        cdl.ShowOpen(this);
        // The file is loaded into the box first and unwrapped from the box's text, so a file
        // without the opening tag simply stays there as loaded.
        rtbXML->LoadFile(cdl.FileName);
        const AdFile::Unwrapped entries = AdFile::Unwrap(rtbXML->Text());
        if (entries.opening) rtbXML->SetText(entries.text);
        // Load is switched off only when both tags were found; otherwise it stays available for
        // trying another file.
        if (!entries.closing) return;
        rtbXML->SetFocus();
        cmdLoad->SetEnabled(false);
    });
}

void frmAdCreator::cmdSave_Click() {
    cdl.Flags = vb::cdlOFNOverwritePrompt | vb::cdlOFNPathMustExist;
    cdl.Filter = kXmlFilter;
    cdl.InitDir = gCurrentDir.isEmpty() ? gWorkingDir : QString();
    // The shared dialog object still holds the name from an earlier browse or load, which should
    // not be offered as the save name.
    cdl.FileName.clear();
    // The other dialogs leave this true. Here a cancel must not raise an error, as this call
    // stands outside any error trap; the next line but one checks for it instead.
    cdl.CancelError = false;
    cdl.ShowSave(this);
    if (cdl.LastCancelled()) return;
    const QString path = cdl.FileName;
    // The file is made apart from the editing box: a failed write is reported and the box stays as it was.
    HTMLModule::TrapAssistant(this, caller("cmdSave_Click"), [&] {
        // The write comes first, so if it fails the path box, the top row and the entries are all
        // left alone.
        vb::FileIO::WriteAtomic(path, AdFile::Wrap(rtbXML->Text()).toUtf8());
        txtFile->SetText(relativeToDocument(path));
        // The lower frame stays open after a save, so the top row is enabled here to let the user
        // apply the new path straight away.
        fraAdFile->SetEnabled(true);
        ClearText();
    });
}
