// The font of a page window's source view, as the options give it.
#pragma once

class QString;

namespace vb {
class RichTextBox;
}

// The whole of box takes the editor font and size of the options. With no font chosen the page shows in
// the desktop's fixed-width font; the stored name stays empty.
void ApplyEditorFont(vb::RichTextBox& box);
// The same with the font given (an empty name: the desktop's fixed-width font; a size of 1 or less: none).
void ApplyEditorFont(vb::RichTextBox& box, const QString& name, int size);
