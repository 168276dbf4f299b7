// Text that generated code carries inside its string literals. VBScript and VB.NET close a literal at
// a double quote, so a value written between quotes has each of its quotes doubled.
#pragma once

#include <QString>

namespace ScriptStrings {

// The text as it stands between the quotes of a VBScript or VB.NET string literal: 'a"b' -> 'a""b'.
QString InQuotes(const QString& text);

} // namespace ScriptStrings
