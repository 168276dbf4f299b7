// Create Table From Text (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

#include <QString>

class TableFromTextCommands : public FrameFamily<TableFromTextCommands> {
public:
    void mnuCreateTable_Click();
    void TableFromText();
    QString FormatCells(const QString& line);

protected:
    ~TableFromTextCommands() = default;
};
