// The rich-text control: exact text with every kind of line break, positions, formats, typing in the
// view, undo, clipboard and files.
#include "platform/Clipboard.h"
#include "platform/FileIO.h"
#include "platform/RichTextBox.h"
#include "platform/VbError.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

using Run = RichTextBox::FormatRun;
// Drives a RichTextBox through its members and through key events sent to its view, then compares
// text, format runs, raised events and saved bytes. A new box is made before each case, with its
// Change and SelChange hooks writing to one event list; cases clear that list after their setup so
// that only the step under test is counted. Positions are character offsets in which CR LF counts
// as two. The large-page cases take their input from pageRuns and their expected result from
// repRuns, which must agree on the layout of a repetition. The metatype declarations let lists of
// runs travel through test data columns.
Q_DECLARE_METATYPE(QList<vb::RichTextBox::ColorRun>)
Q_DECLARE_METATYPE(QList<vb::RichTextBox::FormatRun>)

static int errorOf(const std::function<void()>& fn) {
    // Gives the number of the VbError that fn raises, or 0 when it returns normally. Other
    // exception types are not caught here and go on to the caller.
    try {
        fn();
    } catch (const VbError& e) {
        return e.Number();
    }
    return 0;
}

// A large page for the colouring cases: repetitions of two tag pairs on a line.
constexpr int kRep = 19; // "<b>x</b> <i>y</i>" and a line break
// One repetition is 19 characters: "<b>" at 0, "x" at 3, "</b>" at 4, a blank at 8, "<i>" at 9,
// "y" at 12, "</i>" at 13 and CR LF at 17. Only the tags get a run, in rising order and without
// overlap, as ApplyColorRuns requires.
std::vector<RichTextBox::ColorRun> pageRuns(int reps) {
    std::vector<RichTextBox::ColorRun> runs;
    for (int k = 0; k < reps; ++k) {
        const qsizetype base = qsizetype(k) * kRep;
        runs.push_back({base, 3, 0, true});
        runs.push_back({base + 4, 4, 0, true});
        runs.push_back({base + 9, 3, 0xB20000, false});
        runs.push_back({base + 13, 4, 0xB20000, false});
    }
    return runs;
}
// The runs of one repetition starting at base, as Runs() reports them (the line break joins the last).
QList<Run> repRuns(qsizetype base, qsizetype lastLength = 6) {
    // The gaps that pageRuns leaves out appear here as runs of colour 0. The last run is 6 long by
    // default, 4 for "</i>" and 2 for the break. Neighbouring repetitions can simply be joined,
    // since the last run differs in format from the bold one that follows it.
    return {{base, 3, 0, true, false},
            {base + 3, 1, 0, false, false},
            {base + 4, 4, 0, true, false},
            {base + 8, 1, 0, false, false},
            {base + 9, 3, 0xB20000, false, false},
            {base + 12, 1, 0, false, false},
            {base + 13, lastLength, 0xB20000, false, false}};
}

// Holds the box under test and the events it raised. The box is made in init and deleted in
// cleanup, so it belongs to the running case alone.
class TestRichTextBox : public QObject {
    Q_OBJECT
    RichTextBox* box = nullptr;
    // The names of raised events in the order they came, so a case can check order as well as
    // presence.
    QStringList events;

private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        box = new RichTextBox();
        // A fixed size, so that how much of a long text shows does not differ between cases.
        box->resize(600, 400);
        events.clear();
        box->Change = [this] { events << "Change"; };
        box->SelChange = [this] { events << "SelChange"; };
    }
    // Qt Test calls this after a failed case too, so the box is freed either way.
    void cleanup() { delete box; }

    void textKeepsEveryLineBreak_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("crlf") << "a\r\nb\r\nc";
        QTest::newRow("lone cr") << "a\rb";
        QTest::newRow("lone lf") << "a\nb";
        // Puts CR LF, a lone CR, a lone LF, and a CR directly before a CR LF in one text; joining
        // or normalising any of them would change it.
        QTest::newRow("mixed") << "x\r\ny\rz\nw\n\r\r\n";
        QTest::newRow("lf cr pair") << "a\n\rb";
        QTest::newRow("empty") << "";
    }
    void textKeepsEveryLineBreak() {
        QFETCH(QString, text);
        box->SetText(text);
        QCOMPARE(box->Text(), text);
        // Writing in the middle keeps the breaks around the write.
        box->SetSelStart(1);
        box->SetSelText("Q");
        QString expected = text;
        expected.insert(std::min<qsizetype>(1, text.size()), "Q");
        if (text.isEmpty()) expected = "Q";
        QCOMPARE(box->Text(), expected);
    }

    void positionsCountCrLfAsTwo() {
        // The offsets are a0 b1 CR2 LF3 c4 d5 CR6 e7 f8 LF9 g10 h11, so the four lines start at 0,
        // 4, 7 and 10 whatever kind of break ends them.
        box->SetText("ab\r\ncd\ref\ngh");
        box->SetSelStart(4); // the "c"
        box->SetSelLength(2);
        QCOMPARE(box->SelText(), QString("cd"));
        box->SetSelStart(7);
        box->SetSelLength(2);
        QCOMPARE(box->SelText(), QString("ef"));
        box->SetSelStart(10);
        QCOMPARE(box->SelStart(), qsizetype(10));
        box->SetSelLength(2);
        QCOMPARE(box->SelText(), QString("gh"));
        QCOMPARE(box->GetLineFromChar(10), qsizetype(3));
        QCOMPARE(box->LineIndex(1), qsizetype(4));
        QCOMPARE(box->LineIndex(2), qsizetype(7));
        QCOMPARE(box->LineIndex(3), qsizetype(10));
        // Lines count from 0, so 4 is one past the last line and gives -1 instead of an error.
        QCOMPARE(box->LineIndex(4), qsizetype(-1));
        QCOMPARE(box->LineCount(), qsizetype(4));
    }

    void betweenCrAndLfMeansTheEndOfTheLine() {
        box->SetText("ab\r\ncd");
        // CR is at 2 and LF at 3, so 3 would split the pair. The caret goes back to 2, and the
        // write then lands before the whole break.
        box->SetSelStart(3);
        QCOMPARE(box->SelStart(), qsizetype(2));
        box->SetSelText("X");
        QCOMPARE(box->Text(), QString("abX\r\ncd"));
        box->SetSelStart(0);
        // After the write CR is at 3 and LF at 4; an end at 4 is drawn back to 3, leaving "abX".
        box->SetSelLength(4); // end between CR and LF
        QCOMPARE(box->SelLength(), qsizetype(3));
        QCOMPARE(box->SelText(), QString("abX"));
    }

    void outOfRangePositions() {
        box->SetText("abc");
        // A negative value raises an error, while one that is too large is cut to the text: 99
        // becomes 3, and a length of 99 from position 1 becomes 2.
        QCOMPARE(errorOf([&] { box->SetSelStart(-1); }), 380);
        QCOMPARE(errorOf([&] { box->SetSelLength(-1); }), 380);
        box->SetSelStart(99);
        QCOMPARE(box->SelStart(), qsizetype(3));
        box->SetSelStart(1);
        box->SetSelLength(99);
        QCOMPARE(box->SelLength(), qsizetype(2));
    }

    void selTextRaisesChangeThenSelChange() {
        box->SetText("hello");
        // Replacing the whole text raises both events, Change first; a mere caret move below
        // raises SelChange alone.
        QCOMPARE(events, (QStringList{"Change", "SelChange"}));
        events.clear();
        box->SetSelStart(5);
        QCOMPARE(events, QStringList{"SelChange"});
        events.clear();
        box->SetSelText(" world");
        QCOMPARE(events, (QStringList{"Change", "SelChange"}));
        // The caret ends behind the written text with nothing selected: 5 plus the 6 characters of
        // " world".
        QCOMPARE(box->SelStart(), qsizetype(11));
        QCOMPARE(box->SelLength(), qsizetype(0));
        events.clear();
        box->SetSelColor(0xFF); // format only: no Change
        QVERIFY(!events.contains("Change"));
    }

    void setTextDropsFormatsAndMovesCaretHome() {
        box->SetText("abc");
        box->SetSelStart(3);
        // Nothing is selected, so the colour waits for the next write and "def" takes it.
        box->SetSelColor(0xFF0000);
        box->SetSelText("def");
        QCOMPARE(box->ColorAt(4), OleColor(0xFF0000));
        box->SetText("xyz");
        QCOMPARE(box->SelStart(), qsizetype(0));
        // The new text starts from the default format as a single run, and the earlier write can
        // no longer be undone.
        QCOMPARE(box->Runs(), (QList<Run>{{0, 3, 0, false, false}}));
        QVERIFY(!box->CanUndo());
    }

    void pendingFormatAppliesToTheNextWrite() {
        box->SetText("");
        box->SetSelColor("&HBB00BB");
        box->SetSelText("<table>");
        // Without this reset the "x" would take the colour of the tag before the caret.
        box->SetSelColor(0);
        box->SetSelText("x");
        // Bold and colour set one after the other are both held for the next write; the second
        // does not replace the first.
        box->SetSelBold(true);
        box->SetSelColor(0x000000);
        box->SetSelText("<b>");
        QCOMPARE(box->Text(), QString("<table>x<b>"));
        QCOMPARE(
            box->Runs(),
            (QList<Run>{{0, 7, 0xBB00BB, false, false}, {7, 1, 0, false, false}, {8, 3, 0, true, false}}));
        // Without a pending format the text takes the format of the character before the caret.
        box->SetSelText("c");
        // The "c" follows "<b>", which ends at 10, and is bold with nothing set for it.
        QVERIFY(box->BoldAt(11));
        // A caret move by code keeps a pending format (a move by the user drops it: see the view tests).
        box->SetSelColor(0xFF);
        box->SetSelStart(0);
        // The waiting colour lands at the new caret position, although it was set while the caret
        // stood at the end.
        box->SetSelText("s");
        QCOMPARE(box->ColorAt(0), OleColor(0xFF));
    }

    void colourOnASelectionColoursIt() {
        box->SetText("one two three");
        // With a selection the format goes onto the selected text at once, splitting the single
        // run into 4, 3 and 6 characters.
        box->Select(4, 3);
        box->SetSelColor(0x0000FF);
        box->SetSelBold(true);
        QCOMPARE(box->Runs(),
                 (QList<Run>{{0, 4, 0, false, false}, {4, 3, 0xFF, true, false}, {7, 6, 0, false, false}}));
        QCOMPARE(box->Text(), QString("one two three"));
        // A write over a coloured selection keeps its colour.
        box->SetSelText("2");
        QCOMPARE(box->ColorAt(4), OleColor(0xFF));
    }

    void systemColoursAndColourTexts() {
        box->SetText("");
        box->SetSelColor("&H80000018");
        box->SetSelText("tip");
        // The value comes back with its high bit set, as it was given, and is not turned into a
        // plain RGB value.
        QCOMPARE(box->ColorAt(0), OleColor(0x80000018u));
        QCOMPARE(box->SelColor(), OleColor(0x80000018u));
        // A text without &H is read as decimal. SelColor reports the new colour before anything is
        // written with it.
        box->SetSelColor("255");
        QCOMPARE(box->SelColor(), OleColor(255));
        // A text that is no number raises error 13.
        QCOMPARE(errorOf([&] { box->SetSelColor("red"); }), 13);
    }

    void runsJoinAcrossLineBreaks() {
        box->SetText("");
        box->SetSelColor(0xFF3838);
        box->SetSelText("a\r\nb");
        // The CR LF inside the write carries the colour of its neighbours, so the four characters
        // form one run.
        QCOMPARE(box->Runs(), (QList<Run>{{0, 4, 0xFF3838, false, false}}));
    }

    void typingInTheViewUpdatesTheText() {
        box->SetText("ab\r\ncd");
        box->show();
        box->SetFocus();
        box->SetSelStart(2);
        // Moving the caret raised SelChange; clearing here leaves only what the keys raise.
        events.clear();
        QTest::keyClicks(box->view(), "XY");
        QCOMPARE(box->Text(), QString("abXY\r\ncd"));
        QVERIFY(events.contains("Change"));
        QTest::keyClick(box->view(), Qt::Key_Return);
        QCOMPARE(box->Text(), QString("abXY\r\n\r\ncd"));
        // Return wrote two characters, CR and LF, so the caret moves from 4 to 6.
        QCOMPARE(box->SelStart(), qsizetype(6));
        // One Backspace removes the whole CR LF and the second removes the "Y"; a half-deleted
        // pair would leave a lone CR.
        QTest::keyClick(box->view(), Qt::Key_Backspace);
        QTest::keyClick(box->view(), Qt::Key_Backspace);
        QCOMPARE(box->Text(), QString("abX\r\ncd"));
        box->SetSelStart(box->Text().size());
        // Delete at the end of the text changes nothing, and Tab writes a tab character instead of
        // moving the focus.
        QTest::keyClick(box->view(), Qt::Key_Delete);
        QTest::keyClick(box->view(), Qt::Key_Tab);
        QCOMPARE(box->Text(), QString("abX\r\ncd\t"));
    }

    void typingInALfDocumentWritesLf() {
        box->SetText("a\nb");
        box->show();
        box->SetFocus();
        box->SetSelStart(1);
        // Return follows the break the text already uses, so no CR enters a text that had only LF.
        QTest::keyClick(box->view(), Qt::Key_Return);
        QCOMPARE(box->Text(), QString("a\n\nb"));
    }

    void keyPressCanChangeOrDropACharacter() {
        box->SetText("");
        box->show();
        box->SetFocus();
        // The hook gets the character by reference: setting it to 0 drops the key, another value
        // replaces what is written.
        box->KeyPress = [](int& k) {
            if (k == 'q') k = 0;
            if (k == 'a') k = 'A';
        };
        int downs = 0;
        // Runs for each of the four keys, those dropped later included, and can stop a key as
        // well: a code of 0 keeps the "z" out of the text.
        box->KeyDown = [&](int& code, int) {
            ++downs;
            if (code == 'Z') code = 0;
        };
        QTest::keyClicks(box->view(), "qazb");
        QCOMPARE(box->Text(), QString("Ab"));
        QCOMPARE(downs, 4);
    }

    void undoRestoresTextAndColours() {
        box->SetText("abc");
        box->show();
        box->SetFocus();
        box->SetSelStart(3);
        QTest::keyClicks(box->view(), "def");
        QCOMPARE(box->Text(), QString("abcdef"));
        // The three key presses were joined into one entry, so a single Undo takes all of "def"
        // away.
        box->Undo(); // typing undoes as one step
        QCOMPARE(box->Text(), QString("abc"));
        box->Redo();
        QCOMPARE(box->Text(), QString("abcdef"));
        box->Select(0, 3);
        box->SetSelColor(0xFF);
        box->SetSelText("XYZ");
        box->SetSelColor(0x00FF00); // a format change does not enter the history
        // Takes back the write of "XYZ", not the colour set after it. The "abc" that returns still
        // has 0xFF, which it was given before the write.
        box->Undo();
        QCOMPARE(box->Text(), QString("abcdef"));
        QCOMPARE(box->ColorAt(0), OleColor(0xFF));
        // The shortcut in the view works on the same history as Undo, so the next entry back is
        // the typed "def".
        QTest::keyClick(box->view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->Text(), QString("abc"));
    }

    void clipboard() {
        box->SetText("one\r\ntwo");
        // The four characters from 2 are "e", CR, LF and "t". Copy leaves them selected, which Cut
        // relies on.
        box->Select(2, 4);
        box->Copy();
        QCOMPARE(Clipboard::GetText(), QString("e\r\nt"));
        box->Cut();
        QCOMPARE(box->Text(), QString("onwo"));
        box->SetSelStart(4);
        box->Paste();
        QCOMPARE(box->Text(), QString("onwoe\r\nt"));
        // Locking blocks Paste without an error; the text stays as it was.
        box->SetLocked(true);
        box->Paste();
        QCOMPARE(box->Text(), QString("onwoe\r\nt"));
    }

    void filesRoundTripByteExactly_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The rows mix encodings and marks that saving cannot tell from the characters alone, so
        // loading has to keep note of them.
        QTest::newRow("crlf utf8") << QByteArray("<p>\xc3\xa4 caf\xc3\xa9</p>\r\n<br>\r\n");
        QTest::newRow("utf8 bom") << QByteArray("\xef\xbb\xbf<%\r\nx = 1\r\n%>");
        QTest::newRow("windows-1252") << QByteArray("caf\xe9 \x80 \x93quoted\x94\n");
        // These five bytes have no character assigned in Windows-1252 and still have to come back
        // unchanged. The literal is split because "b" would otherwise be read as another hex digit
        // of the last escape.
        QTest::newRow("undefined cp1252 bytes") << QByteArray("a\x81\x8d\x8f\x90\x9d"
                                                              "b");
        QTest::newRow("nbsp") << QByteArray("a\xc2\xa0"
                                            "b\rc\nd");
        // The length is given because a plain C string would end at the NUL.
        QTest::newRow("nul") << QByteArray("a\0b", 3);
    }
    void filesRoundTripByteExactly() {
        QFETCH(QByteArray, bytes);
        QString dir = testenv::MakeFolder("rtb");
        QString in = testenv::WriteFile(dir + "/in.asp", bytes);
        box->LoadFile(in);
        QCOMPARE(box->FileName, in);
        box->SaveFile(dir + "/out.asp", 1);
        QCOMPARE(testenv::ReadFile(dir + "/out.asp"), bytes);
        // An edit and its reverse still save the same bytes.
        box->SetSelStart(1);
        box->SetSelText("ZZ");
        // Selects just the "ZZ" written above, and writing an empty text over a selection deletes
        // it. What the box remembers about the file's bytes must outlast both steps.
        box->Select(1, 2);
        box->SetSelText("");
        box->SaveFile(dir + "/out2.asp", 1);
        QCOMPARE(testenv::ReadFile(dir + "/out2.asp"), bytes);
    }

    void nonBreakingSpacesSurviveTyping() {
        // The character before the "b" must stay a non-breaking space when a key press changes the
        // text, not become an ordinary blank.
        box->SetText(QString("a") + QChar(0xA0) + "b");
        box->show();
        box->SetFocus();
        box->SetSelStart(3);
        QTest::keyClicks(box->view(), "c");
        QCOMPARE(box->Text(), QString("a") + QChar(0xA0) + "bc");
    }

    void failedSaveLeavesTheOldFile() {
        QString dir = testenv::MakeFolder("rtb-fail");
        QString f = testenv::WriteFile(dir + "/page.htm", "old");
        box->SetText("new");
        // Switched on after "old" is written, since the setup itself writes into this folder, and
        // switched off again with an empty folder name.
        FileIO::SetFailWritesUnder(dir);
        QCOMPARE(errorOf([&] { box->SaveFile(f, 1); }), 75);
        FileIO::SetFailWritesUnder(QString());
        QCOMPARE(testenv::ReadFile(f), QByteArray("old"));
        // A missing file raises 53 on loading, distinct from the 75 of the failed save.
        QCOMPARE(errorOf([&] { box->LoadFile(dir + "/missing.htm"); }), 53);
    }

    void positionsBeyond32767() {
        QString line = QString(99, 'x') + "\r\n";
        QString text;
        for (int i = 0; i < 1000; ++i)
            text += line;
        box->SetText(text);
        box->SetSelStart(100000);
        QCOMPARE(box->SelStart(), qsizetype(100000));
        QCOMPARE(box->GetLineFromChar(100000), qsizetype(990));
        box->SetSelText("<b>");
        QCOMPARE(box->Text().mid(100000, 3), QString("<b>"));
        QCOMPARE(box->Text().size(), text.size() + 3);
    }

    // ---- colour runs in one pass

    void colourRunsReset_data() {
        using Runs = QList<RichTextBox::ColorRun>;
        QTest::addColumn<QString>("text");
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<QList<Run>>("expected");
        QTest::newRow("two tags") << "<b>x</b>" << Runs{{0, 3, 0, true}, {4, 4, 0, true}}
                                  << QList<Run>{{0, 3, 0, true, false},
                                                {3, 1, 0, false, false},
                                                {4, 4, 0, true, false}};
        QTest::newRow("across line breaks")
            << "a<%\r\nx\r\n%>b" << Runs{{1, 9, 0xFF0000, false}}
            << QList<Run>{{0, 1, 0, false, false}, {1, 9, 0xFF0000, false, false}, {10, 1, 0, false, false}};
        // A break takes the format of the text before it: the run on "b" is given with length 1
        // and reported with 2, and the CR after "a" stays in the first run.
        QTest::newRow("lone cr and lf")
            << "a\rb\nc" << Runs{{2, 1, 0xFF, false}, {4, 1, 0xBB00BB, false}}
            << QList<Run>{
                   {0, 2, 0, false, false}, {2, 2, 0xFF, false, false}, {4, 1, 0xBB00BB, false, false}};
        // Runs() reports by format, not by the runs that were passed, so two touching runs of the
        // same format come back as one.
        QTest::newRow("adjacent runs of one colour")
            << "<tr><td>" << Runs{{0, 4, 0xBB00BB, false}, {4, 4, 0xBB00BB, false}}
            << QList<Run>{{0, 8, 0xBB00BB, false, false}};
        // The given run would reach 51; it is cut to the one character left in the text, without
        // an error.
        QTest::newRow("past the end is cut")
            << "ab" << Runs{{1, 50, 0xFF, false}}
            << QList<Run>{{0, 1, 0, false, false}, {1, 1, 0xFF, false, false}};
        QTest::newRow("no runs") << "abc" << Runs{} << QList<Run>{{0, 3, 0, false, false}};
    }
    void colourRunsReset() {
        QFETCH(QString, text);
        QFETCH(QList<RichTextBox::ColorRun>, runs);
        QFETCH(QList<Run>, expected);
        box->SetText(text);
        // A selection is set up first to show that colouring neither moves it nor raises an event
        // for it.
        box->SetSelStart(1);
        box->SetSelLength(1);
        events.clear();
        box->ApplyColorRuns({runs.begin(), runs.end()}, true);
        QCOMPARE(box->Runs(), expected);
        QCOMPARE(box->Text(), text);
        QCOMPARE(box->SelStart(), qsizetype(1));
        QCOMPARE(box->SelLength(), qsizetype(1));
        QVERIFY(events.isEmpty());
        // Once more over the coloured text (the formats are read, not assumed): the same result.
        box->ApplyColorRuns({runs.begin(), runs.end()}, true);
        QCOMPARE(box->Runs(), expected);
    }

    // A font for the whole text, with nothing selected: every character takes it and keeps its other
    // formats; the caret or selection stays, and no event is raised. An empty text keeps it for what is
    // typed next.
    void wholeTextFont_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("selStart");
        QTest::addColumn<qsizetype>("selLength");
        QTest::newRow("caret at the top") << "one two\r\nthree" << qsizetype(0) << qsizetype(0);
        QTest::newRow("caret inside") << "one two\r\nthree" << qsizetype(5) << qsizetype(0);
        // From 2, seven characters reach 9, so the selection takes in the CR LF and ends at the
        // start of the second line.
        QTest::newRow("a selection") << "one two\r\nthree" << qsizetype(2) << qsizetype(7);
        QTest::newRow("empty text") << "" << qsizetype(0) << qsizetype(0);
    }
    void wholeTextFont() {
        QFETCH(QString, text);
        QFETCH(qsizetype, selStart);
        QFETCH(qsizetype, selLength);
        box->SetText(text);
        // Gives the first three characters a colour and bold, so that comparing the runs later
        // shows the font change left other formats alone.
        if (!text.isEmpty()) {
            box->Select(0, 3);
            box->SetSelColor(0xFF);
            box->SetSelBold(true);
        }
        box->Select(selStart, selLength);
        const QList<Run> runs = box->Runs();
        // A list of its own, with the hooks pointed at it after the setup, so only events from
        // SetTextFont would be recorded.
        QStringList events;
        box->Change = [&] { events << "Change"; };
        box->SelChange = [&] { events << "SelChange"; };
        box->SetTextFont("Courier", 15);
        QCOMPARE(box->SelStart(), selStart);
        QCOMPARE(box->SelLength(), selLength);
        QCOMPARE(box->Runs(), runs);
        QVERIFY(events.isEmpty());
        // With no characters to carry it, the font can be seen only on text written afterwards.
        if (text.isEmpty()) box->SetSelText("typed");
        for (qsizetype p = 0; p < box->Text().size(); ++p) {
            box->Select(p, 1);
            QCOMPARE(box->SelFontName(), QString("Courier"));
            QCOMPARE(box->SelFontSize(), 15.0);
        }
        // An empty name or a size of 0 leaves that one as it was.
        box->SetTextFont(QString(), 9);
        box->SetTextFont("Sans", 0);
        box->Select(0, 1);
        QCOMPARE(box->SelFontName(), QString("Sans"));
        QCOMPARE(box->SelFontSize(), 9.0);
    }

    // Recolouring a stretch with the colours it has leaves the view's styling as it stands (nothing to
    // draw again); a run that changes restyles from its own line, not from the stretch's start.
    void recolouringRestylesOnlyWhatChanged() {
        QString text;
        for (int i = 0; i < 40; ++i)
            text += QStringLiteral("<b>line %1</b>\r\n").arg(i);
        box->SetText(text);
        std::vector<RichTextBox::ColorRun> runs;
        for (qsizetype at = text.indexOf("<b>"); at >= 0; at = text.indexOf("<b>", at + 1))
            runs.push_back({at, 3, 0x80, false});
        box->ApplyColorRuns(runs, true);
        // Scintilla's end-styled position tells how far the view's styling is valid; it falls back
        // when text has to be styled again. The text is plain ASCII, so its byte positions equal
        // the character offsets used here.
        auto endStyled = [&] { return box->view()->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED); };
        box->PosFromChar(text.size()); // the view styles every line
        const long styled = endStyled();
        QCOMPARE(styled, long(text.size()));
        box->RecolorStretch(0, text.size(), runs);
        QCOMPARE(endStyled(), styled);
        const qsizetype line20 = text.indexOf("<b>line 20");
        runs[20].color = 0xFF0000;
        box->RecolorStretch(0, text.size(), runs);
        QCOMPARE(endStyled(), long(line20));
        QCOMPARE(box->ColorAt(line20), OleColor(0xFF0000));
        QCOMPARE(box->ColorAt(line20 + 3), OleColor(0));
    }

    void colourRunsResetDropsEveryOtherFormat() {
        box->SetText("one two three");
        box->Select(0, 7);
        box->SetSelItalic(true);
        box->SetSelBold(true);
        box->SetSelFontName("Courier");
        box->SetSelColor(0xFF);
        box->SetSelStart(3);
        box->SetSelText("!"); // an edit: the undo history must survive the colouring
        // With true the text is reset first, so characters outside the run lose their italic,
        // bold, font and colour as well. The inserted "!" makes the text 14 long, hence runs of 4,
        // 3 and 7.
        box->ApplyColorRuns({{4, 3, 0x118111, false}}, true);
        QCOMPARE(
            box->Runs(),
            (QList<Run>{{0, 4, 0, false, false}, {4, 3, 0x118111, false, false}, {7, 7, 0, false, false}}));
        box->Select(0, 1);
        QCOMPARE(box->SelFontName(), box->FontName());
        QVERIFY(box->CanUndo());
        // Undo takes back the "!" and not the colouring, which adds no step to the history.
        box->Undo();
        QCOMPARE(box->Text(), QString("one two three"));
    }

    void colourRunsMergeKeepsTheRest() {
        box->SetText("abcdef");
        box->Select(0, 6);
        box->SetSelItalic(true);
        box->SetSelColor(0x00FF00);
        // With false the runs set only colour and bold over what is there: italic stays
        // throughout, and the gaps keep their green. The run with colour 0 really sets 0; it does
        // not mean "leave as it is".
        box->ApplyColorRuns({{1, 2, 0xFF0000, true}, {4, 1, 0, false}}, false);
        QCOMPARE(box->Runs(), (QList<Run>{{0, 1, 0x00FF00, false, true},
                                          {1, 2, 0xFF0000, true, true},
                                          {3, 1, 0x00FF00, false, true},
                                          {4, 1, 0, false, true},
                                          {5, 1, 0x00FF00, false, true}}));
    }

    void colourRunsChangeOnlyWhatDiffers() {
        // A second colouring with one tag changed recolours that tag and leaves the rest as it was.
        box->SetText("<i>a</i> <b>b</b>");
        box->ApplyColorRuns({{0, 3, 0xB20000, false}, {4, 4, 0xB20000, false}, {9, 3, 0, true}}, true);
        // Positions 13 to 16 had no run in the first colouring. The second must read the hand-set
        // 0xFF there and replace it with bold in colour 0.
        box->Select(13, 4);
        box->SetSelColor(0xFF); // the closing b tag, coloured by hand
        box->ApplyColorRuns(
            {{0, 3, 0xB20000, false}, {4, 4, 0xB20000, false}, {9, 3, 0, true}, {13, 4, 0, true}}, true);
        QCOMPARE(box->Runs(), (QList<Run>{{0, 3, 0xB20000, false, false},
                                          {3, 1, 0, false, false},
                                          {4, 4, 0xB20000, false, false},
                                          {8, 1, 0, false, false},
                                          {9, 3, 0, true, false},
                                          {12, 1, 0, false, false},
                                          {13, 4, 0, true, false}}));
    }

    void colourRunsRefuseDisorder() {
        box->SetText("abcdef");
        // The first run covers 2 and 3, so the second starts inside it and error 5 is raised. The
        // next line breaks the rule by going backwards.
        QCOMPARE(errorOf([&] { box->ApplyColorRuns({{2, 2, 0xFF, false}, {3, 1, 0xFF, false}}, true); }), 5);
        QCOMPARE(errorOf([&] { box->ApplyColorRuns({{3, 1, 0xFF, false}, {0, 1, 0xFF, false}}, true); }), 5);
        // The refusal comes before anything is coloured: not even the first, valid run of either
        // list has been applied.
        QCOMPARE(box->Runs(), (QList<Run>{{0, 6, 0, false, false}}));
    }

    void writingAfterColourRuns() {
        box->SetText("<p>x");
        box->ApplyColorRuns({{0, 3, 0xAC0000, false}}, true);
        box->SetSelStart(3);
        box->SetSelText("yz");
        // The two characters go in at 3 and push the "x" to 5, where it keeps its own colour of 0.
        QCOMPARE(box->Text(), QString("<p>yzx"));
        QCOMPARE(box->ColorAt(3), OleColor(0xAC0000)); // the format before the caret, as any write
        QCOMPARE(box->ColorAt(5), OleColor(0));
    }

    // ---- a large page: colours given where they show at once, elsewhere in idle time

    void largePageColoursLater() {
        const int reps = 10000; // 190,000 characters
        box->SetText(QString("<b>x</b> <i>y</i>\r\n").repeated(reps));
        box->ApplyColorRuns(pageRuns(reps), true);
        QVERIFY(box->ColoursPending());
        // Every member answers as if the page were coloured.
        QCOMPARE(box->ColorAt(5000 * kRep + 9), OleColor(0xB20000));
        QVERIFY(box->BoldAt(5000 * kRep + 1));
        QVERIFY(!box->BoldAt(5000 * kRep + 3));
        box->Select(6000 * kRep + 13, 2);
        QCOMPARE(box->SelColor(), OleColor(0xB20000));
        // Asks for the runs of one repetition only; the answer must have the waiting colours in
        // it.
        QCOMPARE(box->Runs(7000 * kRep, kRep), repRuns(7000 * kRep));
        // A write in the middle while colours are pending: what follows it moves with its colours, the
        // written text has the format before it.
        box->SetSelStart(3000 * kRep);
        // The write falls right behind the break of repetition 2999. That break has the colour of
        // "</i>", which the "ZZ" takes over.
        box->SetSelText("ZZ");
        QCOMPARE(box->ColorAt(3000 * kRep), OleColor(0xB20000));
        QVERIFY(box->BoldAt(3000 * kRep + 2));
        QCOMPARE(box->ColorAt(3000 * kRep + 2 + 9), OleColor(0xB20000));
        // A colour set by hand on text still waiting for its colours stays.
        box->Select(8000 * kRep + 2 + 9, 3);
        box->SetSelColor(0xFF);
        // Runs the event loop while it waits, which gives the idle-time colouring its chance to
        // finish.
        QTRY_VERIFY(!box->ColoursPending());
        QList<Run> expected;
        for (int k = 0; k < reps; ++k) {
            // Repetitions from 3000 on start two characters later. The last run of 2999 grows from
            // 6 to 8 because "ZZ" joined it, and in 8000 the run with index 4, the "<i>", has the
            // colour set by hand.
            const qsizetype base = qsizetype(k) * kRep + (k >= 3000 ? 2 : 0);
            QList<Run> rep = repRuns(base, k == 2999 ? 8 : 6);
            if (k == 8000) rep[4].color = 0xFF;
            expected += rep;
        }
        QCOMPARE(box->Runs(), expected);
        QVERIFY(box->CanUndo());
    }

    void largePageTypingAndUndoWhileColoursPending() {
        const int reps = 10000;
        box->SetText(QString("<b>x</b> <i>y</i>\r\n").repeated(reps));
        box->show();
        box->SetFocus();
        box->ApplyColorRuns(pageRuns(reps), true);
        box->SetSelStart(6000 * kRep + 3); // after a "<b>" far below what shows
        QTest::keyClicks(box->view(), "Q");
        QCOMPARE(box->Text().mid(6000 * kRep, 5), QString("<b>Qx"));
        // The tag may still be waiting for its format when the key arrives, so the typed character
        // must take the format the tag is due to get.
        QVERIFY(box->BoldAt(6000 * kRep + 3)); // typed in the format of the tag before it
        box->Undo();
        QCOMPARE(box->Text().mid(6000 * kRep, 5), QString("<b>x<"));
        QTRY_VERIFY(!box->ColoursPending());
        // Typing and undoing moved the text behind the caret forth and back; the colours must land
        // on the original positions.
        QCOMPARE(box->Runs(6000 * kRep, kRep), repRuns(6000 * kRep));
        QCOMPARE(box->Runs(0, kRep), repRuns(0));
    }

    void largePageColouredAgainBeforeTheFirstEnds() {
        const int reps = 10000;
        box->SetText(QString("<b>x</b> <i>y</i>\r\n").repeated(reps));
        box->ApplyColorRuns({{0, 3, 0xFF, false}}, true);
        // Replaces the first request as a whole. Had its run survived, the first tag would show
        // 0xFF and not be bold.
        box->ApplyColorRuns(pageRuns(reps), true);
        QTRY_VERIFY(!box->ColoursPending());
        QCOMPARE(box->Runs(0, 2 * kRep), repRuns(0) + repRuns(kRep));
        QCOMPARE(box->Runs(9999 * kRep, kRep), repRuns(9999 * kRep));
        box->SetText("new"); // a new text drops what was pending
        QVERIFY(!box->ColoursPending());
    }
};

QTEST_MAIN(TestRichTextBox)
#include "test_rich_text_box.moc"
