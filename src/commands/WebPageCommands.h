// The Web Page menu and the whole-document passes behind it (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

#include <QString>
#include <functional>

namespace vb {
class ListBox;
}

class WebPageCommands : public FrameFamily<WebPageCommands> {
public:
    // The Web Page menu (by item index) and the whole-document passes behind it.
    void mnuUnderWebPage_Click(int Index);
    void View();
    void TotalClean();
    void Clean13();
    void SearchTab();
    void Search3();
    void DoWordWrap();
    void SetTagCase(int mode); // 1 lower, 2 upper
    void TagzLower();
    void TagzUpper();
    // The Go To Line Number command: word wrap off, then the Go To dialog.
    void GoToLineNumber();
    // Adds the document's absolute link targets (addresses beginning with "http") to the links list.
    void ListLinks(vb::ListBox& List1);
    // The Convert items of the Web Page menu.
    void mnuCnvrt_Click();
    void mnuExtToHTML_Click();
    void mnuHTMLtoIntl_Click();
    void mnuTxtToHTML_Click();
    // Windows of later subsystems that these commands open: the tag stripper, given the active
    // document's file, and the publish dialog. Nothing happens while a hook is not set.
    std::function<void(const QString& path)> ShowTagStripper;
    std::function<void()> ShowPublishDialog;

protected:
    ~WebPageCommands() = default;
};
