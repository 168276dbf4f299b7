#include "shell/RecoveryOffer.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/Extract.h"
#include "editor/PageRecovery.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "shell/mdlEditFunctions.h"

namespace RecoveryOffer {

namespace {

// The copy's text in a new window, as the page stood: unsaved, its file (when it had one) to be saved to.
void openCopy(const vb::Recovery::LeftCopy& copy) {
    const QString text = vb::Recovery::TextOf(copy);
    frmMain& main = frmMain::instance();
    frmEdit* w = main.CreateDocumentWindow();
    vb::RichTextBox& box = *w->txtEdit;
    box.SetText(text);
    box.SetEncoding(copy.record.encoding);
    box.FileName = copy.record.file;
    w->SetCaption(copy.record.file.isEmpty() ? copy.record.title
                                             : Extract::FileNameFromPath(copy.record.file));
    w->objDocument().DocName = w->Caption();
    w->objDocument().NewFile = copy.record.file.isEmpty();
    if (gAutoColor) main.RecolorDocument();
    box.SetSelStart(0);
    w->objDocument().Changed = true;
    mdlEditFunctions::EnableSave(true);
    // The window's own copy is on disk before the old one goes.
    w->Recovery().KeepNow();
    w->Recovery().Finish();
}

} // namespace

QString Question(const vb::Recovery::PageRecord& record) {
    QString page = record.file;
    if (record.remote)
        page = QStringLiteral("%1 on its FTP site").arg(record.title);
    else if (record.file.isEmpty())
        page = QStringLiteral("the page \"%1\", which was never saved to a file").arg(record.title);
    return QStringLiteral("Webrix ended without saving your changes to %1.\r\n\r\n"
                          "Yes opens the changed page in a new window%2.\r\n"
                          "No discards the changes.\r\n"
                          "Cancel keeps them for the next start.")
        .arg(page, record.file.isEmpty() ? QString() : QStringLiteral(" (the file stays as it was saved)"));
}

void OfferLeftCopies() {
    const std::vector<vb::Recovery::LeftCopy> left = vb::Recovery::TakeLeftCopies();
    for (const vb::Recovery::LeftCopy& copy : left) {
        const int answer = vb::MsgBox(Question(copy.record), vb::vbYesNoCancel | vb::vbQuestion, QString());
        if (answer == vb::vbCancel) continue;
        HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmMain"), QStringLiteral("OfferLeftCopies")),
                         [&] {
                             if (answer == vb::vbYes) openCopy(copy);
                             vb::Recovery::Discard(copy);
                         });
    }
    vb::Recovery::KeepLeftCopies();
}

} // namespace RecoveryOffer
