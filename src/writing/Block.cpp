#include "writing/Block.h"

namespace Writing {

void Block::Add(const QString& piece, vb::OleColor color) {
    if (piece.isEmpty()) return;
    const qsizetype at = text.size();
    text += piece;
    if (!runs.empty() && runs.back().color == color && runs.back().start + runs.back().length == at)
        runs.back().length += piece.size();
    else
        runs.push_back({at, piece.size(), color, false});
}

} // namespace Writing
