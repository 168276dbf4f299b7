// The table and cell commands (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

class TableCommands : public FrameFamily<TableCommands> {
public:
    void Table();
    void Row();
    void mnuTableBorder_Click();
    void mnuInsertTableColspan_Click();
    void mnuInsertTableRowspan_Click();
    void mnuInsertTableNoWrap_Click();
    void mnuTableVert_Click();
    void mnuTableHor_Click();
    void mnuTableWidth_Click();
    void mnuTableHeight_Click();
    void mnuTableSpace_Click();
    void mnuTablePad_Click();
    void mnuTableBackground_Click();
    void mnuBkgColor_Click();
    // The table cell assistant (modal, on the saved selection and caret) and the table assistant.
    void Cell();
    void mnuTableCell_Click();
    void mnuTableWizard_Click();

protected:
    ~TableCommands() = default;
};
