#include "platform/FormatRuns.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vb {

namespace {
// A chunk holds at most this many runs; a cut makes chunks of half as many, so that the next edits fit.
constexpr size_t kChunkMax = 512;
constexpr size_t kChunkCut = 256;
// Runs given all at once go in blocks of this many, so that cutting them into chunks later needs room
// for one block beside the chunks, not for the whole page's runs twice.
constexpr size_t kBlock = 65536;

int bitsFor(int key) { // keys are 0 or more
    return static_cast<int>(std::bit_width(static_cast<std::uint32_t>(key)));
}

// A chunk of at least this many runs whose next run's word would not fit in 16 bits is cut rather than
// made wide.
constexpr size_t kNarrowCut = 64;

// Whether a start from its chunk's start fits above keyBits bits of key in one word of `bits` bits.
bool startFits(qsizetype rel, int keyBits, int bits = 32) {
    return keyBits < bits && rel < (qsizetype{1} << (bits - keyBits));
}
} // namespace

void FormatRuns::Words::widen() {
    std::vector<std::uint16_t> halves;
    halves.reserve(2 * std::max(m_halves.capacity(), m_halves.size() + 1));
    for (const std::uint16_t h : m_halves) {
        const std::uint32_t w = h;
        halves.resize(halves.size() + 2);
        std::memcpy(&halves[halves.size() - 2], &w, sizeof w);
    }
    m_halves = std::move(halves);
    m_wide = true;
}

void FormatRuns::Words::appendMoved(const Words& from, size_t first, size_t last, qsizetype moved,
                                    int fromBits, int toBits) {
    // Straight loops for each pair of widths: a splice of a page copies most of its runs this way.
    if (first >= last) return;
    const size_t n = last - first, at = m_halves.size();
    const std::uint16_t* src = from.m_halves.data();
    const auto word = [&](size_t i) -> std::uint32_t { return from.m_wide ? from[i] : src[i]; };
    // Modulo 2^32: with the bits alike, each start, with its key below it, moves by `moved` and stays in
    // its bits.
    const std::uint32_t add = static_cast<std::uint32_t>(moved) << fromBits;
    const std::uint32_t keyMask = (std::uint32_t{1} << fromBits) - 1;
    const auto moveWord = [&](std::uint32_t w) {
        if (fromBits == toBits) return w + add;
        return (((w >> fromBits) + static_cast<std::uint32_t>(moved)) << toBits) | (w & keyMask);
    };
    if (!m_wide) {
        m_halves.resize(at + n);
        std::uint16_t* dst = m_halves.data() + at;
        if (!from.m_wide && fromBits == toBits) {
            const auto add16 = static_cast<std::uint16_t>(add);
            size_t i = 0;
#if defined(__SSE2__)
            const __m128i adds = _mm_set1_epi16(static_cast<short>(add16));
            for (; n - i >= 8; i += 8)
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(dst + i),
                    _mm_add_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + first + i)), adds));
#endif
            for (; i < n; ++i)
                dst[i] = static_cast<std::uint16_t>(src[first + i] + add16);
        } else {
            for (size_t i = 0; i < n; ++i)
                dst[i] = static_cast<std::uint16_t>(moveWord(word(first + i)));
        }
        return;
    }
    m_halves.resize(at + 2 * n);
    std::uint16_t* dst = m_halves.data() + at;
    for (size_t i = 0; i < n; ++i) {
        const std::uint32_t w = moveWord(word(first + i));
        std::memcpy(dst + 2 * i, &w, sizeof w);
    }
}

bool FormatRuns::Chunk::add(qsizetype rel, int key) {
    const int bits = std::max(keyBits, bitsFor(key));
    if (!startFits(rel, bits)) return false;
    if (bits > keyBits) {
        for (size_t i = 0; i < runs.size(); ++i) {
            const std::uint32_t r = runs[i];
            runs.set(i, ((r >> keyBits) << bits) | (r & ((std::uint32_t{1} << keyBits) - 1)));
        }
        keyBits = bits;
    }
    runs.push_back((static_cast<std::uint32_t>(rel) << bits) | static_cast<std::uint32_t>(key));
    return true;
}

void FormatRuns::moveGap(size_t to) {
    to = std::min(to, m_chunks.size());
    if (m_gapDelta != 0) {
        for (size_t i = m_gapAt; i < to; ++i)
            m_chunks[i].start += m_gapDelta;
        for (size_t i = to; i < m_gapAt; ++i)
            m_chunks[i].start -= m_gapDelta;
    }
    m_gapAt = to;
    if (m_gapAt == m_chunks.size()) m_gapDelta = 0;
}

void FormatRuns::Reset(qsizetype length, int key) {
    m_chunks.clear();
    m_gapAt = 0;
    m_gapDelta = 0;
    m_indexed = true;
    m_size = std::max<qsizetype>(length, 0);
    if (m_size == 0) return;
    m_chunks.push_back({0, m_size, {}});
    m_chunks.back().add(0, key);
}

void FormatRuns::Assign(const std::vector<Span>& spans, qsizetype length) {
    BeginAssign(length, spans.size());
    for (const Span& s : spans)
        AddSpan(s.start, s.end, s.key);
    EndAssign();
}

void FormatRuns::BeginAssign(qsizetype length, size_t expectedSpans) {
    m_chunks.clear();
    m_gapAt = 0;
    m_gapDelta = 0;
    m_indexed = true;
    m_size = std::max<qsizetype>(length, 0);
    m_assigned = 0;
    if (m_size == 0) return;
    m_chunks.push_back({0, m_size, {}});
    const size_t room = std::min(expectedSpans * 2 + 1, kBlock);
    m_chunks.back().runs.reserve(room, room > kChunkMax); // a block spans more than 16-bit starts reach
}

void FormatRuns::appendRun(qsizetype from, int key) {
    Chunk* c = &m_chunks.back();
    if (!c->runs.empty() && c->keyOf(c->runs.size() - 1) == key) return;
    if (c->runs.size() == kBlock || !c->add(from - c->start, key)) {
        c->length = from - c->start;
        m_chunks.push_back({from, m_size - from, {}});
        c = &m_chunks.back();
        c->runs.reserve(kBlock, true);
        c->add(0, key);
    }
    if (c->runs.size() > kChunkMax) m_indexed = false;
}

void FormatRuns::AddSpan(qsizetype start, qsizetype end, int key) {
    if (m_chunks.empty()) return;
    start = std::max(start, m_assigned);
    end = std::min(end, m_size);
    if (start >= end) return;
    if (start > m_assigned) appendRun(m_assigned, 0);
    appendRun(start, key);
    m_assigned = end;
}

void FormatRuns::EndAssign() {
    if (m_chunks.empty()) return;
    const Chunk& c = m_chunks.back();
    if (m_assigned < m_size && (c.runs.empty() || c.keyOf(c.runs.size() - 1) != 0)) appendRun(m_assigned, 0);
    // The room made for the runs expected (up to a block) goes back: a copy holds just the runs found.
    Words& last = m_chunks.back().runs;
    last = Words(last);
}

void FormatRuns::Index() {
    if (m_indexed) return;
    closeGap();
    std::vector<Chunk> out;
    size_t runs = 0;
    for (const Chunk& c : m_chunks)
        runs += c.runs.size();
    out.reserve(runs / kChunkCut + m_chunks.size());
    for (Chunk& c : m_chunks) {
        if (c.runs.size() <= kChunkMax) {
            out.push_back(std::move(c));
            continue;
        }
        for (size_t i = 0; i < c.runs.size();) {
            size_t j = std::min(c.runs.size(), i + kChunkCut);
            const qsizetype base = c.startOf(i);
            // A part whose starts reach past 16-bit words ends earlier where enough runs stay narrow.
            const auto narrow = [&](size_t last) { return startFits(c.startOf(last) - base, c.keyBits, 16); };
            const bool wide = !narrow(j - 1);
            if (wide && j - i > kNarrowCut && narrow(i + kNarrowCut - 1)) {
                size_t lo = i + kNarrowCut, hi = j - 1; // narrow(lo - 1), !narrow(hi)
                while (lo < hi) {
                    const size_t mid = lo + (hi - lo) / 2;
                    if (narrow(mid))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                j = lo;
            }
            const qsizetype end = j < c.runs.size() ? c.startOf(j) : c.length;
            Chunk part{c.start + base, end - base, {}, c.keyBits};
            // Each start less base, over the same key bits.
            const std::uint32_t shift = static_cast<std::uint32_t>(base) << c.keyBits;
            part.runs.reserve(j - i, !narrow(j - 1));
            for (size_t k = i; k < j; ++k)
                part.runs.push_back(c.runs[k] - shift);
            out.push_back(std::move(part));
            i = j;
        }
        c.runs.release(); // its room goes before the next block is cut
    }
    out.shrink_to_fit(); // parts cut short for 16-bit words can outgrow the room guessed
    m_chunks = std::move(out);
    m_gapAt = m_chunks.size();
    m_indexed = true;
}

size_t FormatRuns::chunkAt(qsizetype pos) const {
    if (m_chunks.empty()) return 0;
    // The first chunk that starts after pos, less one.
    size_t lo = 0, hi = m_chunks.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (pos < chunkStart(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo == 0 ? 0 : lo - 1;
}

size_t FormatRuns::runAt(const Chunk& c, qsizetype rel) {
    // The last run starting at or before rel (the first when none does).
    const size_t after = firstAfter(c, 0, rel);
    return after == 0 ? 0 : after - 1;
}

size_t FormatRuns::runAtFrom(const Chunk& c, size_t from, qsizetype rel) {
    // Edits close together find the next run a step or two on; else the runs after `from` are searched.
    const size_t count = c.runs.size();
    for (int step = 0; step < 8; ++step, ++from)
        if (from + 1 >= count || rel < c.startOf(from + 1)) return from;
    return firstAfter(c, from + 1, rel) - 1;
}

size_t FormatRuns::firstAfter(const Chunk& c, size_t lo, qsizetype rel) {
    size_t hi = c.runs.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (rel < c.startOf(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

int FormatRuns::KeyAt(qsizetype pos) const {
    if (pos < 0 || pos >= m_size) return 0;
    const size_t ci = chunkAt(pos);
    const Chunk& c = m_chunks[ci];
    return c.keyOf(runAt(c, pos - chunkStart(ci)));
}

std::vector<FormatRuns::Piece> FormatRuns::Pieces(qsizetype a, qsizetype b) const {
    std::vector<Piece> out;
    ForEach(a, b, [&out](qsizetype s, qsizetype e, int key) {
        if (!out.empty() && out.back().key == key)
            out.back().length += e - s;
        else
            out.push_back({e - s, key});
        return true;
    });
    return out;
}

class FormatRuns::ChunkWriter {
public:
    // Each chunk begun takes at least keyBits bits for its keys: a writer that knows the widest key to
    // come widens no chunk's runs as it goes.
    ChunkWriter(std::vector<Chunk>& out, qsizetype start, int keyBits = 0)
        : m_out(out), m_c{start, 0, {}, keyBits}, m_keyBits(keyBits) {
        m_c.runs.reserve(kChunkCut);
    }
    // Called for every run of a page: kept small, its rare part apart.
    [[gnu::always_inline]] void push(qsizetype length, int key) {
        if (length <= 0) return;
        if (key == m_lastKey) {
            m_c.length += length;
            return;
        }
        // Most runs fit the chunk's bits as they are: written straight in.
        if (m_c.runs.size() < kChunkCut && std::uint32_t(key) < m_keyLimit && m_c.length < m_startLimit)
            m_c.runs.push_back((static_cast<std::uint32_t>(m_c.length) << m_c.keyBits) | std::uint32_t(key));
        else
            pushInNewBits(key);
        m_lastKey = key;
        m_c.length += length;
    }
    // The whole runs [first, last) of chunk c, the first written where the chunk written stands: while
    // the chunk written has bits enough for c's keys, their words go over in one loop, each start moved
    // alike (as they are, when the bits agree).
    void copyRuns(const Chunk& c, size_t first, size_t last) {
        const auto endOf = [&c](size_t i) { return i + 1 < c.runs.size() ? c.startOf(i + 1) : c.length; };
        while (first < last) {
            const int key = c.keyOf(first);
            const size_t room = kChunkCut - std::min(kChunkCut, m_c.runs.size());
            const qsizetype moved = m_c.length - c.startOf(first);
            size_t upTo = std::min(last, first + room);
            // The runs whose starts still fit the chunk's words; the next one begins a chunk.
            if (upTo > first && c.startOf(upTo - 1) + moved >= m_startLimit) {
                size_t lo = first, hi = upTo - 1; // the first that does not fit is in (lo - 1, hi]
                while (lo < hi) {
                    const size_t mid = lo + (hi - lo) / 2;
                    if (c.startOf(mid) + moved < m_startLimit)
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                upTo = lo;
            }
            if (key == m_lastKey || m_c.runs.empty() || m_c.keyBits < c.keyBits || upTo == first) {
                push(endOf(first) - c.startOf(first), key);
                ++first;
                continue;
            }
            m_c.runs.appendMoved(c.runs, first, upTo, moved, c.keyBits, m_c.keyBits);
            m_c.length += endOf(upTo - 1) - c.startOf(first);
            m_lastKey = c.keyOf(upTo - 1);
            first = upTo;
        }
    }
    void finish() {
        if (!m_c.runs.empty()) m_out.push_back(std::move(m_c));
    }

private:
    [[gnu::noinline]] void pushInNewBits(int key) {
        // A chunk of many runs whose next word would not fit in 16 bits is cut rather than made wide.
        const bool cutNarrow = !m_c.runs.wide() && m_c.runs.size() >= kNarrowCut &&
                               !startFits(m_c.length, std::max(m_c.keyBits, bitsFor(key)), 16);
        if (m_c.runs.size() == kChunkCut || cutNarrow || !m_c.add(m_c.length, key)) {
            const qsizetype next = m_c.start + m_c.length;
            m_out.push_back(std::move(m_c));
            m_c = Chunk{next, 0, {}, m_keyBits};
            m_c.runs.reserve(kChunkCut);
            m_c.add(0, key);
        }
        m_keyLimit = std::uint32_t{1} << m_c.keyBits;
        const int wordBits = m_c.runs.wide() ? 32 : 16;
        m_startLimit = m_c.keyBits < wordBits ? qsizetype{1} << (wordBits - m_c.keyBits) : 0;
    }

    std::vector<Chunk>& m_out;
    Chunk m_c;
    int m_lastKey = -1;           // the key of the chunk's last run (none before the first)
    std::uint32_t m_keyLimit = 0; // the keys the chunk's bits hold (none before the first run)
    qsizetype m_startLimit = 0;   // and the starts its words hold
    int m_keyBits = 0;            // the least bits for keys of a chunk begun
};

void FormatRuns::appendChunks(std::vector<Chunk>& out, qsizetype start,
                              const std::vector<Piece>& pieces) const {
    ChunkWriter w(out, start);
    for (const Piece& p : pieces)
        w.push(p.length, p.key);
    w.finish();
}

FormatRuns FormatRuns::Spliced(const std::vector<Splicing>& splicings,
                               const std::vector<Piece>& pieces) const {
    FormatRuns out;
    out.m_chunks.reserve(m_chunks.size() + splicings.size() / kChunkCut + 1);
    int keyBits = 0;
    for (const Chunk& c : m_chunks)
        keyBits = std::max(keyBits, c.keyBits);
    for (const Piece& p : pieces)
        keyBits = std::max(keyBits, bitsFor(p.key));
    ChunkWriter w(out.m_chunks, 0, keyBits);
    // A walk over the runs, run by run: the one holding `at` is run ri of chunk ci.
    size_t ci = 0, ri = 0;
    qsizetype at = 0;
    auto keepTo = [&](qsizetype to) {
        while (at < to && ci < m_chunks.size()) {
            const Chunk& c = m_chunks[ci];
            const qsizetype cStart = chunkStart(ci);
            const size_t count = c.runs.size();
            // From a run's start, the whole runs before `to` go over at once.
            if (at == cStart + c.startOf(ri)) {
                const size_t whole = to >= cStart + c.length ? count : runAtFrom(c, ri, to - cStart);
                if (whole > ri) {
                    w.copyRuns(c, ri, whole);
                    at = cStart + (whole < count ? c.startOf(whole) : c.length);
                    ri = whole;
                    if (ri == count) {
                        ++ci;
                        ri = 0;
                    }
                    continue;
                }
            }
            // The part before `to` of the run that holds it, or the rest of one begun before `at`.
            const qsizetype runEnd = cStart + (ri + 1 < count ? c.startOf(ri + 1) : c.length);
            const qsizetype end = std::min(runEnd, to);
            w.push(end - at, c.keyOf(ri));
            at = end;
            if (end == runEnd && ++ri == count) {
                ++ci;
                ri = 0;
            }
        }
    };
    auto skipTo = [&](qsizetype to) {
        at = to;
        if (to >= m_size) {
            ci = m_chunks.size();
            return;
        }
        // From the run holding the old `at`: a stretch removed spans few runs.
        if (ci < m_chunks.size() && to < chunkStart(ci) + m_chunks[ci].length) {
            ri = runAtFrom(m_chunks[ci], ri, to - chunkStart(ci));
            return;
        }
        ci = chunkAt(to);
        ri = runAt(m_chunks[ci], to - chunkStart(ci));
    };
    size_t next = 0;
    qsizetype size = 0;
    for (const Splicing& s : splicings) {
        const qsizetype a = std::clamp<qsizetype>(s.a, at, m_size);
        size += a - at;
        keepTo(a);
        for (size_t i = 0; i < s.pieces && next < pieces.size(); ++i, ++next) {
            w.push(pieces[next].length, pieces[next].key);
            size += std::max<qsizetype>(pieces[next].length, 0);
        }
        skipTo(std::min(m_size, a + std::max<qsizetype>(s.removed, 0)));
    }
    size += m_size - at;
    keepTo(m_size);
    w.finish();
    out.m_size = size;
    return out;
}

void FormatRuns::Splice(qsizetype a, qsizetype removed, const std::vector<Piece>& pieces) {
    Index();
    a = std::clamp<qsizetype>(a, 0, m_size);
    removed = std::clamp<qsizetype>(removed, 0, m_size - a);
    qsizetype inserted = 0;
    for (const Piece& p : pieces)
        inserted += std::max<qsizetype>(p.length, 0);
    // The chunks the edit touches, read out as pieces with the edit made, and cut into chunks again.
    size_t first = chunkAt(a), last = removed > 0 ? chunkAt(a + removed - 1) : first;
    if (m_chunks.empty()) first = last = 0;
    const bool any = !m_chunks.empty();
    // Those up to the edit's take their true starts; the ones after keep theirs, the edit added beside.
    moveGap(last + 1);
    const qsizetype base = any ? m_chunks[first].start : 0;
    const qsizetype end = any ? m_chunks[last].start + m_chunks[last].length : 0;
    std::vector<Piece> merged;
    merged.reserve(pieces.size() + (any ? m_chunks[first].runs.size() * (last - first + 1) : 0) + 2);
    auto push = [&merged](qsizetype length, int key) {
        if (length <= 0) return;
        if (!merged.empty() && merged.back().key == key)
            merged.back().length += length;
        else
            merged.push_back({length, key});
    };
    ForEach(base, a, [&](qsizetype s, qsizetype e, int key) {
        push(e - s, key);
        return true;
    });
    for (const Piece& p : pieces)
        push(p.length, p.key);
    ForEach(a + removed, end, [&](qsizetype s, qsizetype e, int key) {
        push(e - s, key);
        return true;
    });
    std::vector<Chunk> fresh;
    appendChunks(fresh, base, merged);
    // As many chunks as before (most edits) take their places; else the chunks after them move over.
    const size_t replaced = any ? last - first + 1 : 0;
    const auto at = m_chunks.begin() + static_cast<std::ptrdiff_t>(first);
    const size_t same = std::min(replaced, fresh.size());
    std::move(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(same), at);
    if (replaced > same)
        m_chunks.erase(at + static_cast<std::ptrdiff_t>(same), at + static_cast<std::ptrdiff_t>(replaced));
    else if (fresh.size() > same)
        m_chunks.insert(at + static_cast<std::ptrdiff_t>(same),
                        std::make_move_iterator(fresh.begin() + static_cast<std::ptrdiff_t>(same)),
                        std::make_move_iterator(fresh.end()));
    const qsizetype delta = inserted - removed;
    m_gapAt = first + fresh.size();
    m_gapDelta = m_gapAt < m_chunks.size() ? m_gapDelta + delta : 0;
    m_size += delta;
}

size_t FormatRuns::setKeys(size_t ci, const std::vector<int>& keys) {
    Chunk& c = m_chunks[ci];
    int bits = 0;
    for (const int k : keys)
        bits = std::max(bits, bitsFor(k));
    const qsizetype last = c.runs.empty() ? 0 : c.startOf(c.runs.size() - 1);
    if (startFits(last, bits)) {
        for (size_t i = 0; i < c.runs.size(); ++i)
            c.runs.set(i, (static_cast<std::uint32_t>(c.startOf(i)) << bits) |
                              static_cast<std::uint32_t>(keys[i]));
        c.keyBits = bits;
        return ci + 1;
    }
    // Keys too wide for the starts beside them: the chunk is cut again.
    std::vector<Piece> pieces;
    pieces.reserve(c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i)
        pieces.push_back({(i + 1 < c.runs.size() ? c.startOf(i + 1) : c.length) - c.startOf(i), keys[i]});
    std::vector<Chunk> fresh;
    appendChunks(fresh, c.start, pieces);
    const auto at = m_chunks.begin() + static_cast<std::ptrdiff_t>(ci);
    m_chunks.insert(m_chunks.erase(at), std::make_move_iterator(fresh.begin()),
                    std::make_move_iterator(fresh.end()));
    return ci + fresh.size();
}

} // namespace vb
