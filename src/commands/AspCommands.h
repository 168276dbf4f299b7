// The ASP menu (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

class AspCommands : public FrameFamily<AspCommands> {
public:
    void mnuUnderASP(int index);
    void mnuUnderASPConvert(int index);
    void mnuUnderConnection(int index);
    void mnuOScript();
    void mnuCScript();
    void mnuSurround();
    void ASPSurround();
    // Insert > Date/Time (ASP): the date assistant writes at the caret kept here.
    void mnuDateTime();

protected:
    ~AspCommands() = default;
};
