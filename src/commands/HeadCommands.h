// The page head's commands: meta tags and style sheets (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

class HeadCommands : public FrameFamily<HeadCommands> {
public:
    void DoKeywords();
    void DoDescription();
    void DoAuthor();
    void DoRefresh();
    void mnuNoCache_Click();
    void mnuInsertStyleEmbed_Click();
    void InsertLink();
    void InsertStyle();
    void mnuCreate_Click();
    void mnuMetaTagAssistant_Click();

protected:
    ~HeadCommands() = default;
};
