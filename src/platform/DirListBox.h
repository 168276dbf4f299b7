// The folder list: the folders from the path's drive down to Path, then Path's subfolders (names that
// start with "." are hidden; sorted with case ignored).
//
// List(i) for i from 0 to ListCount - 1 is the full path of subfolder i; List(-1) is Path, List(-2) its
// parent, and so on up to the drive. ListIndex is -1 while no subfolder is highlighted. A click
// highlights a row and fires Click (as do the arrow keys); a double-click or Enter opens the row's folder:
// Path changes and Change fires. SetPath raises 76 for a folder that is not there, and 68 when its whole
// drive has gone (see DriveListBox.h).
#pragma once

#include "platform/Controls.h"

#include <QListWidget>
#include <QStringList>

namespace vb {

class DirListBox : public ViewControl<QListWidget> {
public:
    explicit DirListBox(QWidget* parent = nullptr);
    // The folder shown open, without a trailing "/" (except "/" itself).
    QString Path() const { return m_path; }
    // Fires Change when the folder changes.
    void SetPath(const QString& path);
    int ListCount() const { return static_cast<int>(m_subfolders.size()); }
    QString List(int index) const;
    int ListIndex() const;
    void SetListIndex(int index); // fires Click
    // Reads the folders again.
    void Refresh();
    Event Change;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fill();
    void openRow(int row);
    QString m_path;
    QStringList m_ancestors; // from the drive down to m_path
    QStringList m_subfolders;
    int m_silent = 0;
};

} // namespace vb
