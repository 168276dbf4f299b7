#include "platform/FontConfiguration.h"

#include "platform/BackgroundStep.h"

#include <fontconfig/fontconfig.h>

namespace vb::FontConfiguration {

namespace {

BackgroundStep g_reading;

} // namespace

void StartReading() {
    // No thread to be had: the first text reads it, as it would have.
    g_reading.Start([] { FcInit(); });
}

void WaitUntilRead() {
    g_reading.Wait();
}

} // namespace vb::FontConfiguration
