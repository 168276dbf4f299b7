// Special characters and section tags (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

class SpecialCommands : public FrameFamily<SpecialCommands> {
public:
    void mnuSpecialNon_Click();
    void mnuSpecialAmp_Click();
    void mnuSpecialTM_Click();
    void mnuInsertSpecialReg_Click();
    void mnuSpecialCopyright_Click();
    void mnuSpecialRight_Click();
    void mnuSpecialLeft_Click();
    void DoBreak();
    void mnuTagLine_Click();
    void mnuTagPara_Click();
    void mnuTagHR_Click();

protected:
    ~SpecialCommands() = default;
};
