// The frame's whole-document colouring (a family of the main frame).
#pragma once

#include "commands/FrameFamily.h"

#include <QString>

class FrameColouring : public FrameFamily<FrameColouring> {
public:
    // RecolorDocument keeps the changed state and the caret. While the formats stand as the last colouring
    // left them, it colours again only around what the text's changes since then wrote, which gives what
    // the whole pass gives. NewColorTags freezes the view and shows the
    // hourglass around ColorAllTags, which tidies the list tags, colours the server script blocks
    // (ASPColor) and every "<...>" span by its leading characters (IsTag), in one pass.
    void RecolorDocument();
    void NewColorTags();
    void ColorAllTags();
    // Colours the current selection as the tag span would be coloured (nothing for an unknown tag).
    void IsTag(const QString& span);
    void ASPColor();
    void TagStart();

protected:
    ~FrameColouring() = default;
};
