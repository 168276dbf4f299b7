// The command-state routines: enabled and checked flags of the command bars' tools, band visibility.
#pragma once

#include <QString>

namespace mdlEditFunctions {

void SetViewMenuCheck(const QString& tool, int mode); // 1 check, 2 clear, other: invert
void SetBandVisible(const QString& band, int mode);   // 1 show, 2 hide, other: invert
void EnableBandTool(const QString& band, const QString& tool, bool enabled);
void EnableBandTools(const QString& band, bool enabled); // all but miWebrixToolbox and miDataMgr
void EnableSave(bool enabled);
void EnableEditorCommands(bool enabled);

} // namespace mdlEditFunctions
