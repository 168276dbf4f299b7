#include "base/ReplacePasses.h"

#include "platform/UnitLanes.h"

#include <QStringView>
#include <algorithm>
#include <bitset>
#include <cstring>

namespace ReplacePasses {

Finder::Finder(const std::vector<Pass>& passes) : m_passes(passes) {
    if (m_passes.empty()) return;
    m_first = m_passes.front().pattern.front();
    for (const Pass& p : m_passes) {
        m_oneFirst = m_oneFirst && p.pattern.front() == m_first;
        m_allLonger = m_allLonger && p.pattern.size() > 2;
    }
    m_seen.assign(65536, false);
    for (const Pass& p : m_passes) {
        if (!m_oneFirst)
            m_seen[p.pattern.front().unicode()] = true;
        else if (p.pattern.size() > 2)
            m_seen[size_t((p.pattern[1].unicode() & 0xFF) << 8 | (p.pattern[2].unicode() & 0xFF))] = true;
    }
}

bool Finder::startsAt(QStringView text, qsizetype i, size_t* which) const {
    // Character by character: most places differ at once, and a walk meets many places.
    const qsizetype n = text.size();
    for (size_t k = 0; k < m_passes.size(); ++k) {
        const QString& pattern = m_passes[k].pattern;
        const qsizetype m = pattern.size();
        if (i + m > n) continue;
        qsizetype j = 0;
        while (j < m && text[i + j] == pattern[j])
            ++j;
        if (j < m) continue;
        if (which) *which = k;
        return true;
    }
    return false;
}

qsizetype Finder::Next(QStringView text, qsizetype from, size_t* which) const {
    if (m_passes.empty()) return -1;
    const qsizetype n = text.size();
    if (m_oneFirst) {
        // That character is common (every tag's "<", and "</" of every closing tag): the patterns are
        // tried only where the two characters after it begin one.
        const char16_t* t = text.utf16();
        const auto next = [&](qsizetype at) {
            const qsizetype i = vb::UnitLanes::FirstOf(text, at, m_first.unicode());
            return i < n ? i : -1;
        };
        for (qsizetype i = next(from); i >= 0; i = next(i + 1)) {
            if (m_allLonger && (i + 2 >= n || !m_seen[size_t((t[i + 1] & 0xFF) << 8 | (t[i + 2] & 0xFF))]))
                continue;
            if (startsAt(text, i, which)) return i;
        }
        return -1;
    }
    for (qsizetype i = std::max<qsizetype>(from, 0); i < n; ++i)
        if (m_seen[text[i].unicode()] && startsAt(text, i, which)) return i;
    return -1;
}

bool AnyOccurs(QStringView text, const std::vector<Pass>& passes) {
    return Finder(passes).AnyIn(text);
}

namespace {

// The passes' patterns as bytes, made ready for a walk over a text's UTF-8: every pattern ASCII, a byte a
// character and never a part of another character's bytes.
class BytesFinder {
public:
    // False when a pattern is not ASCII.
    bool Take(const std::vector<Pass>& passes) {
        for (const Pass& p : passes) {
            if (std::any_of(p.pattern.begin(), p.pattern.end(), [](QChar c) { return c.unicode() >= 0x80; }))
                return false;
            m_patterns.push_back(p.pattern.toLatin1());
        }
        if (m_patterns.empty()) return true;
        m_first = m_patterns.front().front();
        for (const QByteArray& p : m_patterns) {
            m_oneFirst = m_oneFirst && p.front() == m_first;
            m_allLonger = m_allLonger && p.size() > 2;
        }
        // Most places of a page's common first character ("<") begin none of the patterns: the two bytes
        // after it tell most of them apart at once.
        for (const QByteArray& p : m_patterns) {
            if (m_oneFirst && m_allLonger)
                m_seen.set(pairAt(p.constData() + 1));
            else
                m_seen.set(static_cast<unsigned char>(p.front()));
        }
        return true;
    }
    // The first place at or after from where a pattern begins, -1 when there is none; which takes the
    // first such pattern in the passes' order.
    qsizetype Next(QByteArrayView bytes, qsizetype from, size_t* which) const {
        if (m_patterns.empty()) return -1;
        const char *begin = bytes.data(), *end = begin + bytes.size();
        for (const char* p = begin + from; p < end; ++p) {
            if (m_oneFirst) {
                p = static_cast<const char*>(std::memchr(p, m_first, size_t(end - p)));
                if (!p) return -1;
                if (m_allLonger && (end - p < 3 || !m_seen.test(pairAt(p + 1)))) continue;
            } else if (!m_seen.test(static_cast<unsigned char>(*p))) {
                continue;
            }
            for (size_t k = 0; k < m_patterns.size(); ++k) {
                const QByteArray& pattern = m_patterns[k];
                if (end - p >= pattern.size() &&
                    std::memcmp(p, pattern.constData(), size_t(pattern.size())) == 0) {
                    *which = k;
                    return p - begin;
                }
            }
        }
        return -1;
    }

private:
    static size_t pairAt(const char* p) {
        return size_t(static_cast<unsigned char>(p[0])) << 8 | static_cast<unsigned char>(p[1]);
    }
    std::vector<QByteArray> m_patterns;
    char m_first = 0;
    bool m_oneFirst = true, m_allLonger = true;
    // With one first character and every pattern longer than two: the two bytes after it of each
    // pattern; else the first bytes.
    std::bitset<65536> m_seen;
};

} // namespace

std::optional<bool> AnyOccursInUtf8(QByteArrayView bytes, const std::vector<Pass>& passes) {
    BytesFinder finder;
    if (!finder.Take(passes)) return std::nullopt;
    size_t which = 0;
    return finder.Next(bytes, 0, &which) >= 0;
}

std::optional<QString> Apply(const QString& text, const std::vector<Pass>& passes) {
    if (!AnyOccurs(text, passes)) return std::nullopt;
    // Something changes: the passes run in turn, each over what the one before wrote.
    QString out = text;
    for (const Pass& p : passes)
        out.replace(p.pattern, p.replacement);
    return out;
}

namespace {

// A stretch of a text made by the passes: a stretch of the text they were given (kept) or text a pass
// wrote.
struct Piece {
    bool kept = false;
    qsizetype from = 0, to = 0; // kept: where it stands in the text given
    QString written;
    qsizetype size() const { return kept ? to - from : written.size(); }
};

// One pass over the text that pieces make up (current, the same text whole): every occurrence of the
// pattern becomes a written piece.
std::vector<Piece> runPass(const std::vector<Piece>& pieces, const QString& current, const Pass& p) {
    std::vector<Piece> out;
    size_t i = 0;
    qsizetype pieceStart = 0;
    // current[from, to) as pieces: kept stretches stay kept, written ones are cut.
    auto copy = [&](qsizetype from, qsizetype to) {
        while (from < to) {
            while (pieceStart + pieces[i].size() <= from)
                pieceStart += pieces[i++].size();
            const Piece& piece = pieces[i];
            const qsizetype offset = from - pieceStart;
            const qsizetype take = std::min(to, pieceStart + piece.size()) - from;
            if (piece.kept)
                out.push_back({true, piece.from + offset, piece.from + offset + take, {}});
            else
                out.push_back({false, 0, 0, piece.written.mid(offset, take)});
            from += take;
        }
    };
    qsizetype at = 0;
    const qsizetype m = p.pattern.size();
    for (qsizetype hit = current.indexOf(p.pattern); hit >= 0; hit = current.indexOf(p.pattern, hit + m)) {
        copy(at, hit);
        out.push_back({false, 0, 0, p.replacement});
        at = hit + m;
    }
    copy(at, current.size());
    return out;
}

std::vector<Change> changesInTurn(const QString& text, const std::vector<Pass>& passes) {
    // The passes run in turn over the whole text, as Apply runs them, while pieces keep which stretches
    // of the text given are still there, and where.
    std::vector<Piece> pieces{{true, 0, text.size(), {}}};
    QString current = text;
    for (const Pass& p : passes) {
        if (!current.contains(p.pattern)) continue;
        pieces = runPass(pieces, current, p);
        current.replace(p.pattern, p.replacement);
    }
    // Between two kept stretches, whatever is not kept is one change.
    std::vector<Change> changes;
    qsizetype keptTo = 0;
    QString written;
    bool between = false;
    for (const Piece& piece : pieces) {
        if (!piece.kept) {
            written += piece.written;
            between = true;
            continue;
        }
        if (piece.from == piece.to) continue;
        if (between || piece.from > keptTo) changes.push_back({keptTo, piece.from - keptTo, written});
        written.clear();
        between = false;
        keptTo = piece.to;
    }
    if (between || keptTo < text.size()) changes.push_back({keptTo, text.size() - keptTo, written});
    return changes;
}

// Whether a and b, laid over each other at some offset so that they share at least one place, agree
// wherever they share one: then an occurrence of one can overlap an occurrence of the other.
bool canOverlap(QStringView a, QStringView b) {
    for (qsizetype shift = 1 - b.size(); shift < a.size(); ++shift) {
        const qsizetype from = std::max<qsizetype>(0, shift), to = std::min(a.size(), shift + b.size());
        qsizetype k = from;
        while (k < to && a[k] == b[k - shift])
            ++k;
        if (k == to) return true;
    }
    return false;
}

// Whether the passes in turn change what one walk over the text finds: no pattern can overlap another's
// occurrence (an earlier pass would take a later one's text), nor a replacement written before it, and
// no pass removes its pattern outright (the text on both sides would meet).
bool independent(const std::vector<Pass>& passes) {
    for (size_t j = 0; j < passes.size(); ++j)
        for (size_t i = 0; i < j; ++i)
            if (passes[i].replacement.isEmpty() || canOverlap(passes[j].pattern, passes[i].pattern) ||
                canOverlap(passes[j].pattern, passes[i].replacement))
                return false;
    return true;
}

} // namespace

namespace {
// The changes of passes that are independent, in one walk of finder over text: each occurrence, from the
// start, is a change; occurrences that meet are one change, as the passes in turn leave no kept text
// between them.
template <class Walk, class Text>
std::vector<Change> changesInOneWalk(const Walk& finder, Text text, const std::vector<Pass>& passes) {
    std::vector<Change> changes;
    size_t k = 0;
    for (qsizetype at = finder.Next(text, 0, &k); at >= 0; at = finder.Next(text, at, &k)) {
        const Pass& p = passes[k];
        if (!changes.empty() && changes.back().start + changes.back().length == at) {
            changes.back().length += p.pattern.size();
            changes.back().with += p.replacement;
        } else {
            changes.push_back({at, p.pattern.size(), p.replacement});
        }
        at += p.pattern.size();
    }
    return changes;
}
} // namespace

std::optional<std::vector<Change>> Changes(const QString& text, const std::vector<Pass>& passes) {
    if (!independent(passes)) {
        if (!AnyOccurs(text, passes)) return std::nullopt;
        return changesInTurn(text, passes);
    }
    std::vector<Change> changes = changesInOneWalk(Finder(passes), QStringView(text), passes);
    if (changes.empty()) return std::nullopt;
    return changes;
}

std::optional<std::vector<Change>> ChangesInUtf8(QByteArrayView bytes, const std::vector<Pass>& passes) {
    BytesFinder finder;
    if (!finder.Take(passes) || !independent(passes)) return std::nullopt;
    // A pattern is as many bytes as characters.
    return changesInOneWalk(finder, bytes, passes);
}

} // namespace ReplacePasses
