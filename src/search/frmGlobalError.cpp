/*
 * Builds the file error prompt in code and turns a button press into a short text answer. The
 * constructor creates the controls and ties each button's Click to its handler. The three handlers
 * differ only in the letter they pass to answer(), which fills Tag and hides the form without
 * unloading it, so the caller can still read the result.
 */
#include "search/frmGlobalError.h"

#include "platform/RichTextBox.h"
#include "search/frmGlobal.h"

frmGlobalError::frmGlobalError() : vb::Form(QStringLiteral("frmGlobalError")) {
    SetCaption(QStringLiteral("ZUV [fle error]"));
    // Only its buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QWidget* c = Client();
    Label1 = vb::MakeControl<vb::Label>(c, QStringLiteral("Label1"), 120, 120, 5055, 615);
    Label1->setWordWrap(true);
    Label2 = vb::MakeControl<vb::Label>(c, QStringLiteral("Label2"), 120, 720, 5055, 495);
    Label2->setWordWrap(true);
    auto button = [c](const char* name, const char* caption, const char* tip, int left, int width) {
        auto* b = vb::MakeControl<vb::CommandButton>(c, QString::fromLatin1(name), left, 1320, width, 375);
        b->SetCaption(QString::fromLatin1(caption));
        b->SetToolTipText(QString::fromLatin1(tip));
        return b;
    };
    cmdContinue = button("cmdContinue", "&Continue", "Keep searching anyway.", 840, 855);
    cmdStop = button("cmdStop", "&Stop", "Stop but don't shut down.", 2160, 855);
    cmdExit = button("cmdExit", "E&xit ZUV", "Close this program.", 3480, 975);
    chkLog = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkLog"), 720, 1800, 975, 255);
    chkLog->SetCaption(QStringLiteral("&Log error"));
    chkLog->SetToolTipText(QStringLiteral("Logs error to zuv~err.log - NOT the regular log."));
    chkDontPrompt = vb::MakeControl<vb::CheckBox>(c, QStringLiteral("chkDontPrompt"), 2160, 1800, 2535, 255);
    chkDontPrompt->SetCaption(QStringLiteral("&Don't prompt for this error again"));
    chkDontPrompt->SetToolTipText(QStringLiteral("This turns back off for your next search."));
    cmdContinue->Click = [this] { cmdContinue_Click(); };
    cmdStop->Click = [this] { cmdStop_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    SetBorderStyle(vb::vbFixedDialog);
    // Left and Top go back in unchanged, so only the size is set here; the position follows in
    // Form_Load.
    Move(Left(), Top(), 5280, 2190);
}

void frmGlobalError::Form_Load() {
    // With no search window to sit over, the prompt keeps its position.
    if (frmGlobal* owner = frmGlobal::existing()) Move(owner->Left() + 500, owner->Top() + 2500);
}

void frmGlobalError::answer(const QString& letter) {
    // The order is fixed because the two digits are told apart only by their place: Stop with just
    // the second box ticked gives "s01".
    Tag = letter + QString::number(chkLog->Value()) + QString::number(chkDontPrompt->Value());
    Hide();
    vb::DoEvents();
}
