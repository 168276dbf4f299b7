// The ASP Code toolbar, the ASP menu, the Item Replace Assistant and the server encoder calls, driven
// through the command bar's tool names.
#include "assistants/server/frmPageCounter.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "editor/frmReplace.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/CommandDispatch.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// The colour the tests expect on the script markup the tools insert. Characters that must stay
// plain are compared with 0 instead, and the line written by the Item Replace Assistant has a
// colour of its own.
constexpr OleColor kScript = 0xFF3838;

// Opens text with a selection, clicks a tool and checks the text and the selection it leaves.
void runTool(const QString& tool, const QString& text, int selStart, int selLength, const QString& after,
             int newStart, int newLength) {
    // A failing QVERIFY2 or QCOMPARE returns from this helper and not from the test that called
    // it. Both callers make it their last statement, so nothing runs on after a failure; code
    // added behind such a call would run regardless.
    frmEdit* w = testenv::OpenEditor(text);
    w->txtEdit->Select(selStart, selLength);
    QVERIFY2(CommandDispatch::Dispatch(tool), qPrintable(tool));
    QCOMPARE(w->txtEdit->Text(), after);
    // QCOMPARE wants the same type on both sides, so the int from the table is converted to the
    // type of the editor's positions.
    QCOMPARE(w->txtEdit->SelStart(), qsizetype(newStart));
    QCOMPARE(w->txtEdit->SelLength(), qsizetype(newLength));
    QVERIFY(Dialogs::MessageBoxes().isEmpty());
}

// Shared by aspToolbar_data and aspMenu_data. QTest takes the values of a row in the order the
// columns are added here, and QFETCH finds them by name and type, so a change here has to be
// carried into the rows of both tables and into both test bodies.
void addToolColumns() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("newStart");
    QTest::addColumn<int>("newLength");
}

} // namespace

// Table-driven tests send a tool name through runTool and compare text and selection, while
// separate tests cover what that helper does not look at: colours, the clipboard, dialogs, and
// commands given with no editor open. Positions count a line break as two characters, since the
// texts use \r\n.
class TestAspCommands : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test. The result of mainFrame() is dropped, but the call means
    // the frame has been asked for before runTool goes straight to CommandDispatch without it.
    void initTestCase() {
        testenv::Init();
        mainFrame();
    }
    // QTest calls init and cleanup around each row of a table, not once per test function, so a
    // row starts without the message boxes or editors of the row before it. cleanup also runs
    // after a failed check.
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }

    void aspToolbar_data() {
        addToolColumns();
        // The placeholder is left selected so that typing replaces it: "IF " is 3 characters and
        // "Put Test Here" is 13.
        QTest::newRow("If-Then-Else, empty document")
            << "cbASPIfThenElse"
            << "" << 0 << 0 << "IF Put Test Here THEN\r\n\r\nELSE\r\n\r\nEND IF\r\n"
            << 3 << 13;
        QTest::newRow("If-Then-Else after text")
            << "cbASPIfThenElse"
            << "<% x" << 3 << 1 << "<% IF Put Test Here THEN\r\n\r\nELSE\r\n\r\nEND IF\r\n"
            << 6 << 13;
        // "DO WHILE" is 8 characters, the break 2 and the tab 1, which puts the caret at 11. In
        // the next row the insertion begins at 3, hence 14.
        QTest::newRow("Do While, empty document: caret after the tab")
            << "cbASPDoWhile"
            << "" << 0 << 0 << "DO WHILE\r\n\t\r\n\r\nLOOP" << 11 << 0;
        QTest::newRow("Do While inside text")
            << "cbASPDoWhile"
            << "a\r\nb" << 3 << 0 << "a\r\nDO WHILE\r\n\t\r\n\r\nLOOPb" << 14 << 0;
        QTest::newRow("For - Next, empty document")
            << "cbASPForNext"
            << "" << 0 << 0 << "For x=1 TO PutHighNumberHere\r\n\r\n\r\nNEXT" << 11 << 17;
        QTest::newRow("Response.Write placeholder")
            << "cbASP(Response"
            << "ab" << 1 << 0 << "aResponse.Write (\"PutDataHere\")\r\nb" << 18 << 11;
        // The break is dropped and the quotes are doubled for a VBScript string. The selected
        // length stays 13 by coincidence: two characters go with the break and two come with the
        // doubled quotes. The start is 17 because Response.Write (" comes before the data.
        QTest::newRow("Response.Write over say \"hi\" on two lines")
            << "cbASP(Response"
            << "say \"hi\"\r\nnow" << 0 << 13 << "Response.Write (\"say \"\"hi\"\"now\")\r\n"
            << 17 << 13;
        // The data also occurs inside the statement's own name, at 9. The selection has to land on
        // the argument at 17, so looking for the first match in the written text would fail here.
        QTest::newRow("Response.Write over a word of its own statement")
            << "cbASP(Response"
            << "Write" << 0 << 5 << "Response.Write (\"Write\")\r\n"
            << 17 << 5;
        // The caret moves to the start of the following line: that line began at 3 and the new
        // apostrophe shifts it to 4. The last line has no successor, so in the next row the caret
        // ends up at the end of the text.
        QTest::newRow("comment the caret's line") << "cbASPASPComment"
                                                  << "a\r\nb" << 1 << 0 << "'a\r\nb" << 4 << 0;
        QTest::newRow("comment the last line") << "cbASPASPComment"
                                               << "a\r\nb" << 3 << 0 << "a\r\n'b" << 5 << 0;
        // The six selected characters stop right before c, at the start of its line, and that line
        // is commented as well.
        QTest::newRow("comment a selection ending with a break")
            << "cbASPASPComment"
            << "a\r\nb\r\nc" << 0 << 6 << "'a\r\n'b\r\n'c" << 1 << 0;
        // Nine of the ten characters are selected, which leaves out the final c. A line touched by
        // the selection loses its apostrophe even when it is not selected to its end.
        QTest::newRow("uncomment that selection") << "cbASPUnComment"
                                                  << "'a\r\n'b\r\n'c" << 0 << 9 << "a\r\nb\r\nc" << 0 << 0;
        QTest::newRow("uncomment keeps a first character that is no apostrophe")
            << "cbASPUnComment"
            << "x\r\n'b" << 0 << 5 << "x\r\nb" << 0 << 0;
        // Unlike commenting, which falls back on the caret's line, uncommenting with an empty
        // selection changes nothing.
        QTest::newRow("uncomment without a selection") << "cbASPUnComment"
                                                       << "'a" << 0 << 0 << "'a" << 0 << 0;
        QTest::newRow("<%") << "cbASP<%"
                            << "" << 0 << 0 << "<% \r\n"
                            << 5 << 0;
        QTest::newRow("%>") << "cbASP%>"
                            << "x" << 1 << 0 << "x %> \r\n"
                            << 7 << 0;
        // The selection goes together with one character on either side of it, here the two
        // brackets.
        QTest::newRow("Clear) around a selection") << "cbASPClear)"
                                                   << "a(xy)b" << 2 << 2 << "ab" << 1 << 0;
        // A neighbouring break counts as one unit. Before y stands \n, and its \r is removed with
        // it, so that no half break stays behind; b is the neighbour on the other side.
        QTest::newRow("Clear) takes whole line breaks") << "cbASPClear)"
                                                        << "a\r\nyb" << 3 << 1 << "a" << 1 << 0;
        QTest::newRow("Clear) with nothing selected") << "cbASPClear)"
                                                      << "a(x)b" << 2 << 0 << "a(x)b" << 2 << 0;
    }
    void aspToolbar() {
        QFETCH(QString, tool);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        runTool(tool, text, selStart, selLength, after, newStart, newLength);
    }

    // The flag is true where text typed after the tool must carry on in the script colour. Rows
    // with false leave the typing colour unchecked; they do not assert that it is a different one.
    void aspToolbarColours_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("scriptColourGoesOn");
        QTest::newRow("<%") << "cbASP<%" << true;
        QTest::newRow("%>") << "cbASP%>" << true;
        QTest::newRow("If-Then-Else") << "cbASPIfThenElse" << false;
        QTest::newRow("Do While") << "cbASPDoWhile" << false;
        QTest::newRow("For - Next") << "cbASPForNext" << false;
        QTest::newRow("Response.Write") << "cbASP(Response" << false;
    }
    void aspToolbarColours() {
        QFETCH(QString, tool);
        QFETCH(bool, scriptColourGoesOn);
        frmEdit* w = testenv::OpenEditor("");
        mainFrame().DispatchCommandTool(tool);
        const QString& text = w->txtEdit->Text();
        // Blanks, tabs and breaks are skipped, so their colour is free to differ.
        for (qsizetype i = 0; i < text.size(); ++i)
            if (!text.at(i).isSpace()) QCOMPARE(w->txtEdit->ColorAt(i), OleColor(kScript));
        // Replacing the empty selection stands in for typing at the place where the tool left the
        // caret.
        if (scriptColourGoesOn) {
            w->txtEdit->SetSelText("z");
            QCOMPARE(w->txtEdit->ColorAt(text.size() - 1), OleColor(kScript));
        }
    }

    // No editor is opened here, and cleanup closed those of the test before. The commands have to
    // return quietly, with no message to the user.
    void aspToolbarWithoutEditor() {
        for (const char* tool :
             {"cbASPIfThenElse", "cbASPDoWhile", "cbASPASPComment", "cbASP(Response", "cbASPClear)"})
            mainFrame().DispatchCommandTool(QLatin1String(tool));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void aspMenu_data() {
        addToolColumns();
        QTest::newRow("Session Definition") << "miSessionDefinition"
                                            << "" << 0 << 0 << "MyVar=Session(\"\") " << 15 << 0;
        // At the very start of the document a blank is written before the tag, which moves
        // VBSCRIPT to 15. After existing text, as in the next row, there is no such blank: 3
        // characters of text and 14 of markup give 17.
        QTest::newRow("VB Script Header at the start") << "miVBScriptHeader"
                                                       << "" << 0 << 0 << " <%@ LANGUAGE=\"VBSCRIPT\" %>\r\n"
                                                       << 15 << 8;
        QTest::newRow("VB Script Header after text") << "miVBScriptHeader"
                                                     << "x\r\n"
                                                     << 3 << 0 << "x\r\n<%@ LANGUAGE=\"VBSCRIPT\" %>\r\n"
                                                     << 17 << 8;
        // The selected abc is replaced, not wrapped, and the language name is left selected for
        // changing.
        QTest::newRow("Script Runat over a selection")
            << "miScriptRunat"
            << "x abc" << 2 << 3 << "x <SCRIPT Runat=SERVER LANGUAGE=VBSCRIPT>\r\n"
            << 32 << 8;
        QTest::newRow("Open Script over a word") << "miOpenScript"
                                                 << "a word b" << 2 << 4 << "a <% \r\n b" << 7 << 0;
        // This menu item writes no blanks around the closing mark, whereas the toolbar's %> puts
        // one on either side.
        QTest::newRow("Close Script") << "miCloseScript"
                                      << "a" << 1 << 0 << "a%>\r\n"
                                      << 5 << 0;
        // Three blanks go between the marks and the caret stands after the first: 10 plus the 3
        // characters of "<% ".
        QTest::newRow("Surround, nothing selected")
            << "miSurround"
            << "0123456789abc" << 10 << 0 << "0123456789<%   %>abc" << 13 << 0;
        QTest::newRow("Surround x = 1") << "miSurround"
                                        << "a x = 1 b" << 2 << 5 << "a <% x = 1 %> b" << 5 << 5;
        // The blank put in front at the start of the document shifts the selection to 4; with text
        // before it, as in the row above, only the opening mark counts: 2 + 3 = 5.
        QTest::newRow("Surround at the start") << "miSurround"
                                               << "x = 1" << 0 << 5 << " <% x = 1 %>" << 4 << 5;
        QTest::newRow("Convert: Response.write lines")
            << "miResponseWrite-ReplaceDoubleQuotes"
            << "a\r\nb" << 0 << 4 << "Response.write (\"a\")\r\nResponse.write (\"b\")" << 0 << 0;
        QTest::newRow("HTML Encode, nothing selected")
            << "miHTMLEncode"
            << "" << 0 << 0 << "<% Server.HTMLEncode (\"\") %>" << 23 << 0;
        QTest::newRow("URL Encode, nothing selected")
            << "miURLEncode"
            << "ab" << 1 << 0 << "a<% Server.URLEncode (\"\") %>b" << 23 << 0;
        // URL Encode keeps the word selected inside the quotes, at 2 + 22 = 24. HTML Encode, in
        // the next row, leaves an empty selection behind the word instead, at 2 + 23 + 4 = 29.
        QTest::newRow("URL Encode a word")
            << "miURLEncode"
            << "x name y" << 2 << 4 << "x <% Server.URLEncode (\"name\") %> y" << 24 << 4;
        QTest::newRow("HTML Encode a word: caret after it")
            << "miHTMLEncode"
            << "x name y" << 2 << 4 << "x <% Server.HTMLEncode (\"name\") %> y" << 29 << 0;
        // The break is kept inside the quotes, unlike with Response.Write. The caret is at 28: one
        // leading blank, 23 characters of markup and the 4 selected ones.
        QTest::newRow("HTML Encode over two lines")
            << "miHTMLEncode"
            << "a\r\nb" << 0 << 4 << " <% Server.HTMLEncode (\"a\r\nb\") %>" << 28 << 0;
    }
    void aspMenu() {
        QFETCH(QString, tool);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        runTool(tool, text, selStart, selLength, after, newStart, newLength);
    }

    void surroundColours() {
        frmEdit* w = testenv::OpenEditor("0123456789abc", 10);
        mainFrame().DispatchCommandTool("miSurround");
        // The seven inserted characters, "<%   %>", take up 10 to 16, the blanks between the marks
        // included.
        for (qsizetype i = 10; i < 17; ++i)
            QCOMPARE(w->txtEdit->ColorAt(i), OleColor(kScript));
        // The caret is at 13, between the marks, and what is typed there must be plain although
        // its neighbours have the script colour.
        w->txtEdit->SetSelText("t");
        QCOMPARE(w->txtEdit->ColorAt(13), OleColor(0));

        frmEdit* v = testenv::OpenEditor("a x = 1 b");
        v->txtEdit->Select(2, 5);
        mainFrame().DispatchCommandTool("miSurround");
        for (qsizetype i = 2; i < 13; ++i) // the selection too
            QCOMPARE(v->txtEdit->ColorAt(i), OleColor(kScript));
    }

    void encoderColoursAndClipboard() {
        frmEdit* w = testenv::OpenEditor("");
        mainFrame().DispatchCommandTool("miHTMLEncode");
        // With nothing selected the whole call is 28 characters long; position 23 lies between its
        // quotes, where the typed q must come out plain.
        for (qsizetype i = 0; i < 28; ++i)
            QCOMPARE(w->txtEdit->ColorAt(i), OleColor(kScript));
        w->txtEdit->SetSelText("q");
        QCOMPARE(w->txtEdit->ColorAt(23), OleColor(0));

        // Wrapping a selection must not use up what the user has copied, so a known text is put on
        // the clipboard before the command and looked for after it.
        Clipboard::SetText("the user's clipboard");
        frmEdit* v = testenv::OpenEditor("x name y");
        v->txtEdit->Select(2, 4);
        mainFrame().DispatchCommandTool("miHTMLEncode");
        QCOMPARE(Clipboard::GetText(), QString("the user's clipboard"));
        // The word sits at 25 to 28 and is plain, while the markup at 2 and the closing quote at
        // 29 have the script colour.
        for (qsizetype i = 25; i < 29; ++i)
            QCOMPARE(v->txtEdit->ColorAt(i), OleColor(0));
        QCOMPARE(v->txtEdit->ColorAt(2), OleColor(kScript));
        QCOMPARE(v->txtEdit->ColorAt(29), OleColor(kScript));
    }

    void hitCounterNeedsTheDocumentsOwnFile() {
        gCurrentFile = testenv::Root() + "/other.asp"; // another file opened earlier does not count
        frmEdit* w = testenv::OpenEditor("x");
        mainFrame().DispatchCommandTool("miCreateASPHitCounter");
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, QString("You must save and name the file first."));
        QCOMPARE(boxes[0].title, QString("Webrix"));
        QCOMPARE(w->txtEdit->Text(), QString("x"));

        // Without this the box from the first attempt would still be listed and the check for an
        // empty list could not speak for the second one.
        Dialogs::ClearAll();
        w->txtEdit->FileName = testenv::Root() + "/page.asp";
        mainFrame().DispatchCommandTool("miCreateASPHitCounter");
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        // HasInstance is asked first because instance() creates the form when there is none, which
        // would hide that the command never opened it.
        QVERIFY(frmPageCounter::HasInstance() && frmPageCounter::instance().Visible());
        // The form stays open after the command, and cleanup closes editors only, so it is
        // unloaded here.
        frmPageCounter::UnloadDefault();
    }

    void replaceAssistant_data() {
        QTest::addColumn<QString>("var");
        QTest::addColumn<QString>("oldItem");
        QTest::addColumn<QString>("newItem");
        QTest::addColumn<QString>("written");
        QTest::newRow("ordinary") << "MyVar"
                                  << "old"
                                  << "new"
                                  << "MyVar = Replace(MyVar, \"old\", \"new\")";
        // Both items are doubled quote by quote: a lone quote becomes two, and with the enclosing
        // pair four. The variable name is written as typed, without quotes.
        QTest::newRow("quotes doubled") << "s"
                                        << "say \"hi\""
                                        << "\""
                                        << "s = Replace(s, \"say \"\"hi\"\"\", \"\"\"\")";
        // Empty boxes are not refused; the statement is written with its gaps.
        QTest::newRow("empty boxes") << ""
                                     << ""
                                     << ""
                                     << " = Replace(, \"\", \"\")";
    }
    void replaceAssistant() {
        QFETCH(QString, var);
        QFETCH(QString, oldItem);
        QFETCH(QString, newItem);
        QFETCH(QString, written);
        frmEdit* w = testenv::OpenEditor("a\r\n");
        // The script has to be queued before the command is sent, because a modal dialog holds up
        // the dispatch until something closes it. Here Apply does, which the HasInstance check at
        // the end confirms.
        QueueModalScript("frmReplace", [=](Form& f) {
            auto& r = static_cast<frmReplace&>(f);
            QCOMPARE(r.Caption(), QString("Item Replace Assistant"));
            r.txtVar->SetText(var);
            r.txtOld->SetText(oldItem);
            r.txtNew->SetText(newItem);
            r.cmdApply->DoClick();
        });
        mainFrame().DispatchCommandTool("miReplaceAssistant");
        QCOMPARE(w->txtEdit->Text(), "a\r\n" + written);
        QCOMPARE(w->txtEdit->SelStart(), w->txtEdit->Text().size());
        // The statement begins at 3, behind the text and its break, in its own colour. The typing
        // colour is back to 0 afterwards, so that following text does not take it over.
        QCOMPARE(w->txtEdit->ColorAt(3), OleColor(0xFF0000));
        QCOMPARE(w->txtEdit->SelColor(), OleColor(0));
        QVERIFY(!frmReplace::HasInstance());
    }

    void replaceAssistantCancelAndNoEditor() {
        frmEdit* w = testenv::OpenEditor("a");
        QueueModalScript("frmReplace", [](Form& f) {
            auto& r = static_cast<frmReplace&>(f);
            r.txtVar->SetText("v");
            r.cmdCancel->DoClick();
        });
        mainFrame().DispatchCommandTool("miReplaceAssistant");
        QCOMPARE(w->txtEdit->Text(), QString("a"));
        QVERIFY(!frmReplace::HasInstance());

        testenv::CloseAllEditors();
        // With no editor open the form is reached directly, not through the menu and not modally,
        // so no script is queued. Apply then has nowhere to write and just closes the form.
        frmReplace& r = frmReplace::instance();
        r.txtVar->SetText("v");
        r.cmdApply->DoClick();
        QVERIFY(!frmReplace::HasInstance()); // closed silently
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }
};

// Supplies main() with an application object and runs the private slots. The moc output is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestAspCommands)
#include "test_asp_commands.moc"
