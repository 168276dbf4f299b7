// The command handlers the dispatch table names, registered once when the main frame is made. A command
// family that is built adds its lines here; the dispatcher itself never changes for it.
#include "shell/CommandHandlers.h"

#include "shell/CommandDispatch.h"
#include "shell/frmMain.h"
#include "toolbox/mdlTree.h"

namespace {

using CommandDispatch::Register;

// A handler of the main frame, without or with the menu index.
void main0(const QString& name, void (frmMain::*fn)()) {
    Register(name, [fn](int) { (frmMain::instance().*fn)(); });
}
void mainIndexed(const QString& name, void (frmMain::*fn)(int)) {
    Register(name, [fn](int index) { (frmMain::instance().*fn)(index); });
}

} // namespace

void RegisterCommandHandlers() {
    // File and Edit
    mainIndexed(QStringLiteral("frmMain.mnuUnderNew"), &frmMain::mnuUnderNew);
    mainIndexed(QStringLiteral("frmMain.mnuUnderFile"), &frmMain::mnuUnderFile);
    mainIndexed(QStringLiteral("frmMain.OpenRecentFile"), &frmMain::OpenRecentFile);
    main0(QStringLiteral("frmMain.NotYetAvailable"), &frmMain::NotYetAvailable);
    mainIndexed(QStringLiteral("frmMain.mnuEditUnder"), &frmMain::mnuEditUnder);
    // Format
    Register(QStringLiteral("mdlTree.WrapBlockquote"), [](int) { mdlTree::WrapBlockquote(); });
}
