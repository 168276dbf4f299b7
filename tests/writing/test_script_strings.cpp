// The contents of generated script string literals: double quotes doubled, line breaks joined with the
// line-break constant; JavaScript literals with their escapes; HTML attribute values with references.
#include "writing/ScriptStrings.h"

#include <QtTest>

class TestScriptStrings : public QObject {
    Q_OBJECT
private slots:
    void contents_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("contents");
        QTest::newRow("plain") << "a@b.c"
                               << "a@b.c"
                               << "a@b.c"
                               << "a@b.c";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("quotes") << "say \"hi\""
                                << "say \"\"hi\"\""
                                << "say \"hi\""
                                << "say \"\"hi\"\"";
        QTest::newRow("lone quote") << "\""
                                    << "\"\""
                                    << "\""
                                    << "\"\"";
        QTest::newRow("two lines") << "one\r\ntwo"
                                   << "one\r\ntwo"
                                   << "one\" & vbCrLf & \"two"
                                   << "one\" & vbCrLf & \"two";
        // A lone CR or LF stays what it is, so that the literal stands for the same text (a name holding
        // one is another name with a CR LF).
        QTest::newRow("lone CR and LF, empty line") << "a\rb\n\r\nc"
                                                    << "a\rb\n\r\nc"
                                                    << "a\" & vbCr & \"b\" & vbLf & \"\" & vbCrLf & \"c"
                                                    << "a\" & vbCr & \"b\" & vbLf & \"\" & vbCrLf & \"c";
        // The quotes the join writes are not doubled again.
        QTest::newRow("quote and break") << "\"a\"\r\nb"
                                         << "\"\"a\"\"\r\nb"
                                         << "\"a\"\" & vbCrLf & \"b"
                                         << "\"\"a\"\"\" & vbCrLf & \"b";
    }
    void contents() {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QFETCH(QString, joined);
        QFETCH(QString, contents);
        QCOMPARE(ScriptStrings::Escape(text), escaped);
        QCOMPARE(ScriptStrings::JoinLines(text), joined);
        QCOMPARE(ScriptStrings::Contents(text), contents);
    }

    // Inside a server block "%>" would end the block: it is split across two literals.
    void serverContents_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("contents");
        QTest::newRow("plain") << "Name"
                               << "Name";
        QTest::newRow("quotes") << "a\") %><% x %>"
                                << "a\"\") %\" & \"><% x %\" & \">";
        QTest::newRow("percent alone") << "100% >"
                                       << "100% >";
        QTest::newRow("break") << "a\r\nb"
                               << "a\" & vbCrLf & \"b";
        QTest::newRow("lone LF and CR") << "a\nb\rc"
                                        << "a\" & vbLf & \"b\" & vbCr & \"c";
        QTest::newRow("quotes around lone breaks' joins") << "x\" & vbLf & \"y\" & vbCr & \"z"
                                                          << "x\"\" & vbLf & \"\"y\"\" & vbCr & \"\"z";
        QTest::newRow("quotes around a line join") << "x\" & vbCrLf & \"y"
                                                   << "x\"\" & vbCrLf & \"\"y";
        QTest::newRow("quotes around a split block end") << "\"%\" & \">\""
                                                         << "\"\"%\"\" & \"\">\"\"";
    }
    void serverContents() {
        QFETCH(QString, text);
        QFETCH(QString, contents);
        QCOMPARE(ScriptStrings::ServerContents(text), contents);
        // What the literal stands for when the page runs is the text again.
        QCOMPARE(ScriptStrings::LiteralText(contents), text);
    }

    // A builder's statement is the inside of a literal already: its quotes stay, its "%>" is split.
    void serverLiteral() {
        QCOMPARE(ScriptStrings::ServerLiteral("a '\" & x & \"' %> b\r\nc"),
                 QString("a '\" & x & \"' %\" & \"> b\" & vbCrLf & \"c"));
    }

    // Names as parts of identifiers: their identifier characters, each list's parts told apart, a name that
    // is its own part keeping it.
    void identifierParts_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("plain names as they are")
            << QStringList{"id", "Name_2"} << QStringList{"id", "Name_2"};
        QTest::newRow("blanks, quotes and a block end left out")
            << QStringList{"Order Date", "q\" : x(\"y", "a%>b"} << QStringList{"OrderDate", "qxy", "ab"};
        QTest::newRow("two names of one part") << QStringList{"a\"b", "a]b"} << QStringList{"ab", "ab2"};
        QTest::newRow("a plain name keeps its part, wherever it stands")
            << QStringList{"a b", "ab", "ab2"} << QStringList{"ab3", "ab", "ab2"};
        QTest::newRow("nothing left of the name") << QStringList{"%%", "--"} << QStringList{"_1", "_2"};
    }
    void identifierParts() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, parts);
        QCOMPARE(ScriptStrings::IdentifierParts(names), parts);
    }

    void javaScript_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("apostrophes"); // between apostrophes
        QTest::addColumn<QString>("quotes");      // between double quotes
        QTest::newRow("plain") << "menu.htm"
                               << "menu.htm"
                               << "menu.htm";
        QTest::newRow("apostrophes") << "it's ''"
                                     << "it\\'s \\'\\'"
                                     << "it's ''";
        QTest::newRow("double quotes") << "a\"b"
                                       << "a\"b"
                                       << "a\\\"b";
        QTest::newRow("backslash and line breaks") << "a\\b\r\nc"
                                                   << "a\\\\b\\r\\nc"
                                                   << "a\\\\b\\r\\nc";
    }
    void javaScript() {
        QFETCH(QString, text);
        QFETCH(QString, apostrophes);
        QFETCH(QString, quotes);
        QCOMPARE(ScriptStrings::JsContents(text, u'\''), apostrophes);
        QCOMPARE(ScriptStrings::JsContents(text, u'"'), quotes);
    }

    void htmlAttribute() {
        const QString text = "Al's \"best\" &copy;";
        QCOMPARE(ScriptStrings::HtmlAttribute(text, u'\''), QString("Al&#39;s \"best\" &copy;"));
        QCOMPARE(ScriptStrings::HtmlAttribute(text, u'"'), QString("Al's &quot;best&quot; &copy;"));
    }
};

QTEST_MAIN(TestScriptStrings)
#include "test_script_strings.moc"
