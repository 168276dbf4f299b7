// Loading a 5 MB page into the editor's rich-text control, and writing into it afterwards.
#include "BenchPage.h"
#include "platform/RichTextBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set first. A value already in the environment is kept, which allows a run on a real display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.path() + "/large.asp";
    {
        // The inner block closes f, so the whole page is on disk before LoadFile opens the path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bench::MakeLargePage().toUtf8());
    }
    vb::RichTextBox box;
    box.resize(900, 700);
    box.show();
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        box.LoadFile(path);
        qint64 load = t.elapsed();
        t.restart();
        for (int i = 0; i < 1000; ++i) {
            // Text() is called for each write, so its cost is part of the measured time.
            box.SetSelStart(box.Text().size() / 2 + i * 7);
            box.SetSelText(QStringLiteral("<b>"));
        }
        qint64 writes = t.elapsed();
        std::printf("run %d: load %lld ms (%lld chars), 1000 writes in the middle %lld ms\n", run + 1,
                    static_cast<long long>(load), static_cast<long long>(box.Text().size()),
                    static_cast<long long>(writes));
    }
    return 0;
}
