/*
 * Selects each span from start to the next close character and hands it to mark, moving the
 * caller's pos past it; an unfinished span ends the scan and leaves pos where it was.
 */
#include "writing/SpanScan.h"

#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"

namespace Writing {

void ScanSpans(vb::RichTextBox& txt, const QString& start, QChar close, qint32& pos, qint32 end,
               const std::function<void(vb::RichTextBox&)>& mark) {
    while (pos < end) {
        const qsizetype a = vb::InStr(std::max<qint32>(pos, 1), txt.Text(), start, vb::vbTextCompare);
        if (a == 0) break;
        const qsizetype b = vb::InStr(a, txt.Text(), QString(close));
        if (b == 0) break;
        txt.Select(a - 1, b - a + 1);
        mark(txt);
        pos = static_cast<qint32>(b + 1);
    }
}

} // namespace Writing
