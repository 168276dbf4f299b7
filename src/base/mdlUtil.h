// Small helpers for file paths and one confirmation box. Paths are native: "/" separates folders and
// a relative path reads "./x" or "../x".
#pragma once

#include <QString>

namespace mdlUtil {

// The text followed by "/" unless it already ends in one ("" gives "/").
QString AddTrailingBackslash(const QString& text);
// The program folder with a trailing "/".
QString AppFolder();
// Yes/No box titled "Please Confirm!" with the exclamation icon; True for Yes.
bool ConfirmYesNo(const QString& prompt);
// The extension of the last component, dot included ("" when none, or when it holds a blank).
QString FileExtension(const QString& path);
// The text at a zero-terminated 8-bit address, as a string.
QString AnsiToString(const char* address);
// The path of toPath relative to the folder fromFolder ("./img/a.gif", "../a.gif"); toPath unchanged
// when the two cannot be related.
QString RelativePathTo(const QString& fromFolder, const QString& toPath);
// The name (no folder) of the file or folder at path as stored on disk, taken literally; "" when none.
QString LongFileName(const QString& path);
// The path without its last component ("/" stays); for "" a message and "".
QString FolderOfFile(const QString& path);
// The part of folder below base (a folder, with or without its trailing "/"): "" for base itself, the
// rest of the path for a folder inside it ("img/small"), the whole folder for one outside it or when
// base is empty. Never a path cut at a place that is no folder boundary.
QString FolderBelow(const QString& folder, const QString& base);
// The text up to its first zero character.
QString TrimAtNul(const QString& text);

} // namespace mdlUtil
