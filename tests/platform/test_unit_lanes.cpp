// The searches that look at sixteen units a step (sixty-four, first, for the places of a character) find
// what a look at each unit finds: the places of a character, the first of one or two, the last of two,
// and the places that may fold to an ASCII character, wherever they stand against the steps (first, last,
// across them, in the units left after the last whole step).
#include "platform/UnitLanes.h"

#include <QtTest>

using namespace vb;

class TestUnitLanes : public QObject {
    Q_OBJECT
private slots:
    void asEachUnit() {
        // Texts of every length up to past two of the longest steps, the sought units at every place of
        // each.
        for (qsizetype n = 0; n <= 140; ++n) {
            for (qsizetype at = 0; at < std::max<qsizetype>(n, 1); ++at) {
                QString text(n, u'x');
                if (n > 0) {
                    text[at] = u'%';
                    text[(at * 7 + 3) % n] = u'\n';
                    text[(at * 5 + 1) % n] = QChar(0x212A); // folds to k
                    text[(at * 3 + 2) % n] = u'K';
                    if (at % 3 == 0) text[(at * 11 + 5) % n] = u'%';
                }
                const QString where = QStringLiteral("length %1, place %2").arg(n).arg(at);
                QList<qsizetype> percents, want;
                UnitLanes::ForEachOf(text, u'%', [&](qsizetype i) { percents << i; });
                for (qsizetype i = 0; i < n; ++i)
                    if (text[i] == u'%') want << i;
                QVERIFY2(percents == want, qPrintable(where));
                for (qsizetype from = 0; from <= n; ++from) {
                    qsizetype first = from;
                    while (first < n && text[first] != u'\n' && text[first] != u'%')
                        ++first;
                    QVERIFY2(UnitLanes::FirstOf(text, from, u'\n', u'%') == first, qPrintable(where));
                    qsizetype percent = from;
                    while (percent < n && text[percent] != u'%')
                        ++percent;
                    QVERIFY2(UnitLanes::FirstOf(text, from, u'%') == percent, qPrintable(where));
                    qsizetype last = from - 1;
                    while (last >= 0 && text[last] != u'\n' && text[last] != u'%')
                        --last;
                    QVERIFY2(UnitLanes::LastOf(text, from, u'\n', u'%') == last, qPrintable(where));
                    const QStringView rest = QStringView(text).sliced(from);
                    const bool mayFold = std::any_of(rest.begin(), rest.end(), [](QChar c) {
                        return c == u'k' || c == u'K' || c.unicode() >= 0x80;
                    });
                    QVERIFY2(UnitLanes::AnyMayFoldTo(rest, u'k') == mayFold, qPrintable(where));
                }
                for (qsizetype from = 0; from + UnitLanes::kWidth <= n; ++from) {
                    std::uint32_t bits = 0;
                    for (qsizetype k = 0; k < UnitLanes::kWidth; ++k) {
                        const char16_t c = text[from + k].unicode();
                        bits |= std::uint32_t(c == u'k' || c == u'K' || c >= 0x80) << k;
                    }
                    QVERIFY2(UnitLanes::MayFoldTo(QStringView(text).utf16() + from, u'k') == bits,
                             qPrintable(where));
                    bits = 0;
                    for (qsizetype k = 0; k < UnitLanes::kWidth; ++k) {
                        const char16_t c = text[from + k].unicode();
                        bits |= std::uint32_t(c == u'%' || c >= 0x80) << k;
                    }
                    QVERIFY2(UnitLanes::MayFoldTo(QStringView(text).utf16() + from, u'%') == bits,
                             qPrintable(where));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestUnitLanes)
#include "test_unit_lanes.moc"
