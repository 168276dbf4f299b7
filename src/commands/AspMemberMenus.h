// The member menus that complete ASP code at the caret (a family of the main frame). A menu array is a
// list of items named "array(index)".
#pragma once

#include "commands/FrameFamily.h"

#include <QList>
#include <QString>

class QMenu;
class QAction;

class AspMemberMenus : public FrameFamily<AspMemberMenus> {
public:
    QMenu* mnuConnection = nullptr;
    QMenu* mnuRecordset = nullptr;
    QMenu* mnuCursors = nullptr;
    QMenu* mnuLockType = nullptr;
    QMenu* mnuFileSystem = nullptr;
    QMenu* mnuServer = nullptr;
    QMenu* mnuCreateObject = nullptr;
    QMenu* mnuVBDateTime = nullptr;
    QMenu* mnuVar = nullptr;
    QMenu* mnuSetVar = nullptr;
    QMenu* mnuResponseContent = nullptr;
    QMenu* mnuRequestContent = nullptr;
    QList<QAction*> mnuUnderConnMeth, mnuUnderConnProp, mnuUnderMeth, mnuUnderProp, mnuUnderCursors,
        mnuUnderlock, mnuUnderFSOFile, mnuunderFolder, mnuUnderInfo, mnuUnderServer, mnuUnderCreate,
        mnuUnderDateTime, mnuUnderVar, mnuUnderSet, mnuUnderResp, mnuUnderRequestContent;
    void mnuUnderConnMeth_Click(int index);
    void mnuUnderConnProp_Click(int index);
    void mnuUnderMeth_Click(int index);
    void mnuUnderProp_Click(int index);
    void mnuUnderCursors_Click(int index);
    void mnuUnderlock_Click(int index);
    void mnuUnderFSOFile_Click(int index);
    void mnuunderFolder_Click(int index);
    void mnuUnderInfo_Click(int index);
    void mnuUnderServer_Click(int index);
    void mnuUnderCreate_Click(int index);
    void mnuUnderDateTime_Click(int index);
    void mnuUnderVar_Click(int index);
    void mnuSetVar_Click();
    void mnuUnderSet_Click(int index);
    void mnuUnderResp_Click(int index);
    void mnuUnderRequestContent_Click(int index);
    // The web address the Response menu's Redirect item writes.
    static inline const QString kRedirectAddress = QStringLiteral("http://www.example.com/");

protected:
    // The member menus and the JavaScript menu.
    void buildScriptMenus();
    ~AspMemberMenus() = default;
};
