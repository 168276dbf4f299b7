// The action of the tag tree's "VBScript" root: statements and constants as words, character codes,
// function templates (most with their placeholder selected), calls wrapped around the selection, and the
// format functions. Its texts take the format at the caret.
#include "assistants/markup/frmNumber.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "toolbox/NodeActions.h"
#include "toolbox/NodeTable.h"
#include "writing/InsertMoves.h"
#include "writing/mdlTree.h"

namespace mdlTree {

namespace {

using namespace NodeTable;

// A word: the node's own text and one blank.
Action word() {
    return Do(InsertNodeText);
}

// With a selection the call goes around it (the caret after the call); with none the template with its
// placeholder selected. early: the selection is saved before the test (a caret at the start of the page
// then gets the blank of the frame's save first).
Action wrapOrTemplate(const QString& open, const QString& close, const QString& placeholderTemplate,
                      qsizetype back, qsizetype select, bool early) {
    return Do([=] {
        Writing::WriteStep step;
        if (early) step.SaveSelection();
        if (early ? gSavedSelText.isEmpty() : step.Box().SelLength() == 0) {
            WriteText(placeholderTemplate, back, select);
            return;
        }
        if (!early) step.SaveSelection();
        step.Write(open + gSavedSelText + close);
    });
}

// With a selection the call goes around it and the selection is selected again; with none the
// template with its placeholder selected.
Action formatPercent() {
    return Do([] {
        Writing::WriteStep step;
        if (step.Box().SelLength() == 0) {
            WriteText(QStringLiteral(" FormatPercent(expression)"), 11, 10);
            return;
        }
        const QString open = QStringLiteral("FormatPercent(");
        step.SaveSelection();
        step.SavedAt(step.Box().SelStart() + open.size());
        step.Write(open + gSavedSelText + QStringLiteral(")"));
        step.Reselect();
        step.Focus();
    });
}

// The function name and its brackets around the selection, selected again; with none the caret
// between the brackets.
Action bracketWrap(const QString& name) {
    return Do([=] {
        InsertMoves::WrapWithFinisher(0, {name + QStringLiteral("(")}, Writing::kKeepColor,
                                      {QStringLiteral(")")});
    });
}

Action numberPreset(frmNumber::Preset preset) {
    return Do([=] { frmNumber::OpenPreset(preset); });
}

const Rows& rows() {
    static const Rows table = {
        // Statements and constants, written as words.
        {"On Error Resume Next", word()},
        {"Option Explicit", word()},
        {"VBSunday", word()},
        {"VBMonday", word()},
        {"VBTuesday", word()},
        {"VBWednesday", word()},
        {"VBThursday", word()},
        {"VBFriday", word()},
        {"VBSaturday", word()},
        {"VBUseSystem", word()},
        {"VBUseSystemDayofWeek", word()},
        {"VBFirstJan", word()},
        {"VBFirstFourDays", word()},
        {"VBFirstFullWeek", word()},
        {"VBCrLf", word()},
        {"VBFormFeed", word()},
        {"VBNewLine", word()},
        {"VBNullString", word()},
        {"VBNullChar", word()},
        {"VBTab", word()},
        {"VBBlack", word()},
        {"VBRed", word()},
        {"VBGreen", word()},
        {"VBBlue", word()},
        {"VBYellow", word()},
        {"VBCyan", word()},
        {"VBWhite", word()},
        {"Date", word()},
        {"VBGeneralDate", word()},
        {"VBLongDate", word()},
        {"VBShortDate", word()},
        {"VBLongTime", word()},
        {"VBShortTime", word()},
        {"VBTextCompare", word()},
        {"VBBinaryCompare", word()},
        // Character codes.
        {"'  (Single Quote)", Text("Chr(39) ")},
        {"\"", Text("Chr(34) ")},
        {"Space", Text("Chr(32) ")},
        {"<", Text("Chr(60) ")},
        {">", Text("Chr(62) ")},
        {"%", Text("Chr(37) ")},
        {"&", Text("Chr(38) ")},
        {",  (Comma)", Text("Chr(44) ")},
        // Templates with the placeholder selected.
        {"ABS", Text("ABS(Number)", 7, 6)},
        {"Atn", Text("Atn(Number)", 7, 6)},
        {"Oct", Text("Oct(Number)", 7, 6)},
        {"Hex", Text("MyVar=Hex(Number)", 7, 6)},
        {"Lcase", Text("LCase(String)", 7, 6)},
        {"Cbool", Text("Cbool(Expression)", 11, 10)},
        {"Cbyte", Text("Cbyte(Expression)", 11, 10)},
        {"CdBl", Text("CdBl(Expression)", 11, 10)},
        {"CInt", Text("Cint(Expression)", 11, 10)},
        {"CLng", Text("CLng(Expression)", 11, 10)},
        {"Csng", Text("CSng(Expression)", 11, 10)},
        {"Cstr", Text("Cstr(Expression)", 11, 10)},
        {"Not", Text("Result=Not(Expression)", 11, 10)},
        {"Cdate", Text("Cdate(date)", 5, 4)},
        {"IsDate", Text("MyVar=IsDate(Date)", 5, 4)},
        {"Join", Text("Join(Array)", 6, 5)},
        {"Lbound", Text("Lbound(ArrayName)", 10, 9)},
        {"Ubound", Text("Ubound(ArrayName)", 10, 9)},
        {"Input", Text("MyInput=Inputbox (\"TextGoesHere\")", 14, 12)},
        {"Mid", Text("MyVar=Mid(string, start, length)", 32, 5)},
        {"Right", Text("MyVar=Right(string, length)", 27, 5)},
        {"Left", Text("MyVar=Left(string, length)", 26, 5)},
        // Templates as they stand.
        {"DateAdd", Text("DateAdd(interval,number,date)")},
        {"DateDiff", Text("DateDiff(interval,date1,date2)")},
        {"DatePart", Text("DatePart(interval,date)")},
        {"DateSerial", Text("DateSerial(Year,Month,Day)")},
        {"DateValue", Text("DateValue(date)")},
        {"Hour", Text("MyVar=Hour(Time)")},
        {"Imp", Text("Result=<ExpressionA> Imp <ExpressionB>")},
        {"Instr", Text("MyPos=Instr(Start, SearchString, SearchChar, 1)")},
        // Around the selection, or the template.
        {"Asc", wrapOrTemplate("Asc(", ")", "Asc(String)", 7, 6, true)},
        {"Log", wrapOrTemplate("Log(", ")", "Log(Number)", 7, 6, true)},
        {"LTrim", wrapOrTemplate("LTrim(", ")", "LTrim(String)", 7, 6, true)},
        {"Len", wrapOrTemplate("MyLengthVar=Len(", ")", "MyLengthVar=Len(string)", 7, 6, false)},
        {"LoadPicture", wrapOrTemplate("LoadPicture(", ")", "LoadPicture(PictureName)", 12, 11, false)},
        {"FormatPercent", formatPercent()},
        {"Array", bracketWrap("Array")},
        {"Int", bracketWrap("Int")},
        // The other format functions.
        {"FormatNumber", numberPreset(frmNumber::Preset::Number)},
        {"FormatCurrency", numberPreset(frmNumber::Preset::Currency)},
        {"FormatDateTime", Window(&frmEdit::DoFormatDateTime)},
    };
    return table;
}

} // namespace

void DoVBScriptNode(const vb::Node& node) {
    Run(rows(), node);
}

} // namespace mdlTree
