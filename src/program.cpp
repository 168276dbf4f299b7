#include "program.h"

#include "platform/FontConfiguration.h"
#include "shell/WebrixApplication.h"
#include "shell/mdlMain.h"

#include <QThreadPool>

#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int webrix_run(int argc, char** argv,
                                                                 long long handedEarly) {
    // The web engine refuses to start its sandbox for root; the browser windows need it running.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The arguments as given: a file name is bytes, which its own list turns into text whatever they are.
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    // Read while the application and its connection to the display are made; the splash waits for it.
    vb::FontConfiguration::StartReading();
    WebrixApplication app(argc, argv);
    // The program hands no work of its own to the shared pool; the painter splits every tall fill across
    // it, waking a thread per core for each repaint of a scroll bar or a large area, which costs more
    // than the fill. One thread keeps the hand-off without the wake-ups.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    return mdlMain::Main(app, arguments, qsizetype(handedEarly));
}
