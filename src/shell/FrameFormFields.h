// The frame's form-field scan (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

#include <QString>

class FrameFormFields : public FrameFamily<FrameFormFields> {
public:
    // The field lists of the request assistant, the focus dialog and the tab-order dialog, filled from
    // the Name values of the document's INPUT, TEXTAREA, SELECT and OPTION tags.
    void GetFormFields();
    void IsFormField(const QString& span);
    void DoFields();
    QString gFieldTagText; // the tag IsFormField was given last
    void GetVariablesMain();
    void GetVariablesMain2();
    void GetVariablesMain3();
    void GetVariablesMain4();
    void GetVariablesMain5();

protected:
    ~FrameFormFields() = default;
};
