// The benchmarks' peer: a plain Qt window with a menu bar, a toolbar, a text view and a status bar.
//   peer_window          prints when its first frame is drawn (monotonic clock, nanoseconds) and ends;
//   peer_window FILE     shows FILE in its text view, with the focus there, and stays open (titled "Peer").
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <ctime>

namespace {

class Window : public QMainWindow {
public:
    bool stays = false;

protected:
    void paintEvent(QPaintEvent* e) override {
        QMainWindow::paintEvent(e);
        if (m_reported || stays) return;
        m_reported = true;
        QTimer::singleShot(0, this, [] {
            timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            std::printf("peer-shown drawn=%lld\n",
                        static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
            std::fflush(stdout);
            QApplication::quit();
        });
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w;
    w.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Open"));
    w.addToolBar(QStringLiteral("Standard"))->addAction(QStringLiteral("Save"));
    auto* text = new QPlainTextEdit;
    w.setCentralWidget(text);
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly)) return 1;
        text->setPlainText(QString::fromUtf8(file.readAll()));
        w.stays = true;
        w.setWindowTitle(QStringLiteral("Peer - ") + file.fileName());
        text->setFocus();
    }
    w.statusBar()->showMessage(QStringLiteral("Ready"));
    w.resize(1000, 700);
    w.show();
    return app.exec();
}
