// Whole-document colouring: every tag in the colour of its kind, every server-script block blue, the rest
// black. The colours come from the writing wing's pure pass over the text (Colouring::ColourRuns) and are
// handed to the editor as they are found, with its view frozen, so that a large page costs one walk of
// its text, not one layout per tag.
#include "shell/FrameColouring.h"

#include "base/Globals.h"
#include "editor/EditColours.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "shell/frmMain.h"
#include "writing/ActiveEditor.h"
#include "writing/Colouring.h"
#include "writing/mdlColor.h"

namespace {

// gRecoloring for the length of a colouring, cleared on every path.
class RecoloringFlag {
public:
    RecoloringFlag() { gRecoloring = true; }
    ~RecoloringFlag() { gRecoloring = false; }
    RecoloringFlag(const RecoloringFlag&) = delete;
    RecoloringFlag& operator=(const RecoloringFlag&) = delete;
};

// The caret as the block scan leaves it: after the first character when every server-script block is
// closed, before the "<%" of a block left open, which is reported.
void placeAfterBlockScan(vb::RichTextBox& txt, qsizetype unclosedAt) {
    if (unclosedAt < 0) {
        txt.SetSelStart(1);
        return;
    }
    txt.SetSelStart(unclosedAt);
    vb::MsgBox(QStringLiteral("Missing a closing ASP tag"), vb::vbOKOnly);
}

// What the whole colouring gives, for the cost of the stretches the text's changes since the last
// colouring wrote over (one around a write, one for each hit of a Replace All): when no format changed
// since, and the changes hold no list tag for Cleanup to tidy. False, with nothing done, when the whole
// colouring is needed.
bool recolourChanges(frmEdit& w) {
    QString writtenOver;
    const std::optional<std::vector<vb::RichTextBox::Stretch>> written =
        EditColours::WrittenSinceColouring(w, &writtenOver);
    if (!written || written->empty()) return false;
    if (w.CleanupFinds(*written)) return false;
    const qsizetype unclosedAt =
        written->size() == 1 ? EditColours::ColourChanged(w, written->front().start,
                                                          written->front().start + written->front().length)
                             : EditColours::ColourWritten(w, *written, writtenOver);
    if (unclosedAt >= 0) placeAfterBlockScan(*w.txtEdit, unclosedAt);
    return true;
}

} // namespace

void FrameColouring::RecolorDocument() {
    RecoloringFlag recoloring;
    const bool completed = vb::CatchToErr([this] {
        frmEdit& w = ActiveForm();
        const bool changed = w.objDocument().Changed;
        const qsizetype caret = w.txtEdit->SelStart();
        if (!recolourChanges(w)) NewColorTags();
        w.objDocument().Changed = changed;
        w.txtEdit->SetFocus();
        w.txtEdit->SetSelStart(caret);
        w.txtEdit->SetFocus();
    });
    if (!completed) vb::Err().Clear(); // colouring reports nothing
}

void FrameColouring::NewColorTags() {
    const bool completed = vb::CatchToErr([this] {
        vb::ScopedHourglass hourglass;
        vb::RichTextBox& txt = Writing::Editor();
        vb::RichTextBox::FreezeScope freeze(txt);
        // The whole text turns black in the same single pass that colours the tags (ColorAllTags starts
        // from plain text), so it is not blackened separately here.
        ColorAllTags();
    });
    if (!completed) vb::Err().Clear();
}

void FrameColouring::ColorAllTags() {
    const bool completed = vb::CatchToErr([this] {
        frmEdit& w = ActiveForm();
        vb::RichTextBox& txt = *w.txtEdit;
        w.Cleanup();
        // The pass does not yield to pending events: it is short, and a colouring run from inside an
        // event handler (a file handed over by a second copy, a key typed) must not let the events
        // behind it run, nor the text change, between finding the colours and giving them.
        Colouring::Result colours;
        txt.ApplyColorRunsAsFound([&](const vb::RichTextBox::ColorRunSink& add) {
            colours = Colouring::ColourRunsOfViewBytes(txt.ViewBytes(), add);
        });
        EditColours::Remember(w, colours.unclosedScriptAt);
        placeAfterBlockScan(txt, colours.unclosedScriptAt);
        if (colours.lastSpanStart >= 0) txt.Select(colours.lastSpanStart, colours.lastSpanLength);
    });
    if (!completed) vb::Err().Clear();
}

void FrameColouring::IsTag(const QString& span) {
    std::optional<int> entry = Colouring::TagEntry(span);
    if (!entry) return;
    if (*entry == 0)
        Writing::Editor().SetSelColor(mdlColor::kMetaColor);
    else
        mdlColor::SetMarkupColor(*entry);
}

void FrameColouring::ASPColor() {
    vb::RichTextBox& txt = Writing::Editor();
    const Colouring::ScriptBlocks blocks = Colouring::ServerScriptRuns(txt.Text());
    txt.ApplyColorRuns(blocks.runs, false);
    placeAfterBlockScan(txt, blocks.unclosedAt);
}

void FrameColouring::TagStart() {
    gHighlightText = QStringLiteral("<");
}
