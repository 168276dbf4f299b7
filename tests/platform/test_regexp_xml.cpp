// The script regular expression object and the XML document layer: the dialect's anchors and dot,
// matches with their positions and groups, escaping, syntax errors; loading, white space, lookups and
// the transform output.
#include "platform/RegExp.h"
#include "platform/VbError.h"
#include "platform/XmlDocument.h"
#include "support/TestEnv.h"

#include <QtTest>

// Checks the script regular expression object and the XML layer through their public members, as
// one Qt Test class whose private slots run as cases. The pattern cases go through make, which
// sets Pattern, IgnoreCase and Global on a new object; ignoring case is on in all of them, so a
// row that needs exact case cannot be written with it. The XML cases load a document and a
// stylesheet into two separate objects and compare what the transform returns. Errors are expected
// either as a false result from loading or as a VbError with a number.
static vb::RegExp make(const QString& pattern, bool global = true) {
    vb::RegExp re;
    re.Pattern = pattern;
    re.IgnoreCase = true;
    re.Global = global;
    return re;
}

// Only the opening tag: a case appends its templates and the closing tag itself, or the stylesheet
// is not well formed.
static const QString kOpen =
    "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='1.0'>";

class TestRegExpXml : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    // Qt Test calls this before each case and before each data row, so no row sees state left by
    // the one before.
    void init() { testenv::ResetCase(); }

    void dialect_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("$ is the end of the text") << "abc$"
                                                  << "abc" << true;
        // Perl-style engines let $ match before a final line feed by default; here that must fail,
        // so only the very end counts.
        QTest::newRow("$ not before a final line break") << "abc$"
                                                         << "abc\n"
                                                         << false;
        QTest::newRow("$ not at a line end") << "abc$"
                                             << "abc\r\ndef" << false;
        QTest::newRow("^ only at the start") << "^def"
                                             << "abc\ndef" << false;
        QTest::newRow("dot takes a carriage return") << "a.b"
                                                     << "a\rb" << true;
        QTest::newRow("dot stops at a line feed") << "a.b"
                                                  << "a\nb" << false;
        QTest::newRow("ignore case") << "[a-z]+$"
                                     << "ABC" << true;
        QTest::newRow("escaped quote") << R"(\"x\')"
                                       << "\"x'" << true;
        // The dollar loses its anchor meaning inside brackets, so whatever treats $ as the end of
        // the text has to leave classes alone.
        QTest::newRow("$ inside a class is a dollar") << "a[$]"
                                                      << "a$" << true;
        QTest::newRow("escaped dollar") << R"(a\$)"
                                        << "a$" << true;
        // The escape names a capital A, and it meets the small a only because make turns
        // IgnoreCase on.
        QTest::newRow("code point escape") << R"(\u0041)"
                                           << "a" << true;
        // A class that excludes nothing, so it takes even the line feed that the dot refuses two
        // characters into "a\nb".
        QTest::newRow("[^] takes anything") << "a[^]b"
                                            << "a\nb" << true;
        // An empty class has no character to match, so the pattern fails even where a and b stand
        // side by side.
        QTest::newRow("[] takes nothing") << "a[]b"
                                          << "ab" << false;
        QTest::newRow("\\s takes a line feed") << R"(a\sb)"
                                               << "a\nb" << true;
    }
    void dialect() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(make(pattern).Test(text), matches);
    }

    void executeGivesEveryMatchWithGroups() {
        const vb::MatchCollection all = make(R"((\w+)=(\d+)?)").Execute(u"a=1, bb=, c=33");
        QCOMPARE(all.size(), 3);
        // Positions count from 0: "a=1, " fills 0 to 4, so "bb=" starts at 5.
        QCOMPARE(all[1].FirstIndex, qsizetype(5));
        QCOMPARE(all[1].Length, qsizetype(3));
        QCOMPARE(all[1].Value, QString("bb="));
        // The optional group took no part in this match, yet it keeps its place as an empty text,
        // so group numbers do not shift.
        QCOMPARE(all[1].SubMatches, QStringList({"bb", ""}));
        QCOMPARE(all[2].SubMatches, QStringList({"c", "33"}));
        QCOMPARE(make(R"(\w+)", false).Execute(u"one two").size(), 1);
        QCOMPARE(make("x").Execute(u"abc").size(), 0);
    }

    void matchAtIsAnchored() {
        const vb::RegExp re = make("<script[^>]*>");
        QCOMPARE(re.MatchAt(u"ab<script x>", 2).Length, qsizetype(10));
        // Position 1 holds the "b". MatchAt does not search on from there as FirstMatch does, and
        // reports the miss as a FirstIndex of -1.
        QCOMPARE(re.MatchAt(u"ab<script x>", 1).FirstIndex, qsizetype(-1));
        QCOMPARE(re.FirstMatch(u"ab<script x>").FirstIndex, qsizetype(2));
    }

    void replace() {
        // Global is on, but ^ holds only at the start of the text, so the second tag stays after
        // the first is replaced.
        QCOMPARE(make("^<(a|b)").Replace(u"<a<b", "[$1]"), QString("[a]<b"));
        QCOMPARE(make("o").Replace(u"foo", "0"), QString("f00"));
        // $& stands for the whole match and $$ for one dollar, so the first "o" becomes "o$" and
        // the second is left because Global is off.
        QCOMPARE(make("o", false).Replace(u"foo", "$&$$"), QString("fo$o"));
    }

    void escapedNamesMatchThemselves() {
        const QString name = "a.b(c)[d]*+?^$|{1}\\";
        // The name ends in a backslash; left unescaped it would turn the closing $ into a literal
        // and the match would fail.
        QVERIFY(make("^" + vb::RegExp::Escape(name) + "$").Test(name));
        QVERIFY(!make("^" + vb::RegExp::Escape("a.b") + "$").Test(u"axb"));
    }

    void badPatternRaises5017() {
        try {
            // Both the assignment of the pattern and its use lie inside the try, so the case does
            // not fix which of them raises the error.
            make("a(b").Test(u"ab");
            QFAIL("no error");
        } catch (const vb::VbError& e) {
            QCOMPARE(e.Number(), 5017);
        }
    }

    void loadDropsWhiteSpaceText() {
        const QString path = testenv::WriteFile(testenv::MakeFolder("xml") + "/s.xml",
                                                "<elements>\n  <element name='A' type='t'/>\n"
                                                "  <x xml:space='preserve'> </x>\n</elements>\n");
        vb::XmlDocument doc;
        QVERIFY(doc.load(path));
        vb::XmlDocument style;
        // Only element has a template. The built-in rules walk through the other nodes and copy
        // their text, so any line break or indent kept by load would show up in the output.
        QVERIFY(style.loadXML(kOpen + "<xsl:template match='element'>[<xsl:value-of select='@name'/>]"
                                      "</xsl:template></xsl:stylesheet>"));
        // Only the preserved blank is left for the built-in rules to copy.
        QCOMPARE(doc.transformNode(style), QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>[A] "));
    }

    void lookupsWalkTheChildren() {
        vb::XmlDocument doc;
        QVERIFY(doc.loadXML("<elements><element name='Table' type='t1'/><element name='table' type='t2'/>"
                            "<direlement name='Page' type='p'/></elements>"));
        const vb::XmlNode root = doc.documentElement();
        QCOMPARE(root.nodeName(), QString("elements"));
        QCOMPARE(root.childElements().size(), 3);
        // Both elements fit when case is ignored, and the first in document order wins. The exact
        // lookup below skips "Table" and reaches t2.
        QCOMPARE(root.selectChild("element", "name", "TABLE", Qt::CaseInsensitive).getAttribute("type"),
                 QString("t1"));
        QCOMPARE(root.selectChild("element", "name", "table").getAttribute("type"), QString("t2"));
        // The attribute value exists, but on a direlement, so the tag name must fit as well.
        QVERIFY(root.selectChild("element", "name", "Page", Qt::CaseInsensitive).IsNull());
        QVERIFY(!root.selectChild("direlement", "name", "page", Qt::CaseInsensitive).IsNull());
        QVERIFY(root.hasAttribute("x") == false);
        QCOMPARE(root.getAttribute("missing"), QString());
    }

    void transformOutput() {
        vb::XmlDocument doc;
        QVERIFY(doc.loadXML("<elements><element name='caf\u00e9'/><element name='a&amp;b'/></elements>"));
        vb::XmlDocument style;
        QVERIFY(style.loadXML(kOpen + "<xsl:template match='element'>!t,<xsl:value-of select='@name'/>,"
                                      "</xsl:template></xsl:stylesheet>"));
        // The declaration stands right before the content; text stays text, markup is escaped.
        QCOMPARE(doc.transformNode(style),
                 QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>!t,caf\u00e9,!t,a&amp;b,"));
        // The same object is loaded again and its old template is gone. The root template writes
        // nothing, so not even the declaration comes out.
        QVERIFY(style.loadXML(kOpen + "<xsl:template match='/'/></xsl:stylesheet>"));
        QCOMPARE(doc.transformNode(style), QString());
    }

    void failures() {
        vb::XmlDocument doc;
        QVERIFY(!doc.load(testenv::Root() + "/no/such.xml"));
        QVERIFY(!doc.loadXML("<a><b></a>"));
        QVERIFY(!doc.parseErrorReason().isEmpty());
        // After a failed parse there is no root to read, but the object can be loaded again, as
        // the next line does.
        QVERIFY(doc.documentElement().IsNull());
        QVERIFY(doc.loadXML("<a/>"));
        vb::XmlDocument notAStylesheet;
        // Well-formed XML loads without complaint; that it is no stylesheet comes out only when
        // the transform is run.
        QVERIFY(notAStylesheet.loadXML("<b/>"));
        try {
            doc.transformNode(notAStylesheet);
            QFAIL("no error");
        } catch (const vb::VbError& e) {
            QCOMPARE(e.Number(), int(vb::errInvalidCall));
        }
    }
};

QTEST_MAIN(TestRegExpXml)
#include "test_regexp_xml.moc"
