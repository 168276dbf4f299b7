// The Frames Assistant: frames described and stored in numbered stored, then Apply writes the frameset in
// place of the page's body tags, checked by exact text and colours; the refusals leave the page whole.
#include "assistants/markup/frmFrames2.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace vb;

namespace {

// Stands wherever the page had "</BODY>". The text is compared character by character, so the gap
// in "don 't" and the CRLF pairs count. It carries body tags of its own, so a page still holds a
// pair of them after Apply.
const QString kNoFrames =
    "<NOFRAMES>\r\n<BODY>\r\nThis is where you put the message for those people who don 't "
    "have frames\r\n\r\n</BODY>\r\n</NOFRAMES>\r\n\r\n";

// A frame as the user types it: the boxes, the unit picked, then a click on the slot's number.
struct Described {
    // The order here is the order of the braced lists in the tests: url, dir, name, scroll, size,
    // border. pixels comes last with a default, so a list of six strings means percent.
    QString url, dir, name, scroll, size, border;
    bool pixels = false;
};

// Goes through the main window's command, as the menu does. instance() alone also yields a dialog,
// but an unshown one, so Visible() is what tells whether the command worked. A failure only warns,
// and the test then goes on with the hidden dialog.
frmFrames2& openDialog() {
    frmMain::instance().DispatchCommandTool(QStringLiteral("miFramesAssistant"));
    frmFrames2& d = frmFrames2::instance();
    if (!d.Visible()) qWarning("the Frames Assistant did not open");
    return d;
}

// keyClicks adds to what a box already holds. A second call works only because storing a slot
// empties the typed boxes; otherwise "a.htm" and "b.htm" would run together. The three lists are
// set outright, so an earlier choice in them does not matter.
void store(frmFrames2& d, int slot, const Described& f) {
    QTest::keyClicks(d.txtURL->lineEdit(), f.url);
    QTest::keyClicks(d.txtDir->lineEdit(), f.dir);
    QTest::keyClicks(d.txtName->lineEdit(), f.name);
    d.cboScroll->SetText(f.scroll);
    // txtPctURL is the size box, whichever unit is picked.
    QTest::keyClicks(d.txtPctURL->lineEdit(), f.size);
    // Index 0 is percent and 1 is pixels. The unit survives a store, so it is set again for each
    // frame rather than left as it was.
    d.cboSize->SetListIndex(f.pixels ? 1 : 0);
    d.cboBorder->SetText(f.border);
    // slot must be 1 to 4, since it indexes this array without a check. The button is clicked last
    // because the click takes the frame from the boxes as they stand.
    CommandButton* buttons[] = {d.cmdFrameOne, d.cmdFrameTwo, d.cmdFrameThree, d.cmdFrameFour};
    buttons[slot - 1]->DoClick();
}

// Builds the text expected in place of "<BODY>". The defaults are what an untouched dialog writes:
// frameset("Rows", "", "") gives Rows="" Border="0" BORDERCOLOR="000000". Each entry in lines must
// bring its own closing CRLF pair, as only one more CRLF is added before the end tag.
QString frameset(const QString& orientation, const QString& sizes, const QString& lines,
                 const QString& border = "0", const QString& colour = "000000") {
    return "\r\n<FRAMESET " + orientation + "=\"" + sizes + "\" Border=\"" + border + "\" BORDERCOLOR=\"" +
           colour + "\">\r\n\r\n" + lines + "\r\n</FRAMESET>\r\n";
}

} // namespace

// Qt Test runs the private slots in order. A slot with a _data partner runs once for each row of
// it, with init before and cleanup after every row, so no row may count on a dialog or page left
// by another.
class TestFramesAssistant : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    // Runs after a failed check too. The dialog keeps its stored frames for as long as it lives,
    // so one left open by a refusal or a failure would carry them into the next test. Where Apply
    // has already closed the dialog, the call is made all the same.
    void cleanup() {
        frmFrames2::UnloadDefault();
        testenv::CloseAllEditors();
    }

    // The FRAME line of a slot, piece by piece as the boxes give it.
    void frameLine_data() {
        // The values of a row follow in the order of these columns, and QFETCH finds them by name
        // and exact type, so a renamed column must be renamed in the test as well.
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("scroll");
        QTest::addColumn<QString>("border");
        QTest::addColumn<QString>("line");
        QTest::newRow("slot 1, everything")
            << 1 << "pages"
            << "Auto"
            << "No"
            << "\t<FRAME Name=\"top\" SRC=\"pages/menu.htm\"  Scrolling=\"Auto\"  "
               "FrameBorder=\"No\">\r\n\r\n";
        // Slots 1 and 3 put two blanks after SRC, slots 2 and 4 one. The blanks around an empty
        // attribute stay, which is why the rows below end in three or two blanks before the
        // bracket.
        QTest::newRow("slot 2 has one blank after SRC")
            << 2 << ""
            << "Yes"
            << "Yes"
            << "\t<FRAME Name=\"top\" SRC=\"menu.htm\" Scrolling=\"Yes\"  FrameBorder=\"Yes\">\r\n\r\n";
        QTest::newRow("slot 1, scroll and border empty: three blanks")
            << 1 << ""
            << ""
            << ""
            << "\t<FRAME Name=\"top\" SRC=\"menu.htm\"   >\r\n\r\n";
        QTest::newRow("slot 2, scroll and border empty: two blanks")
            << 2 << ""
            << ""
            << ""
            << "\t<FRAME Name=\"top\" SRC=\"menu.htm\"  >\r\n\r\n";
        // The directory is empty here, so SRC is the bare file name; a slash appears only when
        // there is a directory to put before it.
        QTest::newRow("slot 3 like slot 1") << 3 << ""
                                            << ""
                                            << ""
                                            << "\t<FRAME Name=\"top\" SRC=\"menu.htm\"   >\r\n\r\n";
        QTest::newRow("slot 4 like slot 2") << 4 << ""
                                            << ""
                                            << ""
                                            << "\t<FRAME Name=\"top\" SRC=\"menu.htm\"  >\r\n\r\n";
    }
    // MakeSlot is called on the class, so this test needs neither an editor nor an open dialog.
    void frameLine() {
        QFETCH(int, slot);
        QFETCH(QString, dir);
        QFETCH(QString, scroll);
        QFETCH(QString, border);
        QFETCH(QString, line);
        frmFrames2::FrameInput in;
        in.url = "menu.htm";
        in.dir = dir;
        in.name = "top";
        in.scroll = scroll;
        in.border = border;
        // No unit is given with the size, and the result must be in percent.
        in.size = "30";
        const frmFrames2::Slot s = frmFrames2::MakeSlot(slot, in);
        QCOMPARE(s.line, line);
        // The comma belongs to the size of slots 2 to 4, so the list comes from plain joining:
        // "30%" and ",30%" make "30%,30%".
        QCOMPARE(s.size, slot == 1 ? QString("30%") : QString(",30%"));
    }

    // Apply driven through the dialog: what replaces "<BODY>", "</BODY>" and what stands between.
    void apply_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<bool>("cols");
        QTest::addColumn<QString>("border");
        QTest::addColumn<QString>("expected");
        // These are named after frame and slot: the lines for slots 1 and 3 have three blanks
        // before the bracket, the line for slot 2 has two, as frameLine checks.
        const QString lineA = "\t<FRAME Name=\"left\" SRC=\"a.htm\"   >\r\n\r\n";
        const QString lineB2 = "\t<FRAME Name=\"right\" SRC=\"b.htm\"  >\r\n\r\n";
        const QString lineC3 = "\t<FRAME Name=\"low\" SRC=\"c.htm\"   >\r\n\r\n";
        // With no frame and no orientation chosen, Apply still writes a frameset: Rows with an
        // empty list, and border 0 from the empty box.
        QTest::newRow("nothing stored")
            << "<BODY>x</BODY>" << QList<int>{} << false << "" << frameset("Rows", "", "") + "x" + kNoFrames;
        // The text outside the body tags stays as it is, and the CRLFs just inside them stay with
        // the "x" between the frameset and the no-frames section.
        QTest::newRow("two stored in percent with Cols")
            << "<html><BODY>\r\nx\r\n</BODY></html>" << QList<int>{1, 2} << true << "3"
            << "<html>" + frameset("Cols", "50%,50%", lineA + lineB2, "3") + "\r\nx\r\n" + kNoFrames +
                   "</html>";
        // The empty slot 2 adds nothing: "50%" from slot 1 and ",60%" from slot 3 join to
        // "50%,60%". The border is read as a number from its start, so "2px" becomes 2.
        QTest::newRow("stored 1 and 3") << "<BODY></BODY>" << QList<int>{1, 3} << false << "2px"
                                        << frameset("Rows", "50%,60%", lineA + lineC3, "2") + kNoFrames;
        // The border "x" has no leading number and becomes 0, the same as an empty box.
        QTest::newRow("slot 2 alone begins with a comma") << "<BODY></BODY>" << QList<int>{2} << false << "x"
                                                          << frameset("Rows", ",50%", lineB2) + kNoFrames;
        // The tags are found in any mix of cases, while the text written always has the same case.
        QTest::newRow("lower-case tags") << "<body>x</Body>" << QList<int>{1, 2} << false << ""
                                         << frameset("Rows", "50%,50%", lineA + lineB2) + "x" + kNoFrames;
        QTest::newRow("all four") << "<BODY></BODY>" << QList<int>{1, 2, 3, 4} << false << ""
                                  << frameset("Rows", "50%,50%,60%,70%",
                                              lineA + lineB2 + lineC3 +
                                                  "\t<FRAME Name=\"foot\" SRC=\"d.htm\"  >\r\n\r\n") +
                                         kNoFrames;
    }
    void apply() {
        QFETCH(QString, page);
        QFETCH(QList<int>, stored);
        QFETCH(bool, cols);
        QFETCH(QString, border);
        QFETCH(QString, expected);
        // Indexed by slot number less one, so slot 3 is always c.htm at 60. The different names
        // and sizes show up a frame that lands in the wrong place.
        const Described frames[] = {{"a.htm", "", "left", "", "50", ""},
                                    {"b.htm", "", "right", "", "50", ""},
                                    {"c.htm", "", "low", "", "60", ""},
                                    {"d.htm", "", "foot", "", "70", ""}};
        frmEdit* w = testenv::OpenEditor(page, 0);
        frmFrames2& d = openDialog();
        for (int slot : stored)
            store(d, slot, frames[slot - 1]);
        // Rows is never picked in this test: leaving both options alone must give it.
        if (cols) d.optCols->SetValue(true);
        QTest::keyClicks(d.txtBorderSize->lineEdit(), border);
        d.cmdApply->DoClick();
        QCOMPARE(w->txtEdit->Text(), expected);
        // Asked through HasInstance, because instance() returns a reference and would have to make
        // a new dialog. A successful Apply closes the dialog, so d is not used after it.
        QVERIFY(!frmFrames2::HasInstance());
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QVERIFY(w->objDocument().Changed);
    }

    // The frameset takes the frames colour; what stood between the body tags keeps its own.
    void colours() {
        // In marked text a hex number between the guillemets colours what follows, red in the
        // lowest byte, and the bar is the caret.
        frmEdit* w = testenv::OpenMarked("«0»a<BODY>«FF3838»x«0»</BODY>b|");
        openDialog().cmdApply->DoClick();
        const QString set = frameset("Rows", "", "");
        // The dialog sets no colour for the no-frames section: it takes the format where it is written.
        const QString expected = "«0»a«AAAAFF»" + set + "«FF3838»x" + kNoFrames + "«0»|b";
        // CompareMarked checks text, colours and caret together and returns an empty string when
        // they agree; otherwise its answer becomes the failure message.
        const QString diff = testenv::CompareMarked(*w, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void unitsSubDirAndStoringAgain_data() {
        QTest::addColumn<QString>("sizes");
        QTest::addColumn<QString>("firstLine");
        // Pixels are written as the bare number, so 50 gives "50" where percent gives "50%".
        QTest::newRow("pixels") << "50,50"
                                << "\t<FRAME Name=\"left\" SRC=\"a.htm\"   >\r\n\r\n";
        QTest::newRow("subdir") << "50%,50%"
                                << "\t<FRAME Name=\"left\" SRC=\"pages/a.htm\"   >\r\n\r\n";
        // Slot 1 first holds 50 percent and is then stored as 20 pixels. Only its own part
        // changes, giving "20,50%", so the units may be mixed in one list.
        QTest::newRow("slot 1 stored again in pixels") << "20,50%"
                                                       << "\t<FRAME Name=\"new\" SRC=\"n.htm\"   >\r\n\r\n";
    }
    void unitsSubDirAndStoringAgain() {
        QFETCH(QString, sizes);
        QFETCH(QString, firstLine);
        // The body chooses its steps by the name of the row, so renaming a row here changes what
        // is tested without any compile error.
        const QString tag = QTest::currentDataTag();
        frmEdit* w = testenv::OpenEditor("<BODY></BODY>", 0);
        frmFrames2& d = openDialog();
        const bool pixels = tag == "pixels";
        store(d, 1, {"a.htm", tag == "subdir" ? "pages" : "", "left", "", "50", "", pixels});
        store(d, 2, {"b.htm", "", "right", "", "50", "", pixels});
        // Storing again replaces the whole slot: file, name, size and unit are all the new ones,
        // and no second line for slot 1 is written.
        if (tag.startsWith("slot 1")) store(d, 1, {"n.htm", "", "new", "", "20", "", true});
        d.cmdApply->DoClick();
        QCOMPARE(w->txtEdit->Text(),
                 frameset("Rows", sizes, firstLine + "\t<FRAME Name=\"right\" SRC=\"b.htm\"  >\r\n\r\n") +
                     kNoFrames);
    }

    // Storing a slot empties the boxes of the frame, keeps the rest.
    void storingEmptiesTheFrameBoxes() {
        testenv::OpenEditor("<BODY></BODY>", 0);
        frmFrames2& d = openDialog();
        // Orientation and border size belong to the whole frameset, so they are set before the
        // store to show that it leaves them alone.
        d.optCols->SetValue(true);
        d.txtBorderSize->SetText("4");
        store(d, 1, {"a.htm", "pages", "left", "Auto", "50", "No", true});
        for (TextBox* box : {d.txtURL, d.txtDir, d.txtName, d.txtPctURL})
            QCOMPARE(box->Text(), QString());
        // Of the two lists that describe the frame itself, only the scrolling one is emptied; the
        // frame border keeps "No" for the next frame.
        QCOMPARE(d.cboScroll->Text(), QString());
        QCOMPARE(d.cboBorder->Text(), QString("No"));
        QCOMPARE(d.cboSize->Text(), QString("Pixels"));
        QVERIFY(d.optCols->Value());
        QCOMPARE(d.txtBorderSize->Text(), QString("4"));
    }

    // The colour dialog's colour goes into BORDERCOLOR, red first; a cancelled dialog keeps the last one.
    void borderColour_data() {
        QTest::addColumn<QList<int>>("answers"); // -1: cancelled
        QTest::addColumn<QString>("hex");
        // Colours hold red in the lowest byte: 0x336699 is red 99, green 66, blue 33, and is
        // written as "996633".
        QTest::newRow("chosen") << QList<int>{0x336699} << "996633";
        QTest::newRow("cancelled at once") << QList<int>{-1} << "000000";
        QTest::newRow("chosen, then cancelled") << QList<int>{0x0000FF, -1} << "FF0000";
    }
    void borderColour() {
        QFETCH(QList<int>, answers);
        QFETCH(QString, hex);
        frmEdit* w = testenv::OpenEditor("<BODY></BODY>", 0);
        frmFrames2& d = openDialog();
        for (int answer : answers) {
            // The answer must be queued before the click, because the click runs the colour dialog
            // to its end before it returns.
            Dialogs::QueueAnswer(answer < 0 ? Dialogs::Answer::Cancel() : Dialogs::Answer::Colour(answer));
            QTest::mouseClick(d.txtColor->lineEdit(), Qt::LeftButton);
            // The box starts with "click here"; the first click clears that, even when the colour
            // dialog is cancelled.
            QCOMPARE(d.txtColor->Text(), QString());
            // Compared with the first answer on every pass. In the last row the second pass is a
            // cancel, so the colour must still be 0x0000FF. A row with two chosen colours would
            // not fit this check.
            QCOMPARE(d.txtColor->BackColor(), OleColor(answers[0] < 0 ? 0 : answers[0]));
            // The click hands the focus to the border size box. A widget has focus only in an
            // active window, so the check is waived where the desktop does not activate the
            // dialog.
            QVERIFY(d.txtBorderSize->hasFocus() || !d.isActiveWindow());
        }
        d.cmdApply->DoClick();
        QCOMPARE(w->txtEdit->Text(), frameset("Rows", "", "", "0", hex) + kNoFrames);
    }

    // Browse puts the chosen file's name, without its folder, into the URL box.
    void browse() {
        testenv::OpenEditor("<BODY></BODY>", 0);
        frmFrames2& d = openDialog();
        const QString file = testenv::WriteFile(testenv::MakeFolder("site") + "/menu.htm", "<p>");
        Dialogs::QueueAnswer(Dialogs::Answer::Files({file}));
        d.cmdBrowse1->DoClick();
        QCOMPARE(d.txtURL->Text(), QString("menu.htm"));
        // The log keeps the filter of a file dialog as its prompt; the last entry is the one that
        // Browse just opened.
        QCOMPARE(Dialogs::Log().last().prompt,
                 QString("HTML Files(*.htm;*.html)|*.htm;*.html|All Files(*.*)|*.*"));
    }

    // Missing body tags: the message, nothing written, the dialog closes.
    void missingBodyTags_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("no body") << "<html></html>";
        QTest::newRow("no closing tag") << "<BODY>x";
        QTest::newRow("no opening tag") << "x</BODY>";
        // Only the bare tag counts: the search is for "<BODY>" with its bracket, so an attribute
        // makes the page one without an opening tag.
        QTest::newRow("a body tag with attributes") << "<BODY bgcolor=\"red\">x</BODY>";
    }
    void missingBodyTags() {
        QFETCH(QString, page);
        frmEdit* w = testenv::OpenEditor(page, 0);
        frmFrames2& d = openDialog();
        // A frame is stored so that the refusal is seen to come from the page and not from an
        // empty dialog.
        store(d, 1, {"a.htm", "", "left", "", "50", ""});
        d.cmdApply->DoClick();
        QVERIFY(testenv::ShowedOneMessageBox("You must have Body Begin/End tags for this to work", "Webrix",
                                             vbOKOnly));
        QCOMPARE(w->txtEdit->Text(), page);
        QVERIFY(!w->objDocument().Changed);
        QVERIFY(!frmFrames2::HasInstance());
    }

    // A fourth frame needs a third: told so, nothing written, the dialog stays with its stored.
    void fourthWithoutThird() {
        frmEdit* w = testenv::OpenEditor("<BODY>x</BODY>", 0);
        frmFrames2& d = openDialog();
        store(d, 1, {"a.htm", "", "left", "", "50", ""});
        store(d, 2, {"b.htm", "", "right", "", "50", ""});
        // Slot 3 is passed over, which is the case refused. A gap at slot 2 is accepted, as apply
        // shows with slots 1 and 3.
        store(d, 4, {"d.htm", "", "foot", "", "50", ""});
        d.cmdApply->DoClick();
        QVERIFY(testenv::ShowedOneMessageBox("If you have data in a 4th frame, there must be data in frame 3",
                                             "Webrix", vbOKOnly));
        QCOMPARE(w->txtEdit->Text(), QString("<BODY>x</BODY>"));
        QVERIFY(!w->objDocument().Changed);
        QVERIFY(frmFrames2::HasInstance());
        // With the third stored the same dialog writes all four.
        Dialogs::ClearAll();
        // The first message was cleared above, so the check for no message sees only the second
        // Apply. Slot 3 is stored after slot 4, yet the frames are written by slot number.
        store(d, 3, {"c.htm", "", "low", "", "50", ""});
        d.cmdApply->DoClick();
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QVERIFY(w->txtEdit->Text().contains("Rows=\"50%,50%,50%,50%\""));
        QVERIFY(w->txtEdit->Text().contains("SRC=\"d.htm\""));
    }

    // Positions past 32 KB: the body tags far into a large page are found and replaced.
    void largePage() {
        // Each line is 20 characters. "<BODY>" therefore starts at 60,000 and "</BODY>" at
        // 120,008, past the limits of both signed and unsigned 16-bit positions.
        const QString filler = QString("<p>filler text</p>\r\n").repeated(3000); // 60,000 characters
        const QString page = filler + "<BODY>\r\n" + filler + "</BODY>";
        frmEdit* w = testenv::OpenEditor(page, 0);
        frmFrames2& d = openDialog();
        store(d, 1, {"a.htm", "", "left", "", "50", ""});
        store(d, 2, {"b.htm", "", "right", "", "50", ""});
        d.cmdApply->DoClick();
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(w->txtEdit->Text(), filler +
                                         frameset("Rows", "50%,50%",
                                                  "\t<FRAME Name=\"left\" SRC=\"a.htm\"   >\r\n\r\n"
                                                  "\t<FRAME Name=\"right\" SRC=\"b.htm\"  >\r\n\r\n") +
                                         "\r\n" + filler + kNoFrames);
    }

    // The check boxes are shown and unchecked, and Apply writes the same with them ticked.
    void checkBoxesAreNotRead() {
        frmEdit* w = testenv::OpenEditor("<BODY>x</BODY>", 0);
        frmFrames2& d = openDialog();
        // QCOMPARE needs both sides to be of one type, hence the cast of the constant to int.
        QCOMPARE(d.chkDelBody->Value(), int(vbUnchecked));
        QCOMPARE(d.chkNoFrames->Value(), int(vbUnchecked));
        d.chkDelBody->SetValue(vbChecked);
        d.cmdApply->DoClick();
        QCOMPARE(w->txtEdit->Text(), frameset("Rows", "", "") + "x" + kNoFrames);
    }

    // The editor's right-click Insert menu opens the same dialog.
    void fromTheHiddenInsertMenu() {
        testenv::OpenEditor("<BODY></BODY>", 0);
        // The action is found by its object name and triggered directly, so the menu need not be
        // popped up.
        QAction* item = frmMain::instance().mnuInsert->findChild<QAction*>("mnuInsertFrame");
        QVERIFY(item);
        item->trigger();
        // HasInstance comes first: instance() by itself would make the dialog and hide that the
        // menu had not.
        QVERIFY(frmFrames2::HasInstance() && frmFrames2::instance().Visible());
    }

    // Takes the dialog straight from instance(), with no page open, to see its state before
    // anything has been typed or clicked.
    void looksAsTheProgramShowsIt() {
        frmFrames2& d = frmFrames2::instance();
        QCOMPARE(d.Caption(), QString("Frames Assistant"));
        QVERIFY(d.KeyPreview());
        QVERIFY(d.cmdApply->Default());
        QCOMPARE(d.cmdApply->Caption(), QString("&Apply"));
        QCOMPARE(d.cmdCancel->Caption(), QString("Cancel"));
        QCOMPARE(d.txtColor->Text(), QString("click here"));
        // Neither orientation is marked at the start, although Apply then writes Rows.
        QVERIFY(!d.optCols->Value() && !d.optRows->Value());
        QCOMPARE(d.cboSize->Text(), QString("Percent"));
        QCOMPARE(d.cboScroll->ListCount(), 3);
        QCOMPARE(d.cboScroll->Text(), QString());
        QCOMPARE(d.cboBorder->ListCount(), 2);
        QCOMPARE(d.cboBorder->Text(), QString());
        QCOMPARE(d.chkDelBody->Caption(), QString("Delete Existing Body Tags?"));
        QCOMPARE(d.chkNoFrames->Caption(), QString("Include NoFrames Section?"));
    }
};

// Makes the main function that runs the class. The moc file is included below it because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFramesAssistant)
#include "test_frames_assistant.moc"
