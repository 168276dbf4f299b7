// The pictures of a window made before it shows, drawn ahead: each button's picture at the size the button
// shows it, in the normal and the disabled look (which of the two a button shows is settled only as the
// window loads). The window's first drawing then finds them drawn instead of reading and drawing each
// picture file on its way to the screen.
#pragma once

class QWidget;

namespace vb {

void DrawButtonPicturesAhead(const QWidget& window);

} // namespace vb
