// User text placed inside the quoted strings of generated code: the one place that says how a quote,
// a backslash or a line break inside such a string is written, so that user text never ends the string.
#pragma once

#include <QChar>
#include <QString>

namespace CodeStrings {

// The contents of a JavaScript string literal between quote characters (' or "): a backslash, the quote
// and line breaks are escaped.
QString JsStringContents(const QString& text, QChar quote);

// The value of an HTML attribute between quote characters: the quote becomes its character reference
// (&quot; or &#39;). Everything else is written as typed, so that the user's own entities stay.
QString HtmlAttributeValue(const QString& text, QChar quote);

} // namespace CodeStrings
