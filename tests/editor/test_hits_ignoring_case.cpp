// The places Replace All writes over: every place the text holds find with each character folded to its
// simple case fold (half of a surrogate pair folded with its other half), from the start on, a place
// beginning after the one before it ends; the same on a long mixed text as looking at every place.
#include "editor/HitsIgnoringCase.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

using Starts = QList<qsizetype>;

Starts startsOf(const std::vector<vb::RichTextBox::Stretch>& hits, qsizetype length) {
    Starts starts;
    for (const vb::RichTextBox::Stretch& h : hits) {
        if (h.length != length) return {-1};
        starts << h.start;
    }
    return starts;
}

// Every place looked at, each character folded by itself (a surrogate pair as one character).
Starts everyPlace(const QString& text, const QString& find) {
    const QList<uint> t = text.toUcs4(), f = find.toUcs4();
    // The UTF-16 position of each character.
    QList<qsizetype> at;
    for (qsizetype i = 0; i < text.size();
         i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1)
        at << i;
    at << text.size();
    Starts starts;
    for (qsizetype i = 0; i + f.size() <= t.size();) {
        qsizetype j = 0;
        while (j < f.size() && QChar::toCaseFolded(t[i + j]) == QChar::toCaseFolded(f[j]))
            ++j;
        if (j == f.size()) {
            starts << at[i];
            i += f.size();
        } else {
            ++i;
        }
    }
    return starts;
}

} // namespace

class TestHitsIgnoringCase : public QObject {
    Q_OBJECT
private slots:
    void hits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<Starts>("starts");
        QTest::newRow("cases mixed") << "MyRs myrs MYRS mYrS"
                                     << "myRS" << Starts{0, 5, 10, 15};
        QTest::newRow("at both ends") << "abXab"
                                      << "AB" << Starts{0, 3};
        QTest::newRow("hits that would overlap") << "aaaaa"
                                                 << "aa" << Starts{0, 2};
        QTest::newRow("a repeated last letter") << "sssMySs"
                                                << "ss" << Starts{0, 5};
        QTest::newRow("none") << "<p>catalog</p>"
                              << "dog" << Starts{};
        QTest::newRow("find longer than the text") << "ab"
                                                   << "abc" << Starts{};
        QTest::newRow("one character") << "a<b>A"
                                       << "a" << Starts{0, 4};
        QTest::newRow("accented letters")
            << QString::fromUtf8("Élan élan ÉLAN") << QString::fromUtf8("élan") << Starts{0, 5, 10};
        QTest::newRow("the Kelvin sign folds to k")
            << QString::fromUtf8("\u212A k K") << "k" << Starts{0, 2, 4};
        QTest::newRow("Greek sigmas, the final one too")
            << QString::fromUtf8("ΣΑΣ σας") << QString::fromUtf8("σας") << Starts{0, 4};
        QTest::newRow("letters beyond the first plane")
            << QString::fromUtf8("x𐐀y 𐐨Y") << QString::fromUtf8("𐐨y") << Starts{1, 5};
        QTest::newRow("half a pair is no hit") << QString(QChar(0xD801)) + "a"
                                               << "a" << Starts{1};
        QTest::newRow("a long find") << QString(300, u'b') + QString(200, u'a') + "B"
                                     << QString(200, u'A') + "b" << Starts{300};
    }
    void hits() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(Starts, starts);
        QCOMPARE(startsOf(HitsIgnoringCase(text, find), find.size()), starts);
        QCOMPARE(everyPlace(text, find), starts);
    }

    // A page of tags, server script, accented and other-plane letters, and the finds that meet it.
    void asEveryPlaceOnAMixedPage() {
        const QStringList pieces = {"<p>", "MyRs", "myrs", "%>", "<%", "é", "É",  "\u212A", "k",    "σ",
                                    "ς",   "Σ",    "𐐀",    "𐐨",  "s",  "S", "ss", " ",      "\r\n", "a"};
        QRandomGenerator random(7);
        QString page;
        while (page.size() < 200000)
            page += pieces[random.bounded(qsizetype(pieces.size()))];
        for (const QString find : {"MYRS", "k", "ss", "σς", "𐐀s", "é<", "%><%", "s s", "A\r\nA"})
            QCOMPARE(startsOf(HitsIgnoringCase(page, find), find.size()), everyPlace(page, find));
    }
};

QTEST_MAIN(TestHitsIgnoringCase)
#include "test_hits_ignoring_case.moc"
