#include "shell/mdlEditFunctions.h"

#include "editor/frmEdit.h"
#include "platform/CommandBar.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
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

// ---------------------------------------------------------------- the ASP Code toolbar

namespace {

constexpr vb::OleColor kScriptColor = 0xFF3838;

// The active editor's text control, or null when no editor window is open.
vb::RichTextBox* activeEditor() {
    frmEdit* w = frmMain::instance().ActiveFormOrNull();
    return w ? w->txtEdit : nullptr;
}

// Writes text in the script colour over the selection, then black; returns the caret before the write.
qsizetype writeScript(vb::RichTextBox& txt, const QString& text) {
    const qsizetype start = txt.SelStart();
    txt.SetSelColor(kScriptColor);
    txt.SetSelText(text);
    txt.SetSelColor(0);
    return start;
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
    vb::RichTextBox* txt = activeEditor();
    if (!txt) return;
    const qsizetype hit = vb::InStr(start < 1 ? 1 : start, txt->Text(), word, vb::vbTextCompare);
    if (hit == 0) return;
    txt->SetSelStart(hit - 1);
    txt->SetSelLength(word.size());
}

void InsertIfThenElse() {
    vb::RichTextBox* txt = activeEditor();
    if (!txt) return;
    const qsizetype p =
        writeScript(*txt, QStringLiteral("IF Put Test Here THEN\r\n\r\nELSE\r\n\r\nEND IF\r\n"));
    SelectPlaceholder(QStringLiteral("Put Test Here"), p);
    txt->SetFocus();
}

void InsertDoWhile() {
    vb::RichTextBox* txt = activeEditor();
    if (!txt) return;
    writeScript(*txt, QStringLiteral("DO WHILE\r\n\r\n\r\nLOOP"));
    // Seven back from the end falls inside the break that ends the first empty line: its end.
    txt->SetSelStart(txt->SelStart() - 7);
    txt->SetSelText(vb::vbTab);
    txt->SetFocus();
}

void InsertForNext() {
    vb::RichTextBox* txt = activeEditor();
    if (!txt) return;
    const qsizetype p = writeScript(*txt, QStringLiteral("For x=1 TO PutHighNumberHere\r\n\r\n\r\nNEXT"));
    SelectPlaceholder(QStringLiteral("PutHighNumberHere"), p);
    txt->SetFocus();
}

void CommentLines() {
    vb::RichTextBox* txt = activeEditor();
    if (!txt) return;
    if (txt->SelLength() == 0) {
        // One line at a time: repeated clicks comment the lines that follow.
        const qsizetype line = txt->GetLineFromChar(txt->SelStart());
        txt->SetSelStart(txt->LineIndex(line));
        txt->SetSelText(QStringLiteral("'"));
        const qsizetype next = txt->LineIndex(line + 1);
        txt->SetSelStart(next < 0 ? txt->Text().size() : next);
    } else {
        const qsizetype start = txt->SelStart();
        txt->SetSelText(QString(txt->SelText()).replace(vb::vbCrLf, QStringLiteral("\r\n'")));
        txt->SetSelStart(start);
        txt->SetSelText(QStringLiteral("'"));
    }
    txt->SetFocus();
}

void UncommentLines() {
    vb::RichTextBox* txt = activeEditor();
    if (!txt || txt->SelLength() == 0) return;
    const qsizetype start = txt->SelStart();
    txt->SetSelText(QString(txt->SelText()).replace(QStringLiteral("\r\n'"), vb::vbCrLf));
    if (txt->Text().mid(start, 1) == QLatin1String("'")) {
        txt->Select(start, 1);
        txt->SetSelText(QString());
    }
    txt->SetSelStart(start);
    txt->SetFocus();
}

// A script delimiter in the script colour, which stays on for what is typed next.
static void writeDelimiter(const QString& text) {
    vb::RichTextBox* txt = activeEditor();
    if (!txt) return;
    txt->SetSelColor(kScriptColor);
    txt->SetSelText(text);
    txt->SetFocus();
}

void InsertScriptOpen() {
    writeDelimiter(QStringLiteral("<% \r\n"));
}

void InsertScriptClose() {
    writeDelimiter(QStringLiteral(" %> \r\n"));
}

void InsertResponseWrite() {
    vb::RichTextBox* txt = activeEditor();
    if (!txt) return;
    QString body = QStringLiteral("PutDataHere");
    if (txt->SelLength() > 0)
        body =
            QString(txt->SelText()).replace(QStringLiteral("\""), QStringLiteral("\"\"")).remove(vb::vbCrLf);
    const QString open = QStringLiteral("Response.Write (\"");
    const qsizetype p = writeScript(*txt, open + body + QStringLiteral("\")\r\n"));
    // The body is selected where it was written: a search could land inside "Response.Write" itself.
    txt->Select(p + open.size(), body.size());
    txt->SetFocus();
}

void DeleteAroundSelection() {
    vb::RichTextBox* txt = activeEditor();
    if (!txt || txt->SelLength() == 0) return;
    txt->SetFocus();
    // Delete, Delete, Backspace: the selection, then the character (or line break) after it and the
    // one before it.
    const qsizetype start = txt->SelStart();
    txt->SetSelText(QString());
    qsizetype after = breakAt(txt->Text(), start);
    if (after == 0 && start < txt->Text().size()) after = 1;
    if (after > 0) {
        txt->Select(start, after);
        txt->SetSelText(QString());
    }
    qsizetype before = 0;
    if (start >= 2 && txt->Text().mid(start - 2, 2) == vb::vbCrLf)
        before = 2;
    else if (start >= 1)
        before = 1;
    if (before > 0) {
        txt->Select(start - before, before);
        txt->SetSelText(QString());
    }
}

} // namespace mdlEditFunctions
