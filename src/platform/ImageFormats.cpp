#include "platform/ImageFormats.h"

#include "platform/BackgroundStep.h"

#include <QCoreApplication>
#include <QImageReader>

namespace vb::ImageFormats {

namespace {

BackgroundStep g_loading;

} // namespace

void StartLoading() {
    if (!QCoreApplication::instance()) return;
    // Asking which formats can be read loads every reader. No thread to be had: the first picture loads
    // them, as it would have.
    if (g_loading.Start([] { QImageReader::supportedImageFormats(); }))
        qAddPostRoutine(WaitUntilLoaded); // no thread is left loading once the application is gone
}

void WaitUntilLoaded() {
    g_loading.Wait();
}

} // namespace vb::ImageFormats
