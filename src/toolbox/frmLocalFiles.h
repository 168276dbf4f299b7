// The Local tab of the docked toolbox: a drive list above a splitter that holds the folder list over the
// file list, which shows the file types chosen in the options. A double-click or Enter on a file opens
// it in a new editor window; a right-click offers Delete and Refresh.
#pragma once

#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/FileListBox.h"
#include "platform/Form.h"
#include "toolbox/TP_WinSplit.h"

#include <QList>

class QMenu;
class QAction;

class frmLocalFiles : public vb::Form, public vb::DefaultInstance<frmLocalFiles> {
    Q_OBJECT
public:
    frmLocalFiles();

    vb::DriveListBox* Drive1;
    TP_WinSplit* split;
    vb::DirListBox* Dir1;   // tag "HI": the upper part
    vb::FileListBox* File1; // tag "Lo": the lower part
    QMenu* mnuFile;
    QList<QAction*> mnuUnderFile; // 0 "&Delete", 1 "&Refresh"

    // Points the drive and folder lists at the working folder of the options; the home folder when it
    // is empty or not there.
    void SetDrive();
    // Opens the file selected in File1 in a new editor window.
    void LoadMyFiles();
    // File1 takes the pattern and reads its folder again.
    void SetPattern(const QString& pattern);
    void DirPosition() {}
    void ArrangePane();

    void Form_Load() override;
    void Form_Resize() override;
    void Drive1_Change();
    void Dir1_Change();
    void File1_DblClick();
    void File1_KeyPress(int& KeyAscii);
    void File1_MouseDown(int Button, int Shift, float X, float Y);
    void mnuUnderFile_Click(int Index);
    // The full path of the file selected in File1 (empty when none is selected).
    QString SelectedPath() const;
};
