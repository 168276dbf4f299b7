/*
 * Creates a counter file and writes the VBScript that reads and rewrites it into the page the
 * dialog was opened on. Form_Load remembers that page and its caret; Create File opens a second
 * editor window, puts 1 in it, saves it through cmdSave_Click and closes it. The saved path then
 * waits in a box for the user to cut off the web root, and Apply builds the code from the small
 * text functions. The output piece has to be made before the counting piece, which appends it, and
 * the head goes in front of both.
 */
#include "assistants/server/frmPageCounter.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/frmEdit.h"
#include "platform/Keys.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Ends the script block that Head opens, so it has to come last. The hidden form still sends the
// number to the browser, inside an HTML comment.
QString visiblePiece(bool visible) {
    if (visible) return QStringLiteral("Response.Write ct") + kCrLf + QStringLiteral(" %>");
    return QStringLiteral("Response.Write \"<!-- \" & ct & \" -->\"") + kCrLf + QStringLiteral(" %>");
}

QString countingPiece(const QString& path, bool session) {
    // The reading stream is closed before CreateTextFile replaces the file under the same name;
    // its second argument, True, allows overwriting. Afterwards the script variable a holds the
    // writing stream.
    const QString rewrite = QStringLiteral("\ta.Close\r\n"
                                           "\tSet a = fs.CreateTextFile(varInOutFile, True)\r\n"
                                           "\ta.WriteLine (ct)\r\n");
    // The last a.Close ends the writing stream that the rewrite opened.
    if (!session) return QStringLiteral("ct = ct + 1\r\n") + rewrite + QStringLiteral("a.Close\r\n");
    const QString k = frmPageCounter::SessionStem(path);
    // The session variable works as a mark: the number stored in it is the count before the
    // increment, and the script only tests it for being empty. When the mark is already there the
    // If body is skipped, and the final a.Close, placed after End If, closes the reading stream
    // instead of the writing one.
    return QStringLiteral("If Session(\"") + k + QStringLiteral("ct\") = \"\" Then\r\n") +
           QStringLiteral("\tSession(\"") + k + QStringLiteral("ct\") = ct\r\n") +
           QStringLiteral("\tct = ct + 1\r\n") + rewrite + QStringLiteral("End If\r\na.Close\r\n");
}

} // namespace

frmPageCounter::frmPageCounter() : vb::Form(QStringLiteral("frmPageCounter")) {
    SetCaption(QStringLiteral("Create Page Counter"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SSFrame1 = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("SSFrame1"), 120, 60, 3015, 1095);
    txtCreate = vb::MakeControl<vb::TextBox>(SSFrame1, QStringLiteral("txtCreate"), 120, 270, 2775, 315);
    cmdCreate =
        vb::MakeControl<vb::CommandButton>(SSFrame1, QStringLiteral("cmdCreate"), 120, 630, 1455, 375);
    cmdCreate->SetCaption(QStringLiteral("Create File"));
    cmdCreate->SetDefault(true);
    chkSession = vb::MakeControl<vb::CheckBox>(Client(), QStringLiteral("chkSession"), 3300, 240, 2415, 255);
    chkSession->SetCaption(QStringLiteral("Session Sensitive"));
    chkVisible = vb::MakeControl<vb::CheckBox>(Client(), QStringLiteral("chkVisible"), 3300, 600, 2415, 255);
    chkVisible->SetCaption(QStringLiteral("Visible"));
    Label1 = vb::MakeControl<vb::Label>(Client(), QStringLiteral("Label1"), 120, 1260, 2415, 255);
    // The doubled ampersand shows as a single one; alone it would mark an access key.
    Label1->SetCaption(QStringLiteral("File && Path Name:"));
    Label1->SetEnabled(false);
    txtPath = vb::MakeControl<vb::TextBox>(Client(), QStringLiteral("txtPath"), 120, 1530, 5595, 315);
    txtPath->SetEnabled(false);
    Label3 = vb::MakeControl<vb::Label>(Client(), QStringLiteral("Label3"), 120, 1890, 5595, 255);
    cmdHelp = vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdHelp"), 120, 2220, 1215, 375);
    cmdHelp->SetCaption(QStringLiteral("Help"));
    cmdExit = vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdExit"), 3120, 2220, 1215, 375);
    cmdExit->SetCaption(QStringLiteral("E&xit"));
    cmdApply =
        vb::MakeControl<vb::CommandButton>(Client(), QStringLiteral("cmdApply"), 4500, 2220, 1215, 375);
    cmdApply->SetCaption(QStringLiteral("&Apply"));
    Text1 = vb::MakeControl<vb::RichTextBox>(Client(), QStringLiteral("Text1"), 120, 2760, 5595, 1455);
    Text1->SetLocked(true);
    SSFrame2 = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("SSFrame2"), 6000, 60, 1455, 1095);
    SSFrame2->SetVisible(false);
    cmdSave = vb::MakeControl<vb::CommandButton>(SSFrame2, QStringLiteral("cmdSave"), 120, 240, 1215, 375);
    cmdSave->SetCaption(QStringLiteral("&Save File"));
    cmdReset = vb::MakeControl<vb::CommandButton>(SSFrame2, QStringLiteral("cmdReset"), 120, 630, 1215, 375);
    cmdReset->SetCaption(QStringLiteral("&Reset"));

    cmdCreate->Click = [this] { cmdCreate_Click(); };
    // The button's own click needs a Trap around it here, because cmdSave_Click has none:
    // cmdCreate_Click calls it directly from inside its own Trap.
    cmdSave->Click = [this] {
        HTMLModule::Trap(QStringLiteral("frmPageCounter - cmdSave_Click"), [this] { cmdSave_Click(); });
    };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdHelp->Click = [this] { cmdHelp_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    SetKeyPreview(true);
}

// Keeps the dot itself, so "default.asp" becomes "default.cnt". Only the first dot counts:
// "a.b.asp" gives "a.cnt". A caption without a dot adds nothing, and the proposal is just "cnt".
QString frmPageCounter::ProposedName(const QString& caption) {
    const qsizetype dot = caption.indexOf(u'.');
    return (dot < 0 ? QString() : caption.left(dot + 1)) + QStringLiteral("cnt");
}

// For "counters/default.cnt" the last part is "default.cnt", 11 characters, and the stem is its
// first 7, "default"; countingPiece then names the session variable "defaultct". The cut goes by
// length and does not look at the extension. Without a slash lastIndexOf returns -1, so the name
// starts at 0 and the whole path is used.
QString frmPageCounter::SessionStem(const QString& path) {
    const QString slashes = QString(path).replace(u'\\', u'/');
    const QString name = slashes.mid(slashes.lastIndexOf(u'/') + 1);
    if (name.size() < 4)
        vb::Raise(vb::errInvalidCall,
                  QStringLiteral("The counter file name in \"%1\" is too short to name the session variable")
                      .arg(path));
    return name.left(name.size() - 4);
}

// Puts "/" in front of the path itself, so the path must come without one: "counters/default.cnt"
// becomes Server.MapPath ("/counters/default.cnt"). The script turns the file's first line into a
// number with CLng, which is why cmdCreate_Click writes a 1 into the new file.
QString frmPageCounter::Head(const QString& path) {
    return QStringLiteral("<% \r\n"
                          "Set fs = CreateObject(\"Scripting.FileSystemObject\")\r\n"
                          "varInOutFile = Server.MapPath (\"/") +
           path +
           QStringLiteral("\")\r\n"
                          "Set a = fs.OpenTextFile(varInOutFile)\r\n"
                          "ct = CLng(a.ReadLine)\r\n");
}

// Gives in one call the same text that cmdApply_Click puts together through strVis and strSession,
// as both use the same three functions.
QString frmPageCounter::Code(const QString& path, bool session, bool visible) {
    return Head(path) + countingPiece(path, session) + visiblePiece(visible);
}

void frmPageCounter::CreateDisable() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtCreate, cmdCreate, SSFrame1})
        w->setEnabled(false);
}

void frmPageCounter::SaveEnable() {
    for (QWidget* w : std::initializer_list<QWidget*>{SSFrame2, cmdSave, txtPath, cmdReset})
        w->setEnabled(true);
}

void frmPageCounter::CreateEnable() {
    for (QWidget* w : std::initializer_list<QWidget*>{txtCreate, cmdCreate, SSFrame1})
        w->setEnabled(true);
}

// Also turns off the path box, so cmdSave_Click has to enable that box again after calling this.
void frmPageCounter::SaveDisable() {
    for (QWidget* w : std::initializer_list<QWidget*>{SSFrame2, cmdSave, txtPath, cmdReset})
        w->setEnabled(false);
}

void frmPageCounter::HighlightBox() {
    txtCreate->lineEdit()->selectAll();
}

// The caption set here is more than a label: cmdHelp_Click reads it to tell whether the help is
// open. The help box begins at 2760 twips, inside this height of 2985, so the callers hide it as
// well.
void frmPageCounter::MakeNormal() {
    cmdHelp->SetCaption(QStringLiteral("Help"));
    setFixedSize(vb::TwipsToPixels(5940), vb::TwipsToPixels(2985));
}

void frmPageCounter::ExposeHelp() {
    cmdHelp->SetCaption(QStringLiteral("Close Help"));
    setFixedSize(vb::TwipsToPixels(5940), vb::TwipsToPixels(4830));
    Text1->SetVisible(true);
}

void frmPageCounter::VisibleCounter() {
    strVis = visiblePiece(true);
}

void frmPageCounter::InvisibleCounter() {
    strVis = visiblePiece(false);
}

// Takes strVis as it stands, so VisibleCounter or InvisibleCounter must have run first.
// SessionStem raises an error here when the file name is too short.
void frmPageCounter::MakeSession() {
    strSession = countingPiece(txtPath->Text(), true) + strVis;
}

void frmPageCounter::NoSession() {
    strSession = countingPiece(txtPath->Text(), false) + strVis;
}

void frmPageCounter::Form_Load() {
    // The page and the position the code is for.
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) {
        // Without an editor window the target stays null and the position 0; the proposed name
        // then comes from the global caption.
        m_target = &frmEdit::Of(*txt);
        m_insertAt = txt->SelStart();
    }
    txtCreate->SetText(ProposedName(m_target ? m_target->Caption() : gDocumentCaption));
    HighlightBox();
    SaveDisable();
    MakeNormal();
    Text1->SetVisible(false);
    // Paths here are written with "/", so that is the separator the user removes.
    Text1->SetText(
        QStringLiteral("1. When creating the Counter File, ignore the 3 letter extension.\r\n\r\n"
                       "2. When removing the left portion of the path name, remove the '/' also."));
    CenterOnScreen();
}

void frmPageCounter::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}

// The page may have become shorter since the dialog opened, so the position is limited to the
// text's length: a remembered 500 in a text of now 320 characters becomes 320. A page closed
// meanwhile leaves nothing to do.
void frmPageCounter::focusTarget() {
    if (!m_target) return;
    m_target->txtEdit->SetSelStart(std::min(m_insertAt, m_target->txtEdit->Text().size()));
    m_target->txtEdit->SetFocus();
}

void frmPageCounter::cmdCreate_Click() {
    HTMLModule::Trap(QStringLiteral("frmPageCounter - cmdCreate_Click"), [this] {
        HTMLModule::OpenNewEditorWindow();
        // Must directly follow the opening of the window, since it takes the current editor to be
        // the new one.
        frmEdit& counter = frmEdit::Of(Writing::Editor());
        m_counterWindow = &counter;
        {
            Writing::WriteStep step;
            // Removes any text a new window may start with, so that the file holds the 1 alone.
            // The braces end this write step before the file is saved.
            step.Box().SetText(QString());
            step.Write(QStringLiteral("1"));
        }
        // cmdSave_Click reads this global as the file name to propose, so it is set before that
        // call.
        gCurrentFile = txtCreate->Text();
        counter.SetCaption(txtCreate->Text());
        // From here on a second counter cannot be started in this dialog, even if the save is
        // cancelled or fails.
        CreateDisable();
        SaveEnable();
        cmdSave_Click();
        Show();
    });
}

void frmPageCounter::cmdSave_Click() {
    frmEdit* counter = m_counterWindow;
    if (!counter) vb::Raise(vb::errObjectNotSet);
    // Cancel is reported through LastCancelled here and not as an error, so the Create File
    // command goes on normally after it.
    cdlCounter.CancelError = false;
    cdlCounter.Flags = vb::cdlOFNOverwritePrompt | vb::cdlOFNPathMustExist;
    cdlCounter.Filter = QStringLiteral("CounterFile (*.cnt)|*.cnt");
    cdlCounter.InitDir = gCurrentDir.isEmpty() ? gWorkingDir : QString();
    cdlCounter.FileName = gCurrentFile;
    cdlCounter.ShowSave(this);
    // Cancel ends the step: the counter window stays with its 1 and the path box is open for typing.
    if (cdlCounter.LastCancelled()) return;
    const QString path = cdlCounter.FileName;
    const QString title = cdlCounter.FileTitle;
    // A failed save raises its error, which the Create File command reports.
    counter->txtEdit->SaveFile(path);
    counter->objDocument().DocName = title;
    // The Enter key passes from Create File to Apply, once there is a path to apply.
    cmdCreate->SetDefault(false);
    counter->SetCaption(title);
    gCurrentFile = path;
    counter->txtEdit->FileName = path;
    txtPath->SetText(path);
    txtPath->lineEdit()->selectAll();
    Label3->SetCaption(
        QStringLiteral("Remove the portion of the directory (to the left) that is the Web Root"));
    // The text is on disk now, so the document is marked unchanged before its window is unloaded
    // further down.
    counter->objDocument().Changed = false;
    cmdApply->SetDefault(true);
    cmdApply->SetFocus();
    // The order matters: SaveDisable turns the path box off along with the save panel, and the two
    // lines after it open the label and the box for editing.
    SaveDisable();
    Label1->SetEnabled(true);
    txtPath->SetEnabled(true);
    // The counter pointer must not be used after this line; the focus goes back to the page the
    // code is meant for.
    vb::Unload(counter);
    focusTarget();
}

// Prepares all the text before touching the page, so an error from SessionStem or a closed page
// leaves nothing half written. The output choice runs before the session choice because the latter
// copies strVis into its result.
void frmPageCounter::cmdApply_Click() {
    HTMLModule::Trap(QStringLiteral("frmPageCounter - cmdApply_Click"), [this] {
        if (chkVisible->Value() == vb::vbChecked)
            VisibleCounter();
        else
            InvisibleCounter();
        if (chkSession->Value() == vb::vbChecked)
            MakeSession();
        else
            NoSession();
        // The page the dialog was opened on; error 91 when it has been closed.
        if (!m_target) vb::Raise(vb::errObjectNotSet);
        // Head needs forward slashes and does not convert them. The session piece built above is
        // not affected, as SessionStem converts its own copy.
        txtPath->SetText(QString(txtPath->Text()).replace(u'\\', u'/'));
        // The step is given the remembered page's box explicitly, so the code goes there even when
        // another editor window is the active one.
        Writing::WriteStep step(*m_target->txtEdit);
        step.Box().SetSelStart(std::min(m_insertAt, step.Box().Text().size()));
        step.Write(Head(txtPath->Text()) + strSession);
        vb::Unload(this);
    });
}

void frmPageCounter::cmdHelp_Click() {
    // The button toggles, with its caption as the only record of the state; the text must match
    // the one MakeNormal sets.
    if (cmdHelp->Caption() == QLatin1String("Help")) {
        ExposeHelp();
        return;
    }
    MakeNormal();
    Text1->SetVisible(false);
    // After Create File has run the name box is disabled, so it gets neither focus nor selection.
    if (txtCreate->Enabled()) {
        txtCreate->SetFocus();
        HighlightBox();
    }
}

void frmPageCounter::cmdExit_Click() {
    vb::Unload(this);
}
