// The places of "script" and "%" that an editor window keeps for its text between keys: with them the
// context routines give the answers of a search of the whole text before the caret, at every caret
// position, while the text is typed, and after edits before the caret.
#include "completion/SchemaFixtures.h"
#include "completion/clsIntellisenseMain.h"
#include "completion/mdlContext.h"
#include "settings/Options.h"
#include "support/TestEnv.h"

#include <QtTest>
#include <optional>

namespace {

struct Answer {
    qint16 context = 0;
    QString word;
    qint32 scriptTag = 0;
    bool operator==(const Answer&) const = default;
};

Answer answerAt(const QString& text, qint32 caret, qint16 key, clsIntellisenseMain& intel,
                mdlContext::TextPlaces* places) {
    std::optional<mdlContext::UseTextPlaces> use;
    if (places) use.emplace(*places, text);
    gContextWord.clear();
    Answer a;
    a.context = mdlContext::GetContext(text, caret, caret, key, intel);
    a.word = gContextWord;
    a.scriptTag = mdlContext::CheckInScriptTag(text, caret, caret);
    return a;
}

const char* const kPages[] = {
    "<%@ Page Language=\"VB\" %>\r\n<script runat=\"server\">\r\nDim x As String\r\nSub A()\r\n x.",
    "<html><SCRIPT type=\"a>b\">\r\nvar s = '</script>';\r\n</Script >\r\n<p class=\"c\" <%# Eval(\"x\") %> ",
    "<p>no script here, 100% sure</p>\r\n<% If a Then %>x<% End If %>\r\n<td <%= b %> ",
    "<script>x</script> <scripting> <script a=\"1\" b='2'>\r\nfoo.bar <%# y. %> <asp:Label ",
};

} // namespace

class TestContextPlaces : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        mdlOptions::LoadOptions();
    }

    void everyCaretGivesTheAnswersOfAFreshSearch_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("key");
        for (const char* mode : {"", "aspnet"})
            for (int key : {32, 46, 60, 58})
                QTest::addRow("%s key %d", *mode ? mode : "asp", key) << QString(mode) << key;
    }
    void everyCaretGivesTheAnswersOfAFreshSearch() {
        QFETCH(QString, mode);
        QFETCH(int, key);
        clsIntellisenseMain intel;
        fixtures::SetSwitches(intel, mode);
        for (const char* page : kPages) {
            const QString text = QString::fromUtf8(page);
            mdlContext::TextPlaces places; // kept over all the carets: found once, read after
            for (qint32 caret = 0; caret <= text.size(); ++caret) {
                const Answer fresh = answerAt(text, caret, qint16(key), intel, nullptr);
                const Answer kept = answerAt(text, caret, qint16(key), intel, &places);
                QVERIFY2(kept == fresh, qPrintable(QStringLiteral("caret %1 of %2").arg(caret).arg(text)));
            }
        }
    }

    void typingAndEditingKeepThePlacesInStep() {
        // The page typed a character at a time, then edits before the caret (the places are told
        // where each change began), then everything typed again over a cleared text.
        clsIntellisenseMain intel;
        fixtures::SetSwitches(intel, "aspnet");
        mdlContext::TextPlaces places;
        QString text;
        const QString all = QString::fromUtf8(kPages[0]) + QString::fromUtf8(kPages[1]);
        for (QChar c : all) {
            text += c;
            places.Follow(text.size() - 1);
            QCOMPARE(answerAt(text, qint32(text.size()), 32, intel, &places),
                     answerAt(text, qint32(text.size()), 32, intel, nullptr));
        }
        struct Edit {
            qsizetype at, removed;
            QString inserted;
        };
        const Edit edits[] = {
            {28, 6, "p"},              // the first script tag loses its name
            {28, 1, "script"},         // and gets it back
            {0, 0, "<script>"},        // a script tag at the very start
            {text.size() - 3, 0, "%"}, // a "%" just before the caret
            {60, 20, ""},              // a stretch in the middle goes
        };
        for (const Edit& e : edits) {
            text.replace(e.at, e.removed, e.inserted);
            places.Follow(e.at);
            for (qint32 caret : {qint32(text.size()), qint32(text.size() / 2), qint32(e.at)})
                QCOMPARE(answerAt(text, caret, 32, intel, &places),
                         answerAt(text, caret, 32, intel, nullptr));
        }
        text.clear();
        places.Follow(0);
        for (QChar c : QString::fromUtf8(kPages[3])) {
            text += c;
            places.Follow(text.size() - 1);
            QCOMPARE(answerAt(text, qint32(text.size()), 46, intel, &places),
                     answerAt(text, qint32(text.size()), 46, intel, nullptr));
        }
    }
};

QTEST_MAIN(TestContextPlaces)
#include "test_context_places.moc"
