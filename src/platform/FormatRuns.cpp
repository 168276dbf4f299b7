#include "platform/FormatRuns.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace vb {

namespace {
// A chunk holds at most this many runs: an edit reads out and writes again the chunk it falls in.
constexpr size_t kChunkCut = 256;
// Runs given all at once, more than this many, wait for Index before they count as ready for edits.
constexpr size_t kChunkMax = 512;
// A chunk spans at most this many characters (so that a run of it takes one 64-bit word): a longer run goes
// on in the next chunks.
constexpr qsizetype kMostLength = qsizetype{1} << 31;

// An edit made in a chunk's words leaves it at most this many words; past them it is cut again.
constexpr size_t kMostWithin = 2 * kChunkCut;

using runwords::putWord;

// The runs [first, last) as words of Bytes bytes, keys less base in their low `bits` bits, from `at` on;
// returns where the words end.
template <int Bytes>
std::uint8_t* putRuns(std::uint8_t* at, const FormatRuns::Piece* first, const FormatRuns::Piece* last,
                      int bits, int base) {
    const qsizetype most = qsizetype{1} << std::min(8 * Bytes - bits, 62);
    for (; first != last; ++first) {
        const auto key = static_cast<std::uint64_t>(first->key - base);
        qsizetype left = first->length;
        for (; left > most; left -= most, at += Bytes)
            putWord<Bytes>(at, (static_cast<std::uint64_t>(most - 1) << bits) | key);
        putWord<Bytes>(at, (static_cast<std::uint64_t>(left - 1) << bits) | key);
        at += Bytes;
    }
    return at;
}

int bitsFor(int key) { // keys are 0 or more
    return static_cast<int>(std::bit_width(static_cast<std::uint32_t>(key)));
}

// The words a run of `length` characters takes when a word holds lengthBits bits of its length.
qsizetype wordsFor(qsizetype length, int lengthBits) {
    return ((length - 1) >> lengthBits) + 1;
}
} // namespace

size_t FormatRuns::Chunk::wordAt(qsizetype rel, qsizetype* wordStart) const {
    return withWidth([&](auto width) {
        constexpr int bytes = decltype(width)::value;
        const int bits = keyBits;
        qsizetype at = 0;
        size_t i = 0;
        for (; i + 1 < count; ++i) {
            const qsizetype next = at + static_cast<qsizetype>(wordOf<bytes>(i) >> bits) + 1;
            if (rel < next) break;
            at = next;
        }
        if (wordStart) *wordStart = at;
        return i;
    });
}

FormatRuns::Chunk FormatRuns::withKeys(const Chunk& c, int least, int most) {
    // The same words, one for one (a walk's place in them holds), keys less the new base above lengths in
    // words as wide as the longest of them needs.
    int cLeast = least, cMost = most;
    std::uint64_t longest = 0; // a word's length less one
    c.withWidth([&](auto width) {
        constexpr int bytes = decltype(width)::value;
        for (size_t i = 0; i < c.count; ++i) {
            const std::uint64_t w = c.wordOf<bytes>(i);
            cLeast = std::min(cLeast, static_cast<int>(w & c.keyMask()) + c.keyBase);
            cMost = std::max(cMost, static_cast<int>(w & c.keyMask()) + c.keyBase);
            longest = std::max(longest, w >> c.keyBits);
        }
    });
    Chunk out;
    out.length = c.length;
    out.count = c.count;
    out.keyBase = cLeast;
    out.keyBits = static_cast<std::uint8_t>(bitsFor(cMost - cLeast));
    out.wordBytes = c.wordBytes;
    while (out.wordBytes < 8 && 8 * out.wordBytes - out.keyBits < static_cast<int>(std::bit_width(longest)))
        out.wordBytes = static_cast<std::uint8_t>(2 * out.wordBytes);
    out.bytes.reset(new std::uint8_t[size_t{c.count} * out.wordBytes]);
    c.withWidth([&](auto from) {
        out.withWidth([&](auto to) {
            constexpr int fromBytes = decltype(from)::value, toBytes = decltype(to)::value;
            for (size_t i = 0; i < c.count; ++i) {
                const std::uint64_t w = c.wordOf<fromBytes>(i);
                const auto key =
                    static_cast<std::uint64_t>(static_cast<int>(w & c.keyMask()) + c.keyBase - cLeast);
                putWord<toBytes>(out.bytes.get() + toBytes * i, (w >> c.keyBits) << out.keyBits | key);
            }
        });
    });
    return out;
}

class FormatRuns::ChunkWriter {
public:
    ChunkWriter(std::vector<Chunk>& out, qsizetype start) : m_out(out), m_start(start) {
        m_runs.reserve(kChunkCut);
    }
    // Called for every run of a page: kept small, its rare part apart.
    [[gnu::always_inline]] void push(qsizetype length, int key) {
        if (length <= 0) return;
        if (m_length + length <= kMostLength) {
            if (key == m_lastKey) {
                m_runs.back().length += length;
                m_length += length;
                return;
            }
            if (m_runs.size() < kChunkCut) {
                m_runs.push_back({length, key});
                m_length += length;
                m_lastKey = key;
                return;
            }
        }
        pushApart(length, key);
    }
    void finish() { seal(); }
    // A chunk made elsewhere, after the runs written so far.
    void put(Chunk&& c) {
        seal();
        c.start = m_start;
        m_start += c.length;
        m_out.push_back(std::move(c));
    }
    qsizetype end() const { return m_start + m_length; }

private:
    [[gnu::noinline]] void pushApart(qsizetype length, int key) {
        while (length > 0) {
            if (key != m_lastKey && m_runs.size() == kChunkCut) {
                seal();
                continue;
            }
            // As much as the chunk has characters left for; the rest begins the next.
            const qsizetype fit = std::min(length, kMostLength - m_length);
            if (fit <= 0) {
                seal();
                continue;
            }
            if (key == m_lastKey)
                m_runs.back().length += fit;
            else
                m_runs.push_back({fit, key});
            m_length += fit;
            m_lastKey = key;
            length -= fit;
        }
    }
    // The runs gathered become a chunk, in words of whichever width takes fewest bytes (a run takes one
    // 64-bit word).
    void seal() {
        if (m_runs.empty()) return;
        int least = m_runs.front().key, most = least;
        for (const Piece& p : m_runs) {
            least = std::min(least, p.key);
            most = std::max(most, p.key);
        }
        // The width that takes fewest bytes for keys in `bits` bits: {bytes a word, words}.
        const auto fewest = [this](int bits) {
            qsizetype words1 = 0, words2 = 0, words4 = 0;
            for (const Piece& p : m_runs) {
                if (bits <= 8) words1 += wordsFor(p.length, 8 - bits);
                if (bits <= 16) words2 += wordsFor(p.length, 16 - bits);
                words4 += wordsFor(p.length, 32 - bits);
            }
            std::pair<int, qsizetype> best{8, static_cast<qsizetype>(m_runs.size())};
            const auto narrower = [&best](int b, qsizetype n) {
                if (b * n < best.first * best.second) best = {b, n};
            };
            narrower(4, words4);
            if (bits <= 16) narrower(2, words2);
            if (bits <= 8) narrower(1, words1);
            return best;
        };
        // Keys less the least only where that takes fewer bytes: else 0 is the base, and a plain run written
        // in later (as Replace All writes its text) fits the chunk's words as they are.
        auto [bytes, words] = fewest(bitsFor(most));
        if (least > 0) {
            const auto [lessBytes, lessWords] = fewest(bitsFor(most - least));
            if (lessBytes * lessWords < bytes * words) {
                bytes = lessBytes;
                words = lessWords;
            } else {
                least = 0;
            }
        }
        const int bits = bitsFor(most - least);
        Chunk c;
        c.start = m_start;
        c.length = static_cast<std::uint32_t>(m_length);
        c.count = static_cast<std::uint16_t>(words);
        c.keyBase = least;
        c.keyBits = static_cast<std::uint8_t>(bits);
        c.wordBytes = static_cast<std::uint8_t>(bytes);
        c.bytes.reset(new std::uint8_t[static_cast<size_t>(words) * bytes]);
        const Piece* const runs = m_runs.data();
        c.withWidth([&](auto width) {
            putRuns<decltype(width)::value>(c.bytes.get(), runs, runs + m_runs.size(), bits, least);
        });
        m_out.push_back(std::move(c));
        m_start += m_length;
        m_length = 0;
        m_runs.clear();
        m_lastKey = -1;
    }

    std::vector<Chunk>& m_out;
    std::vector<Piece> m_runs; // the chunk being written, neighbours differing in key
    qsizetype m_start = 0;
    qsizetype m_length = 0;
    int m_lastKey = -1; // the key of its last run (none before the first)
};

void FormatRuns::appendChunks(std::vector<Chunk>& out, qsizetype start, const std::vector<Piece>& pieces) {
    ChunkWriter w(out, start);
    for (const Piece& p : pieces)
        w.push(p.length, p.key);
    w.finish();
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
    appendChunks(m_chunks, 0, {{m_size, key}});
    m_gapAt = m_chunks.size();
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
    m_assignedRuns = 0;
    m_assigning.clear();
    m_assigning.reserve(kChunkCut + 1);
    m_chunks.reserve(std::min(expectedSpans * 2 + 1, size_t{1} << 20) / kChunkCut + 1);
}

void FormatRuns::flushAssigned() {
    if (m_assigning.empty()) return;
    const qsizetype start =
        m_chunks.empty() ? 0 : m_chunks.back().start + static_cast<qsizetype>(m_chunks.back().length);
    appendChunks(m_chunks, start, m_assigning);
    m_assigning.clear();
}

void FormatRuns::AddSpan(qsizetype start, qsizetype end, int key) {
    start = std::max(start, m_assigned);
    end = std::min(end, m_size);
    if (start >= end) return;
    const auto add = [this](qsizetype length, int k) {
        if (!m_assigning.empty() && m_assigning.back().key == k) {
            m_assigning.back().length += length;
            return;
        }
        // Whole chunks' worth at a time, so that the gathered runs need little room.
        if (m_assigning.size() == kChunkCut) flushAssigned();
        m_assigning.push_back({length, k});
        ++m_assignedRuns;
    };
    if (start > m_assigned) add(start - m_assigned, 0);
    add(end - start, key);
    m_assigned = end;
}

void FormatRuns::EndAssign() {
    if (m_assigned < m_size) {
        if (!m_assigning.empty() && m_assigning.back().key == 0)
            m_assigning.back().length += m_size - m_assigned;
        else if (m_size > 0) {
            m_assigning.push_back({m_size - m_assigned, 0});
            ++m_assignedRuns;
        }
        m_assigned = m_size;
    }
    flushAssigned();
    std::vector<Piece>().swap(m_assigning);
    m_chunks.shrink_to_fit();
    m_gapAt = m_chunks.size();
    m_indexed = m_assignedRuns <= kChunkMax;
}

void FormatRuns::Index() {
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

int FormatRuns::KeyAt(qsizetype pos) const {
    if (pos < 0 || pos >= m_size) return 0;
    const size_t ci = chunkAt(pos);
    const Chunk& c = m_chunks[ci];
    return c.keyOf(c.wordAt(pos - chunkStart(ci)));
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

FormatRuns FormatRuns::Spliced(const std::vector<Splicing>& splicings,
                               const std::vector<Piece>& pieces) const {
    FormatRuns out;
    out.m_chunks.reserve(m_chunks.size() + splicings.size() / kChunkCut + 1);
    ChunkWriter w(out.m_chunks, 0);
    // A walk over the words: `at` is `into` characters into word wi of chunk ci.
    size_t ci = 0, wi = 0;
    qsizetype at = 0, into = 0;
    // The words up to `to` go over (keep) or not, chunk after chunk.
    const auto walk = [&](qsizetype to, auto keep) {
        while (at < to && ci < m_chunks.size()) {
            const Chunk& c = m_chunks[ci];
            c.withWidth([&](auto width) {
                constexpr int bytes = decltype(width)::value;
                const std::uint64_t mask = c.keyMask();
                const int bits = c.keyBits;
                while (wi < c.count && at < to) {
                    const std::uint64_t word = c.wordOf<bytes>(wi);
                    const qsizetype left = static_cast<qsizetype>(word >> bits) + 1 - into;
                    const qsizetype take = std::min(left, to - at);
                    if constexpr (decltype(keep)::value)
                        w.push(take, static_cast<int>(word & mask) + c.keyBase);
                    at += take;
                    if (take == left) {
                        ++wi;
                        into = 0;
                    } else {
                        into += take;
                    }
                }
            });
            if (wi == c.count) {
                ++ci;
                wi = 0;
            }
        }
    };
    const auto keepTo = [&](qsizetype to) { walk(to, std::true_type{}); };
    // To `to`, at or after `at`: a stretch removed that reaches past its chunk has its end looked for.
    const auto skipTo = [&](qsizetype to) {
        if (ci < m_chunks.size() && to >= chunkStart(ci) + static_cast<qsizetype>(m_chunks[ci].length)) {
            if (to >= m_size) {
                at = to;
                ci = m_chunks.size();
                return;
            }
            ci = chunkAt(to);
            wi = m_chunks[ci].wordAt(to - chunkStart(ci), &into);
            into = to - chunkStart(ci) - into;
            at = to;
            return;
        }
        walk(to, std::false_type{});
    };
    size_t j = 0, next = 0; // the next splicing, and its first piece
    const auto piecesOf = [&](size_t k, size_t first) {
        return std::min(pieces.size() - std::min(pieces.size(), first), splicings[k].pieces);
    };
    const auto spliceGenerally = [&](size_t k) {
        const Splicing& s = splicings[k];
        const qsizetype a = std::clamp<qsizetype>(s.a, at, m_size);
        keepTo(a);
        for (size_t i = piecesOf(k, next); i > 0; --i, ++next)
            w.push(pieces[next].length, pieces[next].key);
        skipTo(std::min(m_size, a + std::max<qsizetype>(s.removed, 0)));
    };
    std::vector<std::uint8_t> words;
    while (ci < m_chunks.size()) {
        const Chunk& here = m_chunks[ci];
        const qsizetype cStart = chunkStart(ci), cEnd = cStart + static_cast<qsizetype>(here.length);
        const bool lastChunk = ci + 1 == m_chunks.size();
        // The splicings that start in this chunk: when their pieces fit its words, the chunk is made again
        // from its own words, those between the stretches copied as they are.
        size_t k = j, p = next;
        qsizetype added = 0;
        int least = std::numeric_limits<int>::max(), mostKey = 0;
        for (; k < splicings.size() && (splicings[k].a < cEnd || lastChunk); ++k) {
            for (size_t i = piecesOf(k, p); i > 0; --i, ++p) {
                if (pieces[p].length <= 0) continue;
                least = std::min(least, pieces[p].key);
                mostKey = std::max(mostKey, pieces[p].key);
                added += pieces[p].length;
            }
        }
        // Pieces of keys its words do not reach (plain text written into a chunk whose keys a font moved
        // up) first take the chunk's words into words that reach them all.
        const bool keysFit =
            least > mostKey || (least >= here.keyBase && bitsFor(mostKey - here.keyBase) <= here.keyBits);
        Chunk rebased;
        if (!keysFit && here.length + added <= kMostLength) rebased = withKeys(here, least, mostKey);
        const Chunk& c = keysFit ? here : rebased;
        const int bytes = c.wordBytes, bits = c.keyBits, lengthBits = std::min(8 * bytes - bits, 62);
        const int base = c.keyBase;
        qsizetype most = static_cast<qsizetype>(c.count) + 2;
        for (size_t i = j, q = next; i < k; ++i) {
            for (size_t n = piecesOf(i, q); n > 0; --n, ++q)
                if (pieces[q].length > 0) most += wordsFor(pieces[q].length, lengthBits);
            most += 2;
        }
        if (c.count == 0 || most > static_cast<qsizetype>(4 * kMostWithin) ||
            c.length + added > kMostLength) {
            for (; j < k; ++j)
                spliceGenerally(j);
            if (ci < m_chunks.size() && &m_chunks[ci] == &here) {
                keepTo(cEnd);
                if (ci < m_chunks.size() && &m_chunks[ci] == &here) { // a walk to a chunk's end leaves it
                    ++ci;
                    wi = 0;
                    into = 0;
                }
            }
            continue;
        }
        words.resize(static_cast<size_t>(most) * bytes);
        qsizetype length = 0;
        bool jumped = false;
        std::uint8_t* o = words.data();
        c.withWidth([&](auto width) {
            constexpr int B = decltype(width)::value;
            const std::uint64_t mask = c.keyMask();
            const auto put = [&](qsizetype len, int key) {
                if (len <= 0) return;
                const Piece run{len, key};
                o = putRuns<B>(o, &run, &run + 1, bits, base);
                length += len;
            };
            const auto keyOf = [&](std::uint64_t word) { return static_cast<int>(word & mask) + base; };
            // Up to `to` (in this chunk), the words copied or not.
            const auto copyTo = [&](qsizetype to, bool keep) {
                if (into > 0 && at < to) {
                    const std::uint64_t word = c.wordOf<B>(wi);
                    const qsizetype left = static_cast<qsizetype>(word >> bits) + 1 - into;
                    const qsizetype take = std::min(left, to - at);
                    if (keep) put(take, keyOf(word));
                    at += take;
                    if (take < left) {
                        into += take;
                        return;
                    }
                    ++wi;
                    into = 0;
                }
                const size_t from = wi;
                qsizetype whole = 0;
                for (; wi < c.count; ++wi) {
                    const qsizetype len = static_cast<qsizetype>(c.wordOf<B>(wi) >> bits) + 1;
                    if (at + whole + len > to) break;
                    whole += len;
                }
                if (keep) {
                    std::memcpy(o, c.bytes.get() + from * B, (wi - from) * B);
                    o += (wi - from) * B;
                    length += whole;
                }
                at += whole;
                if (at < to) {
                    if (keep) put(to - at, keyOf(c.wordOf<B>(wi)));
                    into = to - at;
                    at = to;
                }
            };
            for (; j < k; ++j) {
                const Splicing& s = splicings[j];
                const qsizetype a = std::clamp<qsizetype>(s.a, at, m_size);
                copyTo(a, true);
                for (size_t i = piecesOf(j, next); i > 0; --i, ++next) {
                    const Piece& piece = pieces[next];
                    put(piece.length, piece.key);
                }
                const qsizetype e = std::min(m_size, a + std::max<qsizetype>(s.removed, 0));
                if (e > cEnd || (e == cEnd && !lastChunk)) {
                    ++j;
                    jumped = true;
                    skipTo(e);
                    return;
                }
                copyTo(e, false);
            }
            copyTo(cEnd, true);
        });
        if (!jumped) {
            ++ci;
            wi = 0;
            into = 0;
        }
        if (length > 0) {
            Chunk made;
            made.length = static_cast<std::uint32_t>(length);
            made.count = static_cast<std::uint16_t>((o - words.data()) / bytes);
            made.keyBase = base;
            made.keyBits = static_cast<std::uint8_t>(bits);
            made.wordBytes = static_cast<std::uint8_t>(bytes);
            made.bytes.reset(new std::uint8_t[static_cast<size_t>(o - words.data())]);
            std::memcpy(made.bytes.get(), words.data(), static_cast<size_t>(o - words.data()));
            w.put(std::move(made));
        }
    }
    for (; j < splicings.size(); ++j)
        spliceGenerally(j);
    keepTo(m_size);
    w.finish();
    out.m_size = w.end();
    out.m_gapAt = out.m_chunks.size();
    return out;
}

void FormatRuns::Splice(qsizetype a, qsizetype removed, const std::vector<Piece>& pieces) {
    Index();
    a = std::clamp<qsizetype>(a, 0, m_size);
    removed = std::clamp<qsizetype>(removed, 0, m_size - a);
    qsizetype inserted = 0;
    for (const Piece& p : pieces)
        inserted += std::max<qsizetype>(p.length, 0);
    const qsizetype delta = inserted - removed;
    size_t first = chunkAt(a), last = removed > 0 ? chunkAt(a + removed - 1) : first;
    if (m_chunks.empty()) first = last = 0;
    const bool any = !m_chunks.empty();
    // Most edits (a key typed, its word coloured again) stay inside one chunk, whose words they change where
    // they fall.
    if (any && first == last) {
        moveGap(first + 1);
        if (spliceWithin(m_chunks[first], a - m_chunks[first].start, removed, pieces)) {
            m_gapDelta = m_gapAt < m_chunks.size() ? m_gapDelta + delta : 0;
            m_size += delta;
            return;
        }
    }
    // Else the chunks the edit touches, read out as pieces with the edit made, and cut into chunks again.
    // Those up to the edit's take their true starts; the ones after keep theirs, the edit added beside.
    moveGap(last + 1);
    const qsizetype base = any ? m_chunks[first].start : 0;
    const qsizetype end = any ? m_chunks[last].start + static_cast<qsizetype>(m_chunks[last].length) : 0;
    std::vector<Piece> merged;
    merged.reserve(pieces.size() + (any ? size_t{m_chunks[first].count} * (last - first + 1) : 0) + 2);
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
    m_gapAt = first + fresh.size();
    m_gapDelta = m_gapAt < m_chunks.size() ? m_gapDelta + delta : 0;
    m_size += delta;
}

bool FormatRuns::spliceWithin(Chunk& c, qsizetype rel, qsizetype removed, const std::vector<Piece>& pieces) {
    const qsizetype end = rel + removed, length = static_cast<qsizetype>(c.length);
    qsizetype inserted = 0;
    for (const Piece& p : pieces) {
        if (p.key < c.keyBase || bitsFor(p.key - c.keyBase) > c.keyBits) return false;
        inserted += std::max<qsizetype>(p.length, 0);
    }
    if (end > length || length - removed + inserted <= 0 || length - removed + inserted > kMostLength)
        return false;
    return c.withWidth([&](auto width) {
        constexpr int bytes = decltype(width)::value;
        const int bits = c.keyBits, lengthBits = std::min(8 * bytes - bits, 62);
        const std::uint64_t mask = c.keyMask();
        // The words written again, [p, q), the first starting at pStart: from the run that holds rel (the run
        // before it, when rel is where a run starts, so that a piece of its key joins it) to the end of the
        // run that holds `end` (the chunk's end, when that is where it ends).
        size_t i = 0, runFirst = 0, prevRunFirst = 0;
        qsizetype at = 0, runStart = 0, prevRunStart = 0;
        std::uint64_t runKey = ~std::uint64_t{0};
        for (; i < c.count; ++i) {
            const std::uint64_t w = c.wordOf<bytes>(i);
            if ((w & mask) != runKey) {
                prevRunFirst = runFirst;
                prevRunStart = runStart;
                runFirst = i;
                runStart = at;
                runKey = w & mask;
            }
            const qsizetype next = at + static_cast<qsizetype>(w >> bits) + 1;
            if (rel < next) break;
            at = next;
        }
        const bool atRunStart = i == c.count || rel == runStart;
        const size_t p = atRunStart && i < c.count ? prevRunFirst : runFirst;
        const qsizetype pStart = atRunStart && i < c.count ? prevRunStart : runStart;
        // On to the word that holds `end`, then to the end of its run.
        for (; i < c.count; ++i) {
            const qsizetype next = at + static_cast<qsizetype>(c.wordOf<bytes>(i) >> bits) + 1;
            if (end < next) break;
            at = next;
        }
        if (i < c.count) {
            const std::uint64_t key = c.wordOf<bytes>(i) & mask;
            for (; i < c.count && (c.wordOf<bytes>(i) & mask) == key; ++i)
                at += static_cast<qsizetype>(c.wordOf<bytes>(i) >> bits) + 1;
        }
        const size_t q = i;
        // The runs of the words [p, q) with the edit made, neighbours of one key joined.
        Piece region[64];
        size_t n = 0;
        bool fits = true;
        const int base = c.keyBase;
        const auto push = [&](qsizetype len, int key) {
            if (len <= 0) return;
            if (n > 0 && region[n - 1].key == key) {
                region[n - 1].length += len;
            } else if (n < std::size(region)) {
                region[n++] = {len, key};
            } else {
                fits = false;
            }
        };
        qsizetype s = pStart;
        for (size_t k = p; k < q; ++k) {
            const std::uint64_t w = c.wordOf<bytes>(k);
            const qsizetype e = s + static_cast<qsizetype>(w >> bits) + 1;
            if (s < rel) push(std::min(e, rel) - s, static_cast<int>(w & mask) + base);
            s = e;
        }
        for (const Piece& piece : pieces)
            push(piece.length, piece.key);
        s = pStart;
        for (size_t k = p; k < q; ++k) {
            const std::uint64_t w = c.wordOf<bytes>(k);
            const qsizetype e = s + static_cast<qsizetype>(w >> bits) + 1;
            if (e > end) push(e - std::max(s, end), static_cast<int>(w & mask) + base);
            s = e;
        }
        if (!fits) return false;
        size_t words = 0;
        for (size_t k = 0; k < n; ++k)
            words += static_cast<size_t>(wordsFor(region[k].length, lengthBits));
        const size_t count = c.count - (q - p) + words;
        if (count > kMostWithin) return false;
        std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[count * bytes]);
        std::memcpy(out.get(), c.bytes.get(), p * bytes);
        std::uint8_t* o = putRuns<bytes>(out.get() + p * bytes, region, region + n, bits, base);
        std::memcpy(o, c.bytes.get() + q * bytes, (c.count - q) * bytes);
        c.bytes = std::move(out);
        c.count = static_cast<std::uint16_t>(count);
        c.length = static_cast<std::uint32_t>(length - removed + inserted);
        return true;
    });
}

size_t FormatRuns::rewrite(size_t ci, const std::vector<Piece>& pieces) {
    std::vector<Chunk> fresh;
    appendChunks(fresh, m_chunks[ci].start, pieces);
    if (fresh.size() == 1) {
        m_chunks[ci] = std::move(fresh.front());
        return ci + 1;
    }
    const auto at = m_chunks.begin() + static_cast<std::ptrdiff_t>(ci);
    m_chunks.insert(m_chunks.erase(at), std::make_move_iterator(fresh.begin()),
                    std::make_move_iterator(fresh.end()));
    m_gapAt = m_chunks.size();
    return ci + fresh.size();
}

} // namespace vb
