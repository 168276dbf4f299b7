// Sizes of a form beside those of Form.h: the client's size set from code, and whether code gave the
// window's outer height.
#pragma once

namespace vb {

class Form;

// Sizes the client area, where the controls are, whatever frame a desktop puts around it: for a form
// whose code fits it to its controls.
void SetClientSize(Form& form, int widthTwips, int heightTwips);
// True when code has given the window's outer height since it loaded (SetHeight, Move with a height): a
// desktop's title bar and borders then come out of that height.
bool OuterHeightFromCode(const Form& form);

} // namespace vb
