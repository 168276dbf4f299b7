// The PHP, XML and StyleSheets roots of the tag tree, double-clicked as the user does: placeholders
// selected, the caret on the empty line of a skeleton, the style block's colour, the link to a style
// sheet and the style-sheet builder.
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TagTreeClicks.h"
#include "support/TestEnv.h"
#include "toolbox/frmTags.h"

#include <QtTest>

using testenv::MarkedRow;

// The writes table covers the nodes whose result is a marked text. The tests after it cover what a
// table row leaves out: the colour typed on with, a node added to the tree, the file dialog and
// message box of the link, and the hourglass around the builder.
class TestSmallRoots : public QObject {
    Q_OBJECT
    QStringList m_opened;
    // -1 can't be a count of hourglasses, so it shows that the opener hasn't run.
    int m_hourglassAtOpen = -1;
private slots:
    void initTestCase() {
        testenv::Init();
        frmMain::instance();
    }
    void init() {
        testenv::ResetCase();
        frmTags::instance().DoNodes();
        m_opened.clear();
        // The opener stands in for the builder and reads the hourglass count while the node's
        // action is still running, the one moment at which the test can see it raised.
        frmMain::instance().AssistantOpeners["frmStyleSheet"] = [this] {
            m_opened << "frmStyleSheet";
            m_hourglassAtOpen = vb::ActiveHourglassCount();
        };
    }
    void cleanup() {
        frmMain::instance().AssistantOpeners.clear();
        testenv::CloseAllEditors();
    }

    void writes_data() {
        testenv::AddMarkedColumns();
        // PHP.
        MarkedRow("define php, caret on the first empty line", "x|", "PHP > Define PHP",
                  "x<script language=\"php\">\r\n|\r\n\r\n</script>\r\n");
        // The selected "abc" is replaced, not wrapped in the quotes, and the placeholder is
        // selected in its place.
        MarkedRow("echo replaces the selection", "x[abc]", "PHP > Echo", "xecho \"[PutEchoHere]\" ;");
        MarkedRow("print", "x|", "PHP > Print", "xprint \"[PutPrintHere]\" ;");
        MarkedRow("variable", "x|", "PHP > Variable", "x$myvar = \"[InsertVariableHere]\";\r\n");
        MarkedRow("include", "x|", "PHP > Include", "xinclude(\"[MyFile.inc]\");\r\n");
        MarkedRow("echo at the start", "|", "PHP > Echo", "echo \"[PutEchoHere]\" ;");
        // Nothing is selected here: the call is written with a line break and the caret starts the
        // next line.
        MarkedRow("insert function", "x|", "PHP > Insert Function", "xMyFunction();\r\n|");
        MarkedRow("if then", "x|", "PHP > If/Then (PHP)",
                  "xif ($foo) :\r\n\techo \"TestsTrue\\n\" ;\r\nelseif ($bar) : \r\n\techo \"almost\\n\";\r\n"
                  "else :\r\n\techo \"TestsFalse\\n\" ;\r\nendif;\r\n|");
        MarkedRow("open/close script around the selection", "x[print 1;]", "PHP > Open/Close Script",
                  "x<?php\r\nprint 1;|\r\n?>");
        // Without a selection the caret goes on an empty line between the tags, and a line break
        // after "?>" moves the following "y" to its own line. With a selection, as in the row
        // before, that line holds the selected text and no break follows the closing tag.
        MarkedRow("open/close script on the empty line", "x|y", "PHP > Open/Close Script",
                  "x<?php\r\n|\r\n?>\r\ny");
        MarkedRow("the root writes nothing", "a[b]c", "PHP", "a[b]c");
        // XML.
        MarkedRow("open xml", "x|", "XML > Open XML",
                  "x<?xml version=\"1.0\" encoding=\"ISO8859-1\" ?>\r\n|");
        MarkedRow(
            "xsl create, caret on the first empty line", "x|", "XML > XSL StyleSheet > XSL StyleSheet Create",
            "x<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/TR/WD-xsl\">\r\n|\r\n\r\n</xsl:stylesheet>");
        // The page already holds the placeholder's text at position 0. A search from the start of
        // the page would select that one; the selection has to fall in the tag inserted at
        // position 22.
        MarkedRow(
            "use xsl selects the new placeholder", "PutStyleSheetHere.xsl |",
            "XML > XSL StyleSheet > Use XSL StyleSheet",
            "PutStyleSheetHere.xsl <?xml-stylesheet type=\"text/xsl\" href=\"[PutStyleSheetHere.xsl]\"?>");
        // Style sheets.
        MarkedRow("embed in its colour, caret in the comment", "«0»x|", "StyleSheets > Embed",
                  "«0»x«293778»<STYLE TYPE=\"text/css\">\r\n<!-- \r\n|\r\n\r\n\r\n-->\r\n</STYLE>\r\n");
    }
    // In the Embed row the «n» marks give the colour of the text that follows them: "x" stays in 0
    // and the block is written in 293778.
    void writes() { testenv::RunTagRow(); }

    // What is typed after the style block is black.
    void embedTypesOnInBlack() {
        // The caret stands inside the coloured block, so the colour for typing has to be set back
        // separately from the text already written.
        frmEdit* w = testenv::OpenEditor("x");
        QVERIFY(testenv::DoubleClickTag("StyleSheets > Embed"));
        QCOMPARE(w->txtEdit->SelColor(), vb::OleColor(0));
    }

    // A PHP node text in another case does nothing.
    void phpCaseMatters() {
        vb::TreeView& tree = *frmTags::instance().TreeTag;
        // The new node differs from the existing "Echo" only in its first letter. Under the same
        // root it still reaches the PHP action, which must match no template and leave "b"
        // selected.
        tree.Nodes.Add(testenv::TagNode("PHP"), vb::tvwChild, "", "echo");
        frmEdit* w = testenv::OpenMarked("a[b]c");
        QVERIFY(testenv::DoubleClickTag("PHP > echo"));
        testenv::ExpectMarked(*w, "a[b]c");
    }

    // The link to a style sheet goes after the page's title.
    void linkAfterTheTitle() {
        // The answer is queued first because the file dialog opens during the double-click. The
        // chosen file has a full path, but the tag must name it as "site.css" alone.
        vb::Dialogs::QueueAnswer(vb::Dialogs::Answer::Files({testenv::Root() + "/site.css"}));
        frmEdit* w = testenv::OpenEditor("<title>t</title>\r\n");
        QVERIFY(testenv::DoubleClickTag("StyleSheets > Link"));
        QVERIFY2(w->txtEdit->Text().contains("<Link REL=STYLESHEET HREF=\"site.css\" TYPE=\"text/css\">"),
                 qPrintable(w->txtEdit->Text()));
    }

    void linkWithoutATitle() {
        vb::Dialogs::QueueAnswer(vb::Dialogs::Answer::Files({testenv::Root() + "/site.css"}));
        frmEdit* w = testenv::OpenEditor("text");
        QVERIFY(testenv::DoubleClickTag("StyleSheets > Link"));
        QCOMPARE(w->txtEdit->Text(), QString("text"));
        // With no title the page stays unchanged and the user is told why. value(0) gives a
        // default entry when no box was shown, so the test then fails on the comparison and not on
        // an index out of range.
        QCOMPARE(vb::Dialogs::MessageBoxes().value(0).prompt, QString("This action requires a 'Title' tag."));
    }

    // The builder opens under the hourglass, which is gone afterwards.
    void createOpensTheBuilder() {
        testenv::OpenEditor("x");
        // The count is compared with its value beforehand, not with 0: one more while the builder
        // opens, and the same again afterwards.
        const int before = vb::ActiveHourglassCount();
        QVERIFY(testenv::DoubleClickTag("StyleSheets > Create"));
        QCOMPARE(m_opened, QStringList{"frmStyleSheet"});
        QCOMPARE(m_hourglassAtOpen, before + 1);
        QCOMPARE(vb::ActiveHourglassCount(), before);
    }
};

// As the test class is defined in this source file, its moc file has to be included below.
QTEST_MAIN(TestSmallRoots)
#include "test_small_roots.moc"
