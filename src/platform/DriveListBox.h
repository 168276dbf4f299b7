// The drive list. Here a "drive" is a folder the user starts from: the home folder first, then "/".
// Drive is the drive's folder; a path given to SetDrive picks the drive that holds it (the home folder
// for anything inside it). A drive whose folder has gone raises 68 ("Device unavailable") when code
// chooses it; a user's pick of it only fires Change, whose handler meets the error on its next step.
#pragma once

#include "platform/Controls.h"

#include <QComboBox>
#include <QStringList>

namespace vb {

// The drives in list order (the home folder, then "/"; one entry when they are the same folder).
QStringList DriveFolders();
// The drive that holds path: the home folder for a path inside it, else "/".
QString DriveOf(const QString& path);
// A path made absolute (relative paths start at the current folder) and clean: "/" between folders,
// no trailing "/" except for "/" itself.
QString CleanFolderPath(const QString& path);
// Raises 68 when path's drive has gone, 76 when path itself is no folder.
void CheckFolderExists(const QString& path);

class DriveListBox : public Control<QComboBox> {
public:
    explicit DriveListBox(QWidget* parent = nullptr);
    QString Drive() const;
    // Chooses the drive that holds path; fires Change when the drive changes.
    void SetDrive(const QString& path);
    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index); // as SetDrive with that entry
    Event Change;

private:
    void choose(int index);
    int m_silent = 0;
};

} // namespace vb
