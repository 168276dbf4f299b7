// The Find & Replace dialog: Find Next, Replace, Replace All with their messages, the history boxes,
// the tabs, and the refusals of an empty Find What text.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "editor/frmFind.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

// Exercises the find dialog together with a real editor window: a test opens an editor, fills the
// two boxes, clicks a button or calls the command, and checks text, selection, colours and message
// boxes. The dialog is a single shared instance that is loaded on first use, and loading it moves
// the active editor's caret to the top. Tests that need another caret position therefore set it
// after the dialog has been fetched. The search also keeps global state, gFindStarted, gFoundPos
// and gSearchText, which the tests compare with the selection in the editor.
static frmFind& findDialog(const QString& what, const QString& with = QString()) {
    frmFind& f = frmFind::instance();
    f.Combo1->SetText(what);
    f.Combo2->SetText(with);
    return f;
}

class TestFindDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        // Repeating a search does nothing until one has been started, so a value left by an
        // earlier test would change what doFindNext does.
        gFindStarted = false;
    }
    // The shared dialog would carry its texts and history lists into the next test, so it is
    // unloaded after each one, before the editors close.
    void cleanup() {
        frmFind::UnloadDefault();
        testenv::CloseAllEditors();
    }

    // The search begins one character after the caret and never looks at a hit that starts right
    // at it. With the caret at 0 in "abc abc" the hit at 0 is passed over and the one at 4 is
    // selected.
    void findNext_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("selStart"); // -1: no hit
        QTest::newRow("a hit at the caret is passed over") << "abc abc" << 0 << "abc" << 4;
        QTest::newRow("letter case does not count") << "x <TABLE>" << 0 << "table" << 3;
        QTest::newRow("after the caret") << "one two one" << 5 << "ONE" << 8;
        // The only "ba" starts at 1, exactly where the caret is, so it is passed over and the
        // search ends without a hit.
        QTest::newRow("the character after the caret too") << "abab" << 1 << "ba" << -1;
        QTest::newRow("no hit") << "nothing here" << 0 << "zzz" << -1;
    }
    void findNext() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, what);
        QFETCH(int, selStart);
        frmEdit* w = testenv::OpenEditor(text);
        frmFind& f = findDialog(what);
        // Fetching the dialog has just moved the caret to 0, so the row's position is set only
        // now.
        w->txtEdit->SetSelStart(caret);
        f.cmdNext->DoClick();
        // The search counts as started even when it finds nothing.
        QVERIFY(gFindStarted);
        if (selStart >= 0) {
            QCOMPARE(w->txtEdit->SelStart(), qsizetype(selStart));
            QCOMPARE(w->txtEdit->SelLength(), qsizetype(what.size()));
            // gFoundPos counts from 1, so a hit at 4 is stored as 5, which leaves 0 free to mean
            // no hit.
            QCOMPARE(gFoundPos, selStart + 1);
            QVERIFY(Dialogs::MessageBoxes().isEmpty());
        } else {
            // A search without a hit leaves the caret alone, so the user does not lose the place.
            QCOMPARE(w->txtEdit->SelStart(), qsizetype(caret));
            QCOMPARE(gFoundPos, 0);
            auto boxes = Dialogs::MessageBoxes();
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].prompt, QString("Search has been completed."));
            QCOMPARE(boxes[0].title, QString("Editor"));
            QCOMPARE(boxes[0].buttons, int(vbOKOnly));
        }
        QCOMPARE(gSearchText, what);
    }

    // The hits are at 0, 2 and 4. The first is passed over since the caret is on it, two steps
    // reach 2 and 4, and the third reports the end instead of going back to 0.
    void findNextRepeatsAndNeverWraps() {
        frmEdit* w = testenv::OpenEditor("a.a.a");
        frmFind& f = findDialog("A");
        f.cmdNext->DoClick();
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(2));
        f.doFindNext(); // the main frame's F3
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(4));
        f.doFindNext();
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(4));
        // One box in total also shows that the two successful steps gave no message.
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
    }

    void findNextBeforeAnySearchDoesNothing() {
        frmEdit* w = testenv::OpenEditor("abc abc", 0);
        frmFind& f = findDialog("abc");
        // Text in the box is not enough: as long as no search was started, the command returns
        // without a hit and without a message.
        f.doFindNext();
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(0));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    void f3AndEscapeInTheDialog() {
        frmEdit* w = testenv::OpenEditor("abc abc", 0);
        frmFind& f = findDialog("abc");
        f.Show();
        // The codes of the function keys follow one another, so F1 plus 2 is F3.
        int f3 = vbKeyF1 + 2;
        f.Form_KeyDown(f3, 0);
        // The handler sets the key to 0 to tell that it has been used up.
        QCOMPARE(f3, 0);
        // Pressed inside the dialog, F3 begins the search itself, so it works although no search
        // was started before, unlike doFindNext.
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(4));
        int escape = vbKeyEscape;
        f.Form_KeyPress(escape);
        QVERIFY(!f.Visible());
        QVERIFY(frmFind::HasInstance()); // only hidden: the boxes keep their texts
        QCOMPARE(frmFind::instance().Combo1->Text(), QString("abc"));
    }

    void typingInFindWhatGoesBackToTheTop() {
        frmEdit* w = testenv::OpenEditor("some text", 6);
        frmFind& f = frmFind::instance();
        f.Show();
        // Loading the dialog has moved the caret to 0 already. Without putting it back to 6, the
        // check below would pass even if typing did nothing.
        w->txtEdit->SetSelStart(6);
        QTest::keyClicks(f.Combo1->lineEdit(), "t");
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(0));
    }

    void loadingPutsTheCaretAtTheTop() {
        frmEdit* w = testenv::OpenEditor("some text", 6);
        // Called only for its effect: the dialog is loaded here for the first time.
        frmFind::instance();
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(0));
    }

    // Each box adds its text to its own list unless the very same text is there. Letter case
    // counts here, although the search ignores it, so "Word" and "word" become two entries.
    void historyBoxes() {
        testenv::OpenEditor("x");
        frmFind& f = findDialog("Word", "new");
        f.OneAdd();
        f.OneAdd(); // already listed
        f.Combo1->SetText("word");
        f.Combo1->LostFocus(); // leaving the box: another case is another entry
        f.TwoAdd();
        f.TwoAdd();
        QCOMPARE(f.Combo1->ListCount(), 2);
        QCOMPARE(f.Combo1->List(0), QString("Word"));
        QCOMPARE(f.Combo1->List(1), QString("word"));
        QCOMPARE(f.Combo2->ListCount(), 1);
    }

    void leavingABoxAddsItsText() {
        testenv::OpenEditor("x");
        frmFind& f = frmFind::instance();
        // Opens the dialog on the Replace tab, because the second box is hidden on the Find tab
        // and could not take the focus.
        mainFrame().Replace();
        // Focus events reach only widgets of the active window, and the boxes depend on losing the
        // focus to store their text.
        QApplication::setActiveWindow(&f);
        f.Combo1->SetFocus();
        QTest::keyClicks(f.Combo1, "needle");
        f.Combo2->SetFocus();
        QTest::keyClicks(f.Combo2, "pin");
        // Going back to the first box makes the second one lose the focus, which is what adds
        // "pin".
        f.Combo1->SetFocus();
        QCOMPARE(f.Combo1->ListCount(), 1);
        QCOMPARE(f.Combo1->List(0), QString("needle"));
        QCOMPARE(f.Combo2->ListCount(), 1);
        QCOMPARE(f.Combo2->List(0), QString("pin"));
    }

    void replaceWritesOnlyOverAHit() {
        frmEdit* w = testenv::OpenEditor("cat and cat and CAT", 0);
        frmFind& f = findDialog("cat", "dog");
        // Nothing selected: nothing is written, the next hit is selected.
        f.cmdReplace->DoClick();
        QCOMPARE(w->txtEdit->Text(), QString("cat and cat and CAT"));
        // The first "cat" at 0 is passed over because the caret stands on it, so the hit at 8 is
        // selected.
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(8));
        // A selected hit (any case) is replaced and the one after it selected.
        f.cmdReplace->DoClick();
        QCOMPARE(w->txtEdit->Text(), QString("cat and dog and CAT"));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(16));
        f.cmdReplace->DoClick();
        // The last hit is written over as well. The first "cat" stays, since the search does not
        // go back to the top.
        QCOMPARE(w->txtEdit->Text(), QString("cat and dog and dog"));
        // Something else selected: left alone.
        f.Combo1->SetText("and");
        // Selects "cat" while the box now says "and". The selection does not match, so nothing is
        // written and the search moves on to the "and" at 4.
        w->txtEdit->Select(0, 3);
        f.cmdReplace->DoClick();
        QCOMPARE(w->txtEdit->Text(), QString("cat and dog and dog"));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(4));
        // Replace also stores the replacement text in the second box's list.
        QCOMPARE(f.Combo2->List(0), QString("dog"));
        QVERIFY(w->objDocument().Changed);
    }

    // The caret starts at 2 and follows its surroundings. In "aaaa" it stands after the first hit,
    // which shrinks from two characters to one, so it ends at 1.
    void replaceAll_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("caret"); // from 2, moved with the text around it
        QTest::newRow("aa by b") << "aaaa"
                                 << "aa"
                                 << "b"
                                 << "bb"
                                 << "2 replacements were made." << 1;
        QTest::newRow("one") << "<b>x</b>"
                             << "x"
                             << "y"
                             << "<b>y</b>"
                             << "1 replacements were made." << 2;
        // The caret is inside the first hit, "Cell". It ends at 2, right after the "td" that took
        // the hit's place.
        QTest::newRow("ignoring case") << "Cell cell CELL"
                                       << "cell"
                                       << "td"
                                       << "td td td"
                                       << "3 replacements were made." << 2;
        QTest::newRow("by nothing") << "a-b-c"
                                    << "-"
                                    << ""
                                    << "abc"
                                    << "2 replacements were made." << 1;
    }
    void replaceAll() {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(QString, with);
        QFETCH(QString, after);
        QFETCH(QString, message);
        QFETCH(int, caret);
        frmEdit* w = testenv::OpenEditor(text, 2);
        frmFind& f = findDialog(what, with);
        // Set again because loading the dialog moved the caret to the top.
        w->txtEdit->SetSelStart(2);
        f.cmdReplaceAll->DoClick();
        QCOMPARE(w->txtEdit->Text(), after);
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, message);
        QCOMPARE(boxes[0].title, QString("Editor"));
        QCOMPARE(boxes[0].buttons, int(vbInformation));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(caret));
        QVERIFY(w->objDocument().Changed);
        // The hourglass and the frozen view belong to the run itself, and both must be gone when
        // the command returns.
        QCOMPARE(ActiveHourglassCount(), 0);
        QVERIFY(!w->txtEdit->Frozen());
        // One step back through the Edit menu: the text and the caret before it.
        frmMain::instance().mnuEditUnder(0);
        // All replacements together form a single undo step, so one call brings back the whole
        // text and the caret at 2.
        QCOMPARE(w->txtEdit->Text(), text);
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(2));
    }

    // Every hit, the letter case of each character ignored as Find Next ignores it, each hit after the end
    // of the one before.
    void replaceAllFindsEveryHit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("after");
        // Hits are taken from left to right at 0 and 2. The "aa" at 1 and 3 overlap them and do
        // not count, and the last "a" is left over.
        QTest::newRow("hits that would overlap") << "aaaaa"
                                                 << "aa"
                                                 << "--a";
        // The hit at 1 covers units 1 to 4, so the search goes on at 5, where only "bab" is left.
        // The possible hit at 3 is lost to the first one.
        QTest::newRow("a repeating word") << "abababab"
                                          << "BABA"
                                          << "a-bab";
        // The searched text's last letter appears twice before the first hit. A search that skips
        // ahead after a mismatch must not jump over the hit at 2.
        QTest::newRow("its last letter early") << "bbab xab"
                                               << "ab"
                                               << "bb- x-";
        QTest::newRow("at both ends") << "Tag x TAG"
                                      << "tag"
                                      << "- x -";
        QTest::newRow("as long as the text") << "ToP"
                                             << "top"
                                             << "-";
        // The searched text is longer than the page, so there is no place to compare and nothing
        // may be read past the end.
        QTest::newRow("longer than the text") << "to"
                                              << "top"
                                              << "to";
        // U+0161 and "a", U+0061, have the same low byte but are different letters, so only "Ax"
        // is a hit.
        QTest::newRow("letters that share a low byte") << "\u0161x Ax"
                                                       << "ax"
                                                       << "\u0161x -";
        QTest::newRow("accented capitals") << "\u00C9t\u00C9 \u00E9t\u00E9"
                                           << "\u00E9T\u00C9"
                                           << "- -";
        // The Kelvin sign counts as "k" and the long s as "s", so both spellings of the word are
        // hits. The last word only begins like an s and has too few matching letters.
        QTest::newRow("Kelvin sign and long s") << "\u212Aiss ki\u017F\u017F \u017Fky"
                                                << "kiSS"
                                                << "- - \u017Fky";
        // Capital, final and ordinary sigma count as the same letter.
        QTest::newRow("Greek sigmas") << "\u03A3\u03C2\u03C3"
                                      << "\u03C3"
                                      << "---";
        // Each of these letters takes two units of the text, and the capital and small forms must
        // match as pairs. A hit therefore removes two units.
        QTest::newRow("outside the BMP") << "\U00010400\U00010428 x\U00010400"
                                         << "\U00010428"
                                         << "-- x-";
        // A lone first half of a pair between "a" and "b" is still a unit of the text. It must not
        // be skipped, so "ab" is not found.
        QTest::newRow("half a pair is no letter") << QString("a") + QChar(0xD801) + "b"
                                                  << "ab" << QString("a") + QChar(0xD801) + "b";
    }
    void replaceAllFindsEveryHit() {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(QString, after);
        frmEdit* w = testenv::OpenEditor(text);
        // The single dash shows in the result where each hit was and how many there were.
        findDialog(what, "-").cmdReplaceAll->DoClick();
        QCOMPARE(w->txtEdit->Text(), after);
    }

    void replaceAllColoursThePageAgain() {
        frmEdit* w = testenv::OpenEditor("<i>x</i>");
        findDialog("i>", "b>").cmdReplaceAll->DoClick();
        QCOMPARE(w->txtEdit->Text(), QString("<b>x</b>"));
        // Character 0 belongs to the new tag and is bold, while character 3 is the "x" between the
        // tags and is not.
        QVERIFY(w->txtEdit->BoldAt(0));
        QVERIFY(!w->txtEdit->BoldAt(3));
    }

    // On a coloured page, Replace All leaves the colours a whole colouring of the new text gives, however
    // far its hits' change reaches: tags, comments, server blocks and quoted values they make or break,
    // hits that meet, a block left open, list tags for the tidy; and the "<%" left open is still reported.
    void replaceAllColoursAsAWholeColouring_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("with");
        QTest::newRow("words in tags") << "<p>cat</p> <b>cat</b> cat"
                                       << "cat"
                                       << "dog";
        QTest::newRow("tags made") << "a cat b <i>cat</i> c cat"
                                   << "cat"
                                   << "<b>";
        // The hits take the opening bracket away, so the rest of each former tag has to lose its
        // tag colours.
        QTest::newRow("tags broken") << "<table>x</table><td>y</td><tr>"
                                     << "<t"
                                     << "(t";
        QTest::newRow("tag ends removed") << "<b>x</b> y <i>z</i> w <p>"
                                          << ">"
                                          << "";
        // The page has no "-->", so each comment made here stays open. The change thus reaches far
        // beyond the replaced characters.
        QTest::newRow("comments opened") << "x <p>a</p> y <b>b</b> x <i>c</i>"
                                         << "x"
                                         << "<!--";
        // The "--" inside "<!--" is a hit as well, so the comment's own beginning changes along
        // with the later places.
        QTest::newRow("a comment closed") << "<!-- a <p> b -- <i>c</i> -- d <b>"
                                          << "--"
                                          << "-->";
        QTest::newRow("server blocks opened") << "a <b>x</b> a <i>y</i> a %> <p>z</p>"
                                              << "a"
                                              << "<%";
        QTest::newRow("server blocks closed") << "<% x <b>y</b> x <i>z</i> %> <p>q</p> x"
                                              << "x"
                                              << "%>";
        // The search ignores letter case, so the "Q" is replaced too. The block opened by the last
        // hit has no end, which is the case where a report comes before the count.
        QTest::newRow("blocks, the last left open") << "<p>1</p> Q <p>2</p> q <i>3</i>"
                                                    << "q"
                                                    << "<% ";
        QTest::newRow("quotes") << "<a href=\"x\">q</a><a title=\"q\">r</a>"
                                << "q"
                                << "\"";
        // Four hits in a row leave no unchanged text between them, so their changed ranges touch.
        QTest::newRow("hits that meet") << "aaaa<b>aa</b>a"
                                        << "a"
                                        << "<";
        QTest::newRow("list tags for the tidy") << "x <p>y</p> x <li>z</li>x"
                                                << "x"
                                                << "</UL>";
        // The new text is shorter than the hit, so the positions of everything behind it shift to
        // the left.
        QTest::newRow("hits in comments, shorter") << "<!-- catalog <b>catalog</b> --> catalog <i>catalog</i>"
                                                   << "catalog"
                                                   << "ca";
        QTest::newRow("comment ends removed") << "<!-- a --> <b>x</b> <!-- c --> <i>y</i>"
                                              << "-->"
                                              << "";
        QTest::newRow("block ends removed") << "<% a %> <b>x</b> <% c %> <i>y</i> %>"
                                            << "%>"
                                            << "";
        QTest::newRow("strings in blocks opened") << "<% a = \"q\" : b = q %><p title=\"q\">q</p>"
                                                  << "q"
                                                  << "\"";
        QTest::newRow("percent signs in tags and blocks removed") << "<a <%x>%> y>% <b> %<>z>"
                                                                  << "%"
                                                                  << "";
        QTest::newRow("a block's ends made tags") << "<% x \"\" y> z %%> <i>w</i>"
                                                  << "%"
                                                  << "<b>";
        QTest::newRow("tag ends turned into tags") << "<a b> c <i> d> e <p>"
                                                   << ">"
                                                   << "<";
        QTest::newRow("at both ends, longer") << "cat<b>x</b>cat"
                                              << "cat"
                                              << "<p class=\"c\">";
        QString page;
        // Each of the 300 parts holds "MyRs" twice, once in a server block and once in a
        // paragraph. That makes 600 hits, with unchanged text between them that must keep its
        // colours.
        for (int i = 0; i < 300; ++i)
            page += QStringLiteral("<h2>Part %1</h2>\r\n<% Set MyRs = c.Execute(\"x\") %>\r\n<p>MyRs</p>\r\n")
                        .arg(i);
        QTest::newRow("a long page, hits far apart") << page << "MyRs"
                                                     << "<%rs%>";
    }
    void replaceAllColoursAsAWholeColouring() {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(QString, with);
        frmEdit* w = testenv::OpenEditor(text);
        // Colours the page first, so that Replace All starts from correct colours and has to keep
        // them right.
        frmMain::instance().RecolorDocument();
        // This colouring may have shown a box about an open block. It is dropped here so that only
        // the boxes from Replace All are counted below.
        Dialogs::ClearAll();
        findDialog(what, with).cmdReplaceAll->DoClick();
        // Lets work that waits in the event queue finish before the colours are read.
        QCoreApplication::processEvents();
        const QString after = w->txtEdit->Text();
        const QList<RichTextBox::FormatRun> replaced = w->txtEdit->Runs();
        const QList<Dialogs::Shown> boxes = Dialogs::MessageBoxes();
        qsizetype wholeBoxes = 0;
        // Colours the final text from the start as the standard to compare with, and counts the
        // boxes that this brings up.
        const QList<RichTextBox::FormatRun> whole = testenv::ColouredWhole(after, &wholeBoxes);
        // The runs must be equal in full, so a wrong colour at a single character or a wrongly cut
        // run fails.
        QCOMPARE(replaced, whole);
        // The count, and before it the open block's report when a whole colouring makes one.
        QCOMPARE(boxes.size(), 1 + wholeBoxes);
        QVERIFY(boxes.last().prompt.endsWith(QStringLiteral(" replacements were made.")));
    }

    // Back and forth through the Edit menu, each step's colours come back with its text and stay there
    // once the editor has caught up: a colour given by hand before Replace All, and the page's colouring
    // after it.
    void replaceAllUndoneKeepsItsColours() {
        frmEdit* w = testenv::OpenEditor("<i>red</i> and red");
        RichTextBox& txt = *w->txtEdit;
        // In this text the second "red" starts at 15, behind the closing tag and " and ".
        txt.SetSelStart(15);
        txt.SetSelLength(3);
        txt.SetSelColor(0xFF); // the last "red", by hand
        txt.SetSelLength(0);
        // Pending work is finished before the snapshot, so that the later comparison is with a
        // settled state.
        QCoreApplication::processEvents();
        const QList<RichTextBox::FormatRun> before = txt.Runs();
        QCOMPARE(txt.ColorAt(15), OleColor(0xFF));
        // Old and new text are equally long, so position 15 means the same characters before and
        // after.
        findDialog("i>", "b>").cmdReplaceAll->DoClick();
        QCoreApplication::processEvents();
        const QList<RichTextBox::FormatRun> replaced = txt.Runs();
        QVERIFY(txt.BoldAt(0));
        frmMain::instance().mnuEditUnder(0);
        QCoreApplication::processEvents();
        QCOMPARE(txt.Text(), QString("<i>red</i> and red"));
        QCOMPARE(txt.Runs(), before);
        // A fresh colouring would not know this colour, so finding it shows that undo restored the
        // stored formats.
        QCOMPARE(txt.ColorAt(15), OleColor(0xFF));
        txt.Redo();
        QCoreApplication::processEvents();
        QCOMPARE(txt.Text(), QString("<b>red</b> and red"));
        // Redo has to bring back the page's colouring together with the text, not the colours from
        // before the replacement.
        QCOMPARE(txt.Runs(), replaced);
    }

    void replaceAllWithNoHit() {
        frmEdit* w = testenv::OpenEditor("abc", 2);
        findDialog("zz", "y").cmdReplaceAll->DoClick();
        QCOMPARE(w->txtEdit->Text(), QString("abc"));
        // A run without hits writes nothing, so the document must not be marked as changed.
        QVERIFY(!w->objDocument().Changed);
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, QString("Webrix has completed its search. No items were found."));
        QCOMPARE(boxes[0].title, QString("Webrix"));
        QCOMPARE(boxes[0].buttons, int(vbInformation));
        // Loading the dialog has already moved the caret from 2 to 0, and a run without hits
        // leaves it there.
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(0));
    }

    void emptyFindWhatIsRefused_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Find Next") << "cmdNext";
        QTest::newRow("Replace") << "cmdReplace";
        QTest::newRow("Replace All") << "cmdReplaceAll";
    }
    // All three buttons must refuse before they touch the text, the caret or the hourglass. An
    // empty search text has no sensible hit to look for.
    void emptyFindWhatIsRefused() {
        QFETCH(QString, button);
        frmEdit* w = testenv::OpenEditor("abc", 1);
        frmFind& f = findDialog("", "x");
        w->txtEdit->SetSelStart(1);
        // The button is looked up by its object name, so the names in the data rows must be those
        // set in the dialog.
        f.findChild<CommandButton*>(button)->DoClick();
        QCOMPARE(w->txtEdit->Text(), QString("abc"));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(1));
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, QString("Please type the text to find in the Find What box."));
        QCOMPARE(boxes[0].title, QString("Editor"));
        QCOMPARE(ActiveHourglassCount(), 0);
    }

    void withoutAnEditorTheCommandsReport() {
        frmFind& f = findDialog("x", "y");
        // No editor is open, so the command runs into error 91. It is reported in a box and does
        // not leave the click handler.
        f.cmdReplaceAll->DoClick();
        f.cmdNext->DoClick();
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 2);
        // The boxes come in the order of the clicks, and each names its own procedure. The name
        // reported for Find Next differs from that of its button.
        QVERIFY(boxes[0].prompt.contains("Form Name: Find\r\nProc Name: cmdreplaceall_Click"));
        QVERIFY(boxes[0].prompt.contains("Error Number: 91"));
        QVERIFY(boxes[1].prompt.contains("Form Name: Find\r\nProc Name: cmdFindNext_Click"));
        // The error path must release the hourglass too.
        QCOMPARE(ActiveHourglassCount(), 0);
    }

    void tabsShowTheReplaceControls() {
        testenv::OpenEditor("x");
        mainFrame().Find();
        frmFind& f = frmFind::instance();
        QCOMPARE(f.Caption(), QString("Find & Replace"));
        QCOMPARE(f.SSTab1->Tab(), 0);
        QVERIFY(f.Visible());
        QVERIFY(!f.Combo2->Visible());
        QVERIFY(!f.cmdReplace->Visible());
        QVERIFY(!f.cmdReplaceAll->Visible());
        // Switches the dialog that is already open to its second tab, so the reference f stays
        // valid.
        mainFrame().Replace();
        QCOMPARE(f.SSTab1->Tab(), 1);
        QVERIFY(f.Combo2->Visible());
        QVERIFY(f.cmdReplace->Visible());
        QVERIFY(f.cmdReplaceAll->Visible());
        // The doubled ampersand shows as a single one on the check box, where a single one would
        // mark a shortcut letter.
        QCOMPARE(f.chkMultiple->Caption(), QString("Search && Replace in Multiple Files?"));
        f.cmdCancel->DoClick();
        QVERIFY(!f.Visible());
    }

    void multipleFilesHandsOver() {
        testenv::OpenEditor("x");
        int shown = 0;
        // Takes the place of the call that would open the other search window and only counts how
        // often it is made.
        frmFind::ShowMultiFileSearch = [&] { ++shown; };
        mainFrame().Replace();
        // Ticking the box hands over at once and unloads the dialog, so no reference to the dialog
        // may be kept past this line.
        frmFind::instance().chkMultiple->SetValue(1);
        QCOMPARE(shown, 1);
        QVERIFY(!frmFind::HasInstance());
        // The lambda refers to the local counter, so it must not stay installed after the test
        // ends.
        frmFind::ShowMultiFileSearch = nullptr;
    }

    void savingUnloadsTheDialog() {
        const QString path = testenv::MakeFolder("find-save") + "/page.htm";
        frmEdit* w = testenv::OpenEditor("x");
        // With a file name set, Save has a place to write to without asking for one.
        w->txtEdit->FileName = path;
        mainFrame().Find();
        QVERIFY(mainFrame().Save());
        QVERIFY(!frmFind::HasInstance());
    }
};

QTEST_MAIN(TestFindDialog)
#include "test_find_dialog.moc"
