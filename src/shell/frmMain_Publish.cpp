// Publishing the active document's saved file without showing the publish dialog.
#include "base/HTMLModule.h"
#include "platform/FtpXCtl.h"
#include "platform/RichTextBox.h"
#include "publish/frmFTP.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QPointer>

void frmMain::DoPublishing() {
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmMain"), QStringLiteral("DoPublishing")), [] {
        using vb::FtpXCtl;
        frmFTP& ftp = frmFTP::instance(); // loaded, not shown
        const QPointer<frmFTP> dialog(&ftp);
        auto loaded = [&dialog] { return dialog && dialog->IsLoaded(); };
        // Lets events run until ready, or until the dialog is gone; the transfer itself runs on the
        // control's own thread, so the program stays responsive meanwhile.
        auto waitFor = [&loaded](const std::function<bool()>& ready) {
            while (loaded() && !ready())
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            return loaded();
        };
        vb::DoEvents();
        if (!loaded()) return;
        // A document fetched from a site has had its connect started by the dialog's load.
        if (ftp.FtP1->State() == FtpXCtl::stUnconnected && !ftp.DoConnect()) {
            vb::Unload(&ftp);
            return;
        }
        if (!waitFor([&ftp] { return ftp.FtP1->State() != FtpXCtl::stConnecting; })) return;
        // A failure stays on show in the dialog, where the user can try again.
        if (ftp.FtP1->State() == FtpXCtl::stUnconnected) {
            ftp.Show();
            return;
        }
        const int sent = ftp.CompletionCount(FtpXCtl::ftpPutFile);
        if (!ftp.SendFile()) {
            vb::Unload(&ftp);
            return;
        }
        if (!waitFor([&ftp, sent] { return ftp.CompletionCount(FtpXCtl::ftpPutFile) > sent; })) return;
        // A failure, or an upload the server could not confirm, stays on show in the dialog.
        if (ftp.LastErrorOf(FtpXCtl::ftpPutFile) != 0 || !ftp.LastTextOf(FtpXCtl::ftpPutFile).isEmpty()) {
            ftp.Show();
            return;
        }
        vb::DoEvents();
        vb::DoEvents();
        if (loaded()) vb::Unload(&ftp);
    });
}
