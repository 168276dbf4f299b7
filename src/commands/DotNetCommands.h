// The ASP.NET page skeletons (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

class DotNetCommands : public FrameFamily<DotNetCommands> {
public:
    void doASPNetVB();
    void doASPNetCSharp();
    void doDotNetForm();

protected:
    ~DotNetCommands() = default;
};
