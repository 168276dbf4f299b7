// The format runs of a text, edited at random, answer as a plain list of stretches does: every key in
// place after assignments, splices (one or many at once) and whole-text key changes, with keys of any width
// over stretches of any length (a run's length and key share one word of 8, 16, 32 or 64 bits, a run
// longer than a word holds goes on in further words, and a chunk spans at most 2^31 characters).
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

// count pieces of the lengths and keys given, one after the other, over and over.
Pieces repeated(int count, const Pieces& pattern) {
    Pieces out;
    for (int i = 0; i < count; ++i)
        out.push_back(pattern[size_t(i) % pattern.size()]);
    return out;
}

Pieces joined(std::initializer_list<Pieces> parts) {
    Pieces out;
    for (const Pieces& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Pieces)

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
                // Every key changes: some to wider ones; or pairs of keys become one, neighbours of the
                // two then one run; or each key moves up by as much (a font laid over the page), the
                // keys of a chunk as close together as they were.
                const int shift = static_cast<int>(below(keyBits + 1));
                const qint64 how = below(4);
                auto widen = [&](int k) {
                    if (how == 0) return k & ~1;
                    if (how == 1) return static_cast<int>(std::min<qint64>(qint64(k) + 37, 0x7fffffff));
                    return static_cast<int>((qint64(k) << shift) & 0x7fffffff);
                };
                runs.MapAll(widen);
                for (auto& piece : ref.pieces)
                    piece.key = widen(piece.key);
                done = how == 0   ? QStringLiteral("keys paired")
                       : how == 1 ? QStringLiteral("keys moved up")
                                  : QStringLiteral("keys shifted by %1").arg(shift);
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

    // Runs at the edges of their words and chunks: longer than a word of their chunk holds (so they go on
    // in further words, or further chunks), chunks full of runs or of characters, a key that needs wider
    // words than the runs before it. Each layout is given anew, given in one piece and
    // spliced once in place and once in a copy; each time every key is read at the ends of every stretch,
    // and the runs over stretches that start and end inside long runs are read back whole.
    void runsAtTheEdgesOfWordsAndChunks_data() {
        QTest::addColumn<Pieces>("layout");
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("removed");
        QTest::addColumn<Pieces>("with");
        const qint64 beyond31 = (qint64(1) << 31) + 10;
        QTest::newRow("a run longer than a byte holds, cut inside")
            << Pieces{{1000, 3}, {5, 1}, {17, 3}} << qint64(500) << qint64(10) << Pieces{{2, 3}};
        QTest::newRow("a run past what 16-bit words hold, a stretch of words removed")
            << Pieces{{70000, 2}, {3, 1}, {70000, 2}} << qint64(4000) << qint64(65536) << Pieces{{1, 1}};
        QTest::newRow("a run of a key that leaves one bit for lengths, over many chunks")
            << Pieces{{5000, 1 << 30}, {7, 1}, {300, 1 << 30}} << qint64(2047) << qint64(2) << Pieces{{3, 5}};
        QTest::newRow("a run as long as a word holds, then one character more")
            << Pieces{{16, 1}, {17, 2}, {256, 1}, {257, 2}, {4096, 15}, {4097, 1}} << qint64(16) << qint64(17)
            << Pieces{{16, 2}, {1, 1}};
        QTest::newRow("a chunk full of runs, spliced where the next begins")
            << repeated(257, {{3, 1}, {2, 2}}) << qint64(128 * 5) << qint64(0) << Pieces{{4, 2}, {1, 1}};
        QTest::newRow("chunks that span as much as a chunk may, spliced across their meeting")
            << repeated(5, {{qint64(1) << 30, 1}, {5, 2}}) << (qint64(1) << 31) - 3 << qint64(10)
            << Pieces{{6, 1 << 30}};
        QTest::newRow("a run longer than a chunk spans")
            << Pieces{{7, 2}, {beyond31, 1}, {5, 2}} << qint64(beyond31 - 3) << qint64(12) << Pieces{{4, 1}};
        QTest::newRow("short runs of narrow keys, then a key that needs 16-bit words")
            << joined({repeated(200, {{3, 1}, {9, 0}}), {{2, 1 << 12}}, repeated(40, {{40, 3}, {1, 2}})})
            << qint64(2395) << qint64(9) << Pieces{{2, 1 << 14}, {3, 0}};
        QTest::newRow("keys far above 0 and close together, then one below them written in")
            << repeated(300, {{5, 1000}, {3, 1003}, {9, 1001}}) << qint64(200) << qint64(4)
            << Pieces{{2, 1002}, {3, 7}};
        QTest::newRow("a wide key written into a chunk of long runs")
            << repeated(300, {{70000, 1}, {3, 0}}) << qint64(70001) << qint64(1) << Pieces{{1, 1 << 29}};
    }
    void runsAtTheEdgesOfWordsAndChunks() {
        QFETCH(Pieces, layout);
        QFETCH(qint64, a);
        QFETCH(qint64, removed);
        QFETCH(Pieces, with);
        Reference ref;
        FormatRuns runs;
        const auto check = [&](const char* what) {
            QCOMPARE(runs.Size(), ref.size());
            QCOMPARE(describe(runs.Pieces(0, runs.Size())), describe(ref.over(0, ref.size())));
            qint64 at = 0;
            for (const auto& p : ref.pieces) {
                for (const qint64 q : {at, at + p.length - 1})
                    if (runs.KeyAt(q) != p.key)
                        QFAIL(qPrintable(QStringLiteral("%1: key at %2").arg(QLatin1String(what)).arg(q)));
                // From inside a run to inside the next: the runs come back clipped, end to end.
                const qint64 from = at + p.length / 2, to = std::min(ref.size(), at + p.length + 1);
                qint64 next = from;
                runs.ForEach(from, to, [&](qsizetype s, qsizetype e, int) {
                    if (s != next || e <= s) next = -1;
                    if (next >= 0) next = e;
                    return true;
                });
                if (next != to)
                    QFAIL(qPrintable(
                        QStringLiteral("%1: runs over %2-%3").arg(QLatin1String(what)).arg(from).arg(to)));
                QCOMPARE(describe(runs.Pieces(from, to)), describe(ref.over(from, to)));
                at += p.length;
            }
        };
        assign(runs, ref, layout);
        check("assigned");
        FormatRuns whole;
        whole.Reset(0);
        whole.Splice(0, 0, layout);
        runs = whole;
        check("written in one splice");
        const FormatRuns spliced = runs.Spliced({{a, removed, with.size()}}, with);
        runs.Splice(a, removed, with);
        ref.splice(a, removed, with);
        check("spliced");
        runs = spliced;
        check("spliced in a copy");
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
