// The picture-format readers Qt keeps as plugins are loaded on a thread of their own while the program
// starts: the first picture file read (a style's picture) otherwise loads every one of them, on the
// user-interface thread, before the frame can be drawn. Loading them twice is harmless: Qt keeps one of
// each, and hands them to the user-interface thread.
#pragma once

namespace vb::ImageFormats {

// Starts loading them (the application object must exist); again, or once loaded, does nothing.
void StartLoading();
// Returns once the loading started has ended (at once when none was started).
void WaitUntilLoaded();

} // namespace vb::ImageFormats
