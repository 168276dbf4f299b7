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
    // The program folder, without a trailing "/": $WEBRIX_HOME when set; else the executable's folder
    // when it holds common/; else the per-user data folder, seeded from the installed data on first use.
    QString Path() const;
    // Forgets the resolved folder (tests change $WEBRIX_HOME between cases).
    void ResetPath();

private:
    mutable QString m_path;
};

AppObject& App();

// The TEMP folder: $TEMP, else $TMPDIR, else /tmp (no trailing "/").
QString TempFolder();

// The product's own folder inside TempFolder(), "WebrixTmp", created for this user alone (mode 0700);
// a name held by a symlink, a file or another user's folder is never used. Created on demand.
QString ProductTempFolder();
// Deletes the product's temporary folder with its files (and nothing outside it).
void RemoveProductTempFolder();

} // namespace vb
