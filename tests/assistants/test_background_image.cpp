// The background image picker (Web Page > Background > Background Image): the folder part it shows for a
// picture clicked in its lists, and the Background attribute it writes into the page's body tag, driven as
// a user does in the modal dialog (folder list, file list, the boxes, Apply).
#include "assistants/markup/frmChooseImage.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/DirListBox.h"
#include "platform/DriveListBox.h"
#include "platform/FileListBox.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/PictureFiles.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QtTest>

using namespace vb;

namespace {

const QString kPage =
    "<html>\r\n<head><title>Home</title></head>\r\n<body bgcolor=\"white\">\r\nx\r\n</body>\r\n</html>";

// The user opens the folder and clicks the file in the picker's lists.
void clickFile(frmChooseImage& d, const QString& folder, const QString& name) {
    d.Dir1->SetPath(folder);
    QCOMPARE(d.File1->Path(), QDir::cleanPath(folder));
    for (int i = 0; i < d.File1->ListCount(); ++i)
        if (d.File1->List(i) == name) {
            d.File1->SetListIndex(i);
            return;
        }
    QFAIL(qPrintable(name + " is not listed in " + folder));
}

// Web Page > Background > Background Image with what the user does in the modal dialog; false when it
// did not open.
bool backgroundImage(const std::function<void(frmChooseImage&)>& user) {
    bool ran = false;
    QueueModalScript("frmChooseImage", [&](Form& f) {
        ran = true;
        user(static_cast<frmChooseImage&>(f));
    });
    frmMain::instance().DispatchCommandTool(QStringLiteral("miBackgroundImage"));
    return ran;
}

} // namespace

class TestBackgroundImage : public QObject {
    Q_OBJECT
    QString m_web, m_elsewhere, m_cwd;
    QByteArray m_home;

private slots:
    void initTestCase() {
        testenv::Init();
        m_cwd = QDir::currentPath();
        m_home = qgetenv("HOME");
    }
    void init() {
        testenv::ResetCase();
        frmChooseImage::ChosenFile.clear();
        m_web = testenv::MakeFolder("web");
        m_elsewhere = testenv::MakeFolder("elsewhere");
        testenv::WritePicture(m_web + "/back.jpg", 8, 8, "JPG");
        testenv::WriteFile(m_web + "/images/small/tile.gif", testenv::SmallGif());
        testenv::WriteFile(m_web + "/images/small/notes.txt", "not listed");
        testenv::WritePicture(m_elsewhere + "/wall.jpg", 8, 8, "JPG");
    }
    void cleanup() {
        frmChooseImage::UnloadDefault();
        testenv::CloseAllEditors();
        gCurrentDir.clear();
        gGraphicsDir.clear();
        QDir::setCurrent(m_cwd);
        qputenv("HOME", m_home);
    }

    void bodyTagStart_data() {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("text");
        QTest::newRow("file alone") << ""
                                    << "back.jpg"
                                    << ""
                                    << "<BODY Background=\"back.jpg\"";
        QTest::newRow("folder and file") << "images/small"
                                         << "tile.gif"
                                         << ""
                                         << "<BODY Background=\"images/small/tile.gif\"";
        QTest::newRow("fixed") << ""
                               << "back.jpg"
                               << " BGPROPERTIES=\"FIXED\""
                               << "<BODY Background=\"back.jpg\" BGPROPERTIES=\"FIXED\"";
        QTest::newRow("no file chosen yet") << ""
                                            << ""
                                            << ""
                                            << "<BODY Background=\"\"";
        QTest::newRow("a double quote in the name") << "a\"b"
                                                    << "c.gif"
                                                    << ""
                                                    << "<BODY Background=\"a&quot;b/c.gif\"";
    }
    void bodyTagStart() {
        QFETCH(QString, directory);
        QFETCH(QString, file);
        QFETCH(QString, fixed);
        QFETCH(QString, text);
        QCOMPARE(frmChooseImage::BodyTagStart(directory, file, fixed), text);
    }

    // A picture clicked in the lists: the Directory box, then the body tag Apply writes.
    void clickAndApply_data() {
        QTest::addColumn<QString>("currentDir"); // "web", "" or "elsewhere"
        QTest::addColumn<QString>("folder");     // below the test's root
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("directory"); // the box; "<root>" stands for the test's root
        QTest::addColumn<QString>("written");   // what the body tag begins with
        QTest::newRow("picture in gCurrentDir") << "web"
                                                << "web"
                                                << "back.jpg" << false << ""
                                                << "<BODY Background=\"back.jpg\"";
        QTest::newRow("two folders below gCurrentDir") << "web"
                                                       << "web/images/small"
                                                       << "tile.gif" << false << "images/small"
                                                       << "<BODY Background=\"images/small/tile.gif\"";
        QTest::newRow("gCurrentDir empty") << ""
                                           << "web/images/small"
                                           << "tile.gif" << false << "<root>/web/images/small"
                                           << "<BODY Background=\"<root>/web/images/small/tile.gif\"";
        QTest::newRow("outside gCurrentDir: the whole folder, never a cut path")
            << "web"
            << "elsewhere"
            << "wall.jpg" << false << "<root>/elsewhere"
            << "<BODY Background=\"<root>/elsewhere/wall.jpg\"";
        QTest::newRow("fixed") << "web"
                               << "web"
                               << "back.jpg" << true << ""
                               << "<BODY Background=\"back.jpg\" BGPROPERTIES=\"FIXED\"";
    }
    void clickAndApply() {
        QFETCH(QString, currentDir);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(bool, fixed);
        QFETCH(QString, directory);
        QFETCH(QString, written);
        const QString root = QFileInfo(m_web).path();
        directory.replace("<root>", root);
        written.replace("<root>", root);
        frmEdit* w = testenv::OpenEditor(kPage, 0);
        gCurrentDir = currentDir.isEmpty() ? QString() : root + "/" + currentDir + "/";
        QVERIFY(backgroundImage([&](frmChooseImage& d) {
            clickFile(d, root + "/" + folder, file);
            QCOMPARE(d.Text1->Text(), file);
            QCOMPARE(d.txtDir->Text(), directory);
            if (fixed) d.chkFixed->SetValue(vbChecked);
            d.cmdApply->DoClick();
        }));
        QVERIFY(!frmChooseImage::HasInstance());
        QString expected = kPage;
        expected.replace("<body", written);
        QCOMPARE(w->txtEdit->Text(), expected);
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QVERIFY(w->objDocument().Changed);
    }

    // The page's own body tag takes the attribute, found whatever its case and written back in capitals;
    // a "<body" in a comment before it is left alone.
    void findsThePagesBodyTag_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower case") << "<html><body>x</body></html>"
                                    << "<html><BODY Background=\"back.jpg\">x</body></html>";
        QTest::newRow("upper case with attributes") << "<BODY TEXT=\"red\">"
                                                    << "<BODY Background=\"back.jpg\" TEXT=\"red\">";
        QTest::newRow("a commented body tag before it")
            << "<!-- <body> -->\r\n<body>"
            << "<!-- <body> -->\r\n<BODY Background=\"back.jpg\">";
    }
    void findsThePagesBodyTag() {
        QFETCH(QString, page);
        QFETCH(QString, expected);
        frmEdit* w = testenv::OpenEditor(page);
        gCurrentDir = m_web + "/";
        QVERIFY(backgroundImage([&](frmChooseImage& d) {
            clickFile(d, m_web, "back.jpg");
            d.cmdApply->DoClick();
        }));
        QCOMPARE(w->txtEdit->Text(), expected);
    }

    // Only pictures are listed; the dialog opens with the graphics folder in the Directory box.
    void opensAsDesigned() {
        testenv::OpenEditor(kPage);
        gGraphicsDir = "/pictures/main";
        QDir::setCurrent(m_web);
        QVERIFY(backgroundImage([&](frmChooseImage& d) {
            QCOMPARE(d.Caption(), QString("Image Selector"));
            QCOMPARE(d.chkFixed->Caption(), QString("Fixed Background"));
            QCOMPARE(d.txtDir->Text(), QString("/pictures/main"));
            QCOMPARE(d.Dir1->Path(), QDir::cleanPath(m_web)); // the program's current folder
            QCOMPARE(d.File1->Path(), QDir::cleanPath(m_web));
            QCOMPARE(d.File1->Pattern(), QString("*.jpg;*.gif"));
            d.Dir1->SetPath(m_web + "/images/small");
            QCOMPARE(d.File1->ListCount(), 1);
            QCOMPARE(d.File1->List(0), QString("tile.gif"));
            d.cmdCancel->DoClick();
        }));
        QVERIFY(!frmChooseImage::HasInstance());
    }

    // Apply without a click in this opening writes the file of the previous opening; an edited Directory
    // box is written as it stands.
    void previousFileAndEditedDirectory() {
        frmEdit* w = testenv::OpenEditor("<body>");
        gCurrentDir = m_web + "/";
        QVERIFY(backgroundImage([&](frmChooseImage& d) {
            clickFile(d, m_web, "back.jpg");
            d.cmdCancel->DoClick();
        }));
        QCOMPARE(w->txtEdit->Text(), QString("<body>"));
        QVERIFY(backgroundImage([&](frmChooseImage& d) {
            QCOMPARE(d.Text1->Text(), QString());
            d.txtDir->SetText("pics");
            d.cmdApply->DoClick();
        }));
        QCOMPARE(w->txtEdit->Text(), QString("<BODY Background=\"pics/back.jpg\">"));
    }

    // No body tag: the error is reported under "cmdApply", nothing is written and the dialog stays open.
    void noBodyTag() {
        frmEdit* w = testenv::OpenEditor("<p>no body here</p>");
        gCurrentDir = m_web + "/";
        bool stayed = false;
        QVERIFY(backgroundImage([&](frmChooseImage& d) {
            clickFile(d, m_web, "back.jpg");
            d.cmdApply->DoClick();
            stayed = frmChooseImage::HasInstance() && d.IsLoaded();
            d.cmdCancel->DoClick();
        }));
        QVERIFY(stayed);
        const auto boxes = Dialogs::MessageBoxes();
        QCOMPARE(boxes.size(), qsizetype(1));
        QCOMPARE(boxes[0].title, QString("Application Error"));
        QVERIFY2(boxes[0].prompt.contains("\r\n\r\ncmdApply\r\n\r\n"), qPrintable(boxes[0].prompt));
        QCOMPARE(w->txtEdit->Text(), QString("<p>no body here</p>"));
        QVERIFY(!w->objDocument().Changed);
    }

    // A drive whose folder has gone: the message, and the drive list goes back to the folder list's drive.
    void driveNotReady() {
        const QString gone = testenv::MakeFolder("gone-home");
        qputenv("HOME", QFile::encodeName(gone));
        QDir::setCurrent("/");
        testenv::OpenEditor("<body>");
        QVERIFY(backgroundImage([&](frmChooseImage& d) {
            QCOMPARE(d.Drive1->Drive(), QString("/"));
            QVERIFY(QDir(gone).removeRecursively());
            d.Drive1->show();
            d.Drive1->setFocus();
            QTest::keyClick(d.Drive1, Qt::Key_Up); // the user picks the home entry
            QCOMPARE(d.Drive1->Drive(), QString("/"));
            QCOMPARE(d.Dir1->Path(), QString("/"));
            d.cmdCancel->DoClick();
        }));
        QVERIFY(testenv::ShowedOneMessageBox("Drive not ready. Please insert disk in drive.", "Webrix",
                                             vbExclamation | vbOKOnly));
    }
};

QTEST_MAIN(TestBackgroundImage)
#include "test_background_image.moc"
