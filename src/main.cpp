#include "shell/mdlMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return mdlMain::Main(app);
}
