// Whole-document colouring as a pure pass: from a text to the colour runs of its tags and server-script
// blocks, with no editor window and no main frame involved. The frame's RecolorDocument gives the result
// to the editor in one ApplyColorRuns; anything that wants the colours of a text (a faster colouring of
// the lines that changed, a benchmark) calls the same pass.
#pragma once

#include "platform/RichTextBox.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace Colouring {

using ColorRun = vb::RichTextBox::ColorRun;

// The server-script blocks of a text: each "<%" through the next "%>" in blue. A "<%" without a "%>"
// after it ends the walk: it and everything after it get no block colour.
struct ScriptBlocks {
    std::vector<ColorRun> runs;
    qsizetype unclosedAt = -1; // 0-based position of the "<%" left open, -1 when every block closes
};
ScriptBlocks ServerScriptRuns(const QString& text);

// The whole pass: every "<...>" span in the colour of its kind of tag (laid over the script blocks),
// the rest left to the reset to black. Runs ascend and do not overlap.
struct Result {
    std::vector<ColorRun> runs;
    qsizetype unclosedScriptAt = -1; // as ScriptBlocks::unclosedAt
    qsizetype lastSpanStart = -1;    // the last "<...>" span of the text, -1 when there is none
    qsizetype lastSpanLength = 0;
};
Result ColourRuns(const QString& text);

// The palette entry of a tag span by its leading characters (0 for the grey of META and MAP tags), or
// none for a tag of no known kind.
std::optional<int> TagEntry(QStringView span);
// The colour and boldness of a palette entry as ColourRuns gives it.
ColorRun RunForEntry(qsizetype start, qsizetype length, int entry);

} // namespace Colouring
