// The command handlers the dispatch table names, registered once when the main frame is made. A command
// family that is built adds its lines here; the dispatcher itself never changes for it.
#include "shell/CommandHandlers.h"

#include "base/MemberCall.h"
#include "commands/AspNetTools.h"

#include "editor/frmEdit.h"
#include "editor/frmFind.h"
#include "help/frmTip.h"
#include "help/mdlHelpMenu.h"
#include "settings/frmOptions.h"
#include "shell/CommandDispatch.h"
#include "shell/frmMain.h"
#include "shell/mdlEditFunctions.h"
#include "writing/mdlTree.h"

namespace {

using CommandDispatch::Register;

// A handler of the main frame, without or with the menu index.
void main0(const QString& name, void (frmMain::*fn)()) {
    Register(name, [fn](int) { CallMember(frmMain::instance(), fn); });
}
void mainIndexed(const QString& name, void (frmMain::*fn)(int)) {
    Register(name, [fn](int index) { CallMember(frmMain::instance(), fn, index); });
}

} // namespace

void RegisterCommandHandlers() {
    // File and Edit
    mainIndexed(QStringLiteral("frmMain.mnuUnderNew"), &frmMain::mnuUnderNew);
    mainIndexed(QStringLiteral("frmMain.mnuUnderFile"), &frmMain::mnuUnderFile);
    mainIndexed(QStringLiteral("frmMain.OpenRecentFile"), &frmMain::OpenRecentFile);
    main0(QStringLiteral("frmMain.NotYetAvailable"), &frmMain::NotYetAvailable);
    main0(QStringLiteral("frmMain.doASPNetVB"), &frmMain::NewAspNetPageVB);
    main0(QStringLiteral("frmMain.doASPNetCSharp"), &frmMain::NewAspNetPageCSharp);
    mainIndexed(QStringLiteral("frmMain.mnuEditUnder"), &frmMain::mnuEditUnder);
    // View
    main0(QStringLiteral("frmMain.mnuInsertHTML"), &frmMain::mnuInsertHTML);
    main0(QStringLiteral("frmMain.mnuAsPToolbar"), &frmMain::mnuAsPToolbar);
    main0(QStringLiteral("frmMain.VisBarDotNetAssistants"), &frmMain::VisBarDotNetAssistants);
    main0(QStringLiteral("frmMain.VisCodeBlocks"), &frmMain::VisCodeBlocks);
    main0(QStringLiteral("frmMain.VisDotNetForms"), &frmMain::VisDotNetForms);
    main0(QStringLiteral("frmMain.mnuFileMgr"), &frmMain::mnuFileMgr);
    main0(QStringLiteral("frmMain.ToggleDataServerPane"), &frmMain::ToggleDataServerPane);
    main0(QStringLiteral("frmMain.ToggleCodeLibraryPane"), &frmMain::ToggleCodeLibraryPane);
    // Status bar and Window
    main0(QStringLiteral("frmMain.ChangeEditorFont"), &frmMain::ChangeEditorFont);
    main0(QStringLiteral("frmMain.mnuWindowCascade"), &frmMain::mnuWindowCascade);
    main0(QStringLiteral("frmMain.mnuWindowTileHorizontally"), &frmMain::mnuWindowTileHorizontally);
    main0(QStringLiteral("frmMain.mnuWindowTileVertically"), &frmMain::mnuWindowTileVertically);
    main0(QStringLiteral("frmMain.ArrangeIcons"), &frmMain::ArrangeIcons);
    // Tips, preferences, help and the preview's refresh
    Register(QStringLiteral("frmMain.ShowTips"), [](int) { frmTip::instance().Show(); });
    Register(QStringLiteral("frmOptions.ShowModal"),
             [](int) { frmOptions::instance().Show(vb::vbModal, &frmMain::instance()); });
    Register(QStringLiteral("frmMain.mnuUnderHelp"),
             [](int index) { mdlHelpMenu::mnuUnderHelp_Click(static_cast<qint16>(index)); });
    Register(QStringLiteral("frmMain.ShowProductHelp"), [](int) { mdlHelpMenu::ShowProductHelp(); });
    Register(QStringLiteral("frmEdit.DoRefresh"), [](int) { frmMain::instance().ActiveForm().DoRefresh(); });
    // Web Page: colouring, the whole-document passes, word wrap, go to line; Edit: Find Next
    mainIndexed(QStringLiteral("frmMain.mnuUnderWebPage"), &frmMain::mnuUnderWebPage_Click);
    main0(QStringLiteral("frmMain.View"), &frmMain::View);
    main0(QStringLiteral("frmMain.DoWordWrap"), &frmMain::DoWordWrap);
    main0(QStringLiteral("frmMain.mnuExtToHTML"), &frmMain::mnuExtToHTML_Click);
    main0(QStringLiteral("frmMain.mnuHTMLtoIntl"), &frmMain::mnuHTMLtoIntl_Click);
    main0(QStringLiteral("frmMain.mnuCnvrt"), &frmMain::mnuCnvrt_Click);
    main0(QStringLiteral("frmMain.mnuTxtToHTML"), &frmMain::mnuTxtToHTML_Click);
    Register(QStringLiteral("frmFind.doFindNext"), [](int) { frmFind::instance().doFindNext(); });
    // Tools
    main0(QStringLiteral("frmMain.ShowSqlBuilder"), &frmMain::ShowSqlBuilder);
    // Format
    Register(QStringLiteral("mdlTree.WrapBlockquote"), [](int) { mdlTree::WrapBlockquote(); });
    Register(QStringLiteral("mdlTree.DoAspNetNode"), [](int tool) { AspNetTools::RunNode(tool); });
    main0(QStringLiteral("frmMain.doDotNetForm"), &frmMain::doDotNetForm);
    // Insert and Web Page: tables, frames, the page head, names and the fixed background
    const std::pair<const char*, void (frmMain::*)()> markup[] = {
        {"mnuTableTags", &frmMain::Table},
        {"mnuTableRow", &frmMain::Row},
        {"mnuTableBorder", &frmMain::mnuTableBorder_Click},
        {"mnuTableBackground", &frmMain::mnuTableBackground_Click},
        {"mnuTableVert", &frmMain::mnuTableVert_Click},
        {"mnuTableHor", &frmMain::mnuTableHor_Click},
        {"mnuTableWidth_Click", &frmMain::mnuTableWidth_Click},
        {"mnuTableHeight", &frmMain::mnuTableHeight_Click},
        {"mnuTableSpace", &frmMain::mnuTableSpace_Click},
        {"mnuTablePad", &frmMain::mnuTablePad_Click},
        {"mnuInsertTableColspan", &frmMain::mnuInsertTableColspan_Click},
        {"mnuInsertTableRowspan", &frmMain::mnuInsertTableRowspan_Click},
        {"mnuInsertTableNoWrap_Click", &frmMain::mnuInsertTableNoWrap_Click},
        {"mnuCreateTable", &frmMain::mnuCreateTable_Click},
        {"mnuTableCell", &frmMain::mnuTableCell_Click},
        {"mnuTableWizard", &frmMain::mnuTableWizard_Click},
        {"mnuInsertFramesRows_Click", &frmMain::mnuInsertFramesRows_Click},
        {"mnuInsertFramesColumns_Click", &frmMain::mnuInsertFramesColumns_Click},
        {"mnuInsertFramesScroll_Click", &frmMain::mnuInsertFramesScroll_Click},
        {"mnuInsertFramesName_Click", &frmMain::mnuInsertFramesName_Click},
        {"mnuInsertFramesTarget_Click", &frmMain::mnuInsertFramesTarget_Click},
        {"mnuInsertFramesAttWidth_Click", &frmMain::mnuInsertFramesAttWidth_Click},
        {"mnuInsertFramesAttHeight_Click", &frmMain::mnuInsertFramesAttHeight_Click},
        {"mnuInsertFramesAttNoRe_Click", &frmMain::mnuInsertFramesAttNoRe_Click},
        {"mnuInsertFramesAttNoFra", &frmMain::mnuInsertFramesAttNoFra_Click},
        {"mnuInsertFramesAttShow", &frmMain::mnuInsertFramesAttShow_Click},
        {"mnuInsertFrame", &frmMain::mnuInsertFrame_Click},
        {"mnuInsertMetaKey", &frmMain::DoKeywords},
        {"mnuInsertMetaDescription", &frmMain::DoDescription},
        {"mnuInsertMetaAuthor", &frmMain::DoAuthor},
        {"mnuNoCache", &frmMain::mnuNoCache_Click},
        {"mnuInsertMetaRefresh", &frmMain::DoRefresh},
        {"mnuMetaTagAssistant", &frmMain::mnuMetaTagAssistant_Click},
        {"mnuInsertStyleEmbed", &frmMain::mnuInsertStyleEmbed_Click},
        {"mnuInsertStyleLink", &frmMain::InsertLink},
        {"mnuCreate", &frmMain::mnuCreate_Click},
        {"mnuInsertName", &frmMain::mnuInsertName_Click},
        {"mnuWebFixed", &frmMain::mnuWebFixed_Click},
        {"mnuInsertAnchor", &frmMain::mnuInsertAnchor_Click},
        {"mnuInsertLink", &frmMain::mnuInsertLink_Click},
        {"mnuInsertMailto", &frmMain::mnuInsertMailto_Click},
        {"mnuInsertImage", &frmMain::mnuInsertImage_Click},
        {"mnuWebImage_Click", &frmMain::mnuWebImage_Click},
        {"mnuInternational", &frmMain::mnuInternational_Click},
        {"mnuFocus", &frmMain::mnuFocus_Click},
        {"mnuTabs", &frmMain::mnuTabs_Click},
        {"mnuFormsAssistant", &frmMain::mnuFormsAssistant_Click},
        {"mnuInsertFormContents", &frmMain::mnuInsertFormContents_Click},
        {"mnuFormatAssistant", &frmMain::mnuFormatAssistant_Click},
        {"mnuPick", &frmMain::mnuPick_Click},
        {"mnuSafe", &frmMain::mnuSafe_Click},
    };
    for (const auto& [name, fn] : markup)
        main0(QStringLiteral("frmMain.") + QLatin1String(name), fn);
    mainIndexed(QStringLiteral("frmMain.mnuHeaderUnder"), &frmMain::mnuHeaderUnder_Click);
    mainIndexed(QStringLiteral("frmMain.mnuFontSizeUnder"), &frmMain::mnuFontSizeUnder_Click);
    mainIndexed(QStringLiteral("frmMain.mnuCodeBank"), &frmMain::mnuCodeBank);
    // Format wraps, special characters, section tags and lists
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
        {"frmMain.mnuListAssistant", &frmMain::mnuListAssistant_Click},
        {"frmMain.mnuTextFontColor", &frmMain::mnuTextFontColor_Click},
    };
    for (const auto& [name, fn] : plain)
        main0(QLatin1String(name), fn);
    // ASP, encoding, JavaScript and validation
    mainIndexed(QStringLiteral("frmMain.mnuUnderASP"), &frmMain::mnuUnderASP);
    mainIndexed(QStringLiteral("frmMain.mnuUnderASPConvert"), &frmMain::mnuUnderASPConvert);
    mainIndexed(QStringLiteral("frmMain.mnuUnderConnection"), &frmMain::mnuUnderConnection);
    const std::pair<const char*, void (frmMain::*)()> script[] = {
        {"frmMain.mnuOScript", &frmMain::mnuOScript},
        {"frmMain.mnuCScript", &frmMain::mnuCScript},
        {"frmMain.mnuSurround", &frmMain::mnuSurround},
        {"frmMain.mnuDateTime", &frmMain::mnuDateTime},
        {"frmMain.mnuOpenAssist", &frmMain::mnuOpenAssist_Click},
        {"frmMain.mnuInsertScript_Click", &frmMain::mnuInsertScript_Click},
        {"frmMain.mnuInsertDynamic_Click", &frmMain::mnuInsertDynamic_Click},
        {"frmMain.mnuInsertJavaFor_Click", &frmMain::mnuInsertJavaFor_Click},
        {"frmMain.mnuInsertJavaFunction_Click", &frmMain::mnuInsertJavaFunction_Click},
        {"frmMain.mnuInsertJavaIf_Click", &frmMain::mnuInsertJavaIf_Click},
        {"frmMain.mnuInsertJavaElse_Click", &frmMain::mnuInsertJavaElse_Click},
        {"frmMain.mnuInsertJavaWhile_Click", &frmMain::mnuInsertJavaWhile_Click},
        {"frmMain.mnuInsertJavaWith", &frmMain::mnuInsertJavaWith},
        {"frmMain.mnuMouseStatus", &frmMain::mnuMouseStatus},
        {"frmMain.mnuJavaMouseOver_Click", &frmMain::mnuJavaMouseOver_Click},
        {"frmMain.mnuJavaMouseOut_Click", &frmMain::mnuJavaMouseOut_Click},
        {"frmMain.ShowRolloverGenerator", &frmMain::ShowRolloverGenerator},
        {"frmMain.ShowSelectListGenerator", &frmMain::ShowSelectListGenerator},
        {"frmMain.AddValidation", &frmMain::AddValidation},
    };
    for (const auto& [name, fn] : script)
        main0(QLatin1String(name), fn);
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
        {"mdlEditFunctions.ShowSelectCaseAssistant", mdlEditFunctions::ShowSelectCaseAssistant},
        {"mdlEditFunctions.ShowObjectAssistant", mdlEditFunctions::ShowObjectAssistant},
    };
    for (const auto& t : aspToolbar)
        Register(QLatin1String(t.name), [fn = t.fn](int) { fn(); });
}
