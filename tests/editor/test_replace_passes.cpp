// Replacement passes over a text: each pass over what the one before wrote, exact case, not
// overlapping; a text without any pattern comes back as nothing to write.
#include "base/ReplacePasses.h"
#include "support/TestEnv.h"

#include <QtTest>

using Passes = std::vector<ReplacePasses::Pass>;
Q_DECLARE_METATYPE(Passes)

class TestReplacePasses : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void passesRunInTurn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Passes>("passes");
        QTest::addColumn<QString>("result"); // "-": nothing to write
        const Passes lists = {
            {"<UL>", "\r\n<ul>\r\n"}, {"</UL>", "\r\n</ul>\r\n"}, {"</li><li>", "</li>\r\n<li>"}};
        QTest::newRow("no pattern") << "<ul><li>a</li>\r\n<li>b</li></ul>" << lists << "-";
        QTest::newRow("empty text") << "" << lists << "-";
        QTest::newRow("each pattern") << "<UL><li>a</li><li>b</li></UL>" << lists
                                      << "\r\n<ul>\r\n<li>a</li>\r\n<li>b</li>\r\n</ul>\r\n";
        QTest::newRow("case counts") << "<Ul></li><LI>" << lists << "-";
        QTest::newRow("later pass reads an earlier one's result")
            << "ab" << Passes{{"a", "xc"}, {"cb", "d"}} << "xd";
        QTest::newRow("a pass does not read its own result") << "aa" << Passes{{"a", "aa"}} << "aaaa";
        QTest::newRow("patterns with different first characters")
            << "1-2+3" << Passes{{"+", "plus"}, {"-", "minus"}} << "1minus2plus3";
        QTest::newRow("pattern at the very end") << "abc" << Passes{{"bc", "!"}} << "a!";
        QTest::newRow("pattern cut by the end") << "ab" << Passes{{"bc", "!"}} << "-";
        QTest::newRow("later pass over part of an earlier one's result")
            << "xaby" << Passes{{"ab", "pqr"}, {"qrx", "!"}, {"r", "s"}} << "xpqsy";
        QTest::newRow("later pass across kept text and a result")
            << "zab" << Passes{{"b", "c"}, {"zac", "#"}} << "#";
        QTest::newRow("pattern removed") << "a<b>c<b>" << Passes{{"<b>", ""}} << "ac";
        QTest::newRow("pattern that stays as it is") << "abc" << Passes{{"b", "b"}} << "abc";
        // Patterns that all begin with one character, met often.
        QTest::newRow("first character at the very end") << "a<b>c<" << lists << "-";
        QTest::newRow("first character twice before a pattern") << "<<UL>" << lists << "<\r\n<ul>\r\n";
        QTest::newRow("first characters alike, one pattern of one character")
            << "<b>x" << Passes{{"<UL>", "["}, {"<", "("}} << "(b>x";
        QTest::newRow("first characters alike, one pattern of two")
            << "x<b>" << Passes{{"<UL>", "["}, {"<b", "B"}} << "xB>";
        QTest::newRow("a pattern cut by the end after its first characters") << "a</li><l" << lists << "-";
        QTest::newRow("first characters alike, the pattern last on the page")
            << "<p><b></b><i>" + QString(40, 'x') + "</UL>" << lists
            << "<p><b></b><i>" + QString(40, 'x') + "\r\n</ul>\r\n";
        for (int before = 0; before <= 8; ++before)
            QTest::addRow("a pattern after %d characters", before)
                << QString(before, 'x') + "<UL>" << lists << QString(before, 'x') + "\r\n<ul>\r\n";
        QTest::newRow("characters of several bytes around a pattern")
            << QString::fromUtf8("é<UL>😀") << lists << QString::fromUtf8("é\r\n<ul>\r\n😀");
        QTest::newRow("characters of several bytes, no pattern")
            << QString::fromUtf8("<ül></lı><lı>") << lists << "-";
        QTest::newRow("lists over a page")
            << "x<UL>y</UL>z<UL></li><li></UL>" << lists
            << "x\r\n<ul>\r\ny\r\n</ul>\r\nz\r\n<ul>\r\n</li>\r\n<li>\r\n</ul>\r\n";
    }
    // A pattern that is not ASCII cannot be looked for in UTF-8 bytes a byte a character; passes that
    // meet what another wrote are not found in one walk.
    void notAsciiPatternsAreNotLookedForInBytes() {
        const Passes notAscii{{"x", "y"}, {QString::fromUtf8("é"), "e"}};
        QCOMPARE(ReplacePasses::AnyOccursInUtf8("caf\xC3\xA9", notAscii), std::nullopt);
        QVERIFY(!ReplacePasses::ChangesInUtf8("caf\xC3\xA9", notAscii));
        QVERIFY(!ReplacePasses::ChangesInUtf8("ab", Passes{{"a", "xc"}, {"cb", "d"}}));
    }
    void passesRunInTurn() {
        QFETCH(QString, text);
        QFETCH(Passes, passes);
        QFETCH(QString, result);
        const std::optional<QString> out = ReplacePasses::Apply(text, passes);
        QCOMPARE(out.has_value(), result != "-");
        if (out) QCOMPARE(*out, result);
        QCOMPARE(ReplacePasses::AnyOccurs(text, passes), result != "-");
        QCOMPARE(ReplacePasses::AnyOccursInUtf8(text.toUtf8(), passes), std::optional<bool>(result != "-"));
        // Found in the text's UTF-8 where one walk tells them (every row's passes but those that meet
        // what another wrote), the changes written over its bytes give the result's bytes.
        const QByteArray bytes = text.toUtf8();
        if (const std::optional<std::vector<ReplacePasses::Change>> inBytes =
                ReplacePasses::ChangesInUtf8(bytes, passes)) {
            QByteArray changedBytes = bytes;
            for (auto c = inBytes->rbegin(); c != inBytes->rend(); ++c)
                changedBytes.replace(c->start, c->length, c->with.toUtf8());
            QCOMPARE(changedBytes, (result == "-" ? text : result).toUtf8());
            QCOMPARE(inBytes->empty(), result == "-");
        }
        // The changes, written over the text from the last back, give the same; they ascend apart.
        const std::optional<std::vector<ReplacePasses::Change>> changes =
            ReplacePasses::Changes(text, passes);
        QCOMPARE(changes.has_value(), result != "-");
        if (!changes) return;
        QString changed = text;
        qsizetype prevEnd = 0;
        for (const ReplacePasses::Change& c : *changes) {
            QVERIFY(c.start >= prevEnd && c.length >= 0 && c.start + c.length <= text.size());
            prevEnd = c.start + c.length;
        }
        for (auto c = changes->rbegin(); c != changes->rend(); ++c)
            changed.replace(c->start, c->length, c->with);
        QCOMPARE(changed, result);
    }
};

QTEST_MAIN(TestReplacePasses)
#include "test_replace_passes.moc"
