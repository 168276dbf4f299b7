// The Table submenu: tag writers, the attributes written after TABLE or TD next to the caret, the cell
// dialogs opened on that word, the background colour, and Create Table From Text.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/MainMenus.h"
#include "support/TestEnv.h"

#include <QMenu>
#include <QtTest>

using namespace vb;

namespace {

// Drives the table commands of the main frame against a real editor and checks the text, the
// selection, the message boxes and the dialogs that result. The cases are mostly data-driven: a
// _data slot lists start states and expected results, and the slot of the same name opens an
// editor, runs one command and compares. Assistant dialogs are not opened; init() replaces their
// openers with recorders that append to m_opened, which the slots then compare. The colour dialog
// is answered from a queue filled before the command runs, and its use is read back from the
// dialog log.
const QString kTableMessage = "Insert Cursor Just to the Right of the 'TABLE' in the Table Tag";
const QString kCellMessage = "Insert Cursor Just to the Right of the 'TD' in a Table Tag";

// Expected table for the lines "a, b, c" and "d", with tabs between the fields. The first row has
// several fields, so its cells start on a new line, while the single field of the second row stays
// on the line of its tr tag.
const QString kFromTextExample = "<table>\r\n"
                                 "\t<tr>\r\n"
                                 "\t\t<td>a</td>\r\n"
                                 "\t\t<td>b</td><td>c</td></tr>\r\n"
                                 "\t<tr><td>d</td></tr>\r\n"
                                 "</table>\r\n";

} // namespace

class TestTableCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    // Qt Test calls this before each data row, so nothing recorded or switched on by one row
    // reaches the next.
    void init() {
        testenv::ResetCase();
        // Off by default, so that the background colour command goes through the colour dialog;
        // backgroundColourWebSafe() turns it on for itself.
        gWebSafeColors = false;
        mainFrame().AssistantOpeners.clear();
        m_opened.clear();
        for (const char* dialog : {"frmVert", "frmAlignHor", "frmWidth", "frmHeight", "frmSpacing",
                                   "frmPadding", "DoTableBgColor"})
            mainFrame().AssistantOpeners.insert(dialog, [this, dialog] { m_opened << dialog; });
    }
    void cleanup() { testenv::CloseAllEditors(); }

    // Table Tag and Table Row: a tag pair in the table colour around the selection, selected again, or
    // an empty pair with the caret inside it.
    void tagWriters_data() {
        QTest::addColumn<QString>("command"); // the hidden menu item
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("newStart");
        QTest::addColumn<int>("newLength");
        // Offsets count CR and LF separately: "a" is 0, the tag takes 1 to 7, the line break 8 and
        // 9, so the caret at 10 is at the start of the empty line.
        QTest::newRow("table, nothing selected: caret on the empty middle line")
            << "Table"
            << "ab" << 1 << 0 << "a<table>\r\n\r\n</table>b" << 10 << 0;
        QTest::newRow("table, abc selected again")
            << "Table"
            << "x abc" << 2 << 3 << "x <table>abc\r\n</table>" << 9 << 3;
        // A selection that starts at offset 0 gets a blank in front of the tag, so "abc" moves to
        // 8 (one blank and seven characters of tag). With nothing selected at offset 0 no blank is
        // added, as typingInsideAnEmptyTableIsBlack() shows.
        QTest::newRow("table, first word") << "Table"
                                           << "abc" << 0 << 3 << " <table>abc\r\n</table>" << 8 << 3;
        QTest::newRow("row, nothing selected: caret at the end of the <tr> line")
            << "Row"
            << "" << 0 << 0 << "\t<tr>\r\n\t</tr>\r\n"
            << 5 << 0;
        // The ten characters of the cell move from 1 to 6, behind the tab and the four characters
        // of the tr tag. The closing tag goes on its own line, followed by a line break.
        QTest::newRow("row, cell selected") << "Row"
                                            << "x<td>1</td>" << 1 << 10 << "x\t<tr><td>1</td>\r\n\t</tr>\r\n"
                                            << 6 << 10;
    }
    void tagWriters() {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        frmEdit* w = testenv::OpenEditor(text);
        w->txtEdit->Select(selStart, selLength);
        if (command == "Table")
            mainFrame().Table();
        else
            mainFrame().Row();
        QCOMPARE(w->txtEdit->Text(), after);
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(newStart));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(newLength));
        // The first "<" belongs to the opening tag and the last "</" to the closing tag, even
        // where the selected text holds tags of its own, as in the cell row.
        const qsizetype open = after.indexOf('<');
        const qsizetype close = after.lastIndexOf("</");
        QCOMPARE(w->txtEdit->ColorAt(open), OleColor(0xBB00BB));
        QCOMPARE(w->txtEdit->ColorAt(after.indexOf('>', close)), OleColor(0xBB00BB));
        // The character after the opening tag is the first one of the selection, which must not
        // take on the tag colour. With nothing selected a line break stands there, so there is no
        // text to check.
        if (selLength) QCOMPARE(w->txtEdit->ColorAt(after.indexOf('>', open) + 1), OleColor(0));
    }

    void typingInsideAnEmptyTableIsBlack() {
        frmEdit* w = testenv::OpenEditor("", 0);
        mainFrame().Table();
        w->txtEdit->SetSelText("x");
        // The text typed next lands at the caret the command left: seven characters of tag and two
        // of line break put the x at 9, where its colour is checked.
        QCOMPARE(w->txtEdit->Text(), QString("<table>\r\nx\r\n</table>"));
        QCOMPARE(w->txtEdit->ColorAt(9), OleColor(0));
    }

    // The attribute writers and the cell dialogs check the word left of the caret first.
    void caretChecks_data() {
        QTest::addColumn<QString>("command"); // the hidden menu item
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("opened");
        // The five characters before the caret are compared without regard to case and then
        // rewritten, so "table" becomes "Table". The value 2 is left selected, ready to be typed
        // over.
        QTest::newRow("border after <table") << "mnuTableBorder"
                                             << "<table>" << 6 << 0 << "<Table Border=\"2\">"
                                             << "2"
                                             << ""
                                             << "";
        // Only the start of the selection counts as the caret. The two selected characters, ">x",
        // are kept and follow the new attribute.
        QTest::newRow("border after <TABLE with text selected")
            << "mnuTableBorder"
            << "<TABLE>x</TABLE>" << 6 << 2 << "<Table Border=\"2\">x</TABLE>"
            << "2"
            << ""
            << "";
        // The check takes exactly the five characters left of the caret, not a whole word: at 7
        // these are offsets 2 to 6, "ABLE " with its blank. On a mismatch they stay selected
        // behind the message.
        QTest::newRow("border after a blank") << "mnuTableBorder"
                                              << "<TABLE >" << 7 << 0 << "<TABLE >"
                                              << "ABLE " << kTableMessage << "";
        QTest::newRow("border elsewhere") << "mnuTableBorder"
                                          << "<p>hello world" << 14 << 0 << "<p>hello world"
                                          << "world" << kTableMessage << "";
        // Fewer than five characters stand before the caret, so nothing is selected and only the
        // message appears. The TD commands need two characters, which is why the colspan row below
        // uses a caret at 1.
        QTest::newRow("border near the start") << "mnuTableBorder"
                                               << "<ta" << 3 << 0 << "<ta"
                                               << "" << kTableMessage << "";
        QTest::newRow("colspan after <td") << "mnuInsertTableColspan"
                                           << "<td>" << 3 << 0 << "<TD ColSpan=\"2\">"
                                           << "2"
                                           << ""
                                           << "";
        QTest::newRow("rowspan after <TD") << "mnuInsertTableRowspan"
                                           << "<TD>" << 3 << 0 << "<TD RowSpan=\"2\">"
                                           << "2"
                                           << ""
                                           << "";
        QTest::newRow("rowspan elsewhere") << "mnuInsertTableRowspan"
                                           << "<tr>" << 3 << 0 << "<tr>"
                                           << "tr" << kCellMessage << "";
        QTest::newRow("colspan at the very start") << "mnuInsertTableColspan"
                                                   << "t" << 1 << 0 << "t"
                                                   << "" << kCellMessage << "";
        // Unlike colspan and rowspan, nowrap has no value to fill in, so nothing is selected
        // afterwards.
        QTest::newRow("nowrap before the >") << "mnuInsertTableNoWrap"
                                             << "<TD>" << 3 << 0 << "<TD nowrap >"
                                             << ""
                                             << ""
                                             << "";
        QTest::newRow("nowrap near the start") << "mnuInsertTableNoWrap"
                                               << "" << 0 << 0 << ""
                                               << "" << kCellMessage << "";
        // The dialog commands leave the text alone and keep the word they checked selected while
        // the dialog is opened.
        QTest::newRow("width opens its dialog on TD") << "mnuTableWidth"
                                                      << "<td>" << 3 << 0 << "<td>"
                                                      << "td"
                                                      << ""
                                                      << "frmWidth";
        QTest::newRow("vertical") << "mnuTableVert"
                                  << "<TD" << 3 << 0 << "<TD"
                                  << "TD"
                                  << ""
                                  << "frmVert";
        QTest::newRow("horizontal") << "mnuTableHor"
                                    << "<TD" << 3 << 0 << "<TD"
                                    << "TD"
                                    << ""
                                    << "frmAlignHor";
        QTest::newRow("height elsewhere") << "mnuTableHeight"
                                          << "<TR" << 3 << 0 << "<TR"
                                          << "TR" << kCellMessage << "";
        QTest::newRow("spacing on TABLE") << "mnuTableSpace"
                                          << "<table" << 6 << 0 << "<table"
                                          << "table"
                                          << ""
                                          << "frmSpacing";
        // Spacing and padding are attributes of the table, so they look for TABLE in the last five
        // characters. Here these are "tabTD": the TD at the end is not enough, and the message is
        // the one for TABLE.
        QTest::newRow("padding on TD") << "mnuTablePad"
                                       << "<tabTD" << 6 << 0 << "<tabTD"
                                       << "tabTD" << kTableMessage << "";
    }
    void caretChecks() {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        QFETCH(QString, selected);
        QFETCH(QString, message);
        QFETCH(QString, opened);
        frmEdit* w = testenv::OpenEditor(text, caret);
        // OpenEditor placed the caret; setting a length now extends the selection from there to
        // the right.
        w->txtEdit->SetSelLength(selLength);
        QVERIFY(testenv::ChooseMenuItem(command));
        QCOMPARE(w->txtEdit->Text(), after);
        QCOMPARE(w->txtEdit->SelText(), selected);
        if (message.isEmpty())
            QVERIFY(Dialogs::MessageBoxes().isEmpty());
        else
            QVERIFY(testenv::ShowedOneMessageBox(message, "Webrix", vbOKOnly));
        // Compares the whole list, so a refused command must open no dialog and an accepted one
        // must open just its own.
        QCOMPARE(m_opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    void cellAttributesMenu() {
        QStringList names;
        for (QAction* a : mainFrame().mnuTableAttributes->actions())
            names << a->objectName();
        // The comparison covers the order as well, so adding or moving an item in this menu means
        // changing this list.
        QCOMPARE(names, (QStringList{"mnuTableVert", "mnuTableHor", "mnuTableWidth", "mnuTableHeight",
                                     "mnuTableSpace", "mnuTablePad", "mnuInsertTableColspan",
                                     "mnuInsertTableRowspan", "mnuBkgColor", "mnuInsertTableNoWrap"}));
        auto* table = mainFrame().mnuInsert->findChild<QMenu*>("mnuInsertTable");
        QVERIFY(table);
        // The Insert > Table menu holds the same QMenu object as a submenu, not a copy, so a
        // change to its items shows in both places.
        QVERIFY(table->actions().contains(mainFrame().mnuTableAttributes->menuAction()));

        // The right-click menu's items run the same commands.
        frmEdit* w = testenv::OpenEditor("<table", 6);
        mainFrame().mnuTablePad->trigger();
        QCOMPARE(m_opened, QStringList{"frmPadding"});
        QCOMPARE(w->txtEdit->SelText(), QString("table"));
        auto* colspan = mainFrame().mnuTableAttributes->findChild<QAction*>("mnuInsertTableColspan");
        // New text for the same editor, with the caret after "<td", so that the colspan check
        // finds its two characters.
        w->txtEdit->SetText("<td>");
        w->txtEdit->SetSelStart(3);
        colspan->trigger();
        QCOMPARE(w->txtEdit->Text(), QString("<TD ColSpan=\"2\">"));
    }

    void backgroundColour_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("after");
        // The attribute brings its own leading blank, which separates it from the tag name.
        QTest::newRow("red after <td") << "<td>" << 3 << 0 << true << "<td bgcolor=\"#FF0000\">";
        QTest::newRow("in place of a selection") << "<td xx>" << 3 << 3 << true << "<td bgcolor=\"#FF0000\">";
        // At offset 0 one more blank is put in front, hence two. The word left of the caret is not
        // checked by this command, so no message appears here either.
        QTest::newRow("at the start") << "<td>" << 0 << 0 << true << "  bgcolor=\"#FF0000\"<td>";
        QTest::newRow("cancelled") << "<td>" << 3 << 0 << false << "<td>";
        // The extra blank for offset 0 must not be left behind on cancel, and all three characters
        // stay selected.
        QTest::newRow("cancelled at the start keeps the selection") << "abc" << 0 << 3 << false << "abc";
    }
    void backgroundColour() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(bool, choose);
        QFETCH(QString, after);
        frmEdit* w = testenv::OpenEditor(text);
        w->txtEdit->Select(selStart, selLength);
        // An OLE colour keeps red in its lowest byte, so 0x0000FF is red and reads FF0000 in HTML
        // order. The answer has to be queued before the command asks for it.
        Dialogs::QueueAnswer(choose ? Dialogs::Answer::Colour(0x0000FF) : Dialogs::Answer::Cancel());
        mainFrame().mnuBkgColor_Click();
        QCOMPARE(w->txtEdit->Text(), after);
        // The command reports the outcome through the frame's Cancel member, so it must be false
        // again after a colour was chosen.
        QCOMPARE(mainFrame().Cancel, !choose);
        QCOMPARE(w->txtEdit->SelLength(), choose ? qsizetype(0) : qsizetype(selLength));
        if (choose) QCOMPARE(gPickedColorHtml, QString("FF0000"));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(Dialogs::Log().size(), 1);
        QCOMPARE(Dialogs::Log()[0].kind, QString("Color"));
        // For the colour dialog the buttons field of the log holds the flags it was shown with.
        QCOMPARE(Dialogs::Log()[0].buttons, int(cdlCCRGBInit));
    }

    void backgroundColourWebSafe() {
        frmEdit* w = testenv::OpenEditor("<td>", 3);
        gWebSafeColors = true;
        mainFrame().mnuTableBackground_Click();
        // With web-safe colours on, the command hands over to the assistant: no colour dialog is
        // logged, and the text stays as it was because the recorder inserts nothing.
        QCOMPARE(m_opened, QStringList{"DoTableBgColor"});
        QVERIFY(Dialogs::Log().isEmpty());
        QCOMPARE(w->txtEdit->Text(), QString("<td>"));
    }

    void formatCells_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("cells");
        QTest::newRow("one field") << "abc"
                                   << "<td>abc</td>";
        // A line break and two tabs go before each cell whose field is ended by a tab; the last
        // cell follows directly. So "a, b" has one break and the "a, b, c" row of kFromTextExample
        // has two.
        QTest::newRow("two fields") << "a\tb"
                                    << "\r\n\t\t<td>a</td><td>b</td>";
        QTest::newRow("ends in a tab") << "a\t"
                                       << "\r\n\t\t<td>a</td><td></td>";
        QTest::newRow("begins with a tab") << "\tb"
                                           << "\r\n\t\t<td></td><td>b</td>";
        QTest::newRow("empty") << ""
                               << "<td></td>";
        // Rows are separated by CR LF, so a single LF is ordinary text and stays inside its cell.
        QTest::newRow("lone LF belongs to its field") << "a\nb"
                                                      << "<td>a\nb</td>";
    }
    void formatCells() {
        QFETCH(QString, line);
        QFETCH(QString, cells);
        QCOMPARE(mainFrame().FormatCells(line), cells);
    }

    void tableFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("after");
        QTest::newRow("a b c / d") << "a\tb\tc\r\nd" << 0 << 12 << kFromTextExample;
        QTest::newRow("inside other text") << "x\r\na\tb\tc\r\nd" << 3 << 12 << "x\r\n" + kFromTextExample;
        QTest::newRow("one line without a tab")
            << "abc" << 0 << 3 << "<table>\r\n\t<tr><td>abc</td></tr>\r\n</table>\r\n";
        // The final line break ends the last row and does not start another, whereas an empty line
        // between two others, as in the next case, is a row with one empty cell.
        QTest::newRow("ends with a line break: no extra row")
            << "a\r\nb\r\n"
            << 0 << 6 << "<table>\r\n\t<tr><td>a</td></tr>\r\n\t<tr><td>b</td></tr>\r\n</table>\r\n";
        QTest::newRow("empty line gives an empty cell")
            << "a\r\n\r\nb" << 0 << 7
            << "<table>\r\n\t<tr><td>a</td></tr>\r\n\t<tr><td></td></tr>\r\n\t<tr><td>b</td></tr>\r\n</"
               "table>\r\n";
    }
    void tableFromText() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        frmEdit* w = testenv::OpenEditor(text);
        w->txtEdit->Select(selStart, selLength);
        mainFrame().mnuCreateTable_Click();
        QCOMPARE(w->txtEdit->Text(), after);
        // The caret goes to the start of the document, even when the converted text began further
        // in, as in the "inside other text" row.
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(0));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(0));
        QVERIFY(w->objDocument().Changed);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        // The hourglass and the update lock are counted, and both counts must be back at zero once
        // the command returns. The refusal below checks the same, so an early exit may not leave
        // either one held.
        QCOMPARE(ActiveHourglassCount(), 0);
        QCOMPARE(ActiveUpdateLockCount(), 0);
    }

    void tableFromTextNeedsASelection() {
        frmEdit* w = testenv::OpenEditor("a\tb", 1);
        mainFrame().mnuCreateTable_Click();
        QCOMPARE(w->txtEdit->Text(), QString("a\tb"));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(1));
        // A refused command must not mark the document as changed, nor move the caret.
        QVERIFY(!w->objDocument().Changed);
        QVERIFY(
            testenv::ShowedOneMessageBox("You must have Tab Delimited Text Selected", "Webrix", vbOKOnly));
        QCOMPARE(ActiveHourglassCount(), 0);
        QCOMPARE(ActiveUpdateLockCount(), 0);
    }

private:
    // Names of the assistant dialogs asked for since init(), in order.
    QStringList m_opened;
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestTableCommands)
#include "test_table_commands.moc"
