// The file list: the files of Path that match Pattern, sorted with case ignored. Pattern holds one or
// more masks separated by ";" ("*.jpg;*.gif"), matched with case ignored; "*.*" matches every name.
// Names that start with "." are hidden. FileName is the highlighted file's name (empty when none).
// A click highlights a file and fires Click (as do the arrow keys); SetPath raises 76 for a folder that
// is not there, and 68 when its whole drive has gone (see DriveListBox.h).
#pragma once

#include "platform/Controls.h"

#include <QListWidget>

namespace vb {

class FileListBox : public ViewControl<QListWidget> {
public:
    explicit FileListBox(QWidget* parent = nullptr);
    // The folder listed, without a trailing "/" (except "/" itself).
    QString Path() const { return m_path; }
    void SetPath(const QString& path); // fires PathChange when the folder changes
    QString Pattern() const { return m_pattern; }
    void SetPattern(const QString& pattern); // fires PatternChange when it changes
    QString FileName() const;
    // A name highlights that file (none when it is not listed); a path with a folder sets Path first;
    // a mask ("*" or "?") sets Pattern instead.
    void SetFileName(const QString& name);
    int ListCount() const { return count(); }
    QString List(int index) const;
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index); // fires Click
    // Reads the folder again.
    void Refresh();
    Event PathChange, PatternChange;

private:
    void fill();
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    int m_silent = 0;
};

} // namespace vb
