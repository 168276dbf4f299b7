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
    mainIndexed(QStringLiteral("frmMain.mnuHeaderUnder"), &frmMain::mnuHeaderUnder_Click);
    mainIndexed(QStringLiteral("frmMain.mnuFontSizeUnder"), &frmMain::mnuFontSizeUnder_Click);
    // Format wraps, special characters, section tags, lists and the ASP.NET page commands
    const std::pair<const char*, void (frmMain::*)()> plain[] = {
        {"frmMain.mnuFontBold", &frmMain::mnuFontBold_Click},
        {"frmMain.mnuFontItalics", &frmMain::mnuFontItalics_Click},
        {"frmMain.mnuFormatUnderline", &frmMain::mnuFormatUnderline_Click},
        {"frmMain.mnuTextAlignLeft", &frmMain::mnuTextAlignLeft_Click},
        {"frmMain.mnuTextAlignCenter", &frmMain::mnuTextAlignCenter_Click},
        {"frmMain.mnuTextAlignRight", &frmMain::mnuTextAlignRight_Click},
        {"frmMain.mnuFull", &frmMain::mnuFull_Click},
        {"frmMain.mnuTextLine", &frmMain::mnuTextLine_Click},
        {"frmMain.mnuTextFull", &frmMain::mnuTextFull_Click},
        {"frmMain.mnuTextPre", &frmMain::mnuTextPre_Click},
        {"frmMain.mnuTextBlock", &frmMain::mnuTextBlock_Click},
        {"frmMain.mnuDIRBreak", &frmMain::mnuDIRBreak_Click},
        {"frmMain.mnuFPChange", &frmMain::mnuFPChange_Click},
        {"frmMain.mnuTextSup", &frmMain::mnuTextSup_Click},
        {"frmMain.mnuTextSub", &frmMain::mnuTextSub_Click},
        {"frmMain.mnuTextComment", &frmMain::mnuTextComment_Click},
        {"frmMain.mnuSpecialNon", &frmMain::mnuSpecialNon_Click},
        {"frmMain.mnuSpecialAmp", &frmMain::mnuSpecialAmp_Click},
        {"frmMain.mnuSpecialTM", &frmMain::mnuSpecialTM_Click},
        {"frmMain.mnuInsertSpecialReg", &frmMain::mnuInsertSpecialReg_Click},
        {"frmMain.mnuSpecialCopyright", &frmMain::mnuSpecialCopyright_Click},
        {"frmMain.mnuSpecialRight", &frmMain::mnuSpecialRight_Click},
        {"frmMain.mnuSpecialLeft", &frmMain::mnuSpecialLeft_Click},
        {"frmMain.mnuTagLine", &frmMain::mnuTagLine_Click},
        {"frmMain.mnuTagPara", &frmMain::mnuTagPara_Click},
        {"frmMain.mnuTagHR", &frmMain::mnuTagHR_Click},
        {"frmMain.mnuUn", &frmMain::mnuUn_Click},
        {"frmMain.mnuOrdered", &frmMain::mnuOrdered_Click},
        {"frmMain.mnuListMenu", &frmMain::mnuListMenu_Click},
        {"frmMain.mnuListItem", &frmMain::mnuListItem_Click},
        {"frmMain.mnuListDef", &frmMain::mnuListDef_Click},
        {"frmMain.mnuListTitle", &frmMain::mnuListTitle_Click},
        {"frmMain.mnuListDefItem", &frmMain::mnuListDefItem_Click},
        {"frmMain.mnuDIR", &frmMain::mnuDIR_Click},
        {"frmMain.doASPNetVB", &frmMain::doASPNetVB},
        {"frmMain.doASPNetCSharp", &frmMain::doASPNetCSharp},
        {"frmMain.doDotNetForm", &frmMain::doDotNetForm},
    };
    for (const auto& [name, fn] : plain)
        main0(QLatin1String(name), fn);
}
