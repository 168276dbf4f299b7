// The hidden Insert menu's markup items (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

class MarkupMenus : public FrameFamily<MarkupMenus> {
public:
    // The hidden Insert menu's Table (with Cell Attributes), Frames, Meta Tags and StyleSheets items and
    // "Name=".
    void BuildMarkupMenus();

protected:
    ~MarkupMenus() = default;
};
