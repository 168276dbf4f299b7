// Whole-document colouring: each tag in the colour of its kind, server-script blocks blue, the rest
// black; the caret and the changed state kept; list tags tidied; an open "<%" reported once.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/RichTextViewChecks.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;
using Run = RichTextBox::FormatRun;

// Every character of the first occurrence of needle (at or after from) has colour and boldness.
static bool spanIs(RichTextBox& txt, const QString& needle, OleColor color, bool bold, qsizetype from = 0) {
    // Only the first match is examined, so a needle that occurs more than once needs a start
    // offset. A needle that is missing fails with a warning; otherwise the loop would have nothing
    // to check and the test would pass.
    const qsizetype at = txt.Text().indexOf(needle, from);
    if (at < 0) {
        qWarning() << "not in the text:" << needle;
        return false;
    }
    for (qsizetype i = at; i < at + needle.size(); ++i) {
        // Line break characters are left out, so a needle may run over several lines whatever
        // format its breaks carry.
        if (txt.Text()[i] == '\r' || txt.Text()[i] == '\n') continue;
        if (txt.ColorAt(i) != color || txt.BoldAt(i) != bold) {
            // The position is counted from the start of the needle, and the colour is printed in
            // hex to match the constants in the tests.
            qWarning() << needle << "character" << i - at << "has" << Qt::hex << txt.ColorAt(i)
                       << txt.BoldAt(i);
            return false;
        }
    }
    return true;
}

// A typical test opens a short page in an editor, runs a colouring or tidying routine on it and
// reads the result back character by character. Colours are OleColor values with red in the low
// byte, so 0xFF is red and 0xFF0000 is blue. The routines work on the active window or its
// selection, which is why editors are closed after each test.
class TestColouring : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }

    // The rows pin down how a colour is chosen: letter case and attributes make no difference, and
    // a closing tag may differ from its opening tag. Tags that merely look like a coloured one
    // stay black.
    void tagColours_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("color");
        QTest::addColumn<bool>("bold");
        QTest::newRow("title") << "<TITLE>" << 0xFF3838 << false;
        QTest::newRow("closing title") << "</title>" << 0xFF3838 << false;
        QTest::newRow("table") << "<table border=\"1\">" << 0xBB00BB << false;
        QTest::newRow("tr") << "<tr>" << 0xBB00BB << false;
        QTest::newRow("closing td") << "</TD>" << 0xBB00BB << false;
        QTest::newRow("input takes the I row") << "<input name=\"x\">" << 0xB20000 << false;
        QTest::newRow("img") << "<img src=\"a.gif\">" << 0xB20000 << false;
        QTest::newRow("iframe") << "<iframe>" << 0xB20000 << false;
        QTest::newRow("html") << "<html>" << 0x8F8950 << false;
        QTest::newRow("hr") << "<hr>" << 0x8F8950 << false;
        QTest::newRow("center") << "<center>" << 0xFF << false;
        QTest::newRow("caption") << "<caption>" << 0xFF << false;
        QTest::newRow("div") << "</div>" << 0xFF << false;
        QTest::newRow("span") << "<span>" << 0x9900FF << false;
        QTest::newRow("form") << "<form>" << 0x36577C << false;
        QTest::newRow("option takes the form row") << "<option value=\"1\">" << 0x36577C << false;
        QTest::newRow("closing select") << "</select>" << 0x36577C << false;
        QTest::newRow("b") << "<b>" << 0 << true;
        // The colour here is the same black as plain text, so boldness is the sole sign that the
        // tag was recognised.
        QTest::newRow("body") << "<body bgcolor=\"#FFFFFF\">" << 0 << true;
        QTest::newRow("br") << "<BR>" << 0 << true;
        QTest::newRow("anchor") << "<a href=\"x.htm\">" << 0xF400FF << false;
        QTest::newRow("li") << "<li>" << 0x910091 << false;
        QTest::newRow("link") << "<link rel=\"x\">" << 0x910091 << false;
        QTest::newRow("font") << "<font color=\"red\">" << 0x217FFF << false;
        QTest::newRow("ol") << "<ol>" << 0x4FFF << false;
        QTest::newRow("dt") << "<dt>" << 0x4FFF << false;
        QTest::newRow("p") << "<p>" << 0xAC0000 << false;
        QTest::newRow("pre") << "<pre>" << 0xAC0000 << false;
        QTest::newRow("meta is grey") << "<meta name=\"k\">" << 0x6F6F6F << false;
        QTest::newRow("map") << "<map>" << 0x6F6F6F << false;
        QTest::newRow("comment") << "<!-- note -->" << 0x118111 << false;
        QTest::newRow("doctype") << "<!DOCTYPE html>" << 0x118111 << false;
        QTest::newRow("frame") << "<frame src=\"a\">" << 0xAAAAFF << false;
        QTest::newRow("frameset") << "<frameset>" << 0xAAAAFF << false;
        QTest::newRow("noscript") << "<noscript>" << 0xAAAAFF << false;
        QTest::newRow("script") << "<script language=\"JavaScript\">" << 0x293778 << false;
        QTest::newRow("closing script") << "</SCRIPT>" << 0x293778 << false;
        // The tags <tr> and <td> are coloured but <th> is not, so a shared first letter is not
        // enough to give a tag the table colour.
        QTest::newRow("th stays black") << "<th>" << 0 << false;
        QTest::newRow("tbody stays black") << "<tbody>" << 0 << false;
        QTest::newRow("textarea stays black") << "<textarea>" << 0 << false;
        QTest::newRow("strong stays black") << "<strong>" << 0 << false;
        QTest::newRow("u stays black") << "<u>" << 0 << false;
        // The opening <dt> is 0x4FFF, so this row would fail if closing tags were simply given the
        // colour of their opening tag.
        QTest::newRow("closing dt stays black") << "</dt>" << 0 << false;
        QTest::newRow("closing dl stays black") << "</dl>" << 0 << false;
    }
    void tagColours() {
        QFETCH(QString, tag);
        QFETCH(int, color);
        QFETCH(bool, bold);
        frmEdit* w = testenv::OpenEditor("x" + tag + "y");
        mainFrame().RecolorDocument();
        RichTextBox& txt = *w->txtEdit;
        QVERIFY(spanIs(txt, tag, OleColor(color), bold));
        QCOMPARE(txt.ColorAt(0), OleColor(0));
        // The x is at offset 0 and the tag starts at 1, so the y is at the tag's length plus one:
        // for "<b>" that is 4. The letters on both sides show that the colour does not spill out
        // of the tag.
        QCOMPARE(txt.ColorAt(tag.size() + 1), OleColor(0));
        QVERIFY(!txt.BoldAt(tag.size() + 1));
    }

    void samplePage() {
        const QString page = "<html>\r\n<head>\r\n<title>Orders</title>\r\n</head>\r\n<body>\r\n"
                             "<p>Some <b>word</b> and <%= total %>text</p>\r\n"
                             "<%\r\nIf a > b Then\r\n  Response.Write \"<br>\"\r\nEnd If\r\n%>\r\n"
                             "<table><tr><td>cell</td></tr></table>\r\n"
                             "<!-- a > b -->\r\n"
                             "</body>\r\n</html>";
        // The 10 is the caret's offset, inside "<head>", and is read back below to show that
        // colouring restores it.
        frmEdit* w = testenv::OpenEditor(page, 10);
        mainFrame().RecolorDocument();
        RichTextBox& txt = *w->txtEdit;
        QCOMPARE(txt.Text(), page);
        QVERIFY(spanIs(txt, "<html>", 0x8F8950, false));
        QVERIFY(spanIs(txt, "<title>", 0xFF3838, false));
        QVERIFY(spanIs(txt, "Orders", 0, false));
        QVERIFY(spanIs(txt, "<body>", 0, true));
        QVERIFY(spanIs(txt, "<p>", 0xAC0000, false));
        QVERIFY(spanIs(txt, "Some ", 0, false));
        // Both B tags black and bold, the word between them black and not bold.
        QVERIFY(spanIs(txt, "<b>", 0, true));
        QVERIFY(spanIs(txt, "word", 0, false));
        QVERIFY(spanIs(txt, "</b>", 0, true));
        // An expression block is blue through its "%>", the text after it black.
        QVERIFY(spanIs(txt, "<%= total %>", 0xFF0000, false));
        // The search starts behind the two characters of "%>", so the word checked is the one that
        // touches the block.
        QVERIFY(spanIs(txt, "text", 0, false, page.indexOf("%>text") + 2));
        QVERIFY(spanIs(txt, "</p>", 0xAC0000, false));
        // A script block is blue; the span from its "<%" to the first ">" matches no tag, but a tag after
        // that ">" inside the block takes its own colour.
        const qsizetype block = page.indexOf("<%\r\nIf");
        // This check ends at the quote before "<br>", the next covers that tag and the third goes
        // on from the quote after it, so the whole block is examined without a gap.
        QVERIFY(spanIs(txt, "<%\r\nIf a > b Then\r\n  Response.Write \"", 0xFF0000, false));
        QVERIFY(spanIs(txt, "<br>", 0, true, block));
        QVERIFY(spanIs(txt, "\"\r\nEnd If\r\n%>", 0xFF0000, false, block));
        QVERIFY(spanIs(txt, "<table>", 0xBB00BB, false));
        QVERIFY(spanIs(txt, "<tr><td>", 0xBB00BB, false));
        QVERIFY(spanIs(txt, "cell", 0, false));
        // A comment with a ">" in it is green only up to that ">".
        QVERIFY(spanIs(txt, "<!-- a >", 0x118111, false));
        QVERIFY(spanIs(txt, " b -->", 0, false));
        QVERIFY(spanIs(txt, "</html>", 0x8F8950, false));
        QCOMPARE(txt.SelStart(), qsizetype(10));
        QCOMPARE(txt.SelLength(), qsizetype(0));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        // Nothing of the run may outlast it: a flag left set, an hourglass still counted or a box
        // left frozen would affect whatever comes after.
        QVERIFY(!gRecoloring);
        QCOMPARE(ActiveHourglassCount(), 0);
        QVERIFY(!txt.Frozen());
    }

    void colouringAgainGivesTheSameRuns() {
        frmEdit* w = testenv::OpenEditor("<p>a <b>b</b> <i>c</i></p><%x%><table>");
        mainFrame().RecolorDocument();
        const QList<Run> first = w->txtEdit->Runs();
        // An edit turns a B tag into an I tag: its bold goes, the rest stays as it was.
        w->txtEdit->Select(6, 1);
        w->txtEdit->SetSelText("i");
        // Offset 11 is the b in "</b>". The first edit replaced one letter with one letter, so the
        // offsets behind it have not moved.
        w->txtEdit->Select(11, 1);
        w->txtEdit->SetSelText("i");
        mainFrame().RecolorDocument();
        QCOMPARE(w->txtEdit->Text(), QString("<p>a <i>b</i> <i>c</i></p><%x%><table>"));
        QVERIFY(spanIs(*w->txtEdit, "<i>", 0xB20000, false));
        QVERIFY(spanIs(*w->txtEdit, "</i>", 0xB20000, false));
        w->txtEdit->Select(6, 1);
        w->txtEdit->SetSelText("b");
        w->txtEdit->Select(11, 1);
        w->txtEdit->SetSelText("b");
        mainFrame().RecolorDocument();
        QCOMPARE(w->txtEdit->Runs(), first);
    }

    void caretAndChangedStateKept_data() {
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed stays changed") << true;
        QTest::newRow("unchanged stays unchanged") << false;
    }
    void caretAndChangedStateKept() {
        QFETCH(bool, changed);
        // Upper-case list tags are moved to lines of their own, which is a text change.
        frmEdit* w = testenv::OpenEditor("<p>ab</p><UL><li>x</li><li>y</li></UL>");
        // Set after opening and just before colouring, so that the value checked later is this one
        // and not what opening the page left behind.
        w->objDocument().Changed = changed;
        w->txtEdit->Select(4, 3);
        mainFrame().RecolorDocument();
        // Each UL tag becomes lower case with a line break on both sides, and the <li> that
        // directly follows a </li> goes to a new line behind a tab.
        QCOMPARE(w->txtEdit->Text(), QString("<p>ab</p>\r\n<ul>\r\n<li>x</li>\r\n\t<li>y</li>\r\n</ul>\r\n"));
        // The tidying has just altered the text, yet the state must be the one set above in both
        // rows.
        QCOMPARE(w->objDocument().Changed, changed);
        // The caret stays at 4 because the first list tag stands at offset 9, behind it; the three
        // selected characters are no longer selected.
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(4));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(0));
        QVERIFY(spanIs(*w->txtEdit, "<ul>", 0x4FFF, false));
        QVERIFY(spanIs(*w->txtEdit, "<li>", 0x910091, false));
    }

    void cleanupTidiesOnlyUpperCaseListTags() {
        frmEdit* w = testenv::OpenEditor("<UL><LI>a</UL> <ul>");
        w->Cleanup();
        // Only the upper-case UL tags are rewritten: <LI> keeps its case and the last <ul>,
        // already lower case, gets no line breaks.
        QCOMPARE(w->txtEdit->Text(), QString("\r\n<ul>\r\n<LI>a\r\n</ul>\r\n <ul>"));
        // The first pass left no upper-case UL tag to match, so colouring a page repeatedly does
        // not pile up blank lines.
        w->Cleanup(); // its own result is left as it is
        QCOMPARE(w->txtEdit->Text(), QString("\r\n<ul>\r\n<LI>a\r\n</ul>\r\n <ul>"));
    }

    void cleanupWritesOnlyWhereItChanges() {
        // List tags in the middle of a long page: what stands before the first and after the last is not
        // written again, and the view holds the tidied page line for line.
        QString part;
        for (int i = 0; i < 500; ++i)
            part += QStringLiteral("<p>line %1</p>\r\n").arg(i);
        frmEdit* w = testenv::OpenEditor(part + "<UL><li>a</li><li>b</li></UL>" + part);
        RichTextBox& txt = *w->txtEdit;
        // Taken after the page is loaded, so the stretch reported below covers what Cleanup writes
        // and not the loading.
        const quint64 revision = txt.Revision();
        w->Cleanup();
        const QString tidied = part + "\r\n<ul>\r\n<li>a</li>\r\n\t<li>b</li>\r\n</ul>\r\n" + part;
        QCOMPARE(txt.Text(), tidied);
        const std::optional<RichTextBox::Stretch> changed = txt.ChangedSince(revision);
        // A failed check leaves the test here, before the empty optional could be dereferenced.
        QVERIFY(changed);
        QCOMPARE(changed->start, part.size());
        // The stretch must end where the second run of 500 lines begins, which is the tidied
        // length less the length of that run.
        QCOMPARE(changed->start + changed->length, tidied.size() - part.size());
        // The view's lines are compared apart from the text, since writing only a part could leave
        // the two out of step.
        QCOMPARE(testenv::ViewLines(txt), tidied.split("\r\n"));
        QCOMPARE(txt.SelStart(), 0);
        QVERIFY(!txt.CanUndo());
    }

    void openServerBlockIsReportedOnce() {
        frmEdit* w = testenv::OpenEditor("<b>x</b><% if a %><p>y<% open <i>z</i>");
        mainFrame().RecolorDocument();
        auto boxes = Dialogs::MessageBoxes();
        // Exactly one box: the block before it is closed and adds no report of its own.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].prompt, QString("Missing a closing ASP tag"));
        QCOMPARE(boxes[0].title, QString("Webrix"));
        QCOMPARE(boxes[0].buttons, int(vbOKOnly));
        RichTextBox& txt = *w->txtEdit;
        QVERIFY(spanIs(txt, "<% if a %>", 0xFF0000, false));
        QVERIFY(spanIs(txt, "<% open ", 0, false)); // the open block is not coloured
        QVERIFY(spanIs(txt, "<b>", 0, true));
        QVERIFY(spanIs(txt, "</i>", 0xB20000, false)); // the tags are coloured all the same
        QVERIFY(spanIs(txt, "<% open <i>", 0, false)); // a span from the open "<%" to the first ">"
        QVERIFY(spanIs(txt, "<p>", 0xAC0000, false));
    }

    void unclosedTagEndsTheScan() {
        frmEdit* w = testenv::OpenEditor("<p>x<b y<i>");
        mainFrame().RecolorDocument();
        QVERIFY(spanIs(*w->txtEdit, "<p>", 0xAC0000, false));
        QVERIFY(spanIs(*w->txtEdit, "<b y<i>", 0, true)); // a span runs to the first ">"
        frmEdit* v = testenv::OpenEditor("<html no end");
        mainFrame().RecolorDocument();
        // Without a ">" no span is found, and one plain black run covers all twelve characters.
        QCOMPARE(v->txtEdit->Runs(), (QList<Run>{{0, 12, 0, false, false}}));
    }

    // Called on its own, this step moves the selection and does not put it back, so code that uses
    // it directly must restore the caret itself. In this page "<p>a" fills offsets 0 to 3, and the
    // last span, "</p>", is the four characters from 4.
    void colourAllTagsLeavesTheLastSpanSelected() {
        frmEdit* w = testenv::OpenEditor("<p>a</p> tail");
        mainFrame().ColorAllTags();
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(4));
        QCOMPARE(w->txtEdit->SelLength(), qsizetype(4));
        QCOMPARE(w->txtEdit->ColorAt(4), OleColor(0xAC0000));
    }

    void formerColoursAndBoldAreDropped() {
        frmEdit* w = testenv::OpenEditor("plain <i>x</i>");
        // The word lies outside every tag, so colouring tags cannot clear this format; the text as
        // a whole has to be reset.
        w->txtEdit->Select(0, 5);
        w->txtEdit->SetSelBold(true);
        w->txtEdit->SetSelColor(0xFF);
        mainFrame().RecolorDocument();
        QVERIFY(spanIs(*w->txtEdit, "plain", 0, false));
    }

    void serverBlocksAlone() {
        frmEdit* w = testenv::OpenEditor("a<%x%>b<p>", 8);
        // This step handles server blocks alone: the <p> stays black, and the caret moves from 8
        // to just before the "<%" instead of being restored.
        mainFrame().ASPColor();
        QVERIFY(spanIs(*w->txtEdit, "<%x%>", 0xFF0000, false));
        QVERIFY(spanIs(*w->txtEdit, "<p>", 0, false));
        QCOMPARE(w->txtEdit->SelStart(), qsizetype(1)); // after the first character
    }

    void isTagColoursTheSelection() {
        frmEdit* w = testenv::OpenEditor("<meta>");
        w->txtEdit->Select(0, 6);
        // The row is picked from the argument, not from the selected text, which remains "<meta>"
        // through all three calls. The selection only says where the colour goes.
        mainFrame().IsTag("<META name=x>");
        QCOMPARE(w->txtEdit->ColorAt(0), OleColor(0x6F6F6F));
        mainFrame().IsTag("<Body>");
        QCOMPARE(w->txtEdit->ColorAt(0), OleColor(0));
        QVERIFY(w->txtEdit->BoldAt(0));
        mainFrame().IsTag("<th>"); // no row: the colour stays
        QCOMPARE(w->txtEdit->ColorAt(0), OleColor(0));
        mainFrame().TagStart();
        // The result arrives in a global rather than as a return value.
        QCOMPARE(gHighlightText, QString("<"));
    }

    void noEditorWindow() {
        // The case depends on the earlier tests having closed their editors; with one still open
        // the call below would colour that page.
        QVERIFY(!mainFrame().ActiveFormOrNull());
        mainFrame().RecolorDocument();
        QVERIFY(!gRecoloring);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(ActiveHourglassCount(), 0);
        // An error that was caught without a message would still leave its number here, so this
        // also rules out a silent failure.
        QCOMPARE(Err().Number, 0);
    }
};

QTEST_MAIN(TestColouring)
#include "test_colouring.moc"
