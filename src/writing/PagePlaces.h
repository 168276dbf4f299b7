// Places in a page where a writer adds to what the user wrote, found by the text around them: the page's
// real tags, its server script blocks, the inside of a tag, a line of its own in front of a closing tag.
// A place is never inside a word, a tag name or an attribute value of the user's text, whatever the
// page's layout. Positions are 0-based; a line break is CR LF, as the editor's text has it.
#pragma once

#include <QString>
#include <optional>

namespace PagePlaces {

// Where a writer's lines go, and whether they need a line break in front so that they start a line.
struct Place {
    qsizetype at = -1;
    bool breakFirst = false;
};

// The first real opening tag that starts with tag ("<body") at or after from: its name ends there (a
// blank, a line break, ">" or "/" follows) and it stands outside comments, "<% %>" blocks and the text
// of title, textarea, script and style elements. -1 when there is none.
qsizetype NextTag(const QString& text, const QString& tag, qsizetype from = 0);

// The ">" that ends the tag whose "<" stands at open, quoted attribute values skipped; -1 when the tag
// is not closed.
qsizetype TagEnd(const QString& text, qsizetype open);

// A script block that runs on the server: a script tag with runat="server" (any case, any quoting).
struct ScriptBlock {
    qsizetype open = -1;      // the "<" of "<script"
    qsizetype bodyStart = -1; // just after the opening tag's ">"
    qsizetype close = -1;     // the "<" of its "</script"; the end of the text when it has none
};
// The page's first server script block; a client-side script block is never one.
std::optional<ScriptBlock> FirstServerScript(const QString& text);
// The first server script block whose tag starts at or after from.
std::optional<ScriptBlock> NextServerScript(const QString& text, qsizetype from);

// Whether pos stands in server code: the body of a server script block, or a "<% %>" code block (a
// directive "<%@", an expression "<%=" or "<%#" and a comment "<%--" hold no statements).
bool ServerCodeAt(const QString& text, qsizetype pos);

// Where markup written at caret goes: the caret itself, unless it stands in server code (just after that
// block's end, then) or before the end of the page's <body> tag (just after that tag).
qsizetype MarkupPlace(const QString& text, qsizetype caret);

// The top of a block's body: the start of the line after its opening tag when nothing but blanks
// follows the tag on its line; otherwise just after the tag, on a line of its own (breakFirst).
Place BlockTop(const QString& text, const ScriptBlock& block);

// A line of its own in front of the text at pos (a closing tag, an "End Sub"): the start of pos's line
// when only blanks stand before it there; otherwise right in front of it, after a line break (breakFirst).
Place LineBefore(const QString& text, qsizetype pos);

// Inside the tag whose "<" stands at open, just after its name of nameLength characters: after the
// blank that follows the name when one does (so an attribute written there with blanks around it sits
// between the name and the tag's own attributes), otherwise straight after the name.
qsizetype AfterTagName(const QString& text, qsizetype open, qsizetype nameLength);

// Just after the value of the attribute whose name (ending in "=") starts at nameAt: past its closing
// quote, or past an unquoted value up to a blank, ">" or "/>". Stays inside the tag.
qsizetype AfterAttributeValue(const QString& text, qsizetype nameAt, qsizetype nameLength);

} // namespace PagePlaces
