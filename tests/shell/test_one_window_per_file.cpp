// A file already open is never opened a second time: every way of opening it (File > Open, the recent
// files, the command line, a second start, a dropped file, the local files pane) brings its window to
// the front with its unsaved edits, whatever name reaches it (a symlink, a hard link, another spelling).
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/CommandLineFile.h"
#include "shell/cMRUFileList.h"
#include "shell/frmMain.h"
#include "shell/mdlMain.h"
#include "support/EditorFixture.h"
#include "support/TestEnv.h"
#include "toolbox/frmLocalFiles.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using namespace vb;

class TestOneWindowPerFile : public QObject {
    Q_OBJECT
    QString m_folder;

private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        m_folder = testenv::MakeFolder("site");
        testenv::WriteFile(m_folder + "/page.htm", "<p>page</p>\r\n");
        testenv::WriteFile(m_folder + "/other.htm", "<p>other</p>\r\n");
    }
    void cleanup() { testenv::CloseAllEditors(); }

    void anOpenFileComesToTheFront_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("name"); // the name it is opened by, in the site folder
        QTest::newRow("File > Open") << "open"
                                     << "page.htm";
        QTest::newRow("recent files") << "recent"
                                      << "page.htm";
        QTest::newRow("command line") << "command line"
                                      << "page.htm";
        QTest::newRow("second start") << "second start"
                                      << "page.htm";
        QTest::newRow("dropped") << "dropped"
                                 << "page.htm";
        QTest::newRow("by name") << "by name"
                                 << "page.htm";
        QTest::newRow("local files pane") << "pane"
                                          << "page.htm";
        QTest::newRow("a symlink, second start") << "second start"
                                                 << "link.htm";
        QTest::newRow("a symlink, local files pane") << "pane"
                                                     << "link.htm";
        QTest::newRow("a hard link, File > Open") << "open"
                                                  << "hard.htm";
        QTest::newRow("another spelling") << "command line"
                                          << "sub/../page.htm";
    }
    void anOpenFileComesToTheFront() {
        QFETCH(QString, way);
        QFETCH(QString, name);
        QVERIFY(QFile::link(m_folder + "/page.htm", m_folder + "/link.htm"));
        QCOMPARE(::link(QFile::encodeName(m_folder + "/page.htm").constData(),
                        QFile::encodeName(m_folder + "/hard.htm").constData()),
                 0);
        QDir().mkpath(m_folder + "/sub");
        frmMain& main = frmMain::instance();
        main.OpenTheFile(m_folder + "/page.htm", "page.htm");
        frmEdit* page = main.ActiveFormOrNull();
        QVERIFY(page);
        testenv::TypeKeys(page, "edited ");
        QVERIFY(page->objDocument().Changed);
        main.OpenTheFile(m_folder + "/other.htm", "other.htm");
        QVERIFY(main.ActiveFormOrNull() != page);

        const QString path = m_folder + "/" + name;
        if (way == "open") {
            Dialogs::QueueAnswer(Dialogs::Answer::Files({path}));
            main.FileOpen();
        } else if (way == "recent") {
            main.moMRU->AddFile(path);
            main.OpenRecentFile(1);
        } else if (way == "command line") {
            CommandLineFile::Open(path);
        } else if (way == "second start") {
            mdlMain::ReceiveOpenRequest(mdlMain::EncodeRequest(path));
        } else if (way == "dropped") {
            main.OpenDroppedFile(path);
        } else if (way == "by name") {
            main.sFile = path;
            main.OpenFile(path);
        } else {
            frmLocalFiles& pane = frmLocalFiles::instance();
            gWorkingDir = m_folder;
            pane.SetDrive();
            pane.SetPattern(QStringLiteral("*.htm"));
            for (int i = 0; i < pane.File1->ListCount(); ++i)
                if (pane.File1->List(i) == name) pane.File1->SetListIndex(i);
            QCOMPARE(pane.File1->FileName(), name);
            pane.LoadMyFiles();
        }
        QCOMPARE(main.EditorWindows().size(), 2);
        QCOMPARE(main.ActiveFormOrNull(), page);
        QCOMPARE(page->txtEdit->Text(), QStringLiteral("edited <p>page</p>\r\n"));
        QVERIFY(page->objDocument().Changed);
        QCOMPARE(page->txtEdit->FileName, m_folder + "/page.htm");
        QCOMPARE(Dialogs::MessageBoxes().size(), 0);
    }

    // The file replaced on disk by another program (a new file under the same name, as a rename over it
    // leaves) is still the window's file: it comes to the front with the window's edits.
    void aFileReplacedOnDiskIsStillTheWindowsFile() {
        frmMain& main = frmMain::instance();
        const QString page = m_folder + "/page.htm";
        main.OpenTheFile(page, "page.htm");
        frmEdit* w = main.ActiveFormOrNull();
        testenv::TypeKeys(w, "edited ");
        const QString fresh = testenv::WriteFile(m_folder + "/fresh.htm", "<p>theirs</p>\r\n");
        QVERIFY(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(page).constData()) == 0);
        main.OpenTheFile(m_folder + "/other.htm", "other.htm");
        CommandLineFile::Open(page);
        QCOMPARE(main.EditorWindows().size(), 2);
        QCOMPARE(main.ActiveFormOrNull(), w);
        QCOMPARE(w->txtEdit->Text(), QStringLiteral("edited <p>page</p>\r\n"));
    }

    // A file of the same name elsewhere, or one whose name another window held before it was saved under
    // a new one, is another file: it opens in a window of its own.
    void anotherFileOpensItsOwnWindow() {
        frmMain& main = frmMain::instance();
        main.OpenTheFile(m_folder + "/page.htm", "page.htm");
        const QString elsewhere =
            testenv::WriteFile(testenv::MakeFolder("elsewhere") + "/page.htm", "<p>elsewhere</p>\r\n");
        main.OpenTheFile(elsewhere, "page.htm");
        QCOMPARE(main.EditorWindows().size(), 2);
        QCOMPARE(main.ActiveForm().txtEdit->Text(), QStringLiteral("<p>elsewhere</p>\r\n"));
        Dialogs::QueueAnswer(Dialogs::Answer::Files({m_folder + "/saved.htm"}));
        main.SaveAs();
        QCOMPARE(main.ActiveForm().txtEdit->FileName, m_folder + "/saved.htm");
        main.OpenTheFile(elsewhere, "page.htm");
        QCOMPARE(main.EditorWindows().size(), 3);
        QCOMPARE(main.ActiveForm().txtEdit->FileName, elsewhere);
    }
};

QTEST_MAIN(TestOneWindowPerFile)
#include "test_one_window_per_file.moc"
