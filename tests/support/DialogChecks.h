// Checks of the message boxes a command showed (read from the scripted dialogs' log).
#pragma once

#include <QString>

namespace testenv {

// True when exactly one message box was shown, with this text, title and style (buttons and icon);
// otherwise the first difference is reported as the test's failure and the result is false.
bool ShowedOneMessageBox(const QString& prompt, const QString& title, int buttons);

} // namespace testenv
