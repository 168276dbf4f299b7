// The frame's writing helpers: saving and re-selecting the selection around a wrap, fixed colours (each
// the writing wing's step under the frame's name; see writing/WriteStep.h). A family of the main frame.
#pragma once

#include "commands/FrameFamily.h"

#include <QtGlobal>

class FrameHighlight : public FrameFamily<FrameHighlight> {
public:
    void PreHighlight();
    // Selects the saved selection again: where the open write step wrote it back, else searched from the
    // saved caret.
    void Highlight();
    // Selects gHighlightText, searched without regard to case from the saved caret.
    void FindAndHighlight();
    void ColorBlack();
    void ColorTable();
    void Underline();
    void SubColor();
    void SubBold();
    void TableStart();
    void TableEnd();
    void CenterStart();
    void CenterEnd();
    void Unorder();
    void Order();
    void BoldStart();
    void EndBold();
    void colorBold();
    void ColorForms();
    qint32 gScanPos = 0;
    qint32 gScanEnd = 0;
    qint32 gScanColor = 0;

protected:
    ~FrameHighlight() = default;
};
