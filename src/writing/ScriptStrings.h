// Values placed inside the string literals of generated code, escaped in this one place for every writer:
// VBScript and VB.NET literals double their double quotes and turn their line breaks into the languages'
// line-break constant; JavaScript strings put a backslash before each backslash and delimiting quote. So
// whatever the user typed ends up as one well-formed string.
#pragma once

#include <QChar>
#include <QString>

namespace ScriptStrings {

// The text as the contents of a string literal: each double quote doubled (say "hi" -> say ""hi"").
QString Escape(const QString& text);
// Each line break of the text (CR LF, a lone CR or a lone LF) becomes " & vbCrLf & ", which closes the
// literal, joins the constant and opens the next literal: a several-line text becomes one expression.
QString JoinLines(const QString& text);
// Both: the quotes doubled, then the lines joined.
QString Contents(const QString& text);

// The text as it stands between the quotes of a JavaScript string delimited by quote (' or "): each
// backslash and each delimiting quote gets a backslash before it, so the string ends where it should.
QString JavaScriptString(const QString& text, QChar quote);

} // namespace ScriptStrings
