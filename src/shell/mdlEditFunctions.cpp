#include "shell/mdlEditFunctions.h"

#include "shell/frmMain.h"

namespace mdlEditFunctions {

void SetViewMenuCheck(const QString& tool, int mode) {
    frmMain& f = frmMain::instance();
    bool now = f.ToolChecked(QStringLiteral("miView"), tool);
    f.SetToolChecked(QStringLiteral("miView"), tool, mode == 1 ? true : mode == 2 ? false : !now);
}

void SetBandVisible(const QString& band, int mode) {
    Q_UNUSED(band)
    Q_UNUSED(mode)
    frmMain::instance().RecalcLayout();
}

void EnableBandTool(const QString& band, const QString& tool, bool enabled) {
    frmMain::instance().SetToolEnabled(band, tool, enabled);
}

void EnableBandTools(const QString& band, bool enabled) {
    frmMain::instance().SetToolEnabled(band, QStringLiteral("*"), enabled);
}

void EnableSave(bool enabled) {
    EnableBandTool(QStringLiteral("miFile"), QStringLiteral("miFSave"), enabled);
}

void EnableEditorCommands(bool enabled) {
    for (const char* band : {"miEdit", "miView", "miInsert", "miFormat", "miJavaScript", "miASP", "miDotNet",
                             "miWebPage", "miWindow", "miConnection", "barFormat", "barDotNetAssistants"})
        EnableBandTools(QLatin1String(band), enabled);
    for (const char* tool : {"miClose", "miFSaveAs", "miFPrint"})
        EnableBandTool(QStringLiteral("miFile"), QLatin1String(tool), enabled);
}

} // namespace mdlEditFunctions
