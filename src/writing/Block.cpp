/*
 * Grows the text and its colour runs together, so run offsets stay valid.
 */
#include "writing/Block.h"

namespace Writing {

void Block::Add(const QString& piece, vb::OleColor color, bool bold) {
    if (piece.isEmpty()) return;
    const qsizetype at = text.size();
    text += piece;
    if (color == kKeepColor) return;
    vb::RichTextBox::ColorRun* last = runs.empty() ? nullptr : &runs.back();
    // The run must also end at the old text end: an uncoloured piece in between leaves a gap, so a
    // new run starts.
    if (last && last->color == color && last->bold == bold && last->start + last->length == at)
        last->length += piece.size();
    else
        runs.push_back({at, piece.size(), color, bold});
}

} // namespace Writing
