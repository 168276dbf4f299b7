// Where the caret stands when a trigger key arrives: the context code that selects the completion
// provider, and on the way the word that matters (gContextWord), the dotted word before the caret
// and, for .NET code, the imported namespaces.
//
// The editor window's routines of the same names forward here with its source view's text and caret:
//     qint16 frmEdit::GetContext(qint32 position, qint16 key) {
//         return mdlContext::GetContext(txtEdit->Text(), txtEdit->SelStart(), position, key, *m_intel);
//     }
// (read Text() once per key: every routine here takes the text by reference and keeps nothing).
//
// Positions follow the source view: selStart is the number of characters before the caret (a line
// break counts two), position arguments are the caret positions the callers pass, and the text
// positions handed between the routines (script start, line start) are 1-based, 0 meaning none.
//
// Context codes:
//   1 nothing offered: in a string or comment, in a quoted attribute value, "=" then space in a tag,
//     ":" after a tag name other than "asp", a .NET code file at a position below 2
//   2 HTML text (also any other position below 2)      3 inside an HTML tag
//   4 server script after an open "<%"                  5 inside a tag whose name begins with "asp"
//   6 .NET code                                         7 inside an ASP.NET directive, after its name
//   8 right after "<%@"                                 9 after the import keyword and a space
//
// Searches are bounded: a tag is looked for among the text after the last 256 ">" characters before
// the caret (and within the last 1,048,576 characters), a dotted word within the run of word
// characters that ends at the caret, a server-script block by the nearest "<%" or "%>".
#pragma once

#include <QString>

class clsIntellisenseMain;

namespace mdlContext {

// The context code for a trigger key at caret position `position`. Reads the dispatcher's switches
// and may set gContextWord, intel.strPrevStatement and the namespace list.
qint16 GetContext(const QString& text, qint32 selStart, qint32 position, qint16 key,
                  clsIntellisenseMain& intel);

// Sets intel.strPrevStatement to the dotted word that ends at the caret and gContextWord to its last
// part; in server script (intel.currentContext 4) an option variable name becomes its object type
// (the recordset variable "ADODB.Recordset", ...).
void GetPreviousStatement(const QString& text, qint32 selStart, clsIntellisenseMain& intel);

// True when the caret stands in an open tag; gContextWord := its name ("" when False).
bool GetTagName(const QString& text, qint32 selStart);

// True when the characters at 1-based positions start..end leave a double-quoted string open, or
// meet a single quote (a comment) outside one. A start of 0 counts as 1.
bool IsInStringOrComment(const QString& text, qint32 start, qint32 end);

// The 1-based position just after the open script tag the caret stands in, 0 when none.
qint32 CheckInScriptTag(const QString& text, qint32 selStart, qint32 position);

// 6 in .NET code inside a page (a "<%#" block or a script tag), 1 in a string or comment there, -1
// when not in inline .NET code.
qint16 CheckDotNetInlineContext(const QString& text, qint32 selStart, qint32 position, qint16 key,
                                clsIntellisenseMain& intel);

// For the open server-script block at 1-based scriptStart: 8 right after "<%@", 7 after a directive
// name, 1 in a string or without a name, -1 when the block is no directive.
qint16 CheckDotNetDirectiveContext(const QString& text, qint32 selStart, qint32 scriptStart, qint32 position);

// True when a directive name follows the "<%@" at scriptStart; gContextWord := the name.
bool GetDirectiveName(const QString& text, qint32 selStart, qint32 scriptStart);

// For the variable named gContextWord, its declared type (gContextWord := the type, True), "Object"
// for a declaration without As, or gContextWord unchanged when it is not declared.
bool GetVariableType(const QString& text, qint32 selStart, clsIntellisenseMain& intel);

// Refill the dispatcher's namespace list from the import lines of a code file, or from the import
// directives of a page, before the caret.
void GetNameSpaces(const QString& text, qint32 selStart, clsIntellisenseMain& intel);
void GetInlineNameSpaces(const QString& text, qint32 selStart, clsIntellisenseMain& intel);

} // namespace mdlContext
