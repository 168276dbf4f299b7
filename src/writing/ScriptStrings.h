// Escaping of texts that generated code puts inside string literals, in one place for every writer.
#pragma once

#include <QChar>
#include <QString>

namespace ScriptStrings {

// The text as it stands between the quotes of a JavaScript string delimited by quote (' or "): each
// backslash and each delimiting quote gets a backslash before it, so the string ends where it should.
QString JavaScriptString(const QString& text, QChar quote);

// The text as it stands between the double quotes of a markup attribute value: each double quote
// becomes "&quot;", so the value ends where it should; nothing else changes (a blank stays a blank).
QString AttributeValue(const QString& text);

} // namespace ScriptStrings
