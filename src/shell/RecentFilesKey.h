// Preparing the recent-files key at start-up: created on the first run, cleaned on every later one
// (at most four entries that still name existing, distinct files).
#pragma once

#include <QString>
#include <QStringList>

namespace RecentFilesKey {

// HKEY_CURRENT_USER path of the key: the subkey "MRU" beside the section "Settings".
QString Path();

// Creates the key (MaxCount 8, Count 8, File1..File8 " ") or cleans it; errors are reported with
// "Form Name: frmMain" / "Proc Name: CheckMRUKey" and start-up goes on.
void CheckMRUKey();
void CleanRecentFilesKey();
// True when no file is at path (or looking fails), or path is already among kept (exact compare).
bool IsStaleRecentFile(const QStringList& kept, const QString& path);

} // namespace RecentFilesKey
