// Server.HTMLEncode and Server.URLEncode calls written as ASP output blocks.
#include "commands/EncodingCommands.h"

#include "base/Globals.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "writing/InsertMoves.h"
#include "writing/WriteStep.h"
#include "writing/mdlColor.h"

namespace {

// Writes "<% Server.<encoder> (" quote, the selection, quote ") %>": the call in the server-code colour,
// the selection black. With nothing selected the caret ends between the quotes; with a selection it is
// selected again, or, with keepSelected false, the caret ends right after it.
void writeEncoderCall(const QString& encoder, bool keepSelected) {
    vb::RichTextBox& txt = Writing::Editor();
    const QString open = QStringLiteral("<% Server.") + encoder + QStringLiteral(" (\"");
    const QString close = QStringLiteral("\") %>");
    if (txt.SelLength() == 0) {
        Writing::WriteStep step;
        step.Write(Writing::Piece(open + close, mdlColor::kScriptColor));
        step.CaretBack(5);
        step.Black();
        return;
    }
    InsertMoves::WrapAndReselect(open, close, mdlColor::kScriptColor);
    if (!keepSelected) txt.SetSelStart(txt.SelStart() + txt.SelLength());
}

} // namespace

void EncodingCommands::doHTMLEncode() {
    // Leaves the caret after the encoded text rather than selecting it, and the clipboard alone.
    writeEncoderCall(QStringLiteral("HTMLEncode"), false);
}

void EncodingCommands::DoURLEncode() {
    writeEncoderCall(QStringLiteral("URLEncode"), true);
}
