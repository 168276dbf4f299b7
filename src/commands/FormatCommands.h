// The Format menu: tag pairs around the selection and a few plain writes (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

class FormatCommands : public FrameFamily<FormatCommands> {
public:
    // Format wraps: bold, italic, the alignments and centring are whole commands (the tag tree calls
    // some of them); the menu items' handlers only call them.
    void Bold();
    void Italics();
    void AlignLeft();
    void AlignRight();
    void Center();
    void Full();
    void mnuFontBold_Click();
    void mnuFontItalics_Click();
    void mnuFormatUnderline_Click();
    void mnuTextAlignLeft_Click();
    void mnuTextAlignCenter_Click();
    void mnuTextAlignRight_Click();
    void mnuFull_Click();
    void mnuHeaderUnder_Click(int Index);   // H1 .. H6 for 0 .. 5
    void mnuFontSizeUnder_Click(int Index); // font size 1 .. 6 for 0 .. 5
    void mnuTextLine_Click();
    void mnuTextFull_Click();
    void mnuTextPre_Click();
    void mnuTextBlock_Click();
    void mnuDIRBreak_Click();
    void mnuFPChange_Click();
    void mnuTextSup_Click();
    void mnuTextSub_Click();
    void mnuTextComment_Click();
    // The font colour: the selection wrapped in a font tag of the chosen colour and shown in it
    // (FormatCommands_FontColor.cpp).
    void mnuTextFontColor_Click();

protected:
    ~FormatCommands() = default;
};
