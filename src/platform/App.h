// The application object: title, version, program folder and the temporary folders.
#pragma once

#include <QString>

namespace vb {

struct AppObject {
    QString Title = QStringLiteral("Webrix");
    QString EXEName = QStringLiteral("webrix");
    int Major = WEBRIX_VERSION_MAJOR;
    int Minor = WEBRIX_VERSION_MINOR;
    int Revision = WEBRIX_VERSION_REVISION;
    // The program folder, without a trailing "/", always the user's own: $WEBRIX_HOME when set; else
    // $XDG_DATA_HOME/webrix (~/.local/share/webrix), seeded from the shipped data (the build's share/webrix,
    // or the installed one) and topped up with shipped files it lacks at later starts. The user's files
    // that earlier runs left beside the executable are carried over once.
    QString Path() const;
    // Forgets the resolved folder (tests change $WEBRIX_HOME between cases).
    void ResetPath();
    // When the folder cannot take files (a read-only home), Path() is a copy of it (the user's files and
    // the shipped data) in ProductTempFolder(), gone when the program ends: the sentence that says so,
    // naming the folder, returned once (empty when Path() is the folder itself).
    QString TakeSessionCopy();

private:
    mutable QString m_path;
    mutable QString m_sessionCopy;
};

AppObject& App();

// Once for a program folder: copies the user's files that earlier runs left in exeDir (profiles, code
// library, ...) into folder, where it lacks them. Only regular files of this user's own are taken, never
// a link or another user's file; the copies are readable by the user alone.
void CarryOverOnce(const QString& exeDir, const QString& folder);

// The TEMP folder: $TEMP, else $TMPDIR, else /tmp (no trailing "/").
QString TempFolder();

// The product's own folder inside TempFolder(), "WebrixTmp", created for this user alone (mode 0700);
// a name held by a symlink, a file or another user's folder is never used. Created on demand.
QString ProductTempFolder();
// Deletes the product's temporary folder with its files (and nothing outside it), the fallback one too,
// unless another running program uses it.
void RemoveProductTempFolder();
// At a start: deletes the temporary folders that programs which ended without a quit left (those no
// running program uses).
void RemoveLeftTempFolders();

// The user's private folder for the instance lock and the hand-off channel: $XDG_RUNTIME_DIR/webrix when
// $XDG_RUNTIME_DIR is the user's own and closed to others; else TempFolder()/webrix-<uid>, created with
// mode 0700 and used only when it is a real folder of this user's; when that name is held by another user
// or a symlink, a folder of a unique name (so that no one else can block or overhear the hand-off).
QString RuntimeFolder();
// Removes the runtime folder when nothing is left in it (run at exit).
void ReleaseRuntimeFolder();

} // namespace vb
