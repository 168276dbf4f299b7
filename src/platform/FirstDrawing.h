// Work a window's first drawing does not need waits for it: while the program starts, what a pane fills
// in from a file or a database (a tree read through a driver) is done once the main window has been drawn,
// so that the user sees the window first. At any other time the work runs at once.
#pragma once

#include <QObject>
#include <QWindow>
#include <functional>

namespace vb::FirstDrawing {

// The start routine says the main window's first drawing is to come (true) and, once it has been drawn or
// will not be, that it is over (false): the work that waited runs then, in the order it was given.
void SetPending(bool pending);
bool Pending();

// Runs work once window has been exposed by the window system and drawn, or after a second when it is not
// (at once without a window); work given a window that goes first does not run.
void WhenDrawn(QWindow* window, std::function<void()> work);

// Ends the pending first drawing once window has been exposed by the window system and drawn, or after a
// second when it is not (a window shown minimised, or a display that shows nothing).
void EndWhenExposed(QWindow* window);

// Runs work at once, or while the first drawing is pending once it is over; work whose context has gone by
// then does not run.
void After(QObject* context, std::function<void()> work);

} // namespace vb::FirstDrawing
