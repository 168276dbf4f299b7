// The tag tree's ASP.NET code writers: procedure and Page_Load skeletons, server script blocks, the
// ErrorPage directive, data-binding and event snippets, namespace blocks and the block wraps. Each
// writes at the caret of the active editor, around the selection where it takes one.
#pragma once

#include <QString>

// The code language ("VB", "C#" or empty) that the namespace and procedure assistants read; set by the
// tree's VB and C# group actions while they run.
extern QString gCodeLanguage;

namespace mdlTree {

// Skeletons around the selection (re-selected afterwards) or, with none, around empty lines that take
// the caret.
void InsertGenericSubVB();        // "Generic(VB)"
void InsertGenericMethodCSharp(); // "Generic(C#)"
void InsertPageLoadVB();          // "Page_Load (VB)"
void InsertPageLoadCSharp();      // "Page_Load (C#)"
void InsertScriptBlockVB();       // "VB Header"
void InsertScriptBlockCSharp();   // "C# Header": tags in the insertion blue
void InsertIsPostBack();          // "Page.IsPostBack (If/Then)"

// "Page ErrorPage": the attribute added to the page directive (or a new directive as the first line),
// its path selected.
void InsertErrorPage();

// Snippets with their placeholder selected, in the insertion blue.
void InsertDataBinderEval();    // "DataBinder.Eval"
void InsertContainerDataItem(); // "Container.DataItem"
void InsertOnClick();           // "Onclick": the colour stays blue for the typed name
void InsertOnServerClick();     // "OnServerClick": as Onclick

// "Namespace" under "VB" or "C#": the block with its name selected; sets gCodeLanguage.
void InsertNamespaceVB();
void InsertNamespaceCSharp();

// The opening tag and a line break, the selection and a line break, the closing tag (tags in
// &HF400FF); the selection is selected again, or the caret moves back step + 1.
void WrapSelectionBlock(qint16 step, const QString& openTag, const QString& closeTag);
void WrapServerComment(); // "Comment"
void WrapLiteral();       // "Literal"
void WrapPanel();         // "Panel"
void WrapPlaceholder();   // "Placeholder"

} // namespace mdlTree
