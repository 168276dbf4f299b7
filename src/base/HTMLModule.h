// The program's one error reporter and the small helpers that code all over the program shares.
#pragma once

#include <QString>
#include <functional>

namespace vb {
class Form;
}

namespace HTMLModule {

// Shows the pending error (vb::Err) in the program's fixed layout, titled "Application Error", then
// clears it. callerText names the failing procedure (see Caller).
void ReportError(const QString& callerText);

// "Form Name: " + form + CR LF + "Proc Name: " + proc.
QString Caller(const QString& form, const QString& proc);

// Runs body at a procedure's boundary: an error it raises is reported with callerText and goes no
// further. True when body completed.
bool Trap(const QString& callerText, const std::function<void()>& body);

// The assistants' convention: error 91 (no editor window open) unloads the assistant silently (or only
// hides it, for an assistant that stays loaded for the whole run); any other error is reported and the
// assistant stays open. True when body completed.
enum class NoEditor { Unload, Hide };
bool TrapAssistant(vb::Form* assistant, const QString& callerText, const std::function<void()>& body,
                   NoEditor noEditor = NoEditor::Unload);

// Key filter of numeric boxes: digits and Backspace pass, every other key code becomes 0.
void NumericKeyFilter(int& keyAscii);

// A colour (&H00BBGGRR) as six upper-case hexadecimal digits, red first; the high byte is ignored.
QString ColorToHtmlHex(qint32 color);

// One past the first character of the last occurrence of find in text (1-based), 1 when absent.
qsizetype PositionAfterLast(const QString& text, const QString& find);

} // namespace HTMLModule
