#include "shell/mdlEditFunctions.h"

#include "platform/CommandBar.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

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

// A command of a menu also stands as toolbar buttons of its name (Save, Cut, Find, Anchor, ...): the
// buttons follow the menu entry, so that no button offers what its menu entry refuses.
static void setEnabled(vb::CommandBarTool& tool, bool enabled) {
    tool.SetEnabled(enabled);
    if (!tool.Band() || tool.Band()->Kind() != vb::BandKind::Popup || tool.Name().isEmpty()) return;
    for (vb::CommandBarTool* t : bar().ToolsNamed(tool.Name()))
        if (t->Band() && t->Band()->Kind() == vb::BandKind::Toolbar) t->SetEnabled(enabled);
}

void EnableBandTool(const QString& band, const QString& tool, bool enabled) {
    setEnabled(bar().Band(band).Tool(tool), enabled);
}

void EnableBandTools(const QString& band, bool enabled, const QHash<QString, bool>& own) {
    // The View menu keeps Webrix Toolbox and Webrix Data usable without a document.
    for (vb::CommandBarTool* t : bar().Band(band).Tools()) {
        if (t->Name() == QLatin1String("miWebrixToolbox") || t->Name() == QLatin1String("miDataMgr"))
            continue;
        setEnabled(*t, own.value(t->Name(), enabled));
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

// ---------------------------------------------------------------- the ASP Code toolbar
// Each command does nothing at all when no editor window is open.

namespace {

using Writing::WriteStep;

// Writes text in the script colour over the selection, then black; returns where it was written.
qsizetype writeScript(WriteStep& step, const QString& text) {
    const qsizetype at = step.Write(Writing::Piece(text, mdlColor::kScriptColor));
    step.Black();
    return at;
}

// The length of the line break at pos (CR LF, CR or LF), 0 when none stands there.
qsizetype breakAt(const QString& text, qsizetype pos) {
    if (pos < 0 || pos >= text.size()) return 0;
    if (text.at(pos) == QLatin1Char('\r'))
        return pos + 1 < text.size() && text.at(pos + 1) == QLatin1Char('\n') ? 2 : 1;
    return text.at(pos) == QLatin1Char('\n') ? 1 : 0;
}

} // namespace

void SelectPlaceholder(const QString& word, qsizetype start) {
    if (vb::RichTextBox* txt = Writing::EditorOrNull()) Writing::FindAndSelect(*txt, word, start);
}

void InsertIfThenElse() {
    if (!Writing::EditorOrNull()) return;
    WriteStep step;
    writeScript(step, QStringLiteral("IF Put Test Here THEN\r\n\r\nELSE\r\n\r\nEND IF\r\n"));
    step.SelectInWrite(QStringLiteral("Put Test Here"));
    step.Focus();
}

void InsertDoWhile() {
    if (!Writing::EditorOrNull()) return;
    WriteStep step;
    writeScript(step, QStringLiteral("DO WHILE\r\n\r\n\r\nLOOP"));
    // Seven back from the end falls inside the break that ends the first empty line: its end.
    step.CaretBack(7);
    step.Write(vb::vbTab);
    step.Focus();
}

void InsertForNext() {
    if (!Writing::EditorOrNull()) return;
    WriteStep step;
    writeScript(step, QStringLiteral("For x=1 TO PutHighNumberHere\r\n\r\n\r\nNEXT"));
    step.SelectInWrite(QStringLiteral("PutHighNumberHere"));
    step.Focus();
}

void CommentLines() {
    if (!Writing::EditorOrNull()) return;
    WriteStep step;
    vb::RichTextBox& txt = step.Box();
    if (txt.SelLength() == 0) {
        // One line at a time: repeated clicks comment the lines that follow.
        const qsizetype line = txt.GetLineFromChar(txt.SelStart());
        txt.SetSelStart(txt.LineIndex(line));
        step.Write(QStringLiteral("'"));
        const qsizetype next = txt.LineIndex(line + 1);
        txt.SetSelStart(next < 0 ? txt.Text().size() : next);
    } else {
        const qsizetype start = txt.SelStart();
        step.Write(QString(txt.SelText()).replace(vb::vbCrLf, QStringLiteral("\r\n'")));
        txt.SetSelStart(start);
        step.Write(QStringLiteral("'"));
    }
    step.Focus();
}

void UncommentLines() {
    vb::RichTextBox* box = Writing::EditorOrNull();
    if (!box || box->SelLength() == 0) return;
    WriteStep step;
    vb::RichTextBox& txt = step.Box();
    const qsizetype start = txt.SelStart();
    step.Write(QString(txt.SelText()).replace(QStringLiteral("\r\n'"), vb::vbCrLf));
    if (txt.Text().mid(start, 1) == QLatin1String("'")) step.WriteOver(start, 1, QString());
    txt.SetSelStart(start);
    step.Focus();
}

// A script delimiter in the script colour, which stays on for what is typed next.
static void writeDelimiter(const QString& text) {
    if (!Writing::EditorOrNull()) return;
    WriteStep step;
    step.Write(Writing::Piece(text, mdlColor::kScriptColor));
    step.Focus();
}

void InsertScriptOpen() {
    writeDelimiter(QStringLiteral("<% \r\n"));
}

void InsertScriptClose() {
    writeDelimiter(QStringLiteral(" %> \r\n"));
}

void InsertResponseWrite() {
    if (!Writing::EditorOrNull()) return;
    WriteStep step;
    vb::RichTextBox& txt = step.Box();
    QString body = QStringLiteral("PutDataHere");
    if (txt.SelLength() > 0)
        body =
            QString(txt.SelText()).replace(QStringLiteral("\""), QStringLiteral("\"\"")).remove(vb::vbCrLf);
    const QString open = QStringLiteral("Response.Write (\"");
    const qsizetype at = writeScript(step, open + body + QStringLiteral("\")\r\n"));
    // The body is selected where it was written: a search could land inside "Response.Write" itself.
    Writing::SelectWritten(txt, at + open.size(), body.size());
    step.Focus();
}

void DeleteAroundSelection() {
    vb::RichTextBox* box = Writing::EditorOrNull();
    if (!box || box->SelLength() == 0) return;
    WriteStep step;
    vb::RichTextBox& txt = step.Box();
    step.Focus();
    // Delete, Delete, Backspace: the selection, then the character (or line break) after it and the
    // one before it.
    const qsizetype start = txt.SelStart();
    step.Write(QString());
    qsizetype after = breakAt(txt.Text(), start);
    if (after == 0 && start < txt.Text().size()) after = 1;
    if (after > 0) step.WriteOver(start, after, QString());
    qsizetype before = 0;
    if (start >= 2 && txt.Text().mid(start - 2, 2) == vb::vbCrLf)
        before = 2;
    else if (start >= 1)
        before = 1;
    if (before > 0) step.WriteOver(start - before, before, QString());
}

void ShowSelectCaseAssistant() {
    frmMain::instance().OpenAssistant(QStringLiteral("frmSelectCase"));
}

void ShowObjectAssistant() {
    if (!Writing::EditorOrNull()) return;
    frmMain::instance().OpenAssistant(QStringLiteral("frmObject"));
}

} // namespace mdlEditFunctions
