// Pictures read from GIF, JPEG, PNG and BMP files with their size in pixels, files that hold no picture
// refused with error 481, and a picture box that sizes itself to its picture and border.
#include "Helpers.h"
#include "platform/Controls.h"
#include "platform/Picture.h"
#include "support/PictureFiles.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

// The 5 by 3 GIF of the picture fixtures.
const QByteArray& kGif = testenv::SmallGif();

QString writePicture(const QString& name, int width, int height, const char* format) {
    return testenv::WritePicture(testenv::MakeFolder("pictures") + "/" + name, width, height, format);
}

} // namespace

class TestPicture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() { testenv::ResetCase(); }

    void gifFromFixtureBytes() {
        const QString path = testenv::WriteFile(testenv::MakeFolder("gif") + "/logo.gif", kGif);
        Picture p = LoadPicture(path);
        QCOMPARE(p.Width(), 5);
        QCOMPARE(p.Height(), 3);
        QCOMPARE(p.Image().pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(p.Image().pixelColor(2, 0), QColor(0, 0, 255));
        QCOMPARE(p.Image().pixelColor(0, 1), QColor(0, 128, 0));
        QCOMPARE(p.Image().pixelColor(4, 2), QColor(255, 255, 255));
    }

    void writtenPictures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("JPEG") << "photo.jpg"
                              << "JPG";
        QTest::newRow("PNG") << "icon.png"
                             << "PNG";
        QTest::newRow("BMP") << "old.bmp"
                             << "BMP";
        QTest::newRow("JPEG under another name") << "really-a-jpeg.gif"
                                                 << "JPG";
    }
    void writtenPictures() {
        QFETCH(QString, name);
        QFETCH(QString, format);
        Picture p = LoadPicture(writePicture(name, 120, 60, qPrintable(format)));
        QCOMPARE(p.Width(), 120);
        QCOMPARE(p.Height(), 60);
    }

    void refusedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("number");
        QTest::newRow("text") << QByteArray("<html>not a picture</html>") << 481;
        QTest::newRow("empty file") << QByteArray() << 481;
        QTest::newRow("GIF header only") << kGif.left(13) << 481;
    }
    void refusedFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, number);
        const QString path = testenv::WriteFile(testenv::MakeFolder("bad") + "/picture.gif", bytes);
        QString description;
        try {
            LoadPicture(path);
        } catch (const VbError& e) {
            QCOMPARE(e.Number(), number);
            description = e.Description();
        }
        QCOMPARE(description, QString("Invalid picture"));
    }

    void missingFileAndNoPath() {
        const QString folder = testenv::MakeFolder("none");
        QCOMPARE(ErrorNumberOf([&] { LoadPicture(folder + "/gone.gif"); }), 53);
        QCOMPARE(ErrorNumberOf([&] { LoadPicture(folder); }), 75);
        QVERIFY(LoadPicture().IsNull());
        QCOMPARE(LoadPicture().Width(), 0);
    }

    void pictureBoxTakesThePictureAndItsBorder() {
        PictureBox box;
        box.SetBorderStyle(1);
        box.SetAutoSize(true);
        box.LoadPicture(writePicture("preview.jpg", 120, 60, "JPG"));
        QCOMPARE(box.Width(), (120 + 4) * 15); // twips: the picture and a border of 2 pixels each side
        QCOMPARE(box.Height(), (60 + 4) * 15);
        QCOMPARE(box.Picture().Width(), 120);

        // A file that is no picture leaves the shown one and its size.
        const QString bad = testenv::WriteFile(testenv::MakeFolder("bad") + "/x.jpg", "text");
        QCOMPARE(ErrorNumberOf([&] { box.LoadPicture(bad); }), 481);
        QCOMPARE(box.Picture().Width(), 120);
        QCOMPARE(box.Width(), 124 * 15);

        box.SetBorderStyle(0);
        QCOMPARE(box.Width(), 120 * 15);
        box.LoadPicture({});
        QVERIFY(box.Picture().IsNull());
    }
};

QTEST_MAIN(TestPicture)
#include "test_picture.moc"
