// Whole-document colouring as a pure pass: from a text to the colour runs of its tags and server-script
// blocks, with no editor window and no main frame involved. The frame's RecolorDocument gives the result
// to the editor in one ApplyColorRuns; anything that wants the colours of a text (a faster colouring of
// the lines that changed, a benchmark) calls the same pass.
#pragma once

#include "platform/RichTextBox.h"
#include "platform/TextPieces.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>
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
// The same pass with each run handed to sink as it is found, in order, and none kept in the result: a
// large page's runs need never all be held in a list.
Result ColourRuns(const QString& text, const std::function<void(const ColorRun&)>& sink);

// The same pass over a text as an editor's view holds it (vb::RichTextBox::ViewBytes: UTF-8, a character
// the view cannot hold standing in as U+FFFD), the runs and places given in the text's UTF-16 positions:
// a whole page is coloured without a UTF-16 copy of it being made.
Result ColourRunsOfViewBytes(QByteArrayView bytes, const std::function<void(const ColorRun&)>& sink);

// The colours of a text whose colours were ColourRuns's until an edit wrote [from, to) (the text before
// and after it as it was): ColourRuns's runs over the stretch [start, end) around the edit, outside which
// ColourRuns gives what it gave before the edit. Costs about what the stretch does.
struct Stretch {
    qsizetype start = 0, end = 0;
    std::vector<ColorRun> runs; // within the stretch
    // The whole text's "<%" left open (-1 when none) when the stretch tells it; none when it is the one
    // before the edit, moved with the text after the edit.
    std::optional<qsizetype> unclosedScriptAt;
};
// The text is read only as far as the stretch and the searches around it reach: an editor's text
// (vb::TextPieces of its box) is not made whole for it.
Stretch ColourStretch(const vb::TextPieces& text, qsizetype from, qsizetype to);
// The same for many edits of one text at once (a Replace All): written holds what each edit wrote, in
// the text as it is now (ascending, not overlapping); tookEnds whether what the edits wrote over held a
// ">" or a "%" (a tag's or a block's end). ColourRuns's runs over the stretches around the edits (those
// that meet joined), outside which ColourRuns gives what it gave before the edits; each stretch holds the
// next `runs` of the list. The text's "<%" left open is found anew. Costs one walk over the text's ">"
// and "%" and about what the stretches do, however far apart the edits lie.
struct Stretches {
    std::vector<vb::RichTextBox::RecolouredStretch> stretches;
    std::vector<ColorRun> runs;
    qsizetype unclosedScriptAt = -1;
};
Stretches ColourStretches(const QString& text, const std::vector<vb::RichTextBox::Stretch>& written,
                          bool tookEnds);

// What the last colouring of an editor's text left: the revisions of the text and of its formats right
// after it, the text's length then and the "<%" it found left open. While the formats are where it left
// them, colouring again need only colour the stretch the text's changes since then wrote over.
struct Given {
    bool known = false;
    quint64 revision = 0, formatRevision = 0;
    qsizetype length = 0;
    qsizetype unclosedScriptAt = -1;
};

// The palette entry of a tag span by its leading characters (0 for the grey of META and MAP tags), or
// none for a tag of no known kind.
std::optional<int> TagEntry(QStringView span);
// The colour and boldness of a palette entry as ColourRuns gives it.
ColorRun RunForEntry(qsizetype start, qsizetype length, int entry);

} // namespace Colouring
