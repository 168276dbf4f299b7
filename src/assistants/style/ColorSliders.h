// The red, green and blue sliders with which the body colour picker and the style-sheet builder's colour
// tab mix a colour, and the six colour swatches beside them that set the sliders with a double-click.
#pragma once

#include "platform/VbColor.h"

#include <functional>

class QWidget;
namespace vb {
class HScrollBar;
class TextBox;
} // namespace vb

namespace ColorSliders {

struct Swatch {
    const char* name; // the caption, and the box's name after "txt" ("txtBlack")
    int red, green, blue;
};
inline constexpr Swatch kSwatches[] = {{"Black", 0, 0, 0},  {"White", 255, 255, 255},
                                       {"Red", 255, 0, 0},  {"Green", 0, 255, 0},
                                       {"Blue", 0, 0, 255}, {"Purple", 255, 0, 255}};

// Swatch i as a read-only box named "txt" + its name, showing the name centred on its colour;
// doubleClicked runs on a double-click.
vb::TextBox* MakeSwatch(QWidget* parent, int i, int left, int top, int width, int height,
                        std::function<void()> doubleClicked);

class Sliders {
public:
    // hsbRed, hsbGreen and hsbBlue on parent under their labels "&Red", "&Green" and "&Blue", one row each
    // from top: 0 to 255, large step 15.
    Sliders(QWidget* parent, int left, int top, int width);
    vb::HScrollBar* hsbRed;
    vb::HScrollBar* hsbGreen;
    vb::HScrollBar* hsbBlue;

    // Runs moved on every change of a slider and every move while one is dragged.
    void OnMove(const std::function<void()>& moved);
    vb::OleColor Color() const;
    // Sets red, then blue, then green (each that moves runs the handler); true when any moved.
    bool Set(int red, int green, int blue);
};

} // namespace ColorSliders
