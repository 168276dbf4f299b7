/*
 * Drives the Data Server pane inside the test process by setting its controls and calling its
 * handlers. FreshDataServerPane resets the one shared pane between cases. The other functions
 * queue the answers for pop-ups, file dialogs and modal forms first and then trigger the action
 * that asks for them.
 */
#include "support/DataServerPane.h"

#include "assistants/data/frmDSNLess.h"
#include "database/frmDataServer.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/Screen.h"
#include "shell/frmMain.h"

namespace testenv {

using namespace vb;

frmDataServer& FreshDataServerPane() {
    frmMain::instance();
    frmDataServer& p = frmDataServer::instance();
    for (const char* root : {"SQLServer", "OleDb"}) {
        Node r = p.tvwTest->Nodes.Item(QString::fromLatin1(root));
        // Takes the first child until none is left; the two root nodes themselves stay.
        while (r.Children() > 0)
            p.tvwTest->Nodes.Remove(r.Child());
    }
    p.tvwTest->SetSelectedItem(Node());
    p.optASP->SetValue(true);
    return p;
}

namespace {

void rightPress(frmDataServer& p, Node node) {
    node.EnsureVisible();
    const QPoint at = p.tvwTest->visualItemRect(node.WidgetItem()).center();
    // The handler takes its position in twips, while the tree item's rectangle is in pixels.
    p.tvwTest_MouseDown(vbRightButton, 0, float(PixelsToTwips(at.x())), float(PixelsToTwips(at.y())));
}

} // namespace

void PopupOnNode(frmDataServer& pane, Node node, const QString& entry) {
    pane.tvwTest->SetSelectedItem(node);
    // Queued before the press, because the press is what brings up the pop-up.
    PopupScript::Queue(entry);
    rightPress(pane, node);
}

void RightPressSelected(frmDataServer& p) {
    rightPress(p, p.tvwTest->SelectedItem());
}

void AddFileConnection(frmDataServer& p, const QString& path) {
    Dialogs::QueueAnswer(Dialogs::Answer::Files({path}));
    p.mnuDB_Click(1);
}

void AddServerConnection(frmDataServer& p, const QString& server, const QString& user,
                         const QString& password, bool trusted) {
    // The script runs later, when the dialog is up, so it holds copies of the arguments. With a
    // trusted connection the user name and password are left untouched.
    QueueModalScript("frmDSNLess", [=](Form& f) {
        auto& d = static_cast<frmDSNLess&>(f);
        d.optOLEDb->SetValue(true);
        if (trusted) {
            d.chkTrusted->SetValue(vbChecked);
        } else {
            d.txtUID->SetText(user);
            d.txtPWD->SetText(password);
        }
        d.cboServers->SetText(server);
        d.cboDatabases->SetText("shop");
        d.cmdApply->DoClick();
    });
    PopupScript::Queue("mnuDB(0)");
    p.tvwTest->SetSelectedItem(p.tvwTest->Nodes.Item("SQLServer"));
    RightPressSelected(p);
}

} // namespace testenv
