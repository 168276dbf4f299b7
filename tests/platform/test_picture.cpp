// Pictures read from GIF, JPEG, PNG and BMP files with their size in pixels, files that hold no picture
// refused with error 481, a picture box that sizes itself to its picture and border, and pictures made
// only when first shown that show as the pictures they stand for, and the style's pictures that the icon
// theme lacks, kept as such between starts.
#include "Helpers.h"
#include "platform/Controls.h"
#include "platform/ImageFormats.h"
#include "platform/ImageList.h"
#include "platform/KeptDrawings.h"
#include "platform/LazyPicture.h"
#include "platform/Picture.h"
#include "platform/StateFolder.h"
#include "platform/ThemeGaps.h"
#include "support/PictureFiles.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImageReader>
#include <QPainter>
#include <QScopeGuard>
#include <QStyle>
#include <QSvgRenderer>
#include <QtTest>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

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

    // Pictures read while the picture readers load on their own thread are read whole, as afterwards.
    void picturesReadWhileTheReadersLoadAreReadWhole() {
        // Written as bytes: writing them through Qt would load the readers first.
        const QString folder = testenv::MakeFolder("while-loading");
        const QStringList files = {
            testenv::WriteFile(folder + "/small.gif", kGif),
            testenv::WriteFile(folder + "/box.svg",
                               "<svg xmlns='http://www.w3.org/2000/svg' width='12' height='8'>"
                               "<rect width='12' height='8' fill='#36a'/></svg>"),
            testenv::WriteFile(folder + "/dot.xpm",
                               "/* XPM */\nstatic const char* dot[] = {\n\"3 2 2 1\",\n"
                               "\"a c #FF0000\",\n\"b c #0000FF\",\n\"aba\",\n\"bab\"};\n")};
        ImageFormats::StartLoading();
        QList<QImage> during;
        for (const QString& file : files)
            during << QImage(file);
        ImageFormats::WaitUntilLoaded();
        ImageFormats::StartLoading(); // once is enough: nothing more starts
        ImageFormats::WaitUntilLoaded();
        for (int i = 0; i < files.size(); ++i) {
            QVERIFY2(!during[i].isNull(), qPrintable(files[i]));
            QCOMPARE(during[i], QImage(files[i]));
        }
        QCOMPARE(during[0].size(), QSize(5, 3));
        QCOMPARE(during[0].pixelColor(2, 0), QColor(0, 0, 255));
        QCOMPARE(during[1].size(), QSize(12, 8));
        QCOMPARE(during[2].pixelColor(1, 0), QColor(0, 0, 255));
        QVERIFY(QImageReader::supportedImageFormats().contains("gif"));
    }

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

    void aLazyPictureIsMadeAtItsFirstUseAndShowsAsItsPicture() {
        const QString path = writePicture("lazy.png", 16, 16, "PNG");
        int made = 0;
        const QIcon lazy = LazyPicture([&] {
            ++made;
            return QIcon(path);
        });
        // Listed and copied: nothing is read yet.
        ImageList list;
        list.Add(lazy, "file");
        const QIcon copy = list.Item("file");
        QCOMPARE(made, 0);
        const QIcon direct(path);
        QCOMPARE(copy.pixmap(16, 16).toImage(), direct.pixmap(16, 16).toImage());
        QCOMPARE(copy.actualSize(QSize(32, 32)), direct.actualSize(QSize(32, 32)));
        QVERIFY(!copy.isNull());
        QCOMPARE(made, 1); // once, for every copy
        QCOMPARE(lazy.pixmap(16, 16).toImage(), direct.pixmap(16, 16).toImage());
        QCOMPARE(made, 1);
        // Drawn through a painter as the picture itself draws.
        QImage drawnLazy(16, 16, QImage::Format_ARGB32), drawnDirect(16, 16, QImage::Format_ARGB32);
        drawnLazy.fill(Qt::transparent);
        drawnDirect.fill(Qt::transparent);
        {
            QPainter a(&drawnLazy), b(&drawnDirect);
            copy.paint(&a, QRect(0, 0, 16, 16));
            direct.paint(&b, QRect(0, 0, 16, 16));
        }
        QCOMPARE(drawnLazy, drawnDirect);
        // A picture that turns out empty says so, a missing file's as the file's own picture says.
        QVERIFY(LazyPicture([] { return QIcon(); }).isNull());
        const QString missing = testenv::MakeFolder("none") + "/missing.png";
        QCOMPARE(FilePicture(missing).isNull(), QIcon(missing).isNull());
        QVERIFY(FilePicture(missing).pixmap(16, 16).isNull());
    }

    // A list's pictures made ready ahead of their first drawing: those named alone, each once, and each
    // then showing as its picture; a key the list does not hold is passed over.
    void preparedPicturesAreMadeOnceAndOnlyThoseNamed() {
        const QString path = writePicture("prepared.png", 16, 16, "PNG");
        QHash<QString, int> made;
        ImageList list;
        for (const QString key : {"table", "page", "closed"})
            list.Add(LazyPicture([&made, key, path] {
                         ++made[key];
                         return QIcon(path);
                     }),
                     key);
        list.Prepare({"table", "closed", "nowhere"});
        QCOMPARE(made, (QHash<QString, int>{{"table", 1}, {"closed", 1}}));
        list.Prepare({"table"});
        QCOMPARE(made.value("table"), 1);
        QCOMPARE(list.Item("table").pixmap(16, 16).toImage(), QIcon(path).pixmap(16, 16).toImage());
        QCOMPARE(made, (QHash<QString, int>{{"table", 1}, {"closed", 1}}));
        QCOMPARE(list.Item("page").pixmap(16, 16).toImage(), QIcon(path).pixmap(16, 16).toImage());
        QCOMPARE(made.value("page"), 1);
    }

    void theStylesPicturesAndFilePicturesShowAsTheirOwn_data() {
        QTest::addColumn<QIcon>("lazy");
        QTest::addColumn<QIcon>("direct");
        for (QStyle::StandardPixmap which :
             {QStyle::SP_FileIcon, QStyle::SP_DirClosedIcon, QStyle::SP_DriveHDIcon})
            QTest::addRow("standard %d", int(which))
                << StandardPicture(which) << QApplication::style()->standardIcon(which);
        const QString path = writePicture("shown.bmp", 12, 10, "BMP");
        QTest::addRow("file") << FilePicture(path) << QIcon(path);
    }
    void theStylesPicturesAndFilePicturesShowAsTheirOwn() {
        QFETCH(QIcon, lazy);
        QFETCH(QIcon, direct);
        for (int size : {16, 32})
            QCOMPARE(lazy.pixmap(size, size).toImage(), direct.pixmap(size, size).toImage());
        QCOMPARE(lazy.availableSizes(), direct.availableSizes());
    }

    // The style's pictures that the icon theme has none of are kept as such for the next start, which then
    // takes the style's own picture without searching the theme: every picture of the Data Server's list
    // draws as the style draws it, at both starts, also when the theme or the one it inherits gained a
    // picture in between or what was kept is damaged.
    void theStylesPicturesDrawAsTheStyleDrawsThemAtTheNextStart_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("between");
        QTest::addColumn<QString>("addedTo");
        QTest::newRow("nothing changed") << "Kept"
                                         << "nothing"
                                         << "";
        QTest::newRow("the theme gains a picture") << "Kept"
                                                   << "picture added"
                                                   << "Kept";
        QTest::newRow("the inherited theme gains a picture") << "Kept"
                                                             << "picture added"
                                                             << "Base";
        QTest::newRow("the kept file is damaged") << "Kept"
                                                  << "kept damaged"
                                                  << "";
        if (QFileInfo::exists("/usr/share/icons/Adwaita/index.theme"))
            QTest::newRow("the desktop's theme") << "Adwaita"
                                                 << "nothing"
                                                 << "";
    }
    void theStylesPicturesDrawAsTheStyleDrawsThemAtTheNextStart() {
        QFETCH(QString, theme);
        QFETCH(QString, between);
        QFETCH(QString, addedTo);
        const QString name = QIcon::themeName();
        const QStringList paths = QIcon::themeSearchPaths();
        const auto restore = qScopeGuard([&] {
            QIcon::setThemeSearchPaths(paths);
            QIcon::setThemeName(name);
            ThemeGaps::ForgetRun();
        });
        const QString root =
            testenv::MakeFolder("icons-" + QString(QTest::currentDataTag()).replace(' ', '-'));
        if (theme == "Kept") {
            // Themes of the test's, one inheriting the other, each with a valid cache that lists its one
            // folder and no picture.
            const auto age = [](const QString& path, int seconds) {
                const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
                QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
            };
            for (const QString& made : {QStringLiteral("Kept"), QStringLiteral("Base")}) {
                const QString folder = root + "/" + made;
                testenv::WriteFile(folder + "/index.theme",
                                   "[Icon Theme]\nName=" + made.toUtf8() +
                                       (made == "Kept" ? "\nInherits=Base" : "") +
                                       "\nDirectories=16x16/actions\n\n"
                                       "[16x16/actions]\nSize=16\nContext=Actions\nType=Fixed\n");
                QVERIFY(QDir().mkpath(folder + "/16x16/actions"));
                QByteArray cache;
                for (quint32 word : {0x00010000u, 12u, 20u, 1u, 0xffffffffu, 1u, 28u})
                    for (int shift : {24, 16, 8, 0})
                        cache += char((word >> shift) & 0xff);
                testenv::WriteFile(folder + "/icon-theme.cache", cache + "16x16/actions" + '\0');
                for (const char* path : {"", "/16x16", "/16x16/actions", "/index.theme"})
                    age(folder + path, 100);
                age(folder + "/icon-theme.cache", 50);
            }
            QIcon::setThemeSearchPaths({root});
        } else {
            QIcon::setThemeSearchPaths({"/usr/share/icons"});
        }
        QIcon::setThemeName(theme);
        const QList<QStyle::StandardPixmap> pictures = {QStyle::SP_DriveHDIcon,
                                                        QStyle::SP_FileIcon,
                                                        QStyle::SP_FileDialogDetailedView,
                                                        QStyle::SP_DirIcon,
                                                        QStyle::SP_DriveNetIcon,
                                                        QStyle::SP_DirClosedIcon,
                                                        QStyle::SP_DirOpenIcon,
                                                        QStyle::SP_FileDialogListView,
                                                        QStyle::SP_DirHomeIcon,
                                                        QStyle::SP_FileDialogInfoView,
                                                        QStyle::SP_FileDialogContentsView,
                                                        QStyle::SP_ComputerIcon,
                                                        QStyle::SP_FileLinkIcon};
        QStyle* style = QApplication::style();
        const auto drawings = [](const QIcon& icon) {
            QList<QImage> all;
            for (int size : {16, 32})
                for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected})
                    all << icon.pixmap(QSize(size, size), mode).toImage();
            return all;
        };
        ThemeGaps::ForgetRun();
        QList<QList<QImage>> first;
        for (QStyle::StandardPixmap which : pictures) {
            first << drawings(StylePicture(style, which));
            QCOMPARE(first.last(), drawings(style->standardIcon(which)));
            QCOMPARE(StylePicture(style, which).availableSizes(),
                     style->standardIcon(which).availableSizes());
        }
        // Neither theme has a picture of details: it is kept as missing; the desktop's theme has a drive.
        const QString kept = ProductCacheFolder("pictures") + "/theme-gaps";
        const QList<QByteArray> gaps = testenv::ReadFile(kept).split('\n').value(2).split(',');
        QVERIFY(gaps.contains(QByteArray::number(QStyle::SP_FileDialogDetailedView)));
        QCOMPARE(gaps.contains(QByteArray::number(QStyle::SP_DriveHDIcon)), theme == "Kept");
        if (between == "picture added") {
            QImage red(16, 16, QImage::Format_ARGB32);
            red.fill(QColor(0xd0, 0x20, 0x20));
            QVERIFY(red.save(root + "/" + addedTo + "/16x16/actions/view-list-details.png"));
        }
        if (between == "kept damaged") testenv::WriteFile(kept, QByteArray(300, '\x7f'));
        const auto inode = [&] {
            struct stat st = {};
            return ::stat(QFile::encodeName(kept).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t before = inode();
        // The next start: Qt's icon loader reads the themes anew.
        ThemeGaps::ForgetRun();
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths());
        for (qsizetype i = 0; i < pictures.size(); ++i) {
            const QList<QImage> again = drawings(StylePicture(style, pictures[i]));
            QCOMPARE(again, drawings(style->standardIcon(pictures[i])));
            QCOMPARE(again != first[i], between == "picture added" && i == 2);
        }
        // Nothing changed: what was kept served (anything found missing anew would have been written).
        if (between == "nothing") QCOMPARE(inode(), before);
    }

    // Every SVG picture the program ships draws through its own picture as the desktop's SVG pictures
    // draw it, in every size and look (disabled, selected, active) a menu, a button or a tree asks for.
    void svgPicturesDrawAsTheDesktopDrawsThem_data() {
        QTest::addColumn<QString>("path");
        QDirIterator it(QStringLiteral(WEBRIX_TESTS_DIR "/../src"), {QStringLiteral("*.svg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QTest::newRow(qPrintable(QDir(WEBRIX_TESTS_DIR "/../src").relativeFilePath(path))) << path;
            ++files;
        }
        QVERIFY(files > 50);
        // A drawing that is wider than high, and one without a size of its own.
        const QString folder = testenv::MakeFolder("svg");
        QTest::newRow("wide") << testenv::WriteFile(folder + "/wide.svg",
                                                    "<svg xmlns='http://www.w3.org/2000/svg' width='32' "
                                                    "height='16'><rect x='2' y='2' width='28' height='12' "
                                                    "fill='#3a6' stroke='#000'/><circle cx='8' cy='8' r='3' "
                                                    "fill='red'/></svg>");
        QTest::newRow("no size") << testenv::WriteFile(
            folder + "/nosize.svg", "<svg xmlns='http://www.w3.org/2000/svg'><path d='M1 1L15 15'/></svg>");
    }
    void svgPicturesDrawAsTheDesktopDrawsThem() {
        QFETCH(QString, path);
        QVERIFY(QSvgRenderer(path).isValid());
        const QIcon desktop(path);
        const QIcon ours = SvgPicture(path);
        const QIcon listed = FilePicture(path);
        QCOMPARE(ours.isNull(), desktop.isNull());
        for (int size : {16, 22, 32, 48})
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected, QIcon::Active}) {
                const QImage expected = desktop.pixmap(QSize(size, size), mode).toImage();
                QCOMPARE(ours.pixmap(QSize(size, size), mode).toImage(), expected);
                QCOMPARE(listed.pixmap(QSize(size, size), mode).toImage(), expected);
                QCOMPARE(ours.actualSize(QSize(size, size), mode),
                         desktop.actualSize(QSize(size, size), mode));
            }
        QCOMPARE(ours.availableSizes(), desktop.availableSizes());
        QImage drawnOurs(24, 20, QImage::Format_ARGB32), drawnDesktop(24, 20, QImage::Format_ARGB32);
        drawnOurs.fill(Qt::white);
        drawnDesktop.fill(Qt::white);
        {
            QPainter a(&drawnOurs), b(&drawnDesktop);
            ours.paint(&a, QRect(2, 1, 20, 18), Qt::AlignCenter, QIcon::Disabled);
            desktop.paint(&b, QRect(2, 1, 20, 18), Qt::AlignCenter, QIcon::Disabled);
        }
        QCOMPARE(drawnOurs, drawnDesktop);
    }

    // What an SVG picture drew is kept for the next start: a new picture of the same file then draws from
    // what was kept, exactly as the file draws. A changed file, another palette, a damaged kept file or no
    // folder to keep drawings in: the picture is drawn from the file again, as the desktop draws it.
    void anSvgPictureDrawsAsBeforeFromWhatWasKept_data() {
        QTest::addColumn<QString>("between");
        for (const char* row : {"nothing", "file changed", "kept file damaged", "kept file cut short",
                                "kept file emptied", "palette changed", "no folder to keep in"})
            QTest::newRow(row) << QString::fromLatin1(row);
    }
    void anSvgPictureDrawsAsBeforeFromWhatWasKept() {
        QFETCH(QString, between);
        const QString folder = testenv::MakeFolder("kept-" + QString(between).replace(' ', '-'));
        const auto svg = [](const char* fill) {
            return QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='16'><rect x='1' "
                              "y='1' width='22' height='14' rx='3' fill='") +
                   fill + "' stroke='#102030'/><circle cx='8' cy='8' r='4' fill='#fff'/></svg>";
        };
        const QString path = testenv::WriteFile(folder + "/picture.svg", svg("#3a6"));
        const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
        const QPalette palette = QApplication::palette();
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CACHE_HOME", cacheHome);
            QApplication::setPalette(palette);
        });
        if (between == "no folder to keep in")
            qputenv("XDG_CACHE_HOME", QFile::encodeName(testenv::WriteFile(folder + "/not-a-folder", "x")));
        const QList<QSize> sizes = {{16, 16}, {22, 22}, {32, 32}, {48, 48}, {20, 18}};
        const QList<QIcon::Mode> modes = {QIcon::Normal, QIcon::Disabled, QIcon::Selected, QIcon::Active};
        const auto drawings = [&](const QIcon& icon) {
            QList<QImage> all;
            for (const QSize& size : sizes)
                for (QIcon::Mode mode : modes)
                    all << icon.pixmap(size, mode).toImage();
            return all;
        };
        const auto sizesOf = [&](const QIcon& icon) {
            QList<QSize> all;
            for (const QSize& size : sizes)
                all << icon.actualSize(size);
            return all;
        };
        const QList<QImage> first = drawings(SvgPicture(path));
        QCOMPARE(first, drawings(QIcon(path)));
        const QString kept = KeptDrawings::FileFor(testenv::ReadFile(path));
        if (between == "no folder to keep in") {
            QVERIFY(kept.isEmpty());
        } else {
            QVERIFY(QFileInfo::exists(kept));
            QCOMPARE(KeptDrawings(testenv::ReadFile(path)).DefaultSize(), QSize(24, 16));
        }
        if (between == "file changed") testenv::WriteFile(path, svg("#c33"));
        if (between == "kept file damaged") testenv::WriteFile(kept, QByteArray(5000, '\x7f'));
        if (between == "kept file cut short") testenv::WriteFile(kept, testenv::ReadFile(kept).left(700));
        if (between == "kept file emptied") testenv::WriteFile(kept, QByteArray());
        if (between == "palette changed") {
            QPalette other = palette;
            other.setColor(QPalette::Disabled, QPalette::Window, QColor(0x40, 0x10, 0x60));
            other.setColor(QPalette::Highlight, QColor(0xd0, 0x20, 0x20));
            QApplication::setPalette(other);
        }
        // A new picture of the file, as at the next start.
        const auto inode = [&] {
            struct stat st = {};
            return ::stat(QFile::encodeName(kept).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t before = inode();
        const QIcon again = SvgPicture(path);
        QCOMPARE(sizesOf(again), sizesOf(QIcon(path)));
        const QList<QImage> second = drawings(again);
        QCOMPARE(second, drawings(QIcon(path)));
        if (between == "nothing") {
            QCOMPARE(second, first);
            // Nothing was drawn anew: a new drawing would have written the kept file again.
            QCOMPARE(inode(), before);
        }
        if (between == "file changed" || between == "palette changed") QVERIFY(second != first);
        // Whatever was kept before, what is kept now draws as the file draws.
        if (between != "no folder to keep in") {
            QVERIFY(KeptDrawings(testenv::ReadFile(path)).DefaultSize().isValid());
            QCOMPARE(drawings(SvgPicture(path)), drawings(QIcon(path)));
        }
    }

    void aMissingOrDamagedSvgFileIsAnEmptyPicture() {
        const QString folder = testenv::MakeFolder("badsvg");
        const QIcon missing = SvgPicture(folder + "/missing.svg");
        QVERIFY(missing.isNull());
        QVERIFY(missing.pixmap(16, 16).isNull());
        QCOMPARE(missing.actualSize(QSize(16, 16)), QSize());
        const QIcon damaged = SvgPicture(testenv::WriteFile(folder + "/damaged.svg", "<svg><rect"));
        QVERIFY(damaged.pixmap(16, 16).isNull());
        QCOMPARE(damaged.actualSize(QSize(16, 16)), QSize());
        // Asked again, each answers the same; a file on disk that comes later is found then.
        const QIcon missingResource = SvgPicture(":/webrix/icons/no-such-picture.svg");
        for (int i = 0; i < 2; ++i) {
            QVERIFY(missingResource.isNull());
            QVERIFY(missing.isNull());
        }
        testenv::WriteFile(folder + "/missing.svg",
                           "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
        QVERIFY(!missing.isNull());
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
