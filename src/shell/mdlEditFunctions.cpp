#include "shell/mdlEditFunctions.h"

#include "platform/CommandBar.h"
#include "shell/frmMain.h"

namespace mdlEditFunctions {

static vb::CommandBar& bar() {
    return *frmMain::instance().abDDWordPad;
}

void SetViewMenuCheck(const QString& tool, int mode) {
    vb::CommandBarTool& t = bar().Band(QStringLiteral("miView")).Tool(tool);
    t.SetChecked(mode == 1 ? true : mode == 2 ? false : !t.Checked());
}

void SetBandVisible(const QString& band, int mode) {
    vb::CommandBarBand& b = bar().Band(band);
    b.SetVisible(mode == 1 ? true : mode == 2 ? false : !b.Visible());
    b.SetDockLine(b.ToolCount() + 1);
    bar().RecalcLayout();
}

void EnableBandTool(const QString& band, const QString& tool, bool enabled) {
    bar().Band(band).Tool(tool).SetEnabled(enabled);
}

void EnableBandTools(const QString& band, bool enabled) {
    // The View menu keeps Webrix Toolbox and Webrix Data usable without a document.
    for (vb::CommandBarTool* t : bar().Band(band).Tools()) {
        if (t->Name() == QLatin1String("miWebrixToolbox") || t->Name() == QLatin1String("miDataMgr"))
            continue;
        t->SetEnabled(enabled);
    }
}

void EnableSave(bool enabled) {
    EnableBandTool(QStringLiteral("miFile"), QStringLiteral("miFSave"), enabled);
}

void EnableEditorCommands(bool enabled) {
    for (const char* band : {"miEdit", "miView", "miInsert", "miFormat", "miJavaScript", "miASP", "miDotNet",
                             "miWebPage", "miWindow", "miConnection", "barFormat", "barDotNetAssistants"})
        EnableBandTools(QLatin1String(band), enabled);
    const struct {
        const char* band;
        std::initializer_list<const char*> tools;
    } singles[] = {
        {"barStandard",
         {"miFramesAssistant", "miFontFormatAssistant", "miTableAssistant", "miFormAssistant"}},
        {"miFile", {"miClose", "miFSaveAs", "miFPrint"}},
        {"barASP",
         {"cbASPSelect", "cbASPIfThenElse", "cbASPDoWhile", "cbASPForNext", "cbASPASPComment",
          "cbASPUnComment", "cbASP<%", "cbASP%>", "cbASPObjects", "cbASP(Response", "cbASPClear)"}},
        {"barDotNetAssistants",
         {"miAdRotator", "miDataGridAssistant", "miDataListAssistant", "miImportNamespace",
          "miPageDirectives", "miTextControl", "miUserControl", "miDotNetValidator", "miSub"}},
        {"barHTML",
         {"cbDocTools<BR>", "cbDocTools<P>", "cbDocTools<HR>", "cbDocToolsTable", "cbDocToolsRow",
          "cbDocToolsCell", "cbDocToolsComment", "cbDocToolsCopyright", "cbDocToolsFormContents",
          "cbDocToolsView", "cbDocToolsPublish"}},
        {"barWebControls",
         {"miButton", "miCalendar", "miDataGrid", "miDataList", "miHyperLink", "miDotNetImage",
          "miImageButton", "miLabel", "miLinkButton", "miPanel", "miLiteral", "miPlaceholder", "miRepeater",
          "miTable"}},
        {"barCodeBlocks", {"miContainer", "miDataBinderCB", "miDirectives", "miDataBinding"}},
        {"barDotNetForms",
         {"miStructure", "miSeparator", "miTextBox", "miListBox", "miDDL", "miCheckbox", "miCheckBoxList",
          "miRadioButton", "miRadioButtonList"}},
    };
    for (const auto& s : singles)
        for (const char* tool : s.tools)
            EnableBandTool(QLatin1String(s.band), QLatin1String(tool), enabled);
}

} // namespace mdlEditFunctions
