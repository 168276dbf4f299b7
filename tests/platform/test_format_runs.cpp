// The format runs of a text, edited at random, answer as a plain list of stretches does: every key in
// place after assignments, splices (one or many at once) and whole-text key changes, with keys of any width
// over stretches of any length (a run's start and key share one word, so wide keys and far starts cut chunks
// early, and a chunk's words are 16 bits wide until a start or a key needs 32).
#include "platform/FormatRuns.h"

#include <QtTest>
#include <random>

using namespace vb;

namespace {

using Pieces = std::vector<FormatRuns::Piece>;

// The same text's formats as stretches one after the other.
struct Reference {
    Pieces pieces;

    qsizetype size() const {
        qsizetype n = 0;
        for (const auto& p : pieces)
            n += p.length;
        return n;
    }
    // The stretches over [a, b), joined where keys meet.
    Pieces over(qsizetype a, qsizetype b) const {
        Pieces out;
        qsizetype at = 0;
        for (const auto& p : pieces) {
            const qsizetype s = std::max(at, a), e = std::min(at + p.length, b);
            if (s < e) {
                if (!out.empty() && out.back().key == p.key)
                    out.back().length += e - s;
                else
                    out.push_back({e - s, p.key});
            }
            at += p.length;
        }
        return out;
    }
    void splice(qsizetype a, qsizetype removed, const Pieces& with) {
        Pieces next = over(0, a);
        for (const auto& p : with)
            if (p.length > 0) next.push_back(p);
        for (const auto& p : over(a + removed, size()))
            next.push_back(p);
        pieces = next;
    }
};

// The runs given anew, as stretches end to end (kept in blocks until cut).
void assign(FormatRuns& runs, Reference& ref, const Pieces& pieces) {
    std::vector<FormatRuns::Span> spans;
    qint64 at = 0;
    for (const auto& piece : pieces) {
        if (piece.key != 0) spans.push_back({at, at + piece.length, piece.key});
        at += piece.length;
    }
    runs.Assign(spans, at);
    ref.pieces = pieces;
}

QString describe(const Pieces& pieces) {
    QStringList parts;
    for (const auto& p : pieces)
        parts << QStringLiteral("%1x%2").arg(p.length).arg(p.key);
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestFormatRuns : public QObject {
    Q_OBJECT
private slots:
    void editedAtRandom_data() {
        QTest::addColumn<int>("keyBits");
        QTest::addColumn<qint64>("longestPiece");
        QTest::addColumn<int>("seed");
        // Keys below 2^keyBits, stretches of 1 to longestPiece characters.
        QTest::newRow("a coloured page: short stretches, a few keys") << 4 << qint64(40) << 1;
        QTest::newRow("many formats") << 16 << qint64(200) << 2;
        QTest::newRow("keys of every width") << 31 << qint64(50) << 3;
        QTest::newRow("stretches beyond 2^32 characters") << 8 << (qint64(1) << 34) << 4;
        QTest::newRow("wide keys over long stretches") << 24 << (qint64(1) << 20) << 5;
        QTest::newRow("chunks about as long as 16-bit words reach") << 4 << qint64(300) << 6;
        QTest::newRow("keys that fill 16-bit words") << 15 << qint64(3) << 7;
        QTest::newRow("a few keys, stretches now short, now past 16-bit starts") << 3 << qint64(70000) << 8;
        // Runs copied over between splices land in chunks whose words or key bits differ from theirs.
        QTest::newRow("short runs of narrow and wide keys, spliced in many places") << 9 << qint64(12) << 9;
        QTest::newRow("runs copied past where 16-bit starts reach") << 2 << qint64(900) << 10;
    }
    void editedAtRandom() {
        QFETCH(int, keyBits);
        QFETCH(qint64, longestPiece);
        QFETCH(int, seed);
        std::mt19937_64 rng(static_cast<std::mt19937_64::result_type>(seed));
        auto below = [&rng](qint64 n) { return static_cast<qint64>(rng() % static_cast<quint64>(n)); };
        auto key = [&] { return static_cast<int>(below(qint64(1) << below(keyBits + 1))); };
        auto somePieces = [&](int most) {
            Pieces p(static_cast<size_t>(below(most) + 1));
            for (auto& piece : p)
                piece = {below(longestPiece) + 1, key()};
            return p;
        };

        FormatRuns runs;
        Reference ref;
        for (int step = 0; step < 400; ++step) {
            const qint64 size = ref.size();
            const qint64 what = below(20);
            QString done;
            if (what == 0 || size == 0) {
                // Everything anew, in blocks; the first edit or Index cuts them.
                Pieces p = somePieces(3000);
                assign(runs, ref, p);
                if (below(2) == 0) runs.Index();
                done = QStringLiteral("assign %1 pieces").arg(p.size());
            } else if (what == 1) {
                // Every key changes, some to wider ones.
                const int shift = static_cast<int>(below(keyBits + 1));
                auto widen = [&](int k) { return static_cast<int>((qint64(k) << shift) & 0x7fffffff); };
                runs.MapAll(widen);
                for (auto& piece : ref.pieces)
                    piece.key = widen(piece.key);
                done = QStringLiteral("keys shifted by %1").arg(shift);
            } else if (what == 2) {
                // Many splices at once, some touching, some removing nothing or writing nothing; the
                // runs spliced stay as they were.
                std::vector<FormatRuns::Splicing> splicings;
                Pieces pieces;
                std::vector<std::pair<std::pair<qint64, qint64>, Pieces>> each;
                for (qint64 a = below(std::min<qint64>(size, 3 * longestPiece) + 1); a <= size;) {
                    const qint64 removed = below(std::min<qint64>(size - a, 2 * longestPiece) + 1);
                    const Pieces with = below(4) == 0 ? Pieces{} : somePieces(5);
                    splicings.push_back({a, removed, with.size()});
                    pieces.insert(pieces.end(), with.begin(), with.end());
                    each.push_back({{a, removed}, with});
                    a += removed + below(3 * longestPiece + 1);
                }
                const Pieces unspliced = runs.Pieces(0, runs.Size());
                const FormatRuns spliced = runs.Spliced(splicings, pieces);
                QCOMPARE(describe(runs.Pieces(0, runs.Size())), describe(unspliced));
                runs = spliced;
                for (auto e = each.rbegin(); e != each.rend(); ++e)
                    ref.splice(e->first.first, e->first.second, e->second);
                done = QStringLiteral("%1 splices at once").arg(each.size());
            } else {
                const qint64 a = below(size + 1);
                const qint64 removed = below(std::min<qint64>(size - a, 4 * longestPiece) + 1);
                const Pieces with = below(4) == 0 ? Pieces{} : somePieces(40);
                runs.Splice(a, removed, with);
                ref.splice(a, removed, with);
                done = QStringLiteral("splice at %1, %2 removed, %3 pieces")
                           .arg(a)
                           .arg(removed)
                           .arg(with.size());
            }
            QCOMPARE(runs.Size(), ref.size());
            const Pieces want = ref.over(0, ref.size());
            const Pieces got = runs.Pieces(0, runs.Size());
            const bool same = std::equal(
                got.begin(), got.end(), want.begin(), want.end(),
                [](const auto& x, const auto& y) { return x.length == y.length && x.key == y.key; });
            if (!same)
                QFAIL(qPrintable(QStringLiteral("step %1 (%2): %3\nwant %4")
                                     .arg(step)
                                     .arg(done, describe(got).left(400), describe(want).left(400))));
            // Each stretch's first and last character, and a stretch read back from the middle.
            qint64 at = 0;
            for (const auto& p : want) {
                QCOMPARE(runs.KeyAt(at), p.key);
                QCOMPARE(runs.KeyAt(at + p.length - 1), p.key);
                at += p.length;
            }
            if (ref.size() > 0) {
                const qint64 a = below(ref.size()), b = a + below(ref.size() - a) + 1;
                QCOMPARE(describe(runs.Pieces(a, b)), describe(ref.over(a, b)));
            }
        }
    }

    // Typing as a user types: letters one after another at one place, each followed by its stretch
    // coloured again, then the caret moved (to the start, the end, the middle, into a run, to where runs
    // meet) and a stretch deleted there; between them the runs copied, spliced many at once, given wider
    // keys or cut into chunks. The chunks after an edit keep the edits' sum beside them: every read (a
    // key, pieces of any stretch, a copy) must count it.
    void typedInPlaces_data() {
        QTest::addColumn<int>("seed");
        QTest::newRow("seed 11") << 11;
        QTest::newRow("seed 12") << 12;
        QTest::newRow("seed 13") << 13;
    }
    void typedInPlaces() {
        QFETCH(int, seed);
        std::mt19937_64 rng(static_cast<std::mt19937_64::result_type>(seed));
        auto below = [&rng](qint64 n) { return static_cast<qint64>(rng() % static_cast<quint64>(n)); };
        // A page of 6,000 runs of up to 20 characters and 9 keys: a few dozen chunks of runs.
        Pieces page(6000);
        for (auto& p : page)
            p = {below(20) + 1, static_cast<int>(below(9))};
        FormatRuns runs;
        Reference ref;
        assign(runs, ref, page);
        QVERIFY(!runs.Indexed()); // kept in blocks until the first edit
        // What differs from the stretches after `done` (empty when nothing does): every run, keys read at
        // random places, a stretch read back from anywhere.
        auto differs = [&](const QString& done) -> QString {
            const Pieces want = ref.over(0, ref.size()), got = runs.Pieces(0, runs.Size());
            const bool same =
                runs.Size() == ref.size() && std::equal(got.begin(), got.end(), want.begin(), want.end(),
                                                        [](const auto& x, const auto& y) {
                                                            return x.length == y.length && x.key == y.key;
                                                        });
            if (!same) return done + QStringLiteral(": the runs");
            for (int i = 0; i < 20; ++i) {
                const qint64 at = below(ref.size());
                if (runs.KeyAt(at) != ref.over(at, at + 1).front().key)
                    return done + QStringLiteral(": the key at %1").arg(at);
            }
            const qint64 a = below(ref.size()), b = a + below(std::min<qint64>(ref.size() - a, 500)) + 1;
            if (describe(runs.Pieces(a, b)) != describe(ref.over(a, b)))
                return done + QStringLiteral(": the runs over %1-%2").arg(a).arg(b);
            return {};
        };
        // Where a caret goes: the start, the end, the middle, inside a run, where two runs meet.
        auto somePlace = [&]() -> qint64 {
            const qint64 size = ref.size();
            switch (below(5)) {
            case 0:
                return 0;
            case 1:
                return size;
            case 2:
                return size / 2;
            case 3:
                return below(size + 1);
            default: {
                qint64 at = 0, n = below(qint64(ref.pieces.size()));
                for (qint64 i = 0; i < n; ++i)
                    at += ref.pieces[size_t(i)].length;
                return at;
            }
            }
        };
        for (int round = 0; round < 40; ++round) {
            qint64 caret = somePlace();
            // Letters, each taking the key before it, then its word coloured again around it.
            const int letters = static_cast<int>(below(12)) + 1;
            for (int i = 0; i < letters; ++i) {
                const int key = caret > 0 ? ref.over(caret - 1, caret).front().key : 0;
                runs.Replace(caret, 0, 1, key);
                ref.splice(caret, 0, {{1, key}});
                ++caret;
                const qint64 from = std::max<qint64>(0, caret - 1 - below(8));
                const qint64 to = std::min(ref.size(), caret + below(8));
                const Pieces colours = {{caret - from, static_cast<int>(below(9))}, {to - caret, 3}};
                runs.Splice(from, to - from, colours);
                ref.splice(from, to - from, colours);
                if (const QString why =
                        differs(QStringLiteral("round %1, letter %2 at %3").arg(round).arg(i).arg(caret - 1));
                    !why.isEmpty())
                    QFAIL(qPrintable(why));
            }
            // A stretch deleted somewhere else.
            const qint64 at = somePlace();
            const qint64 removed = below(std::min<qint64>(ref.size() - at, 60) + 1);
            runs.Splice(at, removed, {});
            ref.splice(at, removed, {});
            if (const QString why =
                    differs(QStringLiteral("round %1, %2 deleted at %3").arg(round).arg(removed).arg(at));
                !why.isEmpty())
                QFAIL(qPrintable(why));
            QVERIFY(runs.Indexed());
            switch (below(5)) {
            case 0: { // a copy reads as the runs do, and is edited on its own
                FormatRuns copy = runs;
                copy.Replace(0, 0, 5, 1);
                runs = std::move(copy);
                ref.splice(0, 0, {{5, 1}});
                if (const QString why = differs(QStringLiteral("round %1, copied").arg(round));
                    !why.isEmpty())
                    QFAIL(qPrintable(why));
                break;
            }
            case 1: { // many stretches at once
                const qint64 a = below(ref.size() / 2 + 1), b = a + 3 + below(ref.size() / 4 + 1);
                runs = runs.Spliced({{a, 3, 1}, {b, 0, 1}}, {{2, 5}, {4, 6}});
                ref.splice(b, 0, {{4, 6}});
                ref.splice(a, 3, {{2, 5}});
                if (const QString why =
                        differs(QStringLiteral("round %1, spliced at %2 and %3").arg(round).arg(a).arg(b));
                    !why.isEmpty())
                    QFAIL(qPrintable(why));
                break;
            }
            case 2: // wider keys for the whole text
                runs.MapAll([](int k) { return k << 20; });
                for (auto& p : ref.pieces)
                    p.key <<= 20;
                if (const QString why = differs(QStringLiteral("round %1, keys widened").arg(round));
                    !why.isEmpty())
                    QFAIL(qPrintable(why));
                runs.MapAll([](int k) { return k >> 20; });
                for (auto& p : ref.pieces)
                    p.key >>= 20;
                if (const QString why = differs(QStringLiteral("round %1, keys narrowed").arg(round));
                    !why.isEmpty())
                    QFAIL(qPrintable(why));
                break;
            default:
                break;
            }
        }
        // Given anew in blocks: not cut until asked, then cut and edited alike.
        assign(runs, ref, page);
        QVERIFY(!runs.Indexed());
        runs.Index();
        QVERIFY(runs.Indexed());
        const qint64 third = ref.size() / 3;
        runs.Replace(third, 2, 7, 2);
        ref.splice(third, 2, {{7, 2}});
        if (const QString why = differs(QStringLiteral("assigned again")); !why.isEmpty())
            QFAIL(qPrintable(why));
    }

    // Outside the text there is no format; an empty text has no runs.
    void outsideTheText() {
        FormatRuns runs;
        runs.Reset(10, 7);
        QCOMPARE(runs.KeyAt(-1), 0);
        QCOMPARE(runs.KeyAt(0), 7);
        QCOMPARE(runs.KeyAt(9), 7);
        QCOMPARE(runs.KeyAt(10), 0);
        runs.Reset(0, 7);
        QCOMPARE(runs.Size(), qsizetype(0));
        QVERIFY(runs.Pieces(0, 10).empty());
    }
};

QTEST_MAIN(TestFormatRuns)
#include "test_format_runs.moc"
