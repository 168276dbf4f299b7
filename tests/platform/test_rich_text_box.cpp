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

static int errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const VbError& e) {
        return e.Number();
    }
    return 0;
}

class TestRichTextBox : public QObject {
    Q_OBJECT
    RichTextBox* box = nullptr;
    QStringList events;

private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        box = new RichTextBox();
        box->resize(600, 400);
        events.clear();
        box->Change = [this] { events << "Change"; };
        box->SelChange = [this] { events << "SelChange"; };
    }
    void cleanup() { delete box; }

    void textKeepsEveryLineBreak_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("crlf") << "a\r\nb\r\nc";
        QTest::newRow("lone cr") << "a\rb";
        QTest::newRow("lone lf") << "a\nb";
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
        QCOMPARE(box->LineIndex(4), qsizetype(-1));
        QCOMPARE(box->LineCount(), qsizetype(4));
    }

    void betweenCrAndLfMeansTheEndOfTheLine() {
        box->SetText("ab\r\ncd");
        box->SetSelStart(3);
        QCOMPARE(box->SelStart(), qsizetype(2));
        box->SetSelText("X");
        QCOMPARE(box->Text(), QString("abX\r\ncd"));
        box->SetSelStart(0);
        box->SetSelLength(4); // end between CR and LF
        QCOMPARE(box->SelLength(), qsizetype(3));
        QCOMPARE(box->SelText(), QString("abX"));
    }

    void outOfRangePositions() {
        box->SetText("abc");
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
        QCOMPARE(events, (QStringList{"Change", "SelChange"}));
        events.clear();
        box->SetSelStart(5);
        QCOMPARE(events, QStringList{"SelChange"});
        events.clear();
        box->SetSelText(" world");
        QCOMPARE(events, (QStringList{"Change", "SelChange"}));
        QCOMPARE(box->SelStart(), qsizetype(11));
        QCOMPARE(box->SelLength(), qsizetype(0));
        events.clear();
        box->SetSelColor(0xFF); // format only: no Change
        QVERIFY(!events.contains("Change"));
    }

    void setTextDropsFormatsAndMovesCaretHome() {
        box->SetText("abc");
        box->SetSelStart(3);
        box->SetSelColor(0xFF0000);
        box->SetSelText("def");
        QCOMPARE(box->ColorAt(4), OleColor(0xFF0000));
        box->SetText("xyz");
        QCOMPARE(box->SelStart(), qsizetype(0));
        QCOMPARE(box->Runs(), (QList<Run>{{0, 3, 0, false, false}}));
        QVERIFY(!box->CanUndo());
    }

    void pendingFormatAppliesToTheNextWrite() {
        box->SetText("");
        box->SetSelColor("&HBB00BB");
        box->SetSelText("<table>");
        box->SetSelColor(0);
        box->SetSelText("x");
        box->SetSelBold(true);
        box->SetSelColor(0x000000);
        box->SetSelText("<b>");
        QCOMPARE(box->Text(), QString("<table>x<b>"));
        QCOMPARE(
            box->Runs(),
            (QList<Run>{{0, 7, 0xBB00BB, false, false}, {7, 1, 0, false, false}, {8, 3, 0, true, false}}));
        // Without a pending format the text takes the format of the character before the caret.
        box->SetSelText("c");
        QVERIFY(box->BoldAt(11));
        // Moving the caret drops a pending format.
        box->SetSelColor(0xFF);
        box->SetSelStart(0);
        box->SetSelText("s");
        QCOMPARE(box->ColorAt(0), OleColor(0));
    }

    void colourOnASelectionColoursIt() {
        box->SetText("one two three");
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
        QCOMPARE(box->ColorAt(0), OleColor(0x80000018u));
        QCOMPARE(box->SelColor(), OleColor(0x80000018u));
        box->SetSelColor("255");
        QCOMPARE(box->SelColor(), OleColor(255));
        QCOMPARE(errorOf([&] { box->SetSelColor("red"); }), 13);
    }

    void runsJoinAcrossLineBreaks() {
        box->SetText("");
        box->SetSelColor(0xFF3838);
        box->SetSelText("a\r\nb");
        QCOMPARE(box->Runs(), (QList<Run>{{0, 4, 0xFF3838, false, false}}));
    }

    void typingInTheViewUpdatesTheText() {
        box->SetText("ab\r\ncd");
        box->show();
        box->SetFocus();
        box->SetSelStart(2);
        events.clear();
        QTest::keyClicks(box->view(), "XY");
        QCOMPARE(box->Text(), QString("abXY\r\ncd"));
        QVERIFY(events.contains("Change"));
        QTest::keyClick(box->view(), Qt::Key_Return);
        QCOMPARE(box->Text(), QString("abXY\r\n\r\ncd"));
        QCOMPARE(box->SelStart(), qsizetype(6));
        QTest::keyClick(box->view(), Qt::Key_Backspace);
        QTest::keyClick(box->view(), Qt::Key_Backspace);
        QCOMPARE(box->Text(), QString("abX\r\ncd"));
        box->SetSelStart(box->Text().size());
        QTest::keyClick(box->view(), Qt::Key_Delete);
        QTest::keyClick(box->view(), Qt::Key_Tab);
        QCOMPARE(box->Text(), QString("abX\r\ncd\t"));
    }

    void typingInALfDocumentWritesLf() {
        box->SetText("a\nb");
        box->show();
        box->SetFocus();
        box->SetSelStart(1);
        QTest::keyClick(box->view(), Qt::Key_Return);
        QCOMPARE(box->Text(), QString("a\n\nb"));
    }

    void keyPressCanChangeOrDropACharacter() {
        box->SetText("");
        box->show();
        box->SetFocus();
        box->KeyPress = [](int& k) {
            if (k == 'q') k = 0;
            if (k == 'a') k = 'A';
        };
        int downs = 0;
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
        box->Undo(); // typing undoes as one step
        QCOMPARE(box->Text(), QString("abc"));
        box->Redo();
        QCOMPARE(box->Text(), QString("abcdef"));
        box->Select(0, 3);
        box->SetSelColor(0xFF);
        box->SetSelText("XYZ");
        box->SetSelColor(0x00FF00); // a format change does not enter the history
        box->Undo();
        QCOMPARE(box->Text(), QString("abcdef"));
        QCOMPARE(box->ColorAt(0), OleColor(0xFF));
        QTest::keyClick(box->view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->Text(), QString("abc"));
    }

    void clipboard() {
        box->SetText("one\r\ntwo");
        box->Select(2, 4);
        box->Copy();
        QCOMPARE(Clipboard::GetText(), QString("e\r\nt"));
        box->Cut();
        QCOMPARE(box->Text(), QString("onwo"));
        box->SetSelStart(4);
        box->Paste();
        QCOMPARE(box->Text(), QString("onwoe\r\nt"));
        box->SetLocked(true);
        box->Paste();
        QCOMPARE(box->Text(), QString("onwoe\r\nt"));
    }

    void filesRoundTripByteExactly_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("crlf utf8") << QByteArray("<p>\xc3\xa4 caf\xc3\xa9</p>\r\n<br>\r\n");
        QTest::newRow("utf8 bom") << QByteArray("\xef\xbb\xbf<%\r\nx = 1\r\n%>");
        QTest::newRow("windows-1252") << QByteArray("caf\xe9 \x80 \x93quoted\x94\n");
        QTest::newRow("undefined cp1252 bytes") << QByteArray("a\x81\x8d\x8f\x90\x9d"
                                                              "b");
        QTest::newRow("nbsp") << QByteArray("a\xc2\xa0"
                                            "b\rc\nd");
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
        box->Select(1, 2);
        box->SetSelText("");
        box->SaveFile(dir + "/out2.asp", 1);
        QCOMPARE(testenv::ReadFile(dir + "/out2.asp"), bytes);
    }

    void nonBreakingSpacesSurviveTyping() {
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
        FileIO::SetFailWritesUnder(dir);
        QCOMPARE(errorOf([&] { box->SaveFile(f, 1); }), 75);
        FileIO::SetFailWritesUnder(QString());
        QCOMPARE(testenv::ReadFile(f), QByteArray("old"));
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
};

QTEST_MAIN(TestRichTextBox)
#include "test_rich_text_box.moc"
