// The JavaScript and VBScript roots of the tag tree, double-clicked as the user does: calls, events and
// skeletons with the caret or placeholder where the user types next; words, character codes and
// function templates; the calls wrapped around the selection or written as templates; the format
// functions; the frame's commands and the assistants the roots open.
#include "assistants/markup/frmNumber.h"
#include "base/Globals.h"
#include "base/MemberCall.h"
#include "editor/frmEdit.h"
#include "platform/Menus.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TagTreeClicks.h"
#include "support/TestEnv.h"
#include "toolbox/frmTags.h"

#include <QtTest>

using testenv::MarkedRow;

namespace {

// The helpers put the root's text in front of a node path, with " > " between levels: js("If")
// gives "Javascript > If". The root is spelled as the tree shows it, not upper-cased as the
// dispatcher's table has it.
QString js(const char* path) {
    return QStringLiteral("Javascript > ") + QLatin1String(path);
}
QString vbs(const char* path) {
    return QStringLiteral("VBScript > ") + QLatin1String(path);
}

} // namespace

// Two large tables, javascript and vbscript, hand their rows to RunTagRow. The other tests open an
// editor themselves and check what a marked text can't express: the assistant opened, the popup
// menu used, or the state of a dialog. The assistants' openers are replaced by recorders, so a
// double-click leaves an entry in m_opened instead of a window.
class TestScriptNodes : public QObject {
    Q_OBJECT
    QStringList m_opened;
    // -1 is no caret position, so it can't be mistaken for one an opener saved. Only the frmGen1
    // row reads the field, after it has checked that its opener ran.
    qint32 m_savedAtOpen = -1;
private slots:
    void initTestCase() {
        testenv::Init();
        frmMain::instance();
    }
    // Qt Test runs this before each test function and before each row of a table, so a row can
    // compare whole lists such as m_opened without entries from the row before it.
    void init() {
        testenv::ResetCase();
        frmTags::instance().DoNodes();
        vb::PopupScript::Clear();
        m_opened.clear();
        for (const char* form : {"frmJSOpen", "frmFocus", "frmGen1"}) {
            const QString name = QLatin1String(form);
            // The name is captured by value because the opener runs long after the loop variable
            // is gone. The captured this ties the opener to the test object, which is why cleanup
            // empties the map in the frame's shared instance.
            frmMain::instance().AssistantOpeners[name] = [this, name] {
                m_opened << name;
                // The saved start is copied at the moment of opening, so the test sees what the
                // assistant would have found and not a value set later.
                m_savedAtOpen = gSavedSelStart;
            };
        }
    }
    // This runs after a failed check too, so windows left by a test that stopped half-way don't
    // reach the next one. The number dialog matters here: left open, it would keep its old number
    // and spoil a later preset check.
    void cleanup() {
        frmMain::instance().AssistantOpeners.clear();
        if (vb::Form* f = vb::FindForm("frmNumber")) vb::Unload(f);
        testenv::CloseAllEditors();
    }

    void javascript_data() {
        testenv::AddMarkedColumns();
        // In the marked texts "|" is the caret and "[...]" the selection, before and after the
        // double-click. Here "old" is replaced, the leading x stays, and the caret lands between
        // the quotes, ready for the argument.
        MarkedRow("document.write between the quotes", "x[old]", js("Document > Document.Write"),
                  "xdocument.write(\"|\")");
        MarkedRow("document.writeIn", "x|", js("Document > Document.WriteIn"), "xdocument.writeIn(\"|\")");
        MarkedRow("document.open", "x|", js("Document > Document.Open"), "xdocument.open()|");
        MarkedRow("document.close", "x|", js("Document > Document.Close"), "xdocument.close()|");
        MarkedRow("document.clear", "x|", js("Document > Document.Clear"), "xdocument.clear()|");
        MarkedRow("document.location", "x|", js("Document > Document.Location"), "xdocument.location|");
        // With two pairs of quotes to fill, the caret goes behind the closing bracket, unlike
        // window.alert, which has a single pair and puts the caret inside it.
        MarkedRow("window.open", "x|", js("Window > Window.Open"), "xwindow.open(\"\", \"\")|");
        MarkedRow("window.close", "x|", js("Window > Window.Close"), "xwindow.close()|");
        MarkedRow("window.alert", "x|", js("Window > Window.Alert"), "xwindow.alert(\"|\")");
        MarkedRow("window.prompt", "x|", js("Window > Window.Prompt"), "xwindow.prompt(\"\", \"\")|");
        MarkedRow("an event between its quotes", "x|", js("Events > onMouseOver"), "xonMouseOver=\"|\"");
        MarkedRow("onBlur", "x|", js("Events > onBlur"), "xonBlur=\"|\"");
        // The selected "sel" is dropped, not moved into the braces, and the caret ends on the line
        // below the closing brace.
        MarkedRow("for loop", "x[sel]", js("For/Loop"), "xfor()\r\n{\r\n\r\n}\r\n|");
        MarkedRow("if", "x|", js("If"), "xif()\r\n{\r\n\r\n}\r\n|");
        MarkedRow("if else", "x|", js("If/Else"), "xif()\r\n{\r\n\r\n}\r\nelse {\r\n\r\n}\r\n|");
        MarkedRow("while", "x|", js("While Loop"), "xwhile()\r\n{\r\n\r\n}\r\n|");
        MarkedRow("with", "x|", js("With Object"), "xwith()\r\n{\r\n\r\n}\r\n|");
        // The placeholder name stays selected, so the first key typed replaces it. The brackets in
        // the expected text are the selection marks and are not written to the page.
        MarkedRow("function selects its name", "x[old]", js("Function"),
                  "xfunction [FunctionNameGoesHere]()\r\n{\r\n\r\n}\r\n");
        // The same skeleton in an empty editor: the placeholder's offset must also come out right
        // when the insertion starts at position 0.
        MarkedRow("function at the start", "|", js("Function"),
                  "function [FunctionNameGoesHere]()\r\n{\r\n\r\n}\r\n");
        MarkedRow("parameter between the name's quotes", "x[sel]", js("Parameter"),
                  "x<param name=\"|\" value=\"\" valuetype=\"\" type=\"\" id=\"\">");
        // A node with children has nothing to insert. The row also checks that the selected "b" is
        // neither replaced nor deselected.
        MarkedRow("a group writes nothing", "a[b]c", js("Events"), "a[b]c");
    }
    void javascript() { testenv::RunTagRow(); }

    // The frame's script commands, run by their nodes: the page comes out as the command leaves it.
    void javascriptCommands_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("command");
        QTest::newRow("structure") << js("Javascript Structure") << "DoJs";
        QTest::newRow("dynamic") << js("Javascript Dynamic") << "DoInsertDynamic";
        QTest::newRow("status bar") << js("Mouse Movements > Status Bar Message") << "DoMouseStatus";
        QTest::newRow("over") << js("Mouse Movements > With Function > On Mouse Over")
                              << "DoWithFunctionOnMouseOver";
        QTest::newRow("out") << js("Mouse Movements > With Function > On Mouse Out")
                             << "DoWithFunctionOnMouseOut";
    }
    // The expected page isn't spelled out. The command is run directly on one editor and its node
    // double-clicked on another with the same start text, then text, caret and selection length
    // are compared. A change to a command's output therefore needs no change here, but a node
    // wired to a different command fails.
    void javascriptCommands() {
        QFETCH(QString, node);
        QFETCH(QString, command);
        // The keys must match the command column of the table. A const QHash returns a default
        // value for a missing key, here a null method pointer, so a new row needs an entry in this
        // map as well.
        const QHash<QString, void (frmMain::*)()> commands = {
            {"DoJs", &frmMain::DoJs},
            {"DoInsertDynamic", &frmMain::DoInsertDynamic},
            {"DoMouseStatus", &frmMain::DoMouseStatus},
            {"DoWithFunctionOnMouseOver", &frmMain::DoWithFunctionOnMouseOver},
            {"DoWithFunctionOnMouseOut", &frmMain::DoWithFunctionOnMouseOut},
        };
        frmEdit* byCommand = testenv::OpenEditor("x");
        CallMember(frmMain::instance(), commands[command]);
        const QString text = byCommand->txtEdit->Text();
        // The editor starts with the single character "x", so a longer text proves the command
        // wrote something. Without this, a command and a node that both did nothing would compare
        // equal.
        QVERIFY(text.size() > 1);
        frmEdit* byNode = testenv::OpenEditor("x");
        QVERIFY(testenv::DoubleClickTag(node));
        QCOMPARE(byNode->txtEdit->Text(), text);
        // The first editor is still open, so its caret and selection are read only now; they must
        // be as the command left them, untouched by the double-click on the second.
        QCOMPARE(byNode->txtEdit->SelStart(), byCommand->txtEdit->SelStart());
        QCOMPARE(byNode->txtEdit->SelLength(), byCommand->txtEdit->SelLength());
    }

    void javascriptAssistants_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("form");
        QTest::newRow("window open") << js("Window > Window.Open Assistant") << "frmJSOpen";
        QTest::newRow("focus") << js("Set Form Field Focus") << "frmFocus";
        QTest::newRow("nav bar") << js("Nav Bar Assistant") << "frmGen1";
    }
    void javascriptAssistants() {
        QFETCH(QString, node);
        QFETCH(QString, form);
        testenv::OpenEditor("abcdef", 4);
        // The reset rules out a 4 left over from an earlier row: the value must be saved by this
        // double-click, before the opener is called.
        gSavedSelStart = -1;
        QVERIFY(testenv::DoubleClickTag(node));
        // Comparing the whole list checks both the form's name and that it was opened exactly
        // once.
        QCOMPARE(m_opened, QStringList{form});
        // The rollover bar is written where the caret stood when its wizard opened.
        if (form == "frmGen1") QCOMPARE(m_savedAtOpen, 4);
    }

    void vbscript_data() {
        testenv::AddMarkedColumns();
        // Words with one blank.
        MarkedRow("statement", "x|", vbs("On Error Resume Next"), "xOn Error Resume Next |");
        // The blank written after the word lets the user type on directly; the caret stands behind
        // it.
        MarkedRow("vbTab", "x|", vbs("Constants > VB String > VBTab"), "xVBTab |");
        MarkedRow("vbCyan", "x|", vbs("Constants > Colors > VBCyan"), "xVBCyan |");
        MarkedRow("date constant", "x|", vbs("Functions > Date-Time > DateConstants > VBLongDate"),
                  "xVBLongDate |");
        MarkedRow("compare", "x[sel]", vbs("Functions > VBTextCompare"), "xVBTextCompare |");
        // Character codes.
        MarkedRow("single quote", "x|", vbs("ASCII Character Code > '  (Single Quote)"), "xChr(39) |");
        // The node's text is the character itself, with or without a description behind it, and
        // what is written is its ASCII code: the double quote gives Chr(34), the ampersand
        // Chr(38).
        MarkedRow("double quote", "x|", vbs("ASCII Character Code > \""), "xChr(34) |");
        MarkedRow("space", "x|", vbs("ASCII Character Code > Space"), "xChr(32) |");
        MarkedRow("ampersand", "x|", vbs("ASCII Character Code > &"), "xChr(38) |");
        MarkedRow("comma", "x|", vbs("ASCII Character Code > ,  (Comma)"), "xChr(44) |");
        // Templates with their placeholder selected.
        MarkedRow("abs", "x|", vbs("Functions > Numeric > ABS"), "xABS([Number])");
        MarkedRow("hex", "x|", vbs("Functions > Numeric > Hex"), "xMyVar=Hex([Number])");
        MarkedRow("lcase", "x|", vbs("Functions > String > Lcase"), "xLCase([String])");
        MarkedRow("csng", "x|", vbs("Functions > Numeric > Csng"), "xCSng([Expression])");
        // The written spelling isn't always the node's: CInt gives "Cint", while Lcase gives
        // "LCase". The expected texts keep these differences.
        MarkedRow("cint", "x|", vbs("Functions > Numeric > CInt"), "xCint([Expression])");
        MarkedRow("not", "x|", vbs("Functions > Not"), "xResult=Not([Expression])");
        MarkedRow("cdate", "x|", vbs("Functions > Numeric > Cdate"), "xCdate([date])");
        MarkedRow("isdate", "x|", vbs("Functions > Date-Time > IsDate"), "xMyVar=IsDate([Date])");
        MarkedRow("join", "x|", vbs("Functions > Join"), "xJoin([Array])");
        MarkedRow("ubound", "x|", vbs("Functions > Ubound"), "xUbound([ArrayName])");
        MarkedRow("input", "x|", vbs("Functions > String > Input"), "xMyInput=Inputbox (\"[TextGoesHere]\")");
        // For Mid, Right and Left the selection is on the variable in front of the call, not on an
        // argument, so the user names the result first.
        MarkedRow("mid selects the variable", "x|", vbs("Functions > String > Mid"),
                  "x[MyVar]=Mid(string, start, length)");
        MarkedRow("right selects the variable", "x|", vbs("Functions > String > Right"),
                  "x[MyVar]=Right(string, length)");
        MarkedRow("left selects the variable", "x|", vbs("Functions > String > Left"),
                  "x[MyVar]=Left(string, length)");
        // Here the selection begins at position 0, the lowest start it can have.
        MarkedRow("mid at the start", "|", vbs("Functions > String > Mid"),
                  "[MyVar]=Mid(string, start, length)");
        // Templates as they stand.
        MarkedRow("dateadd", "x|", vbs("Functions > Date-Time > DateAdd"), "xDateAdd(interval,number,date)|");
        // No placeholder is selected in these rows; the template is written whole and the caret
        // follows it.
        MarkedRow("hour", "x|", vbs("Functions > Date-Time > Hour"), "xMyVar=Hour(Time)|");
        MarkedRow("imp", "x|", vbs("Functions > Imp"), "xResult=<ExpressionA> Imp <ExpressionB>|");
        MarkedRow("instr", "x|", vbs("Functions > String > Instr"),
                  "xMyPos=Instr(Start, SearchString, SearchChar, 1)|");
        // Around the selection, or the template.
        MarkedRow("asc around the selection", "x[abc]", vbs("Functions > String > Asc"), "xAsc(abc)|");
        // Without a selection the same node writes its template and selects the placeholder. With
        // "abc" selected, the row before this one, the text goes between the brackets and the
        // caret behind them.
        MarkedRow("asc as a template", "x|", vbs("Functions > String > Asc"), "xAsc([String])");
        MarkedRow("log around a selection at the start", "[abc]", vbs("Functions > Numeric > Log"),
                  " Log(abc)|");
        MarkedRow("ltrim", "x|", vbs("Functions > String > LTrim"), "xLTrim([String])");
        // The assignment in front is kept in both forms: "abc" gives MyLengthVar=Len(abc), and no
        // selection gives the template with its placeholder selected.
        MarkedRow("len around the selection", "x[abc]", vbs("Functions > Numeric > Len"),
                  "xMyLengthVar=Len(abc)|");
        MarkedRow("len as a template", "x|", vbs("Functions > Numeric > Len"), "xMyLengthVar=Len([string])");
        MarkedRow("loadpicture", "x|", vbs("Functions > LoadPicture"), "xLoadPicture([PictureName])");
        MarkedRow("loadpicture around the selection", "x[p.gif]", vbs("Functions > LoadPicture"),
                  "xLoadPicture(p.gif)|");
        // Unlike Asc or Len, this node leaves the wrapped text selected. Its template, in the next
        // row, starts with a blank that the wrapped form lacks.
        MarkedRow("format percent selects the wrapped text", "x[abc]", vbs("Format > FormatPercent"),
                  "xFormatPercent([abc])");
        MarkedRow("format percent with its leading blank", "x|", vbs("Format > FormatPercent"),
                  "x FormatPercent([expression])");
        MarkedRow("array, caret between the brackets", "x|", vbs("Functions > Array"), "xArray(|)");
        // The wrapped text stays selected inside the brackets, while without a selection the caret
        // alone stands there, since Array has no placeholder.
        MarkedRow("array around the selection", "x[a, b]", vbs("Functions > Array"), "xArray([a, b])");
        MarkedRow("int around the selection", "x[3.5]", vbs("Functions > Int"), "xInt([3.5])");
        // Nothing.
        MarkedRow("cos writes nothing", "a[b]c", vbs("Functions > Numeric > Cos"), "a[b]c");
        // Like the Events group above, a node with children leaves the text and the selection as
        // they were.
        MarkedRow("a group writes nothing", "a[b]c", vbs("Functions > Numeric"), "a[b]c");
    }
    void vbscript() { testenv::RunTagRow(); }

    // The date-format menu pops up after "FormatDateTime(date," and its entry closes the call.
    void formatDateTime() {
        // The choice is queued before the double-click because the menu pops up during it. The log
        // then shows that exactly one menu appeared, and entry 0 supplies "vbLongDate" and the
        // closing bracket.
        vb::PopupScript::Queue("mnuUnderDateTime(0)");
        frmEdit* w = testenv::OpenEditor("x");
        QVERIFY(testenv::DoubleClickTag(vbs("Format > FormatDateTime")));
        QCOMPARE(vb::PopupScript::Log().size(), qsizetype(1));
        QCOMPARE(w->txtEdit->Text(), QString("xFormatDateTime(date, vbLongDate)"));
    }

    // The number dialog opens preset for numbers or currency; an open one keeps its number.
    void formatNumberPresets() {
        frmEdit* w = testenv::OpenEditor("1234.5");
        // Characters 0 to 3 are "1234", which the dialog must take over as its number.
        w->txtEdit->Select(0, 4);
        QVERIFY(testenv::DoubleClickTag(vbs("Format > FormatNumber")));
        frmNumber& dialog = frmNumber::instance();
        QVERIFY(dialog.Visible());
        QCOMPARE(dialog.txtNumber->Text(), QString("1234"));
        QCOMPARE(dialog.txtDigits->Text(), QString("0"));
        QVERIFY(dialog.optNumber->Value());
        // Character 5 is the "5" behind the point. If the open dialog took over the new selection,
        // its number would become "5"; it must still be "1234", while the digits go from 0 to 2
        // and the option changes to currency.
        w->txtEdit->Select(5, 1);
        QVERIFY(testenv::DoubleClickTag(vbs("Format > FormatCurrency")));
        QCOMPARE(dialog.txtNumber->Text(), QString("1234"));
        QCOMPARE(dialog.txtDigits->Text(), QString("2"));
        QVERIFY(dialog.optCurrency->Value());
        // Opening the dialog twice must not write to the page.
        QCOMPARE(w->txtEdit->Text(), QString("1234.5"));
    }
};

// QTEST_MAIN creates the QApplication that the windows need. The test class is defined in this
// source file with Q_OBJECT, so its moc file is included at the end.
QTEST_MAIN(TestScriptNodes)
#include "test_script_nodes.moc"
