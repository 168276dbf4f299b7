// Frame commands: framesets, frame sources and base targets at the caret, and attributes written into the
// FRAME tag or link next to the caret. Nothing is coloured: everything takes the format at the caret.
#include "commands/FramesCommands.h"

#include "base/Globals.h"
#include "base/HTMLModule.h"
#include "editor/HTMLModule_Templates.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/VbStrings.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"

using namespace InsertMoves;

namespace {

const QString kFrameMessage = QStringLiteral("Insert Cursor Just to the Right of the 'FRAME' in a FRAME Tag");

// The frame commands that look at the caret report their failures under their own names.
void trapped(const char* proc, const std::function<void()>& body) {
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmMain"), QLatin1String(proc)), body);
}

// A frameset only belongs in a page that already has frame tags.
void writeFrameset(const QString& open, const QString& borderColor) {
    vb::RichTextBox& txt = Editor();
    gSavedSelStart = static_cast<qint32>(txt.SelStart());
    gHighlightText = QStringLiteral("<frameset");
    gFoundPos = static_cast<qint32>(vb::InStr(1, txt.Text(), gHighlightText, vb::vbTextCompare));
    if (gFoundPos == 0) {
        vb::MsgBox(QStringLiteral("You must have existing Frame tags for this to work"), vb::vbOKOnly);
        return;
    }
    Write(open + QStringLiteral("\"25%,75%,\" border=\"0\" bordercolor=\"") + borderColor +
          QStringLiteral("\">\r\n"));
    Write(QStringLiteral(
        "\r\n</frameset>\r\n<!-- Remember to put your End Frameset Tag in the appropriate place -->"));
}

// Margin width and height: the attribute after FRAME, with its value selected for the user to type over.
void writeMargin(const QString& attribute) {
    if (!CheckCaretContext(5, 5, QStringLiteral("FRAME"), kFrameMessage)) return;
    WriteAndSelect(QStringLiteral("FRAME ") + attribute, QStringLiteral("ValueInPixels"));
}

} // namespace

void FramesCommands::mnuInsertFramesRows_Click() {
    trapped("mnuInsertFramesRows_Click",
            [] { writeFrameset(QStringLiteral("<frameset rows="), QStringLiteral("FFFFFF")); });
}

void FramesCommands::mnuInsertFramesColumns_Click() {
    trapped("mnuInsertFramesColumns_Click",
            [] { writeFrameset(QStringLiteral("<frameset Cols="), QStringLiteral("ffffff")); });
}

void FramesCommands::mnuInsertFramesScroll_Click() {
    trapped("mnuInsertFramesScroll_Click",
            [] { Write(QStringLiteral("<frame src=\"EnterURLHere\" name=\"name\" scrolling=\"yes\">")); });
}

void FramesCommands::mnuInsertFramesAttNoFra_Click() {
    HTMLModule::InsertNoFramesBlock();
}

void FramesCommands::mnuInsertFramesAttShow_Click() {
    Write(QStringLiteral("<BASE TARGET=\"EnterFrameNameHere\">"));
}

void FramesCommands::mnuInsertFramesAttWidth_Click() {
    trapped("mnuInsertFramesAttWidth_Click",
            [] { writeMargin(QStringLiteral("MarginWidth=\"ValueInPixels\"")); });
}

void FramesCommands::mnuInsertFramesAttHeight_Click() {
    trapped("mnuInsertFramesAttHeight_click",
            [] { writeMargin(QStringLiteral("MarginHeight=\"ValueInPixels\" ")); });
}

void FramesCommands::mnuInsertFramesAttNoRe_Click() {
    trapped("mnuInsertFramesAttNoRe_Click", [] {
        // Only the tag name in capitals matches.
        if (CheckCaretContext(5, 5, QStringLiteral("FRAME"), kFrameMessage, vb::vbBinaryCompare))
            Write(QStringLiteral("FRAME NORESIZE "));
    });
}

void FramesCommands::mnuInsertFramesName_Click() {
    trapped("mnuInsertFramesName_Click", [] {
        if (CheckCaretContext(2, 2, QStringLiteral("ME"),
                              QStringLiteral("Insert Cursor Just to the Right of 'Frame' in a Frame Tag")))
            Write(QStringLiteral("ME Name=\"NameGoesHere\""));
    });
}

void FramesCommands::mnuInsertFramesTarget_Click() {
    trapped("mnuInsertFramesTarget_Click", [] {
        if (!CheckCaretContext(0, 1, QStringLiteral(">"),
                               QStringLiteral("Insert Cursor Just to the Left of a Link's Closing Bracket"),
                               vb::vbBinaryCompare))
            return;
        WriteAndSelect(QStringLiteral(" target=\"TargetNameGoesHere\">"),
                       QStringLiteral("TargetNameGoesHere"));
    });
}

void FramesCommands::mnuInsertFrame_Click() {
    OpenAssistant(QStringLiteral("frmFrames2"));
}
