// The server encoder calls (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

class EncodingCommands : public FrameFamily<EncodingCommands> {
public:
    void doHTMLEncode();
    void DoURLEncode();

protected:
    ~EncodingCommands() = default;
};
