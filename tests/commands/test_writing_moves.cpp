// The shared writing moves: saving and re-selecting around a wrap, placeholders, anchors, caret checks,
// the tag-pair wrap and its finisher.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"
#include "writing/InsertMoves.h"
#include "writing/mdlColor.h"
#include "writing/mdlTree.h"

#include <QtTest>

using namespace vb;
using Run = RichTextBox::FormatRun;

class TestWritingMoves : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }

    void wraps_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("newStart");
        QTest::addColumn<int>("newLength");
        QTest::newRow("italic, nothing selected")
            << "hello world" << 5 << 0 << "hello<i></i> world" << 8 << 0;
        QTest::newRow("word selected") << "say abc now" << 4 << 3 << "say <i>abc</i> now" << 7 << 3;
        QTest::newRow("first word") << "abc def" << 0 << 3 << " <i>abc</i> def" << 4 << 3;
        QTest::newRow("selected i inside the tag") << "x i y" << 2 << 1 << "x <i>i</i> y" << 5 << 1;
        QTest::newRow("earlier occurrence") << "abc abc" << 4 << 3 << "abc <i>abc</i>" << 7 << 3;
    }
    void wraps() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        frmEdit* w = testenv::OpenEditor(text);
        w->txtEdit->Select(selStart, selLength);
        InsertMoves::WrapAndReselect("<i>", "</i>", mdlColor::kItalicColor);
        QCOMPARE(w->txtEdit->Text(), after);
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(newStart));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(newLength));
        const qsizetype open = after.indexOf("<i>");
        QCOMPARE(w->txtEdit->ColorAt(open), OleColor(0xB20000));
        QCOMPARE(w->txtEdit->ColorAt(after.indexOf("</i>")), OleColor(0xB20000));
        if (selLength) QCOMPARE(w->txtEdit->ColorAt(open + 3), OleColor(0));
        QVERIFY(w->objDocument().Changed);
    }

    void preHighlightThenHighlightWithNothingSelected() {
        frmEdit* w = testenv::OpenEditor("0123456789", 5);
        mainFrame().PreHighlight();
        mainFrame().Highlight();
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(4));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(0));
    }

    void underline_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("newStart");
        QTest::addColumn<int>("newLength");
        QTest::newRow("word at start") << "word rest" << 0 << 4 << " <U>word</U> rest" << 4 << 4;
        QTest::newRow("single u") << "a u b" << 2 << 1 << "a <U>u</U> b" << 5 << 1;
        QTest::newRow("nothing selected") << "ab" << 1 << 0 << "a<U></U>b" << 4 << 0;
    }
    void underline() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        frmEdit* w = testenv::OpenEditor(text);
        w->txtEdit->Select(selStart, selLength);
        mainFrame().Underline();
        QCOMPARE(w->txtEdit->Text(), after);
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(newStart));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(newLength));
        const qsizetype tag = after.indexOf("<U>");
        for (qsizetype i = tag; i < after.indexOf("</U>") + 4; ++i)
            QVERIFY(w->txtEdit->BoldAt(i));
    }

    void findAndHighlightSelectsThePlaceholder() {
        frmEdit* w = testenv::OpenEditor("<frame marginheight=\"valueinpixels\">", 0);
        gSavedSelStart = 5;
        gHighlightText = "ValueInPixels";
        mainFrame().FindAndHighlight();
        QCOMPARE(w->txtEdit->SelText(), QString("valueinpixels"));
        QCOMPARE(gFoundPos, 22);
    }

    void colourHelpers() {
        frmEdit* w = testenv::OpenEditor("");
        mainFrame().ColorTable();
        w->txtEdit->SetSelText("<table>");
        mainFrame().ColorBlack();
        w->txtEdit->SetSelText("x");
        QCOMPARE(w->txtEdit->Runs(), (QList<Run>{{0, 7, 0xBB00BB, false, false}, {7, 1, 0, false, false}}));
    }

    void tableStartScan() {
        frmEdit* w = testenv::OpenEditor("<table><tr><td>x</td></tr></table>");
        mainFrame().TableStart();
        QCOMPARE(w->txtEdit->ColorAt(0), OleColor(0xFFAE53));
        QCOMPARE(w->txtEdit->ColorAt(7), OleColor(0xFFAE53));
        QCOMPARE(w->txtEdit->ColorAt(11), OleColor(0xFFAE53));
        QCOMPARE(w->txtEdit->ColorAt(15), OleColor(0));
        QCOMPARE(w->txtEdit->ColorAt(16), OleColor(0)); // closing tags stay
    }

    void anchorReplacement() {
        frmEdit* w = testenv::OpenEditor("<html><head><title>x</title></head></html>");
        QVERIFY(InsertMoves::ReplaceAnchor("<HEAD>", "<HEAD>\r\n<meta>", "No head", "Meta"));
        QCOMPARE(w->txtEdit->Text(), QString("<html><HEAD>\r\n<meta><title>x</title></head></html>"));
        frmEdit* v = testenv::OpenEditor("<p>no head</p>");
        QVERIFY(!InsertMoves::ReplaceAnchor("<HEAD>", "<HEAD>x", "There is no head section", "Meta"));
        QCOMPARE(v->txtEdit->Text(), QString("<p>no head</p>"));
        auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QString("Meta"));
        QCOMPARE(boxes[0].buttons, int(vbInformation));
    }

    void caretContextCheck_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("after <table") << "<table" << true;
        QTest::newRow("after <TABLE") << "<TABLE" << true;
        QTest::newRow("elsewhere") << "<p>hello" << false;
        QTest::newRow("near the start") << "ab" << false;
    }
    void caretContextCheck() {
        QFETCH(QString, text);
        QFETCH(bool, matches);
        frmEdit* w = testenv::OpenEditor(text);
        bool ok = InsertMoves::CheckCaretContext(5, 5, "TABLE", "Insert Cursor Just to the Right of TABLE");
        QCOMPARE(ok, matches);
        if (!matches) {
            QCOMPARE(Dialogs::MessageBoxes().size(), 1);
            QCOMPARE(Dialogs::MessageBoxes()[0].prompt, QString("Insert Cursor Just to the Right of TABLE"));
            QCOMPARE(Dialogs::MessageBoxes()[0].title, QString("Webrix"));
        } else {
            QCOMPARE(w->txtEdit->SelText().toUpper(), QString("TABLE"));
        }
        QCOMPARE(w->txtEdit->Text(), text);
    }

    void caretContextCheckExactCase() {
        frmEdit* w = testenv::OpenEditor("<frame", 6);
        QVERIFY(!InsertMoves::CheckCaretContext(5, 5, "FRAME", "Capitals only", vbBinaryCompare));
        QCOMPARE(w->txtEdit->SelText(), QString("frame"));
        w->txtEdit->SetText("<FRAME");
        w->txtEdit->SetSelStart(6);
        QVERIFY(InsertMoves::CheckCaretContext(5, 5, "FRAME", "Capitals only", vbBinaryCompare));
    }

    void findTag_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("position");
        QTest::newRow("plain") << "<html><body>"
                               << "<body" << 7;
        QTest::newRow("any case, attributes") << "<BODY\tbgcolor=x>"
                                              << "<body" << 1;
        QTest::newRow("self-closing") << "<x><body/>"
                                      << "<body" << 4;
        QTest::newRow("at the end of the text") << "a<body"
                                                << "<body" << 2;
        QTest::newRow("longer name") << "<bodyx><body>"
                                     << "<body" << 8;
        QTest::newRow("header is not head") << "<header><head>"
                                            << "<head" << 9;
        QTest::newRow("comment") << "<!-- <body> --><body>"
                                 << "<body" << 16;
        QTest::newRow("unclosed comment") << "<!-- <body>"
                                          << "<body" << 0;
        QTest::newRow("title text") << "<title><body></title><body>"
                                    << "<body" << 22;
        QTest::newRow("title itself") << "<title>x</title>"
                                      << "<title" << 1;
        QTest::newRow("server script") << "<% x = \"<body>\" %><body>"
                                       << "<body" << 19;
        QTest::newRow("style text") << "<style>a<body</style><body>"
                                    << "<body" << 22;
        QTest::newRow("none") << "nobody"
                              << "<body" << 0;
    }
    void findTag() {
        QFETCH(QString, text);
        QFETCH(QString, tag);
        QFETCH(int, position);
        QCOMPARE(InsertMoves::FindTag(text, tag), qsizetype(position));
    }

    void highlightAfterAnEmptyWrapSearches() {
        frmEdit* w = testenv::OpenEditor("ab x", 1);
        InsertMoves::WrapAndReselect("<i>", "</i>", mdlColor::kItalicColor);
        // A later command that selects its saved text again without writing it through the wrap.
        gSavedSelText = "x";
        gSavedSelStart = 9;
        mainFrame().Highlight();
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(10));
        QCOMPARE(w->txtEdit->SelText(), QString("x"));
    }

    void tagPairWrap_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("newStart");
        QTest::addColumn<int>("newLength");
        QTest::newRow("blockquote, nothing selected")
            << "ab" << 1 << 0 << "a<blockquote></blockquote>b" << 13 << 0;
        QTest::newRow("blockquote around abc")
            << "x abc" << 2 << 3 << "x <blockquote>abc</blockquote>" << 14 << 3;
        QTest::newRow("div inside the tag")
            << "x div" << 2 << 3 << "x <blockquote>div</blockquote>" << 14 << 3;
    }
    void tagPairWrap() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, after);
        QFETCH(int, newStart);
        QFETCH(int, newLength);
        frmEdit* w = testenv::OpenEditor(text);
        w->txtEdit->Select(selStart, selLength);
        mdlTree::WrapBlockquote();
        QCOMPARE(w->txtEdit->Text(), after);
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(newStart));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(newLength));
        QVERIFY(!gInsertInProgress);
        QVERIFY(w->objDocument().Changed); // marked once the write ended
        QCOMPARE(w->txtEdit->SelColor(), OleColor(0));
        QVERIFY(!w->txtEdit->SelBold());
    }

    void preWrap() {
        frmEdit* w = testenv::OpenEditor("ab", 1);
        mdlTree::WrapPre();
        QCOMPARE(w->txtEdit->Text(), QString("a<pre></pre>b"));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(6));
        QCOMPARE(w->txtEdit->ColorAt(1), OleColor(0xAC0000));
        QCOMPARE(w->txtEdit->ColorAt(6), OleColor(0xAC0000));
        w->txtEdit->Select(1, 11);
        mdlTree::WrapPre();
        QCOMPARE(w->txtEdit->Text(), QString("a<pre><pre></pre></pre>b"));
        QCOMPARE(w->txtEdit->SelText(), QString("<pre></pre>"));
    }

    void caretSteps() {
        frmEdit* w = testenv::OpenEditor("abcdef");
        w->txtEdit->Select(2, 3);
        mdlTree::MoveCaretBack(0);
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(2));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(0));
        mdlTree::MoveCaretForward(2);
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(4));
        mdlTree::MoveCaretBack(1);
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(3));
    }

    void nodeTextAndReselection() {
        frmEdit* w = testenv::OpenEditor("x");
        mdlTree::SelectedNodeText() = [] { return QString("Dim"); };
        mdlTree::InsertNodeText();
        QCOMPARE(w->txtEdit->Text(), QString("xDim "));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(5));
        gSearchText = "dim";
        gSavedSelStart = 0; // from the very start: searched from the first character
        mdlTree::ReselectWrappedText();
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(1));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(3));
        mdlTree::SelectedNodeText() = nullptr;
    }
};

QTEST_MAIN(TestWritingMoves)
#include "test_writing_moves.moc"
