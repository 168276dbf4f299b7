// The action of the tag tree's "UserDefined" root: the user's own tag combinations and the node that
// opens their editor.
#include "base/Globals.h"
#include "platform/RichTextBox.h"
#include "platform/TreeView.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "toolbox/NodeActions.h"
#include "writing/WriteStep.h"

namespace mdlTree {

void DoUserDefinedNode(const vb::Node& node) {
    // A combination's node carries its entry's number, so it runs its own entry whatever its name
    // (blank-led, empty or repeated).
    const QVariant entry = node.Tag();
    if (entry.isValid()) {
        WrapUserDefined(entry.toInt());
        return;
    }
    if (node.Text().trimmed() == QLatin1String("Create/Edit")) frmMain::instance().OpenAssistant("frmUDC");
}

void WrapUserDefined(int entry) {
    if (entry < 1 || entry > 7) return;
    Writing::WriteStep step;
    vb::RichTextBox& txt = step.Box();
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    gSearchText = txt.SelText();
    const QString& left = gUdcLeftTexts[entry];
    const QString& right = gUdcRightTexts[entry];
    const qsizetype at = step.Write(left + gSearchText + right);
    if (!gSearchText.isEmpty())
        Writing::SelectWritten(txt, at + left.size(), gSearchText.size());
    else
        step.CaretBack(right.size());
}

} // namespace mdlTree
