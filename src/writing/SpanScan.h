// The frame's older scans over the active editor's text: each span from a hit of a scan text to a
// closing character is selected and handed on, one after another.
#pragma once

#include <QString>
#include <functional>

namespace vb {
class RichTextBox;
}

namespace Writing {

// While pos < end (1-based): finds start (any case) at or after pos, then close at or after the hit;
// either missing ends the scan. The span from the hit through close is selected and given to mark, and
// pos moves past close. The text is read afresh for each search (mark may change it); the last span
// stays selected.
void ScanSpans(vb::RichTextBox& txt, const QString& start, QChar close, qint32& pos, qint32 end,
               const std::function<void(vb::RichTextBox&)>& mark);

} // namespace Writing
