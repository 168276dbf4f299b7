// Which format each character of a text has, as runs of one format key each (a key is an index into the
// owner's table of formats; 0 is plain text).
//
// The runs live in chunks of a few hundred, each chunk knowing where it starts, so that an edit anywhere in
// a page of a million runs touches one chunk and moves the start of the chunks after it, nothing more.
// A run is a word: its length less one, above its key less the chunk's least key, in as many bits as the
// chunk's keys need; a run longer than a word holds goes on in further words of the same key (words of one
// key side by side are one run).
// A chunk's words are 8, 16, 32 or 64 bits wide, whichever takes fewest bytes: a coloured page has a run
// every dozen characters or so and a handful of keys, and most of its runs take one byte. Finding a place
// in a chunk sums its lengths, a short tight loop; an edit inside a chunk writes again the words of the
// runs it touches, those after them kept as they are (they hold lengths, not starts).
// The chunks after the last edit keep their starts as they were before it, the edits' sum held once beside
// them: a key typed where the last one was moves no chunk's start.
#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace vb {

namespace runwords {
// Writes w, cut to Bytes bytes, as the word at `at`.
template <int Bytes> void putWord(std::uint8_t* at, std::uint64_t w) {
    using Word =
        std::conditional_t<Bytes == 1, std::uint8_t,
                           std::conditional_t<Bytes == 2, std::uint16_t,
                                              std::conditional_t<Bytes == 4, std::uint32_t, std::uint64_t>>>;
    const auto v = static_cast<Word>(w);
    std::memcpy(at, &v, sizeof v);
}
} // namespace runwords

class FormatRuns {
public:
    // A stretch of characters of one key.
    struct Piece {
        qsizetype length = 0;
        int key = 0;
    };
    // A run at absolute positions [start, end).
    struct Span {
        qsizetype start = 0;
        qsizetype end = 0;
        int key = 0;
    };

    qsizetype Size() const { return m_size; }
    // length characters of one key.
    void Reset(qsizetype length, int key = 0);
    // Everything anew: spans ascending and disjoint, cut at length; gaps take key 0.
    void Assign(const std::vector<Span>& spans, qsizetype length);
    // The same, span by span (no list of them in between): BeginAssign, AddSpan for each, EndAssign.
    void BeginAssign(qsizetype length, size_t expectedSpans);
    void AddSpan(qsizetype start, qsizetype end, int key);
    void EndAssign();
    // Whether the runs count as ready for edits: not after more runs than a chunk takes were given at
    // once, until Index (or an edit) says so, which the owner may put off while it has other work.
    bool Indexed() const { return m_indexed; }
    void Index();

    int KeyAt(qsizetype pos) const; // 0 outside the text
    // The characters [a, a + removed) become the pieces, in order.
    void Splice(qsizetype a, qsizetype removed, const std::vector<Piece>& pieces);
    void Replace(qsizetype a, qsizetype removed, qsizetype inserted, int key) {
        Splice(a, removed, inserted > 0 ? std::vector<Piece>{{inserted, key}} : std::vector<Piece>{});
    }
    // Many splices in one walk over the runs: each stretch [a, a + removed) of the text as it is
    // (ascending, not overlapping) becomes the next `pieces` of the list, in order. The runs that result,
    // the runs here left as they are: thousands of stretches cost what one walk over the page's runs does.
    struct Splicing {
        qsizetype a = 0;
        qsizetype removed = 0;
        size_t pieces = 0;
    };
    FormatRuns Spliced(const std::vector<Splicing>& splicings, const std::vector<Piece>& pieces) const;
    // Each run of the whole text takes fn(key), where it stands (neighbours that come to share a key
    // read as one run from then on).
    template <class Fn> void MapAll(Fn fn) {
        closeGap();
        std::vector<int> keys;
        std::vector<Piece> pieces;
        for (size_t ci = 0; ci < m_chunks.size();) {
            Chunk& c = m_chunks[ci];
            keys.resize(c.count);
            bool same = true;
            int least = std::numeric_limits<int>::max(), most = 0;
            for (size_t i = 0; i < c.count; ++i) {
                const int key = c.keyOf(i);
                keys[i] = i > 0 && key == c.keyOf(i - 1) ? keys[i - 1] : fn(key);
                same = same && keys[i] == key;
                least = std::min(least, keys[i]);
                most = std::max(most, keys[i]);
            }
            // A chunk whose runs keep their keys stays as it is; one whose new keys lie as close together
            // as its words' key bits reach takes them in place, above 0 where they reach that far (plain
            // text written in later fits then), else above its new least key (words of one key side by
            // side read as one run). A font laid over a page maps its handful of keys to as many.
            if (same) {
                ++ci;
                continue;
            }
            if (c.count > 0 && std::uint64_t(most - least) <= c.keyMask()) {
                c.keyBase = std::uint64_t(most) <= c.keyMask() ? 0 : least;
                for (size_t i = 0; i < c.count; ++i)
                    c.setKey(i, keys[i]);
                ++ci;
                continue;
            }
            pieces.clear();
            for (size_t i = 0; i < c.count;) {
                const int key = keys[i];
                qsizetype length = 0;
                for (; i < c.count && keys[i] == key; ++i)
                    length += c.lengthOf(i);
                pieces.push_back({length, key});
            }
            ci = rewrite(ci, pieces);
        }
    }
    // The runs over [a, b), clipped, as pieces (for putting them back later).
    std::vector<Piece> Pieces(qsizetype a, qsizetype b) const;
    // Calls fn(start, end, key) for each run over [a, b), clipped, in order; fn returns false to stop.
    template <class Fn> void ForEach(qsizetype a, qsizetype b, Fn fn) const;

private:
    struct Chunk {
        Chunk() = default;
        Chunk(const Chunk& other) { *this = other; }
        Chunk(Chunk&&) noexcept = default;
        Chunk& operator=(const Chunk& other) {
            if (this == &other) return *this;
            start = other.start;
            length = other.length;
            count = other.count;
            keyBase = other.keyBase;
            keyBits = other.keyBits;
            wordBytes = other.wordBytes;
            const size_t n = size_t{other.count} * other.wordBytes;
            bytes.reset(n > 0 ? new std::uint8_t[n] : nullptr);
            if (n > 0) std::memcpy(bytes.get(), other.bytes.get(), n);
            return *this;
        }
        Chunk& operator=(Chunk&&) noexcept = default;

        qsizetype start = 0;
        std::unique_ptr<std::uint8_t[]> bytes; // count words of wordBytes each
        std::uint32_t length = 0;              // 2^31 at most
        int keyBase = 0; // the least key of the chunk's runs: their words hold their keys less it
        std::uint16_t count = 0;
        std::uint8_t keyBits = 0; // the low bits of a word, its key (less keyBase); 31 at most
        std::uint8_t wordBytes = 1;

        template <int Bytes> std::uint64_t wordOf(size_t i) const {
            if constexpr (Bytes == 1) {
                return bytes[i];
            } else {
                using Word = std::conditional_t<Bytes == 2, std::uint16_t,
                                                std::conditional_t<Bytes == 4, std::uint32_t, std::uint64_t>>;
                Word w;
                std::memcpy(&w, bytes.get() + Bytes * i, sizeof w);
                return w;
            }
        }
        // fn(std::integral_constant<int, wordBytes>): loops over the words written once for each width.
        template <class Fn> decltype(auto) withWidth(Fn fn) const {
            switch (wordBytes) {
            case 1:
                return fn(std::integral_constant<int, 1>{});
            case 2:
                return fn(std::integral_constant<int, 2>{});
            case 4:
                return fn(std::integral_constant<int, 4>{});
            default:
                return fn(std::integral_constant<int, 8>{});
            }
        }
        std::uint64_t word(size_t i) const {
            return withWidth([&](auto width) { return wordOf<decltype(width)::value>(i); });
        }
        // Word i takes key (keyBase <= key, within keyBits above it), its length kept.
        void setKey(size_t i, int key) {
            withWidth([&](auto width) {
                constexpr int kBytes = decltype(width)::value;
                runwords::putWord<kBytes>(bytes.get() + kBytes * i,
                                          (wordOf<kBytes>(i) & ~keyMask()) |
                                              static_cast<std::uint64_t>(key - keyBase));
            });
        }
        std::uint64_t keyMask() const { return (std::uint64_t{1} << keyBits) - 1; }
        qsizetype lengthOf(size_t i) const { return static_cast<qsizetype>(word(i) >> keyBits) + 1; }
        int keyOf(size_t i) const { return static_cast<int>(word(i) & keyMask()) + keyBase; }
        // The word holding rel (0 <= rel < length); *wordStart, where it starts.
        size_t wordAt(qsizetype rel, qsizetype* wordStart = nullptr) const;
    };
    size_t chunkAt(qsizetype pos) const; // the chunk holding pos (the last one for pos == Size())
    // Where chunk i starts: the chunks from m_gapAt on are m_gapDelta further than their starts say.
    qsizetype chunkStart(size_t i) const { return m_chunks[i].start + (i >= m_gapAt ? m_gapDelta : 0); }
    // The chunks before `to` take their true starts, those from it on keep the sum of the edits beside them.
    void moveGap(size_t to);
    void closeGap() { moveGap(m_chunks.size()); }
    // Pieces laid end to end into chunks, neighbours of one key joined.
    class ChunkWriter;
    // Chunk c's runs in words that also reach the keys from least to most.
    static Chunk withKeys(const Chunk& c, int least, int most);
    static void appendChunks(std::vector<Chunk>& out, qsizetype start, const std::vector<Piece>& pieces);
    // Chunk ci's runs become the pieces (as long together); returns the index of the chunk after them.
    size_t rewrite(size_t ci, const std::vector<Piece>& pieces);
    // An edit inside chunk c (from rel on, removed characters) made in its words as they are: the
    // words of the runs it touches written again; false, with c as it was, when the pieces need wider
    // keys, or the chunk would grow past what an edit's chunk may or become empty.
    static bool spliceWithin(Chunk& c, qsizetype rel, qsizetype removed, const std::vector<Piece>& pieces);
    // While assigning: the runs gathered for the next chunks go into them.
    void flushAssigned();

    std::vector<Chunk> m_chunks;
    qsizetype m_size = 0;
    qsizetype m_assigned = 0;       // while assigning: the characters covered so far,
    std::vector<Piece> m_assigning; // the runs not yet in chunks
    size_t m_assignedRuns = 0;      // and how many runs there are in all
    size_t m_gapAt = 0;             // the first chunk whose start is off by m_gapDelta
    qsizetype m_gapDelta = 0;
    bool m_indexed = true; // false from assigning more runs than one chunk takes until Index
};

template <class Fn> void FormatRuns::ForEach(qsizetype a, qsizetype b, Fn fn) const {
    a = std::max<qsizetype>(a, 0);
    b = std::min(b, m_size);
    if (a >= b) return;
    for (size_t ci = chunkAt(a); ci < m_chunks.size(); ++ci) {
        const Chunk& c = m_chunks[ci];
        qsizetype s = chunkStart(ci);
        if (s >= b) return;
        size_t i = 0;
        if (a > s) {
            qsizetype from = 0;
            i = c.wordAt(a - s, &from);
            s += from;
        }
        const bool more = c.withWidth([&](auto width) {
            constexpr int bytes = decltype(width)::value;
            const std::uint64_t mask = c.keyMask();
            const int bits = c.keyBits;
            while (i < c.count) {
                if (s >= b) return false;
                const std::uint64_t w = c.wordOf<bytes>(i);
                const std::uint64_t key = w & mask;
                qsizetype e = s + static_cast<qsizetype>(w >> bits) + 1;
                // The words that go on with the same key are the same run.
                for (++i; i < c.count; ++i) {
                    const std::uint64_t next = c.wordOf<bytes>(i);
                    if ((next & mask) != key) break;
                    e += static_cast<qsizetype>(next >> bits) + 1;
                }
                if (!fn(std::max(s, a), std::min(e, b), static_cast<int>(key) + c.keyBase)) return false;
                s = e;
            }
            return true;
        });
        if (!more) return;
    }
}

} // namespace vb
