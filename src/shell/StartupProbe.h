// For the start-up benchmark only: with WEBRIX_STARTUP_TIMES set, the program prints on its standard
// output when the splash's wait began and ended and when the frame's first drawing was asked for
// (monotonic clock, nanoseconds). Without the variable it does nothing.
#pragma once

namespace StartupProbe {

void SplashWaitBegins();
void SplashWaitEnds();
void FrameDrawn();

} // namespace StartupProbe
