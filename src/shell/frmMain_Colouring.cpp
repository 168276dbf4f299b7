// Whole-document colouring: every tag in the colour of its kind, every server-script block blue, the rest
// black. The colours are worked out over the text in memory and given to the editor in one pass with its
// view frozen, so that a large page costs one walk of its text, not one layout per tag.
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Screen.h"
#include "platform/VbError.h"
#include "platform/VbStrings.h"
#include "shell/frmMain.h"
#include "writing/TagSpans.h"
#include "writing/mdlColor.h"

#include <optional>
#include <vector>

namespace {

using ColorRun = vb::RichTextBox::ColorRun;

constexpr vb::OleColor kServerScriptColor = 0xFF0000; // blue
constexpr vb::OleColor kMetaColor = 0x6F6F6F;         // grey, given directly rather than from the palette

// The tag-prefix table: rows tried in order on the upper-cased span, the first row with a matching prefix
// decides. Entry 0 stands for the grey of META and MAP tags; the others are palette entries.
struct PrefixRow {
    std::initializer_list<const char*> prefixes;
    int entry;
};
const PrefixRow kPrefixRows[] = {
    {{"<TITLE", "</TITLE"}, 1},
    {{"<TABLE", "</TABLE"}, 2},
    {{"<TR", "</TR", "<TD", "</TD"}, 2},
    {{"<I", "</I"}, 3},
    {{"<H", "</H"}, 4},
    {{"<C", "<DIV", "</DIV", "</C"}, 16},
    {{"<SP", "</SP"}, 5},
    {{"<FORM", "<FOOT", "</FORM", "</FOOT", "<OPTION", "</OPTION", "</SELECT", "<SELECT", "<SEPARA",
      "</SEPARA"},
     7},
    {{"<B", "</B"}, 8},
    {{"<A", "</A"}, 15},
    {{"<LI", "</LI"}, 12},
    {{"<FONT", "</FONT"}, 14},
    {{"<OL", "<UL", "<DT", "<DD", "<DL", "</DD", "</OL", "</UL"}, 13},
    {{"<P", "</P"}, 6},
    {{"<M"}, 0},
    {{"<!"}, 11},
    {{"<FRAME", "</FRAME", "</NO", "<NO"}, 9},
    {{"<SCRIPT", "<EDITIT", "</EDITIT", "</SCRIPT"}, 10},
};
// The table's row for a span: the palette entry (0 for grey), or none when no row matches.
std::optional<int> tagEntry(QStringView span) {
    for (const PrefixRow& row : kPrefixRows)
        for (const char* prefix : row.prefixes)
            if (TagSpans::StartsWithUpper(span, prefix)) return row.entry;
    return std::nullopt;
}

ColorRun runForEntry(qsizetype start, qsizetype length, int entry) {
    if (entry == 0) return {start, length, kMetaColor, false};
    return {start, length, mdlColor::kMarkupColors[entry], entry == 8};
}

// Runs of over laid on runs of under: where both colour a character, over wins. Both are ascending and
// without overlaps among themselves; so is the result.
std::vector<ColorRun> overlay(const std::vector<ColorRun>& under, const std::vector<ColorRun>& over) {
    std::vector<ColorRun> out;
    out.reserve(under.size() + over.size());
    size_t i = 0;
    qsizetype decided = 0; // everything before this position has its run in out
    auto underUpTo = [&](qsizetype end) {
        while (i < under.size() && under[i].start + under[i].length <= decided)
            ++i;
        for (size_t k = i; k < under.size() && under[k].start < end; ++k) {
            const qsizetype s = std::max(under[k].start, decided);
            const qsizetype e = std::min(under[k].start + under[k].length, end);
            if (s < e) out.push_back({s, e - s, under[k].color, under[k].bold});
        }
        decided = std::max(decided, end);
    };
    for (const ColorRun& o : over) {
        underUpTo(o.start);
        out.push_back(o);
        decided = o.start + o.length;
    }
    underUpTo(std::numeric_limits<qsizetype>::max());
    return out;
}

// gRecoloring for the length of a colouring, cleared on every path.
class RecoloringFlag {
public:
    RecoloringFlag() { gRecoloring = true; }
    ~RecoloringFlag() { gRecoloring = false; }
    RecoloringFlag(const RecoloringFlag&) = delete;
    RecoloringFlag& operator=(const RecoloringFlag&) = delete;
};

// The server-script blocks of the text, "<%" through the next "%>", with the caret placed as the block
// scan leaves it: after the first character when every block is closed, before the "<%" of a block left
// open (which is reported, and which with everything after it stays uncoloured).
std::vector<ColorRun> serverScriptRuns(vb::RichTextBox& txt) {
    const QString& t = txt.Text();
    std::vector<ColorRun> runs;
    qsizetype p = 1;
    for (;;) {
        const qsizetype s = vb::InStr(p, t, QStringLiteral("<%"));
        if (s == 0) {
            txt.SetSelStart(1);
            return runs;
        }
        const qsizetype e = vb::InStr(s, t, QStringLiteral("%>"));
        if (e == 0) {
            txt.SetSelStart(s - 1);
            vb::MsgBox(QStringLiteral("Missing a closing ASP tag"), vb::vbOKOnly);
            return runs;
        }
        runs.push_back({s - 1, e - s + 2, kServerScriptColor, false});
        p = e + 1;
    }
}

} // namespace

void frmMain::RecolorDocument() {
    RecoloringFlag recoloring;
    const bool completed = vb::CatchToErr([this] {
        frmEdit& w = ActiveForm();
        const bool changed = w.objDocument().Changed;
        const qsizetype caret = w.txtEdit->SelStart();
        NewColorTags();
        w.objDocument().Changed = changed;
        w.txtEdit->SetFocus();
        w.txtEdit->SetSelStart(caret);
        w.txtEdit->SetFocus();
    });
    if (!completed) vb::Err().Clear(); // colouring reports nothing
}

void frmMain::NewColorTags() {
    const bool completed = vb::CatchToErr([this] {
        vb::ScopedHourglass hourglass;
        vb::RichTextBox& txt = *ActiveForm().txtEdit;
        vb::RichTextBox::FreezeScope freeze(txt);
        // The whole text turns black in the same single pass that colours the tags (ColorAllTags starts
        // from plain text), so it is not blackened separately here.
        ColorAllTags();
    });
    if (!completed) vb::Err().Clear();
}

void frmMain::ColorAllTags() {
    const bool completed = vb::CatchToErr([this] {
        frmEdit& w = ActiveForm();
        vb::RichTextBox& txt = *w.txtEdit;
        w.Cleanup();
        // The pass does not yield to pending events: it is short, and a colouring run from inside an
        // event handler (a file handed over by a second copy, a key typed) must not let the events
        // behind it run, nor the text change, between finding the colours and giving them.
        const std::vector<ColorRun> blocks = serverScriptRuns(txt);
        const QString& t = txt.Text();
        std::vector<ColorRun> tags;
        tags.reserve(t.count(QLatin1Char('<')));
        qsizetype lastA = -1, lastB = -1;
        TagSpans::ForEach(t, [&](qsizetype a, qsizetype b) {
            lastA = a;
            lastB = b;
            if (std::optional<int> entry = tagEntry(QStringView(t).mid(a, b - a + 1)))
                tags.push_back(runForEntry(a, b - a + 1, *entry));
        });
        txt.ApplyColorRuns(overlay(blocks, tags), true);
        if (lastA >= 0) txt.Select(lastA, lastB - lastA + 1); // the last span stays selected
    });
    if (!completed) vb::Err().Clear();
}

void frmMain::IsTag(const QString& span) {
    std::optional<int> entry = tagEntry(span);
    if (!entry) return;
    if (*entry == 0)
        ActiveForm().txtEdit->SetSelColor(kMetaColor);
    else
        mdlColor::SetMarkupColor(*entry);
}

void frmMain::ASPColor() {
    vb::RichTextBox& txt = *ActiveForm().txtEdit;
    txt.ApplyColorRuns(serverScriptRuns(txt), false);
}

void frmMain::TagStart() {
    gHighlightText = QStringLiteral("<");
}
