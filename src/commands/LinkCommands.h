// Links, names and backgrounds (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

class LinkCommands : public FrameFamily<LinkCommands> {
public:
    void mnuInsertName_Click();
    void mnuWebFixed_Click();

protected:
    ~LinkCommands() = default;
};
