#include "support/DataServerPane.h"

#include "database/frmDataServer.h"
#include "platform/Menus.h"
#include "platform/Screen.h"
#include "shell/frmMain.h"

namespace testenv {

frmDataServer& FreshDataServerPane() {
    frmMain::instance();
    frmDataServer& p = frmDataServer::instance();
    for (const char* root : {"SQLServer", "OleDb"}) {
        vb::Node r = p.tvwTest->Nodes.Item(QString::fromLatin1(root));
        while (r.Children() > 0)
            p.tvwTest->Nodes.Remove(r.Child());
    }
    p.tvwTest->SetSelectedItem(vb::Node());
    p.optASP->SetValue(true);
    return p;
}

void PopupOnNode(frmDataServer& pane, vb::Node node, const QString& entry) {
    pane.tvwTest->SetSelectedItem(node);
    node.EnsureVisible();
    const QPoint at = pane.tvwTest->visualItemRect(node.WidgetItem()).center();
    vb::PopupScript::Queue(entry);
    pane.tvwTest_MouseDown(vb::vbRightButton, 0, float(vb::PixelsToTwips(at.x())),
                           float(vb::PixelsToTwips(at.y())));
}

} // namespace testenv
