// Which format each character of a text has, as runs of one format key each (a key is an index into the
// owner's table of formats; 0 is plain text).
//
// The runs live in chunks of a few hundred, each chunk knowing where it starts, so that an edit anywhere in
// a page of a million runs touches one chunk and moves the start of the chunks after it, nothing more.
// A run is one word: its start from the start of its chunk, above as many bits as the chunk's largest key
// needs. A coloured page has a run every ten characters or so and a handful of keys, so a chunk's words fit
// in 16 bits each; a chunk whose words do not takes 32 bits for each.
// Runs given all at once (Assign) are kept in large blocks, which answer every question at once; they are
// cut into chunks (Index) before the first edit, or earlier when the owner finds the time.
// The chunks after the last edit keep their starts as they were before it, the edits' sum held once beside
// them: a key typed where the last one was moves no chunk's start.
#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vb {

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
    // Everything anew: spans ascending and disjoint, cut at length; gaps take key 0. Kept in large blocks.
    void Assign(const std::vector<Span>& spans, qsizetype length);
    // The same, span by span (no list of them in between): BeginAssign, AddSpan for each, EndAssign.
    void BeginAssign(qsizetype length, size_t expectedSpans);
    void AddSpan(qsizetype start, qsizetype end, int key);
    void EndAssign();
    // Whether the runs are cut into chunks for editing.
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
    // Each run of the whole text takes fn(key), where it stands (a chunk whose new keys would leave too few
    // bits for its starts is cut again).
    template <class Fn> void MapAll(Fn fn) {
        closeGap();
        std::vector<int> keys;
        for (size_t ci = 0; ci < m_chunks.size();) {
            const Chunk& c = m_chunks[ci];
            keys.resize(c.runs.size());
            for (size_t ri = 0; ri < c.runs.size(); ++ri)
                keys[ri] = fn(c.keyOf(ri));
            ci = setKeys(ci, keys);
        }
    }
    // The runs over [a, b), clipped, as pieces (for putting them back later).
    std::vector<Piece> Pieces(qsizetype a, qsizetype b) const;
    // Calls fn(start, end, key) for each run over [a, b), clipped, in order; fn returns false to stop.
    template <class Fn> void ForEach(qsizetype a, qsizetype b, Fn fn) const;

private:
    // The words of a chunk's runs: 16 bits each while every one fits, else 32 (two halves each).
    class Words {
    public:
        size_t size() const { return m_wide ? m_halves.size() / 2 : m_halves.size(); }
        bool empty() const { return m_halves.empty(); }
        bool wide() const { return m_wide; }
        std::uint32_t operator[](size_t i) const {
            if (!m_wide) return m_halves[i];
            std::uint32_t w;
            std::memcpy(&w, &m_halves[2 * i], sizeof w);
            return w;
        }
        void push_back(std::uint32_t w) {
            if (!m_wide && w > 0xFFFF) widen();
            if (!m_wide) {
                m_halves.push_back(static_cast<std::uint16_t>(w));
                return;
            }
            m_halves.resize(m_halves.size() + 2);
            std::memcpy(&m_halves[m_halves.size() - 2], &w, sizeof w);
        }
        void set(size_t i, std::uint32_t w) {
            if (!m_wide && w > 0xFFFF) widen();
            if (m_wide)
                std::memcpy(&m_halves[2 * i], &w, sizeof w);
            else
                m_halves[i] = static_cast<std::uint16_t>(w);
        }
        // Room for n words, 32 bits each when wide (only while empty).
        void reserve(size_t n, bool wide = false) {
            if (m_halves.empty()) m_wide = wide;
            m_halves.reserve(m_wide ? 2 * n : n);
        }
        void release() {
            std::vector<std::uint16_t>().swap(m_halves);
            m_wide = false;
        }
        // The words [first, last) of from, each a start above fromBits bits of key, at the end: each start
        // plus moved, above toBits bits (at least fromBits) of the same key; every word fits this one's
        // width as it is.
        void appendMoved(const Words& from, size_t first, size_t last, qsizetype moved, int fromBits,
                         int toBits);

    private:
        void widen();
        std::vector<std::uint16_t> m_halves;
        bool m_wide = false;
    };
    struct Chunk {
        qsizetype start = 0;
        qsizetype length = 0;
        Words runs;      // first run starts at 0
        int keyBits = 0; // the low bits of a run, its key; 31 at most

        qsizetype startOf(size_t i) const { return static_cast<qsizetype>(runs[i] >> keyBits); }
        int keyOf(size_t i) const { return static_cast<int>(runs[i] & ((std::uint32_t{1} << keyBits) - 1)); }
        // A run from rel (from the chunk's start, past its last run's) on; false when rel and the keys
        // need more than 32 bits together, and the run belongs to a new chunk.
        bool add(qsizetype rel, int key);
    };
    size_t chunkAt(qsizetype pos) const; // the chunk holding pos (the last one for pos == Size())
    // Where chunk i starts: the chunks from m_gapAt on are m_gapDelta further than their starts say.
    qsizetype chunkStart(size_t i) const { return m_chunks[i].start + (i >= m_gapAt ? m_gapDelta : 0); }
    // The chunks before `to` take their true starts, those from it on keep the sum of the edits beside them.
    void moveGap(size_t to);
    void closeGap() { moveGap(m_chunks.size()); }
    static size_t runAt(const Chunk& c, qsizetype rel);
    // The same, for a rel at or after the start of run `from`.
    static size_t runAtFrom(const Chunk& c, size_t from, qsizetype rel);
    // The first run from lo on that starts after rel (the chunk's run count when none does).
    static size_t firstAfter(const Chunk& c, size_t lo, qsizetype rel);
    void appendRun(qsizetype from, int key); // while assigning: a run from `from` on
    // Pieces laid end to end into chunks of the editing size, neighbours of one key joined.
    class ChunkWriter;
    void appendChunks(std::vector<Chunk>& out, qsizetype start, const std::vector<Piece>& pieces) const;
    // The runs of chunk ci take keys, in order; returns the index of the chunk after them.
    size_t setKeys(size_t ci, const std::vector<int>& keys);

    std::vector<Chunk> m_chunks;
    qsizetype m_size = 0;
    qsizetype m_assigned = 0; // while assigning: the characters covered so far
    size_t m_gapAt = 0;       // the first chunk whose start is off by m_gapDelta
    qsizetype m_gapDelta = 0;
    bool m_indexed = true; // no chunk holds more than an edit's chunk may
};

template <class Fn> void FormatRuns::ForEach(qsizetype a, qsizetype b, Fn fn) const {
    a = std::max<qsizetype>(a, 0);
    b = std::min(b, m_size);
    if (a >= b) return;
    for (size_t ci = chunkAt(a); ci < m_chunks.size(); ++ci) {
        const Chunk& c = m_chunks[ci];
        const qsizetype start = chunkStart(ci);
        if (start >= b) return;
        size_t ri = a > start ? runAt(c, a - start) : 0;
        for (; ri < c.runs.size(); ++ri) {
            const qsizetype s = start + c.startOf(ri);
            const qsizetype e = start + (ri + 1 < c.runs.size() ? c.startOf(ri + 1) : c.length);
            if (s >= b) return;
            if (e <= a) continue;
            if (!fn(std::max(s, a), std::min(e, b), c.keyOf(ri))) return;
        }
    }
}

} // namespace vb
