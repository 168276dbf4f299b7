// The style-sheet builder's rule text and property lines, as pure functions of the text: finding a rule,
// writing lines into it three ways, appending a new rule, the Up move, compaction, the selectors of a
// loaded block, where Embed writes into the page; and the lines each property gives.
#include "assistants/style/StyleLines.h"
#include "assistants/style/StyleRules.h"

#include <QtTest>

using namespace StyleRules;

namespace {

const QString kFont = "\tfont-family : Arial, Helvetica, sans-serif;\r\n\tfont-size : 11pt;\r\n";
const QString kColours = "\tbackground : #FFFFFF\r\n\tcolor : #000000\r\n";

// "|" marks the caret in an expected text.
QString withCaret(const QString& text, qsizetype caret) {
    return text.left(caret) + QLatin1Char('|') + text.mid(caret);
}

} // namespace

// Qt Test runs the private slots as tests and takes a slot with the suffix _data as the table for
// the test of the same name, so the two must be renamed together.
class TestStyleRules : public QObject {
    Q_OBJECT
private slots:
    // found counts from 1 and is 0 where the text has no such rule. In the first row "BODY {",
    // CRLF, "}" and CRLF take 11 characters, so P stands at 12; the lower-case "p" shows that case
    // does not matter.
    void findRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<qsizetype>("found");
        QTest::newRow("the rule") << "BODY {\r\n}\r\nP {\r\n}"
                                  << "p" << qsizetype(12);
        // The tag's own rule, by its selector: text elsewhere is no rule of it.
        QTest::newRow("B is not the B of BODY") << "BODY {\r\n}"
                                                << "B" << qsizetype(0);
        QTest::newRow("inside a property: the rule further on") << "P {\r\n\tcolor : red\r\n}\r\nCOLOR {}"
                                                                << "color" << qsizetype(23);
        QTest::newRow("P only inside a property after the last brace") << "BODY {\r\n\tfont-size : 11pt;\r\n}"
                                                                       << "P" << qsizetype(0);
        QTest::newRow("in a comment") << "/* P */\r\nBODY {}"
                                      << "P" << qsizetype(0);
        // The dot is left out of the selector asked for but belongs to the rule: "BODY {}" and
        // CRLF take 9 characters, and the result 10 is the position of the dot, not the 11 of the
        // word.
        QTest::newRow("a class as the list shows it") << "BODY {}\r\n.intro { margin: 0 }"
                                                      << "intro" << qsizetype(10);
        QTest::newRow("a selector list") << "BODY {}\r\nH1, H2 { }"
                                         << "h1, h2" << qsizetype(10);
        QTest::newRow("the first rule of a loaded block")
            << "<STYLE TYPE=\"text/css\">\r\n<!--\r\nBODY { color: red }\r\n-->\r\n</STYLE>"
            << "body" << qsizetype(32);
        // LI also stands at 6, but there it is the end of the selector UL > LI. A search for the
        // bare word would change the wrong rule.
        QTest::newRow("a child combinator is part of the selector") << "UL > LI {}\r\nLI {}"
                                                                    << "LI" << qsizetype(13);
        QTest::newRow("absent") << "BODY {\r\n}"
                                << "H1" << qsizetype(0);
        QTest::newRow("empty selector on a text") << "BODY {\r\n}"
                                                  << "" << qsizetype(1);
        QTest::newRow("empty selector on an empty text") << ""
                                                         << "" << qsizetype(0);
    }
    void findRule() {
        QFETCH(QString, text);
        QFETCH(QString, selector);
        QFETCH(qsizetype, found);
        QCOMPARE(FindRule(text, selector), found);
    }

    // Lines written into the rule found at 1-based found; the expected text marks the caret with "|".
    void intoRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("found");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("expected");
        // The edit brings a line break of its own in front of the lines, and what stood after the
        // brace stays. That leaves three breaks in a row before the closing brace, the last one of
        // the lines and the two old ones, which Compact would turn into two.
        QTest::newRow("after the brace") << "BODY {\r\n\r\n}" << qsizetype(1) << int(Place::AfterBrace)
                                         << kFont << "BODY {\r\n" + kFont + "|\r\n\r\n}";
        QTest::newRow("after the brace of the rule found")
            << "A {\r\n}\r\nP {\r\n}" << qsizetype(9) << int(Place::AfterBrace) << "\tx;\r\n"
            << "A {\r\n}\r\nP {\r\n\tx;\r\n|\r\n}";
        // P stands at 13, behind the only opening brace. With no brace left to write after, the
        // lines go to the very start of the text, still with their leading line break.
        QTest::newRow("no brace after the hit: the start of the text")
            << "BODY {}\r\n/* P */" << qsizetype(13) << int(Place::AfterBrace) << "\tx;\r\n"
            << "\r\n\tx;\r\n|BODY {}\r\n/* P */";
        // The lines are written at the start of the line above the closing one, again after a
        // break of their own. Here that line is blank, so the x line stays above the new y line;
        // in the next row it is the x line itself, and y comes out before x.
        QTest::newRow("above the closing line, over a blank line")
            << "BODY {\r\n\tx;\r\n\r\n}" << qsizetype(1) << int(Place::AboveClosing) << "\ty;\r\n"
            << "BODY {\r\n\tx;\r\n\r\n\ty;\r\n|\r\n}";
        QTest::newRow("above the closing line: before the rule's last line")
            << "BODY {\r\n\tx;\r\n}" << qsizetype(1) << int(Place::AboveClosing) << "\ty;\r\n"
            << "BODY {\r\n\r\n\ty;\r\n|\tx;\r\n}";
        // Here the lines bring no break in front, since they start where the closing line starts.
        // The rule gains a line break after its closing brace instead.
        QTest::newRow("at the closing line")
            << "BODY {\r\n" + kFont + "\r\n}" << qsizetype(1) << int(Place::AtClosing) << kColours
            << "BODY {\r\n" + kFont + "\r\n" + kColours + "|}\r\n";
        QTest::newRow("at the closing line of a one-line rule")
            << "P { color: red }" << qsizetype(1) << int(Place::AtClosing) << "\tx\r\n"
            << "\tx\r\n|P { color: red }\r\n";
        QTest::newRow("at the closing line, nothing to write")
            << "BODY {\r\n}" << qsizetype(1) << int(Place::AtClosing) << ""
            << "BODY {\r\n|}\r\n";
    }
    void intoRule() {
        QFETCH(QString, text);
        QFETCH(qsizetype, found);
        QFETCH(int, place);
        QFETCH(QString, lines);
        QFETCH(QString, expected);
        // Applying the edit and then marking its caret checks where the text went in, what went
        // in, and that the caret, counted in the changed text, stands right behind it.
        const Edit edit = IntoRule(text, found, Place(place), lines);
        QCOMPARE(withCaret(Applied(text, edit), edit.caret), expected);
    }

    void newRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString rule = "\r\nP {\r\n\tx;\r\n\r\n}";
        QTest::newRow("after the last brace") << "BODY {\r\n}"
                                              << "BODY {\r\n}" + rule + "|";
        QTest::newRow("an empty pane begins with a blank line") << "" << rule + "|";
        // The rule goes in one character past the last brace, and a missing brace counts as
        // position 0, so "abc" is split after the a. The last row shows the same step: in "A {}x"
        // the brace is at 4 and the rule goes in behind the x at 5.
        QTest::newRow("no brace: after the first character") << "abc"
                                                             << "a" + rule + "|bc";
        // One character past the brace would fall between CR and LF and split the pair, so the
        // place moves on behind the LF.
        QTest::newRow("a line break after the brace: after its LF")
            << "<STYLE>\r\nBODY {}\r\n</STYLE>"
            << "<STYLE>\r\nBODY {}\r\n" + rule + "|</STYLE>";
        QTest::newRow("another character after the brace") << "A {}x\r\n"
                                                           << "A {}x" + rule + "|\r\n";
    }
    void newRule() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const Edit edit = NewRule(text, "P", "\tx;\r\n");
        QCOMPARE(withCaret(Applied(text, edit), edit.caret), expected);
    }

    void lineUp_data() {
        QTest::addColumn<QString>("text"); // "|" is the caret before the move
        QTest::addColumn<qsizetype>("after");
        QTest::newRow("before the TAB of the line above") << "\tcolor\r\n}|" << qsizetype(0);
        QTest::newRow("onto an empty line") << "a\r\n\r\n}|" << qsizetype(3);
        QTest::newRow("same column") << "abcd\r\nxy|" << qsizetype(2);
        QTest::newRow("end of a shorter line") << "ab\r\nxyzw|" << qsizetype(2);
        // Nine columns reach past the a, the TAB and the b, so the caret lands behind the b at
        // offset 3. In the next row column 3 falls inside the TAB: with a tab stop at 8, for
        // example, it is 2 from the near edge and 5 from the far one, so offset 1 is taken.
        QTest::newRow("past a TAB") << "a\tb\r\n123456789|" << qsizetype(3);
        QTest::newRow("nearer before a TAB") << "a\tb\r\n123|" << qsizetype(1);
        QTest::newRow("first line stays") << "abc|" << qsizetype(3);
        QTest::newRow("lone LF breaks") << "abc\nx|" << qsizetype(1);
    }
    void lineUp() {
        QFETCH(QString, text);
        QFETCH(qsizetype, after);
        // Read the caret before the bar is removed: text.remove() changes text itself, and
        // afterwards indexOf would give -1. The index of the bar is also the caret's offset in the
        // text without it.
        const qsizetype caret = text.indexOf('|');
        QCOMPARE(LineUp(text.remove('|'), caret), after);
    }

    // Pairs of breaks are replaced once, from left to right: four breaks are two pairs and leave
    // two, five are two pairs and a single one and leave three. A second pass over the result
    // would take four down to one.
    void compact_data() {
        QTest::addColumn<int>("breaks");
        QTest::addColumn<int>("left");
        QTest::newRow("one stays") << 1 << 1;
        QTest::newRow("two become one") << 2 << 1;
        QTest::newRow("three become two") << 3 << 2;
        QTest::newRow("four become two") << 4 << 2;
        QTest::newRow("five become three") << 5 << 3;
    }
    void compact() {
        QFETCH(int, breaks);
        QFETCH(int, left);
        QCOMPARE(Compact("a" + QString("\r\n").repeated(breaks) + "b"),
                 "a" + QString("\r\n").repeated(left) + "b");
    }

    // The first rule of a block gives no entry, which is why BODY is missing here; the others
    // follow in the order of the text, and a selector list stays one entry.
    void blockSelectors_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("selectors");
        QTest::newRow("a class without its dot, a selector list as one")
            << "<STYLE TYPE=\"text/css\">\r\n<!--\r\nBODY { color: red }\r\n.intro { margin: 0 }\r\nH1, H2 { "
               "color: blue }\r\n-->\r\n</STYLE>"
            << QStringList{"intro", "H1, H2"};
        QTest::newRow("a selector over two lines")
            << "<style>\r\nA {}\r\nB,\r\nC {}\r\n</style>" << QStringList{"B,C"};
        QTest::newRow("one rule gives none") << "<style>BODY {}</style>" << QStringList{};
        QTest::newRow("no style tag") << "BODY {}\r\nP {}" << QStringList{};
        QTest::newRow("no end tag") << "<style>A {}\r\nP {}" << QStringList{};
    }
    void blockSelectors() {
        QFETCH(QString, text);
        QFETCH(QStringList, selectors);
        QCOMPARE(BlockSelectors(text), selectors);
    }

    // Where Embed writes: "«" and "»" mark the replaced part of the page in the expected text.
    void embedding_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("expected"); // empty: nowhere to write
        const QString block = "<STYLE TYPE=\"text/css\">\r\n<!-- \r\nP {\r\n}\r\n-->\r\n</STYLE>\r\n";
        QTest::newRow("a new block before a lower-case head end")
            << "<head><title>t</title></head>"
            << "P {\r\n}"
            << "<head><title>t</title>«" + block + "»</head>";
        // A rule text that is itself a whole block replaces the page's element from start tag to
        // end tag. Replacing just the content here would put one STYLE element inside another.
        QTest::newRow("a whole block replaces the page's")
            << "<head>\r\n<style type=\"text/css\">old</style>\r\n</head>"
            << "<STYLE TYPE=\"text/css\">new</STYLE>"
            << "<head>\r\n«<STYLE TYPE=\"text/css\">new</STYLE>»\r\n</head>";
        QTest::newRow("bare rules replace only the content")
            << "<head><style type=\"text/css\" media=\"print\">old</style></head>"
            << "P {\r\n}"
            << "<head><style type=\"text/css\" media=\"print\">«\r\n<!-- \r\nP "
               "{\r\n}\r\n-->\r\n»</style></head>";
        QTest::newRow("an empty rule text is bare rules")
            << "<head><style type=\"text/css\">old</style></head>"
            << ""
            << "<head><style type=\"text/css\">«\r\n<!-- \r\n\r\n-->\r\n»</style></head>";
        QTest::newRow("neither a block nor a head end") << "<html><body></body></html>"
                                                        << "P {}"
                                                        << "";
        // The page has a head end, but a start tag without its end tag stops the write: a new
        // block put before the head end would lie inside the open one.
        QTest::newRow("a block without its end") << "<STYLE TYPE=\"text/css\"> P {}</head>"
                                                 << "P {}"
                                                 << "";
    }
    void embedding() {
        QFETCH(QString, page);
        QFETCH(QString, rules);
        QFETCH(QString, expected);
        const auto r = Embedding(page, rules);
        // An empty expected text stands for no place to write. The test must leave here, because
        // an empty result has no at, length or text to read below.
        if (expected.isEmpty()) {
            QVERIFY(!r);
            return;
        }
        QVERIFY(r);
        QCOMPARE(page.left(r->at) + "«" + r->text + "»" + page.mid(r->at + r->length), expected);
    }

    // The line column holds the result of the call, made while the table is built, so lines(),
    // further down, has nothing left to do but compare.
    void lines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Arial gets its fallbacks")
            << StyleLines::FontFamily("Arial") << "\tfont-family : Arial, Helvetica, sans-serif;\r\n";
        QTest::newRow("another font has none")
            << StyleLines::FontFamily("Arial Black") << "\tfont-family : Arial Black;\r\n";
        QTest::newRow("a family CSS cannot read bare is quoted")
            << StyleLines::FontFamily("Font Awesome 5 Free")
            << "\tfont-family : \"Font Awesome 5 Free\";\r\n";
        QTest::newRow("a property") << StyleLines::Property("font-size", "11pt") << "\tfont-size : 11pt;\r\n";
        QTest::newRow("an empty value")
            << StyleLines::Property("vertical-align", "") << "\tvertical-align : ;\r\n";
        QTest::newRow("points") << StyleLines::PointProperty("Text-Indent", "8")
                                << "\tText-Indent : 8pt;\r\n";
        QTest::newRow("background colour, no semicolon")
            << StyleLines::BackgroundColor("FFFFCC") << "\tbackground : #FFFFCC\r\n";
        QTest::newRow("text colour") << StyleLines::TextColor("000000") << "\tcolor : #000000\r\n";
        QTest::newRow("no colour, no line") << StyleLines::TextColor("") << "";
        // The blank is there to part the colour from an image. With "red" and "a.gif" the url
        // follows right behind it; without an image the blank stays at the end.
        QTest::newRow("background colour alone ends in a blank")
            << StyleLines::Background("red", "") << "background: red ";
        QTest::newRow("background image alone")
            << StyleLines::Background("", "images/a.gif") << "background: url(images/a.gif);";
        QTest::newRow("background colour and image")
            << StyleLines::Background("red", "a.gif") << "background: red url(a.gif);";
        QTest::newRow("no background") << StyleLines::Background("", "") << "";
        // Repeat, Attachment and Position start with their line break and do not end with one, so
        // they can be joined straight onto the Background line, which has none.
        QTest::newRow("repeat") << StyleLines::Repeat("repeat-x") << "\r\nbackground-repeat: repeat-x;";
        QTest::newRow("attachment") << StyleLines::Attachment("fixed") << "\r\nbackground-attachment: fixed;";
        QTest::newRow("position with the horizontal value alone")
            << StyleLines::Position("left", "") << "\r\nbackground-position: left ; ";
        QTest::newRow("position") << StyleLines::Position("left", "top")
                                  << "\r\nbackground-position: left top; ";
        QTest::newRow("no position") << StyleLines::Position("", "") << "";
    }
    // A family name as CSS reads it: a run of identifiers stays bare, anything else is a string.
    void cssFamilies_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("css");
        QTest::newRow("one word") << "Verdana"
                                  << "Verdana";
        QTest::newRow("words between single blanks") << "Times New Roman"
                                                     << "Times New Roman";
        QTest::newRow("a generic family stays a keyword") << "serif"
                                                          << "serif";
        QTest::newRow("a generic family with a hyphen") << "sans-serif"
                                                        << "sans-serif";
        QTest::newRow("a hyphen and digits inside a word") << "DejaVu Sans-Mono2"
                                                           << "DejaVu Sans-Mono2";
        QTest::newRow("a letter beyond ASCII") << "Gentium Büch"
                                               << "Gentium Büch";
        QTest::newRow("a letter, then digits") << "C059"
                                               << "C059";
        QTest::newRow("a digit first") << "3Dumb"
                                       << "\"3Dumb\"";
        QTest::newRow("a word with a digit first") << "Font 3D"
                                                   << "\"Font 3D\"";
        QTest::newRow("a hyphen before a digit") << "-9 Sans"
                                                 << "\"-9 Sans\"";
        QTest::newRow("a dot") << "Noto Sans 3.0"
                               << "\"Noto Sans 3.0\"";
        // CSS reads bare words as joined by single blanks, however many stand between them, so the
        // second blank survives in quotes alone.
        QTest::newRow("two blanks in a row are kept") << "Open  Sans"
                                                      << "\"Open  Sans\"";
        QTest::newRow("a CSS-wide keyword names the family") << "Inherit"
                                                             << "\"Inherit\"";
        QTest::newRow("a quote and a backslash escaped") << "A\"B\\C"
                                                         << "\"A\\\"B\\\\C\"";
    }
    void cssFamilies() {
        QFETCH(QString, family);
        QFETCH(QString, css);
        QCOMPARE(StyleLines::CssFamily(family), css);
    }

    void lines() {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(line, expected);
    }
};

// Supplies main(). The moc line below is needed because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(TestStyleRules)
#include "test_style_rules.moc"
