/*
 * Configures the shared tag dialog with three text modes and TextBoxTag as its tag builder, then
 * adds focus and Escape handling.
 */
#include "assistants/aspnet/frmTextBox.h"

#include "assistants/aspnet/AspNetControlTags.h"
#include "platform/Keys.h"

frmTextBox::frmTextBox()
    : AspNetTagDialog(
          QStringLiteral("frmTextBox"), QStringLiteral("ASP.Net Text Box"), QStringLiteral("TextMode"),
          {QStringLiteral("Single Line"), QStringLiteral("MultiLine"), QStringLiteral("Password")},
          AspNetControlTags::TextBoxTag) {
    SetKeyPreview(true);
}

void frmTextBox::Form_Activate() {
    // Typing can start at once in the ID box.
    txtID->SetFocus();
}

void frmTextBox::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii != vb::vbKeyEscape) return;
    KeyAscii = 0;
    vb::Unload(this);
}
