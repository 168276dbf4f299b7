// A block of text composed in memory (a whole table, a list) with the colours of its stretches, so that a
// writer gives it to the editor as one edit with its colours (WriteStep::Write) instead of one write per
// piece.
#pragma once

#include "platform/RichTextBox.h"
#include "platform/VbColor.h"
#include "writing/WriteStep.h"

#include <QString>
#include <vector>

namespace Writing {

struct Block {
    QString text;
    // Colours from the block's start, ascending, never overlapping; a piece without one (kKeepColor) takes
    // the format at the caret.
    std::vector<vb::RichTextBox::ColorRun> runs;

    // Appends a piece in its colour and boldness; a piece that follows one of the same format lengthens
    // its run.
    void Add(const QString& piece, vb::OleColor color, bool bold = false);
    // Room for so many characters more (a writer that knows its size composes without reallocating).
    void Reserve(qsizetype characters) { text.reserve(text.size() + characters); }
};

} // namespace Writing
