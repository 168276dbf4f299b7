// The system's font configuration (its files and the font lists they name) is read on a thread of its
// own while the program's start-up goes on, so that the first text measured or drawn does not wait for
// the whole of it. Reading it twice is harmless: the font library keeps one copy.
#pragma once

namespace vb::FontConfiguration {

// Starts reading it; again, or once it has been read, does nothing.
void StartReading();
// Returns once the reading started has ended (at once when none was started).
void WaitUntilRead();

} // namespace vb::FontConfiguration
