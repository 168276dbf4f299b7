// Values placed inside the string literals of generated VBScript and VB.NET code: the one place that
// doubles their double quotes and turns their line breaks into the languages' line-break constant, so
// that whatever the user typed ends up as one well-formed string expression. Likewise for the string
// literals of generated JavaScript and the quoted attribute values of generated HTML.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace ScriptStrings {

// The text as the contents of a string literal: each double quote doubled (say "hi" -> say ""hi"").
QString Escape(const QString& text);
// Each line break of the text becomes " & vbCrLf & " (a lone CR " & vbCr & ", a lone LF " & vbLf & "),
// which closes the literal, joins the constant and opens the next literal: a several-line text becomes one
// expression that stands for the very same text.
QString JoinLines(const QString& text);
// Both: the quotes doubled, then the lines joined.
QString Contents(const QString& text);
// Contents for a literal inside a server block (<% ... %>), where "%>" would end the block wherever it
// stands: it is split across two literals ("%" & ">").
QString ServerContents(const QString& text);
// What the inside of a literal stands for when the page runs: each split "%>" whole again, each joined
// line break the break it was, each doubled quote one (the text ServerContents was given).
QString LiteralText(const QString& contents);
// A text that already is the inside of a literal (its own quotes close and reopen it on purpose, as the
// SQL builders join script variables into their statements) placed in a server block: its lines joined
// and each "%>" split, its quotes left as they are.
QString ServerLiteral(const QString& contents);

// A name from the database as part of a script identifier ("str" + name, "frm" + name): its ASCII
// letters, digits and underscores alone, so that blanks, quotes or a block end in it cannot become code.
QString IdentifierPart(const QString& name);
// The identifier parts of a list of names, one each, in order: a name that is its own part keeps it; any
// other whose part is empty or already taken gets a number after it (a"b and a]b: ab and ab2), so that
// no two names share a variable, a parameter or a control.
QStringList IdentifierParts(const QStringList& names);

// A script expression whose value goes between the apostrophes of a SQL text literal, as the page
// computes it: Replace(expression, "'", "''"), so that an apostrophe in the value cannot end the literal.
QString SqlText(const QString& expression);

// The text as the contents of a JavaScript string literal between quote characters (' or "): a
// backslash, the quote and line breaks are escaped.
QString JsContents(const QString& text, QChar quote);
// The text as an HTML attribute value between quote characters: the quote becomes its character
// reference (&quot; or &#39;); everything else stays as typed, so that the user's own entities stay.
QString HtmlAttribute(const QString& text, QChar quote);

} // namespace ScriptStrings
