/*
 * Builds a small dialog with one number box and hands the Go button, also reached with Enter, to
 * the active editor's GoToLineNumber. Keystrokes in the box pass through HTMLModule's numeric
 * filter, Escape unloads the form, and an empty box is refused before the editor is touched.
 */
#include "editor/frmGoTo.h"

#include "base/HTMLModule.h"
#include "editor/frmEdit.h"
#include "platform/Keys.h"
#include "writing/ActiveEditor.h"

frmGoTo::frmGoTo() : vb::Form(QStringLiteral("frmGoTo")) {
    SetCaption(QStringLiteral("Go To"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fraGoTo = vb::MakeControl<vb::Frame>(Client(), QStringLiteral("fraGoTo"), 120, 60, 3975, 855);
    fraGoTo->SetCaption(QStringLiteral("Go To Line Number"));
    lblLineNumber = vb::MakeControl<vb::Label>(fraGoTo, QStringLiteral("lblLineNumber"), 180, 390, 1155, 255);
    lblLineNumber->SetCaption(QStringLiteral("Line Number: "));
    txtLineNumber =
        vb::MakeControl<vb::TextBox>(fraGoTo, QStringLiteral("txtLineNumber"), 1380, 330, 1215, 315);
    cmdGo = vb::MakeControl<vb::CommandButton>(fraGoTo, QStringLiteral("cmdGo"), 2760, 315, 1035, 345);
    cmdGo->SetCaption(QStringLiteral("&Go"));
    cmdGo->SetDefault(true);
    cmdGo->Click = [this] { cmdGo_Click(); };
    txtLineNumber->KeyPress = [this](int& ascii) { txtLineNumber_KeyPress(ascii); };
    // Lets Form_KeyPress see a key before the focused control does, so Escape works while the
    // caret is in txtLineNumber.
    SetKeyPreview(true);
    setFixedSize(vb::TwipsToPixels(4245), vb::TwipsToPixels(1035));
    CenterOnScreen();
}

void frmGoTo::Form_Activate() {
    txtLineNumber->SetFocus();
}

void frmGoTo::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii == vb::vbKeyEscape) {
        KeyAscii = 0;
        vb::Unload(this);
    }
}

void frmGoTo::txtLineNumber_KeyPress(int& KeyAscii) {
    HTMLModule::NumericKeyFilter(KeyAscii);
}

void frmGoTo::cmdGo_Click() {
    // Only an empty box is caught here: it turns red (the low byte of an OLE colour is red) and
    // the form stays open.
    if (txtLineNumber->Text().isEmpty()) {
        txtLineNumber->SetBackColor(0x0000FF);
        return;
    }
    // The move has no error handling of its own; an error (no editor window) must not end the program.
    HTMLModule::Trap(HTMLModule::Caller(QStringLiteral("frmGoTo"), QStringLiteral("cmdGo_Click")),
                     [] { frmEdit::Of(Writing::Editor()).GoToLineNumber(); });
}
