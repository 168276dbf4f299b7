// The buttons a form's Enter and Escape keys click, wherever the focus is on the form.
#pragma once

class QWidget;

namespace vb {

class CommandButton;

// The button of window that Enter (its default button) or Escape (its cancel button) clicks: visible and
// enabled; null when there is none.
CommandButton* DialogButton(QWidget* window, bool enter);

} // namespace vb
