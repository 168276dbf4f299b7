// The JavaScript menu (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

class QMenu;

class JavaScriptCommands : public FrameFamily<JavaScriptCommands> {
public:
    void DoJs();
    void DoInsertDynamic();
    void DoMouseStatus();
    void DoWithFunctionOnMouseOver();
    void DoWithFunctionOnMouseOut();
    void mnuInsertScript_Click();
    void mnuInsertDynamic_Click();
    void mnuMouseStatus();
    void mnuJavaMouseOver_Click();
    void mnuJavaMouseOut_Click();
    void mnuInsertJavaFor_Click();
    void mnuInsertJavaFunction_Click();
    void mnuInsertJavaIf_Click();
    void mnuInsertJavaElse_Click();
    void mnuInsertJavaWhile_Click();
    void mnuInsertJavaWith();
    void mnuOpenAssist_Click();
    // Nav Bar: gSavedSelStart := the caret, then the rollover generator's count dialog (frmGen1)
    void ShowRolloverGenerator();
    QMenu* mnuInsertJava = nullptr;

protected:
    void buildJavaScriptMenu();
    ~JavaScriptCommands() = default;
};
