// The list commands (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

// The Do methods and Dir write the tags, and their Click handlers only forward to them; the DT, DD
// and assistant handlers have no such twin and act directly.
class ListCommands : public FrameFamily<ListCommands> {
public:
    void DoUnOrdered();
    void DoOrdered();
    void DoMenu();
    void DoList();
    void DoListItem();
    void Dir();
    void mnuUn_Click();
    void mnuOrdered_Click();
    void mnuListMenu_Click();
    void mnuListDef_Click();
    void mnuListItem_Click();
    void mnuDIR_Click();
    void mnuListTitle_Click();
    void mnuListDefItem_Click();
    void mnuListAssistant_Click();

protected:
    ~ListCommands() = default;
};
