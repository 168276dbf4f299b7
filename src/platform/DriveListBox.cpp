/*
 * Offers the home folder and "/" as drives and gives the path helpers that the folder list shares.
 * Paths are made absolute and clean first, then matched to a drive by their text alone; the disk
 * is asked only where a missing folder must raise. SetDrive() and SetListIndex() both end in
 * choose(), whose index change sets off Change through the combo box's signal.
 */
#include "platform/DriveListBox.h"

#include "platform/VbError.h"

#include <QDir>
#include <QFileInfo>

namespace vb {

QStringList DriveFolders() {
    const QString home = CleanFolderPath(QDir::homePath());
    QStringList drives{home};
    if (home != QStringLiteral("/")) drives.append(QStringLiteral("/"));
    return drives;
}

QString DriveOf(const QString& path) {
    const QString clean = CleanFolderPath(path);
    const QString home = DriveFolders().first();
    // The added "/" keeps /home/user2 from counting as inside /home/user.
    if (clean == home || clean.startsWith(home + QLatin1Char('/'))) return home;
    return QStringLiteral("/");
}

QString CleanFolderPath(const QString& path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path.isEmpty() ? QStringLiteral(".") : path));
}

void CheckFolderExists(const QString& path) {
    const QString clean = CleanFolderPath(path);
    if (QFileInfo(clean).isDir()) return;
    // Asked only once the folder is known to be missing, to tell a lost drive from a lost folder.
    if (!QFileInfo(DriveOf(clean)).isDir()) Raise(errDeviceUnavailable);
    Raise(errPathNotFound);
}

DriveListBox::DriveListBox(QWidget* parent) : Control<QComboBox>(parent) {
    setEditable(false);
    ++m_silent;
    addItems(DriveFolders());
    setCurrentIndex(std::max(0, findText(DriveOf(QDir::currentPath()))));
    --m_silent;
    // A user's pick changes the drive even when its folder has gone: the Change handler meets that.
    QObject::connect(this, qOverload<int>(&QComboBox::currentIndexChanged), [this] {
        if (!m_silent && Change) Deliver(this, "Change", Change);
    });
}

QString DriveListBox::Drive() const {
    return currentText();
}

void DriveListBox::SetDrive(const QString& path) {
    choose(findText(DriveOf(path)));
}

QString DriveListBox::List(int index) const {
    return index >= 0 && index < count() ? itemText(index) : QString();
}

void DriveListBox::SetListIndex(int index) {
    if (index < 0 || index >= count()) Raise(errInvalidProperty);
    choose(index);
}

void DriveListBox::choose(int index) {
    // Tested before the comparison below, so choosing the current drive again still raises when
    // its folder has gone.
    if (index < 0 || !QFileInfo(itemText(index)).isDir()) Raise(errDeviceUnavailable);
    if (index == currentIndex()) return;
    setCurrentIndex(index); // fires Change
}

} // namespace vb
