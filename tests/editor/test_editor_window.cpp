// The editor window: a new window, the changed flag, block indent, Enter, right-click menus, closing.
#include "base/Globals.h"
#include "editor/PageWindowWarmUp.h"
#include "editor/frmEdit.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "platform/VbError.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/RichTextViewChecks.h"
#include "support/TestEnv.h"
#include "writing/mdlColor.h"

#include <QMdiArea>
#include <QtTest>

using namespace vb;

// Drives real editor windows through the main frame and checks what a user would see: text, caret,
// colours, tool states, status panels, menus and message boxes. Each test opens its windows, sends
// keys, clicks or direct calls, then compares both the window's own document state and the main
// frame's tools, since the two have to stay in step. The tests share global state such as options,
// fonts and the recolouring and insertion flags, so it is reset before each test and the editors
// are closed after it. Answers for message boxes and popup menus are queued before the action that
// opens them.
static bool saveEnabled() {
    return mainFrame().ToolEnabled("miFile", "miFSave");
}

class TestEditorWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    // Qt Test runs this before every test function and again before each data row, so a row starts
    // from loaded options and an empty popup script whatever the row before it changed. A test
    // that needs other option values sets the globals itself, after this has run and before it
    // opens a window.
    void init() {
        testenv::ResetCase();
        PopupScript::Clear();
        mdlOptions::ResetOptions();
        mdlOptions::LoadOptions();
    }
    // Runs after every test and data row, also when a check has failed and returned early, so the
    // tests need not close the windows they open.
    void cleanup() { testenv::CloseAllEditors(); }

    void noWindowMeansError91() {
        // The same question is asked in two ways: ActiveFormOrNull gives null when no editor is
        // open, while ActiveForm below raises an error.
        QVERIFY(!mainFrame().ActiveFormOrNull());
        // Starting from 0 makes a call that raises nothing fail the comparison with 91.
        int number = 0;
        try {
            mainFrame().ActiveForm();
        } catch (const VbError& e) {
            number = e.Number();
        }
        QCOMPARE(number, 91);
        // Set back to 0 so that the second comparison cannot pass on the number left by the first.
        number = 0;
        try {
            // The markup colours act on the active window, so without one the same error has to
            // come out of this call uncaught.
            mdlColor::SetMarkupColor2();
        } catch (const VbError& e) {
            number = e.Number();
        }
        QCOMPARE(number, 91);
    }

    // The font panel names the font only when the name is not empty and the size is above 1. Size
    // 1 counts as no choice just as an empty name does, so both of those rows expect the prompt
    // instead.
    void newWindow_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("panel");
        QTest::newRow("font set") << "Courier New" << 10 << "Courier New, 10 Point";
        QTest::newRow("no font") << "" << 10 << "Choose Font/Size";
        QTest::newRow("size 1") << "Courier New" << 1 << "Choose Font/Size";
    }
    void newWindow() {
        QFETCH(QString, font);
        QFETCH(int, size);
        QFETCH(QString, panel);
        gEditorFontName = font;
        // The data column is an int, while the option is a 16-bit integer, hence the cast.
        gEditorFontSize = static_cast<qint16>(size);
        auto* w = new frmEdit();
        mainFrame().ShowEditorWindow(w);
        // The addresses are compared, so the active form must be this very window and not just one
        // that looks the same.
        QCOMPARE(&mainFrame().ActiveForm(), w);
        QCOMPARE(w->Caption(), QString("Untitled"));
        QCOMPARE(w->objDocument().DocName, QString("Untitled"));
        QVERIFY(!w->objDocument().Changed);
        QVERIFY(!w->objDocument().Closing);
        // The document points back to its window, and this link must be in place as soon as the
        // window is shown.
        QCOMPARE(w->objDocument().DocumentForm.data(), w);
        QCOMPARE(w->sstabEdit->Tab(), 0);
        QCOMPARE(w->sstabEdit->TabCaption(0), QString("Source"));
        QCOMPARE(w->sstabEdit->TabCaption(1), QString("Preview"));
        QCOMPARE(mainFrame().ToolCaption("sb", "tFont"), panel);
        // Only the first row has a font the window can take over. The other two rows check the
        // panel text alone and make no claim about the font in the text box.
        if (!font.isEmpty() && size > 1) {
            QCOMPARE(w->txtEdit->FontName(), font);
            QCOMPARE(w->txtEdit->FontSize(), double(size));
        }
        // The word-wrap tool's check mark tells whether the new window wraps.
        QCOMPARE(mainFrame().ToolChecked("miWebPage", "miTurnWordWrapOff"), w->txtEdit->RightMargin() == 0);
        QVERIFY(mainFrame().ToolEnabled("miEdit", "miESelectAll"));
    }

    void warmUpShowsNothing() {
        // What the first page window needs is readied out of sight: no window, no focus, no title, no
        // widget left behind; the next page window still takes the options' font.
        const int widgets = QApplication::allWidgets().size();
        // These values are taken before the warm-up starts, because only a comparison of before
        // and after shows that it left nothing behind.
        const int windows = QGuiApplication::allWindows().size();
        QWidget* const focus = QApplication::focusWidget();
        const QString title = mainFrame().windowTitle();
        PageWindowWarmUp::Start(mainFrame());
        // The wait keeps the event loop running, so work that Start has put off to a later event
        // can happen before the comparisons.
        QTest::qWait(200);
        QCOMPARE(QApplication::allWidgets().size(), widgets);
        QCOMPARE(QGuiApplication::allWindows().size(), windows);
        QCOMPARE(QApplication::focusWidget(), focus);
        QCOMPARE(mainFrame().windowTitle(), title);
        QVERIFY(!mainFrame().ActiveFormOrNull());
        // The font is chosen after the warm-up, so a window that held on to font settings from the
        // warm-up would fail here.
        gEditorFontName = QStringLiteral("Courier New");
        gEditorFontSize = 12;
        frmEdit* w = testenv::OpenEditor();
        QCOMPARE(w->txtEdit->FontName(), QStringLiteral("Courier New"));
        QCOMPARE(w->txtEdit->FontSize(), 12.0);
    }

    // A right margin of 0 means that lines wrap at the view's edge, and 10000000 is so wide that
    // they do not wrap. The option is read when a window opens: changing it for the second window
    // leaves the first one wrapping.
    void wordWrapFollowsTheOption() {
        gWordWrap = true;
        frmEdit* a = testenv::OpenEditor();
        QCOMPARE(a->txtEdit->RightMargin(), 0);
        QVERIFY(testenv::ViewWraps(*a->txtEdit));
        gWordWrap = false;
        frmEdit* b = testenv::OpenEditor();
        QCOMPARE(b->txtEdit->RightMargin(), 10000000);
        QVERIFY(!testenv::ViewWraps(*b->txtEdit));
        // The menu's caption and check mark, and the status panel, follow the active window and each switch.
        struct State {
            bool wraps;
            const char* caption;
            const char* panel;
        };
        // A failed QCOMPARE returns only from this lambda. The failure is recorded, but the test
        // goes on with its next step.
        const auto shows = [](const State& s) {
            QCOMPARE(mainFrame().ToolChecked("miWebPage", "miTurnWordWrapOff"), s.wraps);
            QCOMPARE(mainFrame().ToolCaption("miWebPage", "miTurnWordWrapOff"), QString(s.caption));
            QCOMPARE(mainFrame().ToolCaption("sb", "tWordWrap"), QString(s.panel));
        };
        // The menu caption names what a click would do, while the check mark and the panel tell
        // the present state. With wrapping on, the caption therefore says "Off" and the panel says
        // "On".
        const State on{true, "Turn &Word Wrap Off", "Word Wrap On"},
            off{false, "Turn &Word Wrap On", "Word Wrap Off"};
        // The window opened last is the active one, so the tools show the second window's state
        // first.
        shows(off);
        mainFrame().ActivateEditorWindow(a);
        shows(on);
        // DoWordWrap switches the active window over, so two calls in a row bring it back to where
        // it was.
        mainFrame().DoWordWrap();
        shows(off);
        mainFrame().DoWordWrap();
        shows(on);
    }

    void typingMarksTheDocumentChanged() {
        frmEdit* w = testenv::OpenEditor("abc");
        // Works out the menu states for the unchanged document, so that Save is known to be
        // disabled before the key is typed.
        mainFrame().SetupCSMenus();
        QVERIFY(!saveEnabled());
        w->txtEdit->SetFocus();
        // The key goes to the inner view, as real typing does. OpenEditor without a caret position
        // leaves the caret at the end of the text, so "d" lands after "abc".
        QTest::keyClicks(w->txtEdit->view(), "d");
        QVERIFY(w->objDocument().Changed);
        QVERIFY(saveEnabled());
        QCOMPARE(w->txtEdit->Text(), QString("abcd"));
    }

    // While gRecoloring is set, a write to the text box does not count as a change by the user,
    // not even one that alters the text as here. Code that sets the flag must therefore keep it on
    // only around its own colouring.
    void colouringLeavesTheChangedFlagAlone() {
        frmEdit* w = testenv::OpenEditor("abc");
        gRecoloring = true;
        w->txtEdit->Select(0, 3);
        w->txtEdit->SetSelText("xyz");
        // Cleared before the checks, because a failed check returns at once and would leave the
        // flag set.
        gRecoloring = false;
        QVERIFY(!w->objDocument().Changed);
        QVERIFY(!saveEnabled());
    }

    void writesUnderTheInsertionFlagMarkChangedWhenTheyEnd() {
        frmEdit* w = testenv::OpenEditor("abc");
        // A marker text: moving the caret normally writes the line and column into this panel, so
        // finding "before" still there proves that no update ran.
        mainFrame().SetToolCaption("sb", "tStatus", "before");
        {
            // The guard holds gInsertInProgress for its scope. Writes made meanwhile are
            // remembered, and the document is marked as changed only when the guard is destroyed.
            InsertGuard guard;
            w->txtEdit->SetSelText("<b></b>");
            QVERIFY(!w->objDocument().Changed);
            QCOMPARE(mainFrame().ToolCaption("sb", "tStatus"), QString("before")); // no line/column update
        }
        // The guard's scope has ended, so the flag is down and the postponed mark and Save state
        // have to be there.
        QVERIFY(!gInsertInProgress);
        QVERIFY(w->objDocument().Changed);
        QVERIFY(saveEnabled());
        // A guard that wrote nothing marks nothing.
        w->objDocument().Changed = false;
        { InsertGuard guard; }
        QVERIFY(!w->objDocument().Changed);
        // The flag is cleared on every path.
        try {
            InsertGuard guard;
            // Raise throws, and unwinding the stack destroys the guard, which is how the flag gets
            // cleared on the error path.
            Raise(5);
        } catch (const VbError&) {
        }
        QVERIFY(!gInsertInProgress);
    }

    void lineAndColumn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("status");
        QTest::newRow("start") << "ab\r\ncd" << 0 << "Line: 1   Col: 1";
        QTest::newRow("second line") << "ab\r\ncd" << 5 << "Line: 2   Col: 2";
        QTest::newRow("end of first") << "ab\r\ncd" << 2 << "Line: 1   Col: 3";
        // A single line feed takes one unit instead of two, so the same place after "c" is caret 4
        // here and not 5.
        QTest::newRow("lone lf") << "ab\ncd" << 4 << "Line: 2   Col: 2";
        // A character is one column, however many units of the text it takes.
        QTest::newRow("after an emoji") << "x\r\n😀y" << 5 << "Line: 2   Col: 2";
        // Each emoji takes two units, so caret 4 has two characters before it and the column is 3,
        // not 5.
        QTest::newRow("after two emoji") << "😀😀y" << 4 << "Line: 1   Col: 3";
        QTest::newRow("after a combining mark") << "e\u0301t" << 2 << "Line: 1   Col: 2";
        // The thumb and its skin tone take two units each but are seen as one character, so caret
        // 4 is still column 2.
        QTest::newRow("after an emoji with a skin tone") << "👍🏽!" << 4 << "Line: 1   Col: 2";
        QTest::newRow("accented letters of one unit") << "éèx" << 2 << "Line: 1   Col: 3";
    }
    void lineAndColumn() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, status);
        // The window opens with its caret at 1, a position no row asks for, so SetSelStart below
        // is a real move in each row and has to update the position texts.
        frmEdit* w = testenv::OpenEditor(text, 1);
        w->txtEdit->SetSelStart(caret);
        // The position is shown twice, in the window's own label and in the main frame's status
        // panel, and both must agree.
        QCOMPARE(w->lblPos->Caption(), status);
        QCOMPARE(mainFrame().ToolCaption("sb", "tStatus"), status);
    }

    void blockIndentAndOutdent() {
        frmEdit* w = testenv::OpenEditor("one\r\ntwo\r\nthree\r\nfour");
        w->txtEdit->Select(5, 12); // "two\r\nthree\r\n" up to the start of "four"
        w->txtEdit->SetFocus();
        QTest::keyClick(w->txtEdit->view(), Qt::Key_Tab);
        // The selection ends exactly at the start of "four", and that line is indented too. The
        // selection then covers the new tabs and grows from 12 to 15 characters, so a second key
        // press acts on the same lines.
        QCOMPARE(w->txtEdit->Text(), QString("one\r\n\ttwo\r\n\tthree\r\n\tfour"));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(5));
        QCOMPARE(w->txtEdit->SelText(), QString("\ttwo\r\n\tthree\r\n\t"));
        // Shift+Tab undoes the step exactly: "four" loses its tab again although the selection
        // reached only past that tab, and the selection shrinks back to 12 characters.
        QTest::keyClick(w->txtEdit->view(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w->txtEdit->Text(), QString("one\r\ntwo\r\nthree\r\nfour"));
        QCOMPARE(w->txtEdit->SelText(), QString("two\r\nthree\r\n"));
        // Shift+Tab with nothing selected changes nothing; Tab types a tab.
        w->txtEdit->SetSelStart(0);
        QTest::keyClick(w->txtEdit->view(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(w->txtEdit->Text(), QString("one\r\ntwo\r\nthree\r\nfour"));
        QTest::keyClick(w->txtEdit->view(), Qt::Key_Tab);
        QCOMPARE(w->txtEdit->Text(), QString("\tone\r\ntwo\r\nthree\r\nfour"));
    }

    // Space over a selection takes one tab from each line instead of replacing the selected text
    // with a blank. A line without a leading tab keeps its first character.
    void spaceOverASelectionOutdents_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::newRow("tabbed block") << "\ta\r\n\tb"
                                      << "a\r\nb";
        QTest::newRow("first line without tab") << "a\r\n\tb"
                                                << "a\r\nb";
    }
    void spaceOverASelectionOutdents() {
        QFETCH(QString, text);
        QFETCH(QString, after);
        frmEdit* w = testenv::OpenEditor(text);
        w->txtEdit->SelectAll();
        w->txtEdit->SetFocus();
        QTest::keyClick(w->txtEdit->view(), Qt::Key_Space);
        QCOMPARE(w->txtEdit->Text(), after);
    }

    // Enter copies the tabs that lead the current line and turns a lone "endif" before the caret
    // into "End If". In the row "two tabs" the caret moves from 9 past the line break to 11 and
    // past two copied tabs to 13.
    void enter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        // The line after a corrected "End If" starts without the tab: the corrected line ends at
        // 15, and the line break puts the caret at 17.
        QTest::newRow("endif") << "\tx = 1\r\n\tendif" << 14 << "\tx = 1\r\n\tEnd If\r\n" << 17;
        QTest::newRow("EndIf mixed case") << "endIF" << 5 << "End If\r\n" << 8;
        // The word is corrected only when it stands alone, so a letter in front of it or a blank
        // after it, as in the next row, leaves it as typed.
        QTest::newRow("endif after letter") << "xendif" << 6 << "xendif\r\n" << 8;
        QTest::newRow("endif then blank") << "endif " << 6 << "endif \r\n" << 8;
        QTest::newRow("two tabs") << "a\r\n\t\tline" << 9 << "a\r\n\t\tline\r\n\t\t" << 13;
        QTest::newRow("blanks not copied") << "  line" << 6 << "  line\r\n" << 8;
        QTest::newRow("first line tabs") << "\tx" << 2 << "\tx\r\n\t" << 5;
        // Only tabs before the caret are copied. At caret 0 there are none, so "x" keeps its
        // single tab; at caret 1, in the next row, the one tab is copied and the caret ends behind
        // it at 4.
        QTest::newRow("caret 0") << "\tx" << 0 << "\r\n\tx" << 2;
        QTest::newRow("caret 1") << "\tx" << 1 << "\t\r\n\tx" << 4;
    }
    void enter() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        frmEdit* w = testenv::OpenEditor(text, caret);
        w->txtEdit->SetFocus();
        QTest::keyClick(w->txtEdit->view(), Qt::Key_Return);
        QCOMPARE(w->txtEdit->Text(), after);
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(caretAfter));
    }

    // The menu depends on what is around the caret: a selection gives the font menu, a caret right
    // after "<td" in any letter case gives the table menu, and the rest gives the insert menu. The
    // paste column is checked for the insert menu only.
    void rightClickMenus_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("paste");
        QTest::newRow("after <td") << "<tr><td" << 7 << 0 << false << "mnuTableAttributes" << false;
        QTest::newRow("after <TD upper") << "<tr><TD" << 7 << 0 << true << "mnuTableAttributes" << false;
        QTest::newRow("elsewhere, clipboard") << "<p>hello" << 8 << 0 << true << "mnuInsert" << true;
        QTest::newRow("elsewhere, empty clipboard") << "<p>hello" << 8 << 0 << false << "mnuInsert" << false;
        // At caret 2 the paste item is expected even with an empty clipboard, unlike at caret 8 in
        // the row above.
        QTest::newRow("first characters") << "<p>hello" << 2 << 0 << false << "mnuInsert" << true;
        QTest::newRow("selection") << "<p>hello" << 3 << 5 << false << "mnuFont" << false;
    }
    void rightClickMenus() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(bool, clipboard);
        QFETCH(QString, menu);
        QFETCH(bool, paste);
        if (clipboard)
            Clipboard::SetText("x");
        else
            Clipboard::Clear();
        frmEdit* w = testenv::OpenEditor(text);
        w->txtEdit->Select(selStart, selLength);
        // Mouse events of a scrolling view arrive at its viewport, so the click is sent there. The
        // point is near the top left corner, and the click must not move the caret to it.
        QTest::mouseClick(w->txtEdit->view()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        // The log keeps which items were visible and enabled while the menu was open. The menu
        // objects cannot tell this later, since their state is put back once the popup ends.
        auto& log = PopupScript::Log();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].menu, menu);
        if (menu == "mnuTableAttributes") {
            QVERIFY(!log[0].enabledItems.contains("mnuTablePad"));
            QVERIFY(!log[0].enabledItems.contains("mnuTableSpace"));
            QVERIFY(mainFrame().mnuTablePad->isEnabled()); // enabled again afterwards
        }
        if (menu == "mnuInsert") QCOMPARE(log[0].visibleItems.contains("mnuInsertPaste"), paste);
        if (menu == "mnuFont") {
            for (const char* item :
                 {"mnuFormatDefinition", "mnuFormatCut", "mnuFormatCopy", "mnuFormatInsert"})
                QVERIFY(log[0].visibleItems.contains(item));
        }
        // The caret stays; the optional items are hidden again.
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(selStart));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(selLength));
        QVERIFY(!mainFrame().mnuInsertPaste->isVisible());
        QVERIFY(!mainFrame().mnuFormatCut->isVisible());
    }

    void pasteFromTheRightClickMenu() {
        Clipboard::SetText("<br>");
        frmEdit* w = testenv::OpenEditor("<p>hello");
        // The choice has to be queued before the click, because the popup opens and is answered
        // within it.
        PopupScript::Queue("mnuInsertPaste");
        QTest::mouseClick(w->txtEdit->view()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(w->txtEdit->Text(), QString("<p>hello<br>"));
    }

    void closingAChangedWindow_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<bool>("closes");
        QTest::newRow("no") << int(vbNo) << false << true;
        QTest::newRow("cancel") << int(vbCancel) << false << false;
        QTest::newRow("yes untitled, save as cancelled") << int(vbYes) << false << false;
        QTest::newRow("yes titled") << int(vbYes) << true << true;
    }
    void closingAChangedWindow() {
        QFETCH(int, answer);
        QFETCH(bool, titled);
        QFETCH(bool, closes);
        // The file starts as "old" in every row, so its content afterwards tells whether closing
        // has written it.
        QString file = testenv::MakeFolder("close") + "/page.asp";
        testenv::WriteFile(file, "old");
        frmEdit* w = testenv::OpenEditor("new text");
        // A document counts as titled when the text box has a file name. Without one, answering
        // Yes leads to the Save As dialog.
        if (titled) w->txtEdit->FileName = file;
        w->objDocument().Changed = true;
        Dialogs::QueueMsgBoxAnswer(answer);
        // The pointer turns null when the window is destroyed, so it can be tested after Unload,
        // when w itself may no longer be valid.
        QPointer<frmEdit> alive(w);
        bool closed = Unload(w);
        QCOMPARE(closed, closes);
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, QString("Do you want to save the current document?"));
        QCOMPARE(boxes[0].title, QString("Editor"));
        // The third button is Cancel, so pressing Enter without reading keeps the window and its
        // text.
        QCOMPARE(boxes[0].buttons, int(vbYesNoCancel | vbExclamation | vbDefaultButton3));
        if (answer == vbYes && !titled) {
            QCOMPARE(Dialogs::Log().last().kind, QString("Save")); // the Save As dialog, cancelled
            QVERIFY(mainFrame().Cancel);
        }
        // Only Yes on a titled document writes the file; in the other three rows the old content
        // must survive.
        QCOMPARE(testenv::ReadFile(file), QByteArray(answer == vbYes && titled ? "new text" : "old"));
        if (closes) {
            QCOMPARE(mainFrame().ToolCaption("sb", "tStatus"), QString());
            QCOMPARE(mainFrame().EditorWindows().size(), 0);
            QVERIFY(!mainFrame().ToolEnabled("miFile", "miClose"));
        } else {
            QVERIFY(alive);
            // A refused close must take back the closing mark, and Changed stays true because
            // nothing was saved.
            QVERIFY(!w->objDocument().Closing);
            QVERIFY(w->objDocument().Changed);
            QCOMPARE(w->txtEdit->Text(), QString("new text"));
        }
    }

    void closingAnUnchangedWindowAsksNothing() {
        frmEdit* w = testenv::OpenEditor("x");
        QVERIFY(Unload(w));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void markupPalette_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<qint32>("color");
        QTest::addColumn<bool>("bold");
        // The values hold blue in the high byte and red in the low one, so 0x0000FF is pure red
        // and entry 1, 0xFF3838, is mostly blue.
        const qint32 colors[] = {0xFF3838, 0xBB00BB, 0xB20000, 0x8F8950, 0x9900FF, 0xAC0000,
                                 0x36577C, 0x000000, 0xAAAAFF, 0x293778, 0x118111, 0x910091,
                                 0x004FFF, 0x217FFF, 0xF400FF, 0x0000FF};
        // Palette entries count from 1 and the array from 0. Entry 8, black, is the only one
        // expected to be bold.
        for (int i = 1; i <= 16; ++i)
            QTest::addRow("entry %d", i) << i << colors[i - 1] << (i == 8);
    }
    void markupPalette() {
        QFETCH(int, entry);
        QFETCH(qint32, color);
        QFETCH(bool, bold);
        frmEdit* w = testenv::OpenEditor("");
        mdlColor::SetMarkupColor(entry);
        // With nothing selected, the colour set before applies to the text written next at the
        // caret.
        w->txtEdit->SetSelText("<tag>");
        QCOMPARE(w->txtEdit->ColorAt(0), OleColor(color));
        QCOMPARE(w->txtEdit->BoldAt(0), bold);
    }

    void entryEightThenAnotherKeepsBold() {
        frmEdit* w = testenv::OpenEditor("body");
        w->txtEdit->SelectAll();
        mdlColor::SetMarkupColor8();
        // Entry 16 sets only the colour and does not take bold away, so the bold from entry 8
        // remains. Code that colours the same text twice has to clear bold itself.
        mdlColor::SetMarkupColor16();
        QCOMPARE(w->txtEdit->ColorAt(0), OleColor(0x0000FF));
        QVERIFY(w->txtEdit->BoldAt(0));
    }

    void twoWindowsSaveFollowsTheActiveOne() {
        frmEdit* a = testenv::OpenEditor("a");
        frmEdit* b = testenv::OpenEditor("b");
        // Changes the document of the window that is not active, which must not enable Save for
        // the other one.
        a->objDocument().Changed = true;
        mainFrame().ActivateEditorWindow(b);
        mainFrame().SetupCSMenus();
        QVERIFY(!saveEnabled());
        mainFrame().ActivateEditorWindow(a);
        QVERIFY(saveEnabled()); // activation recomputes the states
        QCOMPARE(&mainFrame().ActiveForm(), a);
    }
};

// The macro supplies main with a QApplication. The .moc include after it is needed because a class
// with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestEditorWindow)
#include "test_editor_window.moc"
