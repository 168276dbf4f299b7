// The form field validation script (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

#include <QString>
#include <QStringList>
#include <functional>

class ValidationCommands : public FrameFamily<ValidationCommands> {
public:
    void AddValidation();
    // Scans the active document's form fields and returns the names as the focus dialog's field list
    // then holds them (document order, no repeats). The form-field scan installs it; unset, the
    // document counts as having no fields.
    std::function<QStringList()> ScanFormFieldNames;

protected:
    ~ValidationCommands() = default;
};
