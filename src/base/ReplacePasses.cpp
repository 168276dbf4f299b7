#include "base/ReplacePasses.h"

#include <QStringView>
#include <algorithm>
#include <bitset>

namespace ReplacePasses {

bool AnyOccurs(const QString& text, const std::vector<Pass>& passes) {
    if (passes.empty()) return false;
    const QStringView view(text);
    const qsizetype n = view.size();
    auto startsHere = [&](qsizetype i) {
        // Character by character: most places differ at once, and this walk meets many places.
        for (const Pass& p : passes) {
            const qsizetype m = p.pattern.size();
            if (i + m > n) continue;
            qsizetype k = 0;
            while (k < m && view[i + k] == p.pattern[k])
                ++k;
            if (k == m) return true;
        }
        return false;
    };
    // Patterns that all begin with one character: only the places of that character are looked at.
    const QChar first = passes.front().pattern.front();
    bool oneFirst = true;
    for (const Pass& p : passes)
        oneFirst = oneFirst && p.pattern.front() == first;
    if (oneFirst) {
        // That character is common (every tag's "<", and "</" of every closing tag): the patterns are
        // tried only where the two characters after it begin one.
        std::bitset<65536> nexts; // keyed by the low bytes of the second and third characters
        bool allLonger = true;
        for (const Pass& p : passes) {
            allLonger = allLonger && p.pattern.size() > 2;
            if (p.pattern.size() > 2)
                nexts.set((p.pattern[1].unicode() & 0xFF) << 8 | (p.pattern[2].unicode() & 0xFF));
        }
        const char16_t* t = view.utf16();
        for (qsizetype i = view.indexOf(first); i >= 0; i = view.indexOf(first, i + 1)) {
            if (allLonger && (i + 2 >= n || !nexts.test((t[i + 1] & 0xFF) << 8 | (t[i + 2] & 0xFF))))
                continue;
            if (startsHere(i)) return true;
        }
        return false;
    }
    std::bitset<65536> firsts;
    for (const Pass& p : passes)
        firsts.set(p.pattern.front().unicode());
    for (qsizetype i = 0; i < n; ++i)
        if (firsts.test(view[i].unicode()) && startsHere(i)) return true;
    return false;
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

} // namespace

std::optional<std::vector<Change>> Changes(const QString& text, const std::vector<Pass>& passes) {
    if (!AnyOccurs(text, passes)) return std::nullopt;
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

} // namespace ReplacePasses
