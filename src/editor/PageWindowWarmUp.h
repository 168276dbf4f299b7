// What every first page window of a session needs, readied while the splash shows, once the frame has
// been made (or, with no frame made ahead, once the frame has been drawn): the source view's code, the
// editor font the settings hold with its shaping in plain and bold, the completion patterns, and the
// choice list's font and icons. The first open then costs what later ones cost. Nothing
// is shown: the views are drawn into pictures, never onto the screen, and go at once.
#pragma once

class QObject;

namespace PageWindowWarmUp {

// Runs the steps, each in an event-loop turn of its own, while context lives; once per session.
void Start(QObject& context);

} // namespace PageWindowWarmUp
