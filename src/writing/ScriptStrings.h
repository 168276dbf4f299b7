// Values placed inside the string literals and quoted attribute values of generated code: the one place
// that escapes them, so that whatever the user typed ends where the literal or the value should.
#pragma once

#include <QChar>
#include <QString>

namespace ScriptStrings {

// VBScript and VB.NET: the text as the contents of a string literal: each double quote doubled
// (say "hi" -> say ""hi"").
QString Escape(const QString& text);
// Each line break of the text (CR LF, a lone CR or a lone LF) becomes " & vbCrLf & ", which closes the
// literal, joins the constant and opens the next literal: a several-line text becomes one expression.
QString JoinLines(const QString& text);
// Both: the quotes doubled, then the lines joined.
QString Contents(const QString& text);

// JavaScript: the text as it stands between the quotes of a string delimited by quote (' or "): each
// backslash and each delimiting quote gets a backslash before it.
QString JavaScriptString(const QString& text, QChar quote);

// Markup: the text as it stands between the double quotes of an attribute value: each double quote
// becomes "&quot;"; nothing else changes (a blank stays a blank).
QString AttributeValue(const QString& text);

} // namespace ScriptStrings
