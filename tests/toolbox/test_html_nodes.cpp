// The HTML root of the tag tree, double-clicked as the user does: the wraps, templates and snippets
// with their exact text, selection and colours; the page skeleton found or built (and refused, with a
// message, where a tag it is written beside is missing); the document types; the frame's commands and
// the assistants it opens.
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TagTreeClicks.h"
#include "support/TestEnv.h"
#include "toolbox/frmTags.h"

#include <QtTest>

using testenv::MarkedRow;

namespace {

// The text between the " > " marks is one tree level each, and the last part is the node's own
// text with its angle brackets.
const QString kDiv = QStringLiteral("HTML > Block > <DIV>");

// Gives the path of a node directly under Document. It returns a QString, so its result can be
// streamed into a QString column; the document types lie deeper and are written out in full.
QString doc(const char* node) {
    return QStringLiteral("HTML > Document > ") + QLatin1String(node);
}

} // namespace

// Each test double-clicks a node by its path and then looks at the editor, the message boxes or
// m_opened. The tag tree and the frame are shared by all tests, so init() and cleanup() set up and
// undo what a row needs from them.
class TestHtmlNodes : public QObject {
    Q_OBJECT
    QStringList m_opened;
private slots:
    // The environment is set up before the frame is first asked for, as init() already reaches
    // into the frame.
    void initTestCase() {
        testenv::Init();
        frmMain::instance();
    }
    // Qt Test runs this before each data row, not just before each test function, so names
    // recorded by one row cannot be counted in the next.
    void init() {
        testenv::ResetCase();
        frmTags::instance().DoNodes();
        m_opened.clear();
        // Each of these forms gets an opener that only notes its name, so a double-click can be
        // checked without a window to close.
        for (const char* form : {"frmFontFormat", "frmForms", "frmContents", "frmFrames2", "frmMeta",
                                 "frmTableWizard", "frmCellFeatures"}) {
            const QString name = QLatin1String(form);
            // The name is captured by value because the loop's variable is gone when the opener
            // runs; m_opened is reached through this object.
            frmMain::instance().AssistantOpeners[name] = [this, name] { m_opened << name; };
        }
    }
    // The openers point to this test object, so they are taken off the frame after each row. Qt
    // Test calls this after a failed row too.
    void cleanup() {
        frmMain::instance().AssistantOpeners.clear();
        testenv::CloseAllEditors();
    }

    // A row holds its name, the page before, the node's path and the page after. In the marked
    // text a bar is the caret, brackets enclose the selection and a colour in «» holds for the
    // text after it.
    void writes_data() {
        testenv::AddMarkedColumns();
        // Tag-pair wraps: the opening tag in the colour at the caret, the rest black.
        MarkedRow("div, nothing selected", "«FF3838»ab|", kDiv, "«FF3838»ab<div>«0»|</div>");
        // The same three letters stay selected: the selection starts at 1 before and at 6 after,
        // behind "x<div>".
        MarkedRow("div around the selection", "x[abc]y", kDiv, "x<div>[abc]</div>y");
        MarkedRow("address", "x|", "HTML > Block > <ADDRESS>", "x<address>|</address>");
        MarkedRow("blockquote", "x[q]", "HTML > Block > <BLOCKQUOTE>", "x<blockquote>[q]</blockquote>");
        MarkedRow("span", "x|", "HTML > Block > <SPAN>", "x<span>|</span>");
        MarkedRow("pre", "x|", "HTML > Block > <PRE>", "x<pre>|</pre>");
        // Attribute wraps: one write in the colour at the caret, the caret n + 1 back.
        MarkedRow("strong around the selection", "«FF3838»x[abc]y",
                  "HTML > Text Formatting > <STRONG> Strong Text", "«FF3838»x<strong>[abc]</strong>y");
        MarkedRow("strong, nothing selected", "x|", "HTML > Text Formatting > <STRONG> Strong Text",
                  "x<strong>|</strong>");
        // The caret goes back over the six characters of "</INS>", so it stands between the tags.
        MarkedRow("ins closes in capitals", "x|", "HTML > Block > <INS>",
                  "x<ins Cite=\"\" DateTime=\"\" Title=\"\">|</INS>");
        MarkedRow("directory list", "x[d]", "HTML > Lists > <DIR>Directory List", "x<dir>[d]</dir>");
        MarkedRow("caption", "x|", "HTML > Tables > <CAPTION> Table Caption",
                  "x<caption align=\"\" valign=\"\" title=\"\">|</caption>");
        MarkedRow("em", "x|", "HTML > Text Formatting > <EM> Emphasized Text", "x<em>|</em>");
        // Templates with the caret inside.
        MarkedRow(
            "layer", "|", "HTML > Block > <LAYER>",
            "<layer name=\"\" left=\"\" top=\"\" src=\"\" z-index=\"\" above=\"\" below=\"\" width=\"\" "
            "clip=\"\" visibility=\"\" bgcolor=\"\" background=\"\">|</layer>");
        MarkedRow("listing", "|", "HTML > Block > <LISTING>", "<listing title=\"\">|</listing>");
        // The selected "old" is replaced, not kept as the prompt. The caret lands at 17, just
        // behind the first quote.
        MarkedRow("isindex between the prompt's quotes", "[old]", doc("<ISINDEX> Input Prompt"),
                  "<isindex prompt=\"|\" action=\"\">");
        // The caret stands before the empty quotes, at 26, not between them as in the isindex row.
        MarkedRow("link after href=", "|", doc("<LINK> Document Relationship"),
                  "<link rel=\"\" type=\"\" href=|\"\" title=\"\">");
        // Three empty lines stand inside the comment and the caret is on the first. The blank
        // after "<!--" and the capitals of the closing tag are part of the text.
        MarkedRow("style on the first empty line", "|", doc("<STYLE> Embedded Stylesheet"),
                  "<style TYPE=\"text/css\">\r\n<!-- \r\n|\r\n\r\n\r\n-->\r\n</STYLE>\r\n");
        // Plain snippets.
        MarkedRow("dd", "[x]", "HTML > Lists > <DD>Definition Description", "<dd>|");
        // Unlike <dd>, which overwrites the selected "x", <dt> keeps the selected text; it is no
        // longer selected and the caret follows it.
        MarkedRow("dt keeps the selection after it", "[abc]", "HTML > Lists > <DT>Definition Item",
                  "<dt>abc|");
        // A blank is written after the entity, so the caret lands at 10: one for the "a", eight
        // for the entity, one for the blank.
        MarkedRow("a fraction replaces the selection", "a[b]c", "HTML > Fractions > 1/2", "a&frac12; |c");
        MarkedRow("quarter", "|", "HTML > Fractions > 1/4", "&frac14; |");
        MarkedRow("three quarters", "|", "HTML > Fractions > 3/4", "&frac34; |");
        // The page skeleton: a part the page has is selected.
        MarkedRow("html found", "a<HTML>b|", doc("<HTML> HTML Document"), "a[<HTML>]b");
        MarkedRow("head found, nothing written", "<html><head>|", doc("<HEAD> Document Head"),
                  "<html>[<head>]");
        // Six characters are selected, as many as "<body>" has. With attributes the sixth is the
        // blank, and the attributes stay outside the selection.
        MarkedRow("body with attributes", "<body bgcolor=red>|", doc("<BODY> Document Body"),
                  "[<body ]bgcolor=red>");
        MarkedRow("title found", "<title>t</title>|", doc("<TITLE> Document Title"), "[<title>]t</title>");
        // ... or built around the skeleton, on pages with and without line breaks after the tags.
        MarkedRow("html at the start and after the body", "<body>\r\n</body>\r\n|",
                  doc("<HTML> HTML Document"), "<html>\r\n<body>\r\n</body>\r\n</html>\r\n|\r\n");
        MarkedRow("html on one line", "<body></body>|", doc("<HTML> HTML Document"),
                  "<html>\r\n<body></body>\r\n</html>\r\n|");
        // Only the opening tag is written; the closing tag already there is selected instead of
        // being doubled.
        MarkedRow("html's closing tag there already", "<body></body></html>|", doc("<HTML> HTML Document"),
                  "<html>\r\n<body></body>[</html>]");
        // The head goes after the line break that follows <html>. Without that break, as in the
        // next row, it goes directly after the tag; in both the caret ends before <body>.
        MarkedRow("head after the html line", "<html>\r\n<body>|", doc("<HEAD> Document Head"),
                  "<html>\r\n<head>\r\n\r\n</head>\r\n|<body>");
        MarkedRow("head on one line", "<html><body>|", doc("<HEAD> Document Head"),
                  "<html><head>\r\n\r\n</head>\r\n|<body>");
        // This page has no <body> and is not refused, since </head> is already there. With both
        // missing, the click is refused: see "head without body" in missingAnchors_data().
        MarkedRow("head's closing tag there already", "<html>\r\n</head>|", doc("<HEAD> Document Head"),
                  "<html>\r\n<head>\r\n[</head>]");
        MarkedRow("body after the head", "<html><head></head></html>|", doc("<BODY> Document Body"),
                  "<html><head></head>\r\n<body>\r\n\r\n</body>\r\n|</html>");
        // The opening part goes after </head> and the closing part before </html>, so the page's
        // own line break ends up inside the body: three breaks between the tags here, two in the
        // row above.
        MarkedRow("body after the head's line", "<head>\r\n</head>\r\n</html>|", doc("<BODY> Document Body"),
                  "<head>\r\n</head>\r\n<body>\r\n\r\n\r\n</body>\r\n|</html>");
        // The placeholder is left selected, so typing replaces it and leaves the tags alone.
        MarkedRow("title before the head's end", "<head>\r\n</head>|", doc("<TITLE> Document Title"),
                  "<head>\r\n\r\n<title>[Put Title Here]</title>\r\n</head>");
        MarkedRow("base with its host selected", "<head></head>|", doc("<BASE> Document Base URL"),
                  "<head>\r\n<base href=http://[www.example.com]></head>");
        // The tag is written directly after <HEAD>, so the page's own line break comes after the
        // caret.
        MarkedRow("basefont", "<HEAD>\r\n</HEAD>|", doc("<BASEFONT> Document Base Font"),
                  "<HEAD>\r\n<basefont size=3 face=\"Times New Roman\">\r\n|\r\n</HEAD>");
        // Document types at the very start of the page.
        MarkedRow("strict", "«0»ab|", "HTML > Document > <!DOCTYPE> Prologue Identifiers > XHTML > Strict",
                  "«118111»\t<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n|«0»ab");
        // The caret was behind "ab", yet the line goes to the front of the page and the caret
        // follows it there.
        MarkedRow("transitional", "ab|",
                  "HTML > Document > <!DOCTYPE> Prologue Identifiers > XHTML > Transitional",
                  "\t<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n|ab");
        MarkedRow("frameset", "ab|", "HTML > Document > <!DOCTYPE> Prologue Identifiers > XHTML > Frameset",
                  "\t<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" "
                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">\r\n|ab");
        // This type takes over the colour the page starts with, whereas Strict and HTML 3.2 bring
        // their own and leave the page's text in its old one.
        MarkedRow("html 4.0 in the colour at the start", "«FF3838»ab|",
                  "HTML > Document > <!DOCTYPE> Prologue Identifiers > HTML 4.0 Spec",
                  "«FF3838»\t<!DOCTYPE HTML PUBLIC \"-//w3c//dtd html 4.0//en\">\r\n|ab");
        MarkedRow("html 3.2", "«0»ab|", "HTML > Document > <!DOCTYPE> Prologue Identifiers > HTML 3.2 Spec",
                  "«118111»\t<!DOCTYPE HTML PUBLIC \"-//w3c//dtd html 3.2//en\">\r\n|«0»ab");
        MarkedRow("html 2, two blanks", "ab|",
                  "HTML > Document > <!DOCTYPE> Prologue Identifiers > HTML 2 Spec",
                  "\t<!DOCTYPE HTML PUBLIC  \"-//ietf//dtd html 2.0//en\">\r\n|ab");
        MarkedRow("html 1, two blanks", "ab|",
                  "HTML > Document > <!DOCTYPE> Prologue Identifiers > HTML 1 Spec",
                  "\t<!DOCTYPE HTML PUBLIC  \"-//ietf//dtd html level 1//en\">\r\n|ab");
        // The frame's insert commands.
        MarkedRow("bold", "x[abc]", "HTML > Text Formatting > <BOLD>", "x<b>[abc]</b>");
        MarkedRow("italics", "x[abc]", "HTML > Text Formatting > <ITALICS>", "x<i>[abc]</i>");
        MarkedRow("list item", "x[abc]", "HTML > Lists > <LI> List Item", "x<li>[abc]</li>");
        // The caret ends behind the closing tag, not on the empty line inside as it does for the
        // table.
        MarkedRow("ordered list", "|", "HTML > Lists > <OL> Ordered List", "<ol>\r\n\r\n</ol>|");
        MarkedRow("table", "|", "HTML > Tables > <TABLE>", "«BB00BB»<table>\r\n|\r\n</table>");
        MarkedRow("author", "<HEAD>|", "HTML > Document > <META> MetaData > Author",
                  "<HEAD>\r\n\t<META NAME=\"AUTHOR\" CONTENT=\"[Author Goes Here]\">");
        // No action of their own.
        MarkedRow("the header cell writes nothing", "a[b]c", "HTML > Tables > <TH> Table Header Cell",
                  "a[b]c");
        MarkedRow("a group writes nothing", "a|c", "HTML > Block", "a|c");
    }
    void writes() { testenv::RunTagRow(); }

    // A tag the part is written beside is missing: a message names it and the page stays as it was.
    void missingAnchors_data() {
        // The start is plain text, not marked text, because the test compares it with the editor's
        // text. The missing tag is given in capitals, as the message spells it, and the search for
        // it in the prompt heeds case.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("missing");
        // The closing </html> is written after </body>, so an opening <body> alone is not enough.
        QTest::newRow("html without a body end") << "<body>" << doc("<HTML> HTML Document") << "</BODY>";
        QTest::newRow("head without html") << "<body>" << doc("<HEAD> Document Head") << "<HTML>";
        QTest::newRow("head without body") << "<html>" << doc("<HEAD> Document Head") << "<BODY>";
        QTest::newRow("body without head end") << "<html></html>" << doc("<BODY> Document Body") << "</HEAD>";
        // The lower-case </head> is accepted, so only </HTML> is named: page tags are found
        // whatever their case.
        QTest::newRow("body without html end") << "</head>" << doc("<BODY> Document Body") << "</HTML>";
        QTest::newRow("title without head end") << "<head>" << doc("<TITLE> Document Title") << "</HEAD>";
        QTest::newRow("base without head") << "text" << doc("<BASE> Document Base URL") << "<HEAD>";
        QTest::newRow("basefont without head") << "text" << doc("<BASEFONT> Document Base Font") << "<HEAD>";
    }
    // The double-click itself succeeds because the node exists; the refusal shows in the unchanged
    // page, the Changed flag left unset and the single message.
    void missingAnchors() {
        QFETCH(QString, start);
        QFETCH(QString, node);
        QFETCH(QString, missing);
        frmEdit* w = testenv::OpenEditor(start);
        QVERIFY(testenv::DoubleClickTag(node));
        QCOMPARE(w->txtEdit->Text(), start);
        QVERIFY(!w->objDocument().Changed);
        const auto boxes = vb::Dialogs::MessageBoxes();
        // A failed QCOMPARE leaves the test function, so boxes[0] is read only when there is a
        // box.
        QCOMPARE(boxes.size(), qsizetype(1));
        QVERIFY2(boxes[0].prompt.contains(missing), qPrintable(boxes[0].prompt));
        QVERIFY(boxes[0].prompt.contains("Nothing was written"));
    }

    // The wraps mark the document changed, so no edit escapes the save question.
    void changedFlag_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("start");
        QTest::newRow("tag-pair wrap, nothing selected") << kDiv << "ab";
        QTest::newRow("tag-pair wrap of a selection") << kDiv << "[ab]";
        QTest::newRow("attribute wrap") << "HTML > Text Formatting > <EM> Emphasized Text"
                                        << "[ab]";
    }
    void changedFlag() {
        QFETCH(QString, node);
        QFETCH(QString, start);
        frmEdit* w = testenv::OpenMarked(start);
        // The flag has to be unset before the click, or the check after it would prove nothing
        // about the wrap.
        QVERIFY(!w->objDocument().Changed);
        QVERIFY(testenv::DoubleClickTag(node));
        QVERIFY(w->objDocument().Changed);
    }

    // The marquee's attribute values hold bars, so its text is compared as it stands.
    void marqueeCaretBeforeItsEnd() {
        frmEdit* w = testenv::OpenEditor("x");
        QVERIFY(testenv::DoubleClickTag("HTML > Block > <MARQUEE>"));
        const QString open =
            "<marquee Align=\"\" Behavior=\"scroll|slide|alternate\" bgcolor=\"\" height=\"\" "
            "width=\"\" direction=\"left|right\" loop=\"infinite|value\" scrollamount=\"\" "
            "scrolldelay=\"\" title=\"\">";
        QCOMPARE(w->txtEdit->Text(), "x" + open + "</marquee>");
        // The 1 stands for the "x" already on the page; the caret is between the opening and
        // closing tags.
        QCOMPARE(w->txtEdit->SelStart(), 1 + open.size());
        QCOMPARE(w->txtEdit->SelLength(), 0);
    }

    void blackAfterADocumentType() {
        frmEdit* w = testenv::OpenMarked("«FF3838»ab|");
        QVERIFY(testenv::DoubleClickTag("HTML > Document > <!DOCTYPE> Prologue Identifiers > HTML 4.0 Spec"));
        // The type itself was written in the page's FF3838, but the colour at the caret afterwards
        // is black, so what is typed next does not take on the old colour.
        QCOMPARE(w->txtEdit->SelColor(), vb::OleColor(0));
    }

    void assistants_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("form");
        // The blank at the end of "Font Format ", and of "Form " below, belongs to the node's text
        // and has to stay in the path.
        QTest::newRow("font format") << "HTML > HTML Assistants > Font Format "
                                     << "frmFontFormat";
        QTest::newRow("form") << "HTML > HTML Assistants > Form "
                              << "frmForms";
        QTest::newRow("form contents") << "HTML > HTML Assistants > Form Contents"
                                       << "frmContents";
        QTest::newRow("frames") << "HTML > HTML Assistants > Frames"
                                << "frmFrames2";
        QTest::newRow("meta tags") << "HTML > HTML Assistants > Meta Tags"
                                   << "frmMeta";
        QTest::newRow("table") << "HTML > HTML Assistants > Table"
                               << "frmTableWizard";
        // This node opens an assistant although it stands under Tables, while the header cell
        // beside it does nothing.
        QTest::newRow("table data cell") << "HTML > Tables > <TD> Table Data Cell"
                                         << "frmCellFeatures";
    }
    void assistants() {
        QFETCH(QString, node);
        QFETCH(QString, form);
        frmEdit* w = testenv::OpenEditor("abc");
        QVERIFY(testenv::DoubleClickTag(node));
        // Comparing the whole list shows that the form was opened once and no other was. As the
        // opener only records, the page check covers the click alone.
        QCOMPARE(m_opened, QStringList{form});
        QCOMPARE(w->txtEdit->Text(), QString("abc"));
    }

    // The meta tag assistant opens as the menu opens it: the page's style block handed over.
    void metaTagsHandOverTheStyleBlock() {
        testenv::OpenEditor("<style type=\"text/css\">p{}</style>|");
        QVERIFY(testenv::DoubleClickTag("HTML > HTML Assistants > Meta Tags"));
        QCOMPARE(m_opened, QStringList{"frmMeta"});
        // The recording opener does not take the block, so it is still waiting in the frame here.
        // It includes both style tags and ends at the closing one.
        QCOMPARE(frmMain::instance().TakeStyleBlock(), QString("<style type=\"text/css\">p{}</style>"));
    }

    // A node whose text differs from a listed one only in case does nothing.
    void caseDifferentTextDoesNothing() {
        vb::TreeView& tree = *frmTags::instance().TreeTag;
        // The new node stands in the same group as "<DIV>". Had the click matched without regard
        // to case, the selected "b" would have been wrapped.
        tree.Nodes.Add(testenv::TagNode("HTML > Block"), vb::tvwChild, "", "<div>");
        frmEdit* w = testenv::OpenMarked("a[b]c");
        QVERIFY(testenv::DoubleClickTag("HTML > Block > <div>"));
        testenv::ExpectMarked(*w, "a[b]c");
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it; without it
// the class's meta-object would be undefined.
QTEST_MAIN(TestHtmlNodes)
#include "test_html_nodes.moc"
