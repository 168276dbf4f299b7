// The benchmarks' peer: a plain Qt window titled "Peer", with a menu bar, a toolbar, a text view and a
// status bar; it stays open until it is ended.
//   peer_window          its text view empty;
//   peer_window FILE     FILE in its text view, with the focus there.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Open"));
    w.addToolBar(QStringLiteral("Standard"))->addAction(QStringLiteral("Save"));
    auto* text = new QPlainTextEdit;
    w.setCentralWidget(text);
    w.setWindowTitle(QStringLiteral("Peer"));
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly)) return 1;
        text->setPlainText(QString::fromUtf8(file.readAll()));
        w.setWindowTitle(QStringLiteral("Peer - ") + file.fileName());
        text->setFocus();
    }
    w.statusBar()->showMessage(QStringLiteral("Ready"));
    w.resize(1000, 700);
    w.show();
    return app.exec();
}
