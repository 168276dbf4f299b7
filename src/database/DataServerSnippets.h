// What the Data Server pane writes for a field or a page, composed without a window: the field
// reference of a double-click, the five "Fields" snippets with their colours, and the page script
// that calls BindData from Page_Load.
#pragma once

#include "writing/WriteStep.h"

#include <QString>

namespace DataServerSnippets {

// "<%=MyRs("field") %>" for classic ASP (the recordset variable given), the Container.DataItem
// expression for ASP.NET.
QString FieldReference(const QString& field, bool aspNet, const QString& recordsetName);

// Snippet 0 "Bound Column" .. 4 "DataValueField" with its colour (kKeepColor for the two attribute
// snippets, which take the colour at the caret); whether black follows it.
struct Snippet {
    Writing::Piece piece;
    bool blackAfter = true;
};
Snippet FieldSnippet(int index, const QString& field);

// The page script, ending with a line break: Page_Load calls BindData, whose body is an empty line.
QString PageScript();
// How far the caret steps back from the end of the script to the start of BindData's empty line.
inline constexpr int kScriptCaretBack = 20;

} // namespace DataServerSnippets
