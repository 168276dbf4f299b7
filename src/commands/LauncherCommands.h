// The menu items that only open an assistant (the Insert, Format and Web Page menus); a family of the
// main frame.
#pragma once

#include "commands/FrameFamily.h"

class LauncherCommands : public FrameFamily<LauncherCommands> {
public:
    void mnuInsertAnchor_Click();
    void mnuInsertLink_Click();
    void mnuInsertMailto_Click();
    void mnuInsertImage_Click();
    void ImageSelect();
    void mnuWebImage_Click();
    void mnuInternational_Click();
    void mnuFocus_Click();
    void mnuTabs_Click();
    void mnuFormsAssistant_Click();
    void mnuInsertFormContents_Click();
    void mnuFormatAssistant_Click();
    void mnuPick_Click();
    void mnuSafe_Click();
    // The SELECT builder on its own, without the ADO assistant.
    void ShowSqlBuilder();

protected:
    ~LauncherCommands() = default;
};
