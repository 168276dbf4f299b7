// Colouring again after typing: the colours of the whole page, run for run, as a whole-page colouring of
// the same text in a fresh window gives them, with the open "<%" reported as that one reports it, for
// edits that open and close comments, server-script blocks, script and style blocks and strings in tags,
// at the start, in the middle and at the end of a page.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MainFrame.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QtTest>

using namespace vb;
using Run = RichTextBox::FormatRun;

namespace {

// A page of some 60 K characters: a head of script and style blocks, and numbered parts of tags, strings,
// comments and server blocks.
QString page() {
    QString text = QStringLiteral(
        "<%@ Language=VBScript %>\r\n<html>\r\n<head>\r\n<title>T</title>\r\n<style>\r\np { color: red "
        "}\r\n</style>\r\n<script language=\"JavaScript\">\r\nif (a < b) { x = \"<b>\"; }\r\n</script>\r\n"
        "</head>\r\n<body>\r\n");
    for (int i = 1; i <= 400; ++i)
        text += QStringLiteral(
                    "<h2>Part %1</h2>\r\n<p class=\"x\" title=\"a > b\">text <b>bold</b></p>\r\n"
                    "<% If n > 1 Then %>\r\n<table><tr><td>cell %1</td></tr></table>\r\n<!-- note -->\r\n"
                    "<% End If %>\r\n")
                    .arg(i);
    return text + QStringLiteral("</body>\r\n</html>\r\n");
}

// The caret at the "|" of place, whose text (without the "|") is found in the window's text.
void placeCaret(frmEdit* w, const QString& place) {
    const qsizetype bar = place.indexOf(QLatin1Char('|'));
    QString needle = place;
    needle.remove(bar, 1);
    const qsizetype at = w->txtEdit->Text().indexOf(needle);
    QVERIFY2(at >= 0, qPrintable(needle));
    w->txtEdit->SetSelStart(at + bar);
}

} // namespace

class TestColouringEdits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }
    void cleanup() { testenv::CloseAllEditors(); }

    // Each step puts the caret at a place and types keys there; the page is coloured once after them.
    void typedThenColouredAgain_data() {
        QTest::addColumn<QStringList>("steps");   // place, keys, place, keys, ...
        QTest::addColumn<bool>("aroundTheEdits"); // coloured without colouring the whole page again
        const QString p200 = QStringLiteral("Part 200</h2>\r\n<p class=\"x\" title=\"a > b\">text ");
        QTest::newRow("comment opened at the start") << QStringList{"|<%@", "<!-- "} << true;
        QTest::newRow("comment closed in the middle") << QStringList{"Part 200|</h2>", " -->"} << true;
        QTest::newRow("comment opened in the middle, closed at the end")
            << QStringList{"Part 200|</h2>", "<!--", "|</body>", "-->"} << true;
        QTest::newRow("comment's end removed")
            << QStringList{"cell 200</td></tr></table>\r\n<!-- note -->|", "\b\b"} << true;
        QTest::newRow("server block opened in the middle") << QStringList{"Part 200|</h2>", "<% "} << true;
        QTest::newRow("server block end typed between blocks") << QStringList{p200 + "|<b>", "%>"} << true;
        QTest::newRow("server block end removed")
            << QStringList{p200 + "<b>bold</b></p>\r\n<% If n > 1 Then %>|", "\b\b"} << true;
        QTest::newRow("typed in a server block")
            << QStringList{p200 + "<b>bold</b></p>\r\n<% If n > 1 |Then %>", "y "} << true;
        QTest::newRow("server block ended inside itself")
            << QStringList{p200 + "<b>bold</b></p>\r\n<% If n > 1 |Then %>", "%>"} << true;
        QTest::newRow("server block opened at the start") << QStringList{"|<html>", "<%"} << true;
        QTest::newRow("server block left open at the end") << QStringList{"|</body>", "<% x"} << true;
        QTest::newRow("server block left open, then closed")
            << QStringList{"|</body>", "<% x", "</html>\r\n|", "%>"} << true;
        QTest::newRow("script block typed in the middle")
            << QStringList{"Part 200|</h2>", "<script>a < b</script>"} << true;
        QTest::newRow("style block typed at the end")
            << QStringList{"</html>\r\n|", "<style>p{}</style>"} << true;
        QTest::newRow("script block's end removed at the start")
            << QStringList{"\"; }\r\n</script>|", "\b\b\b\b\b\b\b\b\b"} << true;
        QTest::newRow("string with a \">\" typed in a tag")
            << QStringList{"Part 200</h2>\r\n<p class=\"x\"|", " data=\"1>2\""} << true;
        QTest::newRow("quote opened in a tag") << QStringList{p200.left(30) + "|", "\""} << true;
        QTest::newRow("a tag's \"<\" removed") << QStringList{p200 + "<|b>", "\b"} << true;
        QTest::newRow("a tag's \">\" removed") << QStringList{p200 + "<b>|", "\b"} << true;
        QTest::newRow("tag typed at the start") << QStringList{"|<%@", "<td id=1>"} << true;
        QTest::newRow("tag typed at the very end") << QStringList{"</html>\r\n|", "<b>x"} << true;
        QTest::newRow("line break typed in a tag")
            << QStringList{"<td>cell 200</td></tr>|</table>", "\r", "cell 200</td>|", " \r"} << true;
        QTest::newRow("edits at the start, in the middle and at the end")
            << QStringList{"|<html>", "<i>", "Part 200|</h2>", "<%", "</html>\r\n|", "%><b"} << true;
        // Upper-case list tags are tidied by the whole-page colouring: the page is coloured whole.
        QTest::newRow("upper-case list tag typed") << QStringList{"Part 200|</h2>", "<UL>"} << false;
    }
    void typedThenColouredAgain() {
        QFETCH(QStringList, steps);
        QFETCH(bool, aroundTheEdits);
        gCompletionMenus = false;
        frmEdit* w = testenv::OpenEditor(page());
        QApplication::setActiveWindow(&frmMain::instance());
        w->txtEdit->SetFocus();
        mainFrame().RecolorDocument();
        for (qsizetype i = 0; i + 1 < steps.size(); i += 2) {
            placeCaret(w, steps[i]);
            testenv::TypeKeys(w, steps[i + 1]);
        }
        const qsizetype caret = w->txtEdit->SelStart();
        const qsizetype before = Dialogs::MessageBoxes().size();
        int moves = 0;
        const Event selChange = w->txtEdit->SelChange;
        w->txtEdit->SelChange = [&] {
            ++moves;
            if (selChange) selChange();
        };
        mainFrame().RecolorDocument();
        w->txtEdit->SelChange = selChange;
        const qsizetype boxes = Dialogs::MessageBoxes().size() - before;
        QCOMPARE(w->txtEdit->SelStart(), caret);
        // Colouring around the edits leaves the caret alone but for a trip to an open "<%" it reports and
        // back; the whole-page colouring walks it to the page's start and its last tag as well.
        if (aroundTheEdits)
            QCOMPARE(moves, int(2 * boxes));
        else
            QVERIFY(moves > 2 * boxes);
        const QList<Run> runs = w->txtEdit->Runs();
        qsizetype wholeBoxes = 0;
        QCOMPARE(runs, testenv::ColouredWhole(w->txtEdit->Text(), &wholeBoxes));
        QCOMPARE(boxes, wholeBoxes);
    }

    // The closing tag that ">" writes, coloured with the rest of the page as the option asks, keeps
    // colouring around the edit, round after round, as the whole-page colouring would.
    void closingTagsWrittenByCompletion() {
        gCompletionMenus = true;
        gRecolorAfterCompletion = true;
        frmEdit* w = testenv::OpenEditor(page());
        QApplication::setActiveWindow(&frmMain::instance());
        w->txtEdit->SetFocus();
        mainFrame().RecolorDocument();
        for (const char* place : {"Part 100|</h2>", "Part 300|</h2>", "|<html>"}) {
            placeCaret(w, QString::fromLatin1(place));
            testenv::TypeKeys(w, QStringLiteral("<\x1btd \x1bid=\"1\">"));
            QCOMPARE(w->txtEdit->Text().mid(w->txtEdit->SelStart(), 5), QStringLiteral("</td>"));
            const QList<Run> runs = w->txtEdit->Runs();
            const qsizetype caret = w->txtEdit->SelStart();
            frmEdit* typedIn = w;
            qsizetype wholeBoxes = 0;
            QCOMPARE(runs, testenv::ColouredWhole(w->txtEdit->Text(), &wholeBoxes));
            QCOMPARE(wholeBoxes, 0);
            frmMain::instance().ActivateEditorWindow(typedIn);
            typedIn->txtEdit->SetFocus();
            typedIn->txtEdit->SetSelStart(caret);
        }
    }

    // A colour given to a selection since the last colouring is not one the page keeps: the whole page is
    // coloured again.
    void colourSetOnASelectionIsDropped() {
        gCompletionMenus = false;
        frmEdit* w = testenv::OpenEditor(page());
        mainFrame().RecolorDocument();
        const qsizetype at = w->txtEdit->Text().indexOf(QStringLiteral("text <b>bold"));
        w->txtEdit->Select(at, 4);
        w->txtEdit->SetSelColor(0xFF);
        w->txtEdit->Select(at + 200, 0);
        w->txtEdit->SetSelText(QStringLiteral("<p>"));
        mainFrame().RecolorDocument();
        qsizetype wholeBoxes = 0;
        QCOMPARE(w->txtEdit->Runs(), testenv::ColouredWhole(w->txtEdit->Text(), &wholeBoxes));
    }
};

QTEST_MAIN(TestColouringEdits)
#include "test_colouring_edits.moc"
