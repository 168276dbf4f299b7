// What the last change of a rich-text box's text brought with it.
#pragma once

namespace vb {

class RichTextBox;

// Whether the last change of box's text brought formats of its own: a write by code in a format set for it
// beforehand (a Sel... setter with nothing selected), or an undo or redo putting formats back. Typed text,
// a plain write, a paste and a new whole text take the formats around them.
bool WroteOwnFormat(const RichTextBox& box);

} // namespace vb
