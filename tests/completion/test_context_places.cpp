// The places of "script" and "%" that an editor window keeps for its text between keys: with them the
// context routines give the answers of a search of the whole text before the caret, at every caret
// position, while the text is typed, and after edits before the caret. The places move with each change
// (typing, deleting, pasting, undoing) and stay those a fresh search of the whole text finds.
#include "completion/SchemaFixtures.h"
#include "completion/clsIntellisenseMain.h"
#include "completion/mdlContext.h"
#include "editor/frmEdit.h"
#include "platform/Clipboard.h"
#include "settings/Options.h"
#include "support/EditorFixture.h"
#include "support/TestEnv.h"

#include <QtTest>
#include <functional>
#include <optional>
#include <vector>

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

// One change of a text: at `at`, `removed` characters give way to `inserted`.
struct Change {
    qsizetype at, removed;
    const char* inserted;
};

const char kPlacesPage[] =
    "<%@ Page Language=\"VB\" %>\r\n<script runat=\"server\">\r\n' a comment on the script, 100%\r\n"
    "Dim s = \"<% not a block %> script\"\r\n</SCRIPT>\r\n<!-- <script src=x> --><p>50% off</p><%= x %>\r\n"
    "<scrip t> <scr--ipt> cript% %% >\r\n";

// Where `what` first stands in kPlacesPage, plus `plus`.
qsizetype at(const char* what, qsizetype plus = 0) {
    const qsizetype i = QString::fromUtf8(kPlacesPage).indexOf(QString::fromUtf8(what));
    Q_ASSERT(i >= 0);
    return i + plus;
}

const QString kPastedBlock =
    QStringLiteral("<script>\r\nx = 5 % 3\r\n</script>\r\n<% If a Then %>b<% End If %>");

// Each case is a run of changes to kPlacesPage, made in turn.
struct ChangeCase {
    const char* name;
    std::vector<Change> changes;
};

const std::vector<ChangeCase>& changeCases() {
    static const std::vector<ChangeCase> cases = {
        {"a letter typed inside \"<%\" and taken back", {{at("<%@", 1), 0, "x"}, {at("<%@", 1), 1, ""}}},
        {"typing around \"%>\", a space splitting it and Backspace joining it",
         {{at(" %>\r\n<script"), 0, "a"}, {at("%>\r\n<script", 2), 0, " "}, {at("%>\r\n<script", 2), 1, ""}}},
        {"a letter typed inside \"script\" and deleted",
         {{at("<script runat", 4), 0, "X"}, {at("<script runat", 4), 1, ""}}},
        {"a deletion that splits \"script\" and a letter that joins it",
         {{at("<script runat", 4), 1, ""}, {at("<script runat", 4), 0, "r"}}},
        {"a word completed by its last letter", {{at("<scrip t>", 6), 1, ""}}},
        {"a word begun by its first letter", {{at("cript%"), 0, "S"}}},
        {"a deletion that joins two halves of the word", {{at("<scr--ipt>", 4), 2, ""}}},
        {"\"<\" and \"%\" typed one by one, then Backspace",
         {{at("off"), 0, "<"},
          {at("off", 1), 0, "%"},
          {at("off", 2), 0, " "},
          {at("off", 2), 1, ""},
          {at("off", 1), 1, ""}}},
        {"typing inside a string and a comment",
         {{at("not a block"), 0, "\""}, {at("a comment"), 0, "'script '"}, {at("not a block"), 1, ""}}},
        {"a deletion across a whole block", {{at("<%@"), at("<script runat") - at("<%@"), ""}}},
        {"markers replaced across their ends", {{at("%>\r\n<script"), 11, "SCRIPT%"}}},
        {"a block pasted, and the paste undone",
         {{at("<p>50%"), 0, nullptr}, {at("<p>50%"), kPastedBlock.size(), ""}}},
        {"typed at the very start and the very end",
         {{0, 0, "script"},
          {qsizetype(sizeof kPlacesPage) - 1 + 6, 0, "<scri"},
          {qsizetype(sizeof kPlacesPage) - 1 + 11, 0, "pt"}}},
        {"the whole text replaced, then all of it removed",
         {{0, qsizetype(sizeof kPlacesPage) - 1, "<% a %><script>"}, {0, 15, ""}}},
    };
    return cases;
}

// Numbers below a bound, drawn from a fixed seed: the same changes on every run.
struct Draws {
    quint32 seed;
    quint32 operator()(quint32 below) {
        seed = seed * 1664525u + 1013904223u;
        return below ? (seed >> 8) % below : 0u;
    }
};

using Place = mdlContext::TextPlaces::Place;

// Compares the places kept with what a fresh search of the whole text finds, the kept places searched
// already to the end.
bool sameAsFreshSearch(mdlContext::TextPlaces kept, const QString& text, QString* why) {
    if (kept.SearchedTo() != text.size()) {
        *why = QStringLiteral("searched to %1 of %2").arg(kept.SearchedTo()).arg(text.size());
        return false;
    }
    mdlContext::TextPlaces fresh;
    if (kept.Words(text, text.size()) != fresh.Words(text, text.size())) {
        *why = QStringLiteral("the words differ");
        return false;
    }
    if (kept.Percents(text, text.size()) != fresh.Percents(text, text.size())) {
        *why = QStringLiteral("the percent signs differ");
        return false;
    }
    return true;
}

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

    void eachChangeMovesThePlacesAsAFreshSearchFindsThem_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < changeCases().size(); ++i)
            QTest::newRow(changeCases()[i].name) << int(i);
    }
    void eachChangeMovesThePlacesAsAFreshSearchFindsThem() {
        QFETCH(int, index);
        QString text = QString::fromUtf8(kPlacesPage);
        mdlContext::TextPlaces places;
        places.Words(text, text.size());
        int step = 0;
        for (const Change& c : changeCases()[size_t(index)].changes) {
            const QString inserted = c.inserted ? QString::fromUtf8(c.inserted) : kPastedBlock;
            text.replace(c.at, c.removed, inserted);
            places.Follow(text, c.at, c.removed, inserted.size());
            QString why;
            QVERIFY2(sameAsFreshSearch(places, text, &why),
                     qPrintable(QStringLiteral("change %1: %2").arg(++step).arg(why)));
        }
    }

    void manyChangesAnywhereKeepThePlacesAsAFreshSearchFindsThem() {
        // Changes of every size at every place, drawn from the page's own pieces so that they make and
        // break the words and signs looked for (a fixed seed: the same changes on every run).
        const QString pieces[] = {
            QStringLiteral("%"),   QStringLiteral("<%"),  QStringLiteral("%>"), QStringLiteral("script"),
            QStringLiteral("scr"), QStringLiteral("IPT"), QStringLiteral("S"),  QStringLiteral("\r\n"),
            QStringLiteral("x"),   kPastedBlock};
        QString text = QString::fromUtf8(kPlacesPage);
        mdlContext::TextPlaces places;
        places.Words(text, text.size());
        Draws next{12345};
        for (int i = 0; i < 2000; ++i) {
            const qsizetype start = next(quint32(text.size() + 1));
            const qsizetype removed =
                std::min<qsizetype>(text.size() - start, next(4) == 0 ? next(40) : next(3));
            const QString inserted = next(3) == 0 ? QString() : pieces[next(std::size(pieces))];
            text.replace(start, removed, inserted);
            places.Follow(text, start, removed, inserted.size());
            QString why;
            QVERIFY2(sameAsFreshSearch(places, text, &why),
                     qPrintable(QStringLiteral("change %1: %2").arg(i).arg(why)));
        }
    }

    void typingInOnePlaceThenAnotherKeepsThePlacesAsAFreshSearchFindsThem() {
        // Letters typed one after another at a caret (each change told on its own: the places after it
        // wait to be moved until they are read), some of them making or breaking a "script" or a "%>"
        // around the caret, a letter deleted now and then; then the caret goes elsewhere (the start, the
        // end, before and after the places kept). Read after every key from a copy, and from the places
        // themselves at the end of each round.
        const QString typed = QStringLiteral("<script>x%>scr%ipt <% y %>SCRIPT");
        QString text = QString::fromUtf8(kPlacesPage);
        mdlContext::TextPlaces places;
        places.Words(text, text.size());
        Draws next{777};
        for (int round = 0; round < 40; ++round) {
            const quint32 where = next(4);
            qsizetype caret = where == 0 ? 0 : where == 1 ? text.size() : next(quint32(text.size() + 1));
            for (int key = 0; key < 12; ++key) {
                if (caret > 0 && next(5) == 0) { // BackSpace
                    text.remove(caret - 1, 1);
                    places.Follow(text, caret - 1, 1, 0);
                    --caret;
                } else {
                    text.insert(caret, typed[(round + key) % typed.size()]);
                    places.Follow(text, caret, 0, 1);
                    ++caret;
                }
                QString why;
                QVERIFY2(sameAsFreshSearch(places, text, &why),
                         qPrintable(QStringLiteral("round %1, key %2: %3").arg(round).arg(key).arg(why)));
                // What a key's routines read: the places before the caret, or before a place further on.
                for (const qsizetype end : {caret, std::min(text.size(), caret + 40)}) {
                    mdlContext::TextPlaces fresh;
                    const auto before = [end](const std::vector<Place>& all) {
                        return std::vector<Place>(all.begin(), std::lower_bound(all.begin(), all.end(), end));
                    };
                    const std::span<const Place> words = places.WordsBefore(text, end),
                                                 percents = places.PercentsBefore(text, end);
                    QCOMPARE(std::vector<Place>(words.begin(), words.end()),
                             before(fresh.Words(text, text.size())));
                    QCOMPARE(std::vector<Place>(percents.begin(), percents.end()),
                             before(fresh.Percents(text, text.size())));
                }
            }
            mdlContext::TextPlaces fresh;
            QCOMPARE(places.Words(text, text.size()), fresh.Words(text, text.size()));
            QCOMPARE(places.Percents(text, text.size()), fresh.Percents(text, text.size()));
        }
    }

    void replacingEveryHitMovesThePlacesAsAFreshSearchFindsThem_data() {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        const std::pair<const char*, const char*> cases[] = {
            {"script", "SCRIPT"}, // the words themselves, the same length
            {"ipt", ""},          // every word broken
            {"scrip", "scrip"},   // written over with itself
            {"%", "%%"},          // every sign doubled, neighbours within a word of each other
            {"%", ""},            // every sign gone
            {"<", "<script>"},    // words written where there were none
            {"r", "rr"},          // hits inside words and close together
            {" ", "script"},      // words written next to each other and to words already there
            {"<scrip t>", "<script>"},
            {"p", "P"},      // the letter every word is told by, written again
            {"i", "I%"},     // a word's "i" and a sign written together, the word's "pt" after
            {"s", "\u017F"}, // past ASCII: the long s folds to "s", and its words stay words
            {"--", ""},      // a word made by what the hit took away
        };
        for (const auto& [find, with] : cases)
            QTest::addRow("\"%s\" with \"%s\"", find, with)
                << QString::fromUtf8(find) << QString::fromUtf8(with);
    }
    void replacingEveryHitMovesThePlacesAsAFreshSearchFindsThem() {
        // A Replace All: every hit (any case) is one stretch of one change; the places move with them.
        QFETCH(QString, find);
        QFETCH(QString, with);
        for (bool searchedToTheEnd : {true, false}) {
            const QString page = QString::fromUtf8(kPlacesPage);
            mdlContext::TextPlaces places;
            places.Words(page, searchedToTheEnd ? page.size() : page.size() / 2);
            QString text;
            std::vector<mdlContext::TextPlaces::Rewrite> rewrites;
            qsizetype from = 0;
            for (qsizetype hit = page.indexOf(find, 0, Qt::CaseInsensitive); hit >= 0;
                 hit = page.indexOf(find, hit + find.size(), Qt::CaseInsensitive)) {
                text += QStringView(page).sliced(from, hit - from);
                rewrites.push_back({text.size(), find.size(), with.size()});
                text += with;
                from = hit + find.size();
            }
            text += QStringView(page).sliced(from);
            QVERIFY(!rewrites.empty());
            places.Follow(text, rewrites);
            if (!searchedToTheEnd) {
                // Searched again from the first hit on, when asked.
                QCOMPARE(places.SearchedTo(), std::min(rewrites.front().start, page.size() / 2));
                places.Words(text, text.size());
            }
            QString why;
            QVERIFY2(
                sameAsFreshSearch(places, text, &why),
                qPrintable(QStringLiteral("searched to the end: %1: %2").arg(searchedToTheEnd).arg(why)));
        }
    }

    void changesOutsideThePartSearchedKeepWhatWasFound() {
        // The text searched to its middle: a change after that leaves the places as they were; one that
        // reaches into it from before keeps the places before the change.
        QString text = QString::fromUtf8(kPlacesPage);
        const qsizetype half = text.size() / 2;
        mdlContext::TextPlaces places;
        places.Words(text, half);
        const std::vector<mdlContext::TextPlaces::Place> words = places.Words(text, half);
        text.insert(half + 10, QStringLiteral("script %"));
        places.Follow(text, half + 10, 0, 8);
        QCOMPARE(places.SearchedTo(), half);
        QCOMPARE(places.Words(text, half), words);
        text.remove(at("a comment"), half);
        places.Follow(text, at("a comment"), half, 0);
        QCOMPARE(places.SearchedTo(), at("a comment"));
        QString why;
        places.Words(text, text.size());
        QVERIFY2(sameAsFreshSearch(places, text, &why), qPrintable(why));
    }

    void theWindowsPlacesFollowEachEditWithoutASearchOfThePage() {
        // Keys typed, Backspace, a paste and Undo in a window whose page has been searched: after each the
        // window's places are whole at once, as a fresh search finds them, with nothing left for a pause.
        frmEdit* w = testenv::OpenEditor(QString::fromUtf8(kPlacesPage), 0);
        w->PrepareCompletion();
        vb::RichTextBox& txt = *w->txtEdit;
        QTRY_VERIFY(w->ScriptPlaces() && w->ScriptPlaces()->SearchedTo() == txt.Text().size());
        const std::pair<const char*, std::function<void()>> steps[] = {
            {"a letter inside the word",
             [&] {
                 txt.SetSelStart(at("<script runat", 4));
                 testenv::TypeKeys(w, QStringLiteral("X"));
             }},
            {"Backspace joining the word", [&] { testenv::TypeKeys(w, QStringLiteral("\b")); }},
            {"a block begun",
             [&] {
                 txt.SetSelStart(at("<p>50%", 1));
                 testenv::TypeKeys(w, QStringLiteral("% script"));
             }},
            {"a paste",
             [&] {
                 vb::Clipboard::SetText(kPastedBlock);
                 txt.Paste();
             }},
            {"Undo of the paste", [&] { txt.Undo(); }},
            {"a selection deleted",
             [&] {
                 txt.Select(at("<%@"), 12);
                 testenv::TypeKeys(w, QStringLiteral("\b"));
             }},
            {"Undo of the deletion", [&] { txt.Undo(); }},
            {"Replace All",
             [&] {
                 std::vector<vb::RichTextBox::Stretch> hits;
                 const QString& page = txt.Text();
                 for (qsizetype hit = page.indexOf(u'%'); hit >= 0; hit = page.indexOf(u'%', hit + 1))
                     hits.push_back({hit, 1});
                 txt.SetTextReplacing(hits, QStringLiteral("% script"));
             }},
        };
        for (const auto& [what, step] : steps) {
            step();
            QString why;
            QVERIFY2(sameAsFreshSearch(*w->ScriptPlaces(), txt.Text(), &why),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what), why)));
        }
        testenv::CloseAllEditors();
    }
};

QTEST_MAIN(TestContextPlaces)
#include "test_context_places.moc"
