// The code library's commands (a family of the main frame): the Code Librarian and Insert Code into
// Library, from the Insert menu, the command bars and the editor's right-click menus.
#pragma once

#include "commands/FrameFamily.h"

class CodeLibraryCommands : public FrameFamily<CodeLibraryCommands> {
public:
    // Insert > Code Library by item index: 0 the Code Librarian, 1 Insert Code into Library; an error
    // gives the focus back to the editor and reports nothing.
    void mnuCodeBank(int Index);
    // With a selection: the Code Librarian in add mode, the selection as the new snippet's code.
    void InsertCode();
    // The hidden Insert menu's Code Library items.
    void BuildCodeLibraryMenu();

protected:
    ~CodeLibraryCommands() = default;
};
