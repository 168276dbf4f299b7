#include "shell/mdlMain.h"

#include "platform/App.h"

#include <QApplication>
#include <QMainWindow>

namespace mdlMain {

int Main(QApplication& app) {
    app.setApplicationName(vb::App().Title);
    QMainWindow window;
    window.setWindowTitle(vb::App().Title);
    window.resize(800, 600);
    window.show();
    return app.exec();
}

} // namespace mdlMain
