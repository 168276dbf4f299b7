// The action of the tag tree's "StyleSheets" root: an embedded style block, a link to a style-sheet
// file and the style-sheet builder.
#include "platform/Screen.h"
#include "shell/frmMain.h"
#include "toolbox/NodeActions.h"
#include "toolbox/NodeTable.h"
#include "writing/mdlColor.h"

namespace mdlTree {

namespace {

using namespace NodeTable;

const QString kCrLf = QStringLiteral("\r\n");

// The builder loads under the hourglass.
Action createStyleSheet() {
    return Do([] {
        vb::ScopedHourglass hourglass;
        frmMain::instance().OpenAssistant(QStringLiteral("frmStyleSheet"), Assistants::Opens::Modeless);
    });
}

const Rows& rows() {
    static const Rows table = {
        {"Embed", Text("<STYLE TYPE=\"text/css\">" + kCrLf + "<!-- " + kCrLf.repeated(4) + "-->" + kCrLf +
                           "</STYLE>" + kCrLf,
                       21, 0, mdlColor::kStyleColor)},
        {"Link", Main(&frmMain::InsertLink)},
        {"Create", createStyleSheet()},
    };
    return table;
}

} // namespace

void DoStyleSheetsNode(const vb::Node& node) {
    Run(rows(), node);
}

} // namespace mdlTree
