// The command-state routines (enabled and checked flags of the command bars' tools, band visibility)
// and the snippets of the ASP Code toolbar.
#pragma once

#include <QHash>
#include <QString>

namespace mdlEditFunctions {

void SetViewMenuCheck(const QString& tool, int mode); // 1 check, 2 clear, other: invert
void SetBandVisible(const QString& band, int mode);   // 1 show, 2 hide, other: invert
void EnableBandTool(const QString& band, const QString& tool, bool enabled);
// All but miWebrixToolbox and miDataMgr; a tool named in own takes its own state instead. Each tool is
// set once: a toolbar button switched on and off again in one pass lays the frame's toolbars out again.
void EnableBandTools(const QString& band, bool enabled, const QHash<QString, bool>& own = {});
void EnableSave(bool enabled);
void EnableEditorCommands(bool enabled);

// ---- the ASP Code toolbar: VBScript building blocks written at the caret of the active editor.
// Each does nothing when no editor window is open and gives the editor the focus when it is done.
void InsertIfThenElse();
void InsertDoWhile();
void InsertForNext();
void CommentLines();
void UncommentLines();
void InsertScriptOpen();
void InsertScriptClose();
void InsertResponseWrite();
void DeleteAroundSelection();
// The toolbar's two assistant launchers: Select Case (modal, with or without an editor window) and the
// server object assistant (modeless, only over an editor window).
void ShowSelectCaseAssistant();
void ShowObjectAssistant();
// Selects word, searched without regard to case from the 1-based start (1 when start is 0); nothing
// changes when it is not found.
void SelectPlaceholder(const QString& word, qsizetype start);

} // namespace mdlEditFunctions
