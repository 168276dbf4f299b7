// The command handlers the dispatch table names, registered once when the main frame is made. A command
// family that is built adds its lines here; the dispatcher itself never changes for it.
#include "shell/CommandHandlers.h"

#include "shell/CommandDispatch.h"
#include "shell/frmMain.h"
#include "shell/mdlEditFunctions.h"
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
    // ASP, encoding, JavaScript and validation
    mainIndexed(QStringLiteral("frmMain.mnuUnderASP"), &frmMain::mnuUnderASP);
    mainIndexed(QStringLiteral("frmMain.mnuUnderASPConvert"), &frmMain::mnuUnderASPConvert);
    main0(QStringLiteral("frmMain.mnuOScript"), &frmMain::mnuOScript);
    main0(QStringLiteral("frmMain.mnuCScript"), &frmMain::mnuCScript);
    main0(QStringLiteral("frmMain.mnuSurround"), &frmMain::mnuSurround);
    main0(QStringLiteral("frmMain.mnuInsertScript_Click"), &frmMain::mnuInsertScript_Click);
    main0(QStringLiteral("frmMain.mnuInsertDynamic_Click"), &frmMain::mnuInsertDynamic_Click);
    main0(QStringLiteral("frmMain.mnuInsertJavaFor_Click"), &frmMain::mnuInsertJavaFor_Click);
    main0(QStringLiteral("frmMain.mnuInsertJavaFunction_Click"), &frmMain::mnuInsertJavaFunction_Click);
    main0(QStringLiteral("frmMain.mnuInsertJavaIf_Click"), &frmMain::mnuInsertJavaIf_Click);
    main0(QStringLiteral("frmMain.mnuInsertJavaElse_Click"), &frmMain::mnuInsertJavaElse_Click);
    main0(QStringLiteral("frmMain.mnuInsertJavaWhile_Click"), &frmMain::mnuInsertJavaWhile_Click);
    main0(QStringLiteral("frmMain.mnuInsertJavaWith"), &frmMain::mnuInsertJavaWith);
    main0(QStringLiteral("frmMain.mnuMouseStatus"), &frmMain::mnuMouseStatus);
    main0(QStringLiteral("frmMain.mnuJavaMouseOver_Click"), &frmMain::mnuJavaMouseOver_Click);
    main0(QStringLiteral("frmMain.mnuJavaMouseOut_Click"), &frmMain::mnuJavaMouseOut_Click);
    main0(QStringLiteral("frmMain.AddValidation"), &frmMain::AddValidation);
    // The ASP Code toolbar
    const struct {
        const char* name;
        void (*fn)();
    } aspToolbar[] = {
        {"mdlEditFunctions.InsertIfThenElse", mdlEditFunctions::InsertIfThenElse},
        {"mdlEditFunctions.InsertDoWhile", mdlEditFunctions::InsertDoWhile},
        {"mdlEditFunctions.InsertForNext", mdlEditFunctions::InsertForNext},
        {"mdlEditFunctions.CommentLines", mdlEditFunctions::CommentLines},
        {"mdlEditFunctions.UncommentLines", mdlEditFunctions::UncommentLines},
        {"mdlEditFunctions.InsertScriptOpen", mdlEditFunctions::InsertScriptOpen},
        {"mdlEditFunctions.InsertScriptClose", mdlEditFunctions::InsertScriptClose},
        {"mdlEditFunctions.InsertResponseWrite", mdlEditFunctions::InsertResponseWrite},
        {"mdlEditFunctions.DeleteAroundSelection", mdlEditFunctions::DeleteAroundSelection},
    };
    for (const auto& t : aspToolbar)
        Register(QLatin1String(t.name), [fn = t.fn](int) { fn(); });
}
