// The window-open assistant, opened from the JavaScript menu as a modal dialog: the statement it writes
// for what its boxes hold, the refusal when the address or a size is missing, the script element, and
// the start folder of Browse.
#include "assistants/markup/frmJSOpen.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "settings/Options.h"
#include "shell/frmMain.h"
#include "support/DialogChecks.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace vb;

namespace {

// What the user fills in: the address, the title, the sizes and the ticked boxes (by name).
struct Filled {
    QString url, title, width, height;
    QStringList ticked;
};

void fill(frmJSOpen& d, const Filled& in) {
    QTest::keyClicks(d.txtURL->lineEdit(), in.url);
    QTest::keyClicks(d.txtTitle->lineEdit(), in.title);
    QTest::keyClicks(d.txtWidth->lineEdit(), in.width);
    QTest::keyClicks(d.txtHeight->lineEdit(), in.height);
    for (const QString& name : in.ticked)
        d.findChild<CheckBox*>(name)->SetValue(vbChecked);
}

// The JavaScript menu's item, with the dialog's part played by script.
void openWith(const std::function<void(frmJSOpen&)>& script) {
    QueueModalScript("frmJSOpen", [script](Form& f) { script(static_cast<frmJSOpen&>(f)); });
    frmMain::instance().DispatchCommandTool("miWindowOpenAssistant");
}

} // namespace

class TestWindowOpen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testenv::Init(); }
    void init() {
        testenv::ResetCase();
        ClearModalScripts();
    }
    void cleanup() {
        frmJSOpen::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void statement_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("statement");
        QTest::newRow("two features, the name from the address")
            << "menu.htm"
            << "" << QStringList{"chkBar", "chkScroll"}
            << "window.open('menu.htm', 'menu_htm', 'toolbar=1,scrollbars=1,width=400, height=300');";
        QTest::newRow("all eight in the statement's order")
            << "a.htm"
            << "w" << QStringList{"chkCopy",  "chkResize", "chkLocation", "chkStatus",
                                  "chkLinks", "chkScroll", "chkMenus",    "chkBar"}
            << "window.open('a.htm', 'w', "
               "'toolbar=1,menubar=1,scrollbars=1,resizable,directories,location,status,"
               "copyhistory,width=400, height=300');";
        QTest::newRow("none") << "a.htm"
                              << "w" << QStringList{}
                              << "window.open('a.htm', 'w', 'width=400, height=300');";
        QTest::newRow("a typed title keeps its dots and blanks")
            << "a.htm"
            << "my win.2" << QStringList{} << "window.open('a.htm', 'my win.2', 'width=400, height=300');";
        QTest::newRow("apostrophes are escaped, never dropped")
            << "it's.htm"
            << "Bob''s" << QStringList{}
            << "window.open('it\\'s.htm', 'Bob\\'\\'s', 'width=400, height=300');";
        QTest::newRow("the name from an address with an apostrophe")
            << "it's.htm"
            << "" << QStringList{} << "window.open('it\\'s.htm', 'it\\'s_htm', 'width=400, height=300');";
        QTest::newRow("a backslash stays one character")
            << "a\\b.htm"
            << "w" << QStringList{} << "window.open('a\\\\b.htm', 'w', 'width=400, height=300');";
    }
    // Without the script header the statement alone replaces the selection, in the format there.
    void statement() {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(QStringList, ticked);
        QFETCH(QString, statement);
        frmEdit* w = testenv::OpenEditor("<p>x</p>");
        w->txtEdit->Select(3, 1);
        openWith([&](frmJSOpen& d) {
            fill(d, {url, title, "400", "300", ticked});
            d.cmdApply->DoClick();
        });
        QCOMPARE(w->txtEdit->Text(), "<p>" + statement + "</p>");
        QCOMPARE(w->txtEdit->SelStart(), 3 + statement.size());
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QVERIFY(!frmJSOpen::HasInstance());
        QVERIFY(w->objDocument().Changed);
    }

    // The script header: the start tag on its own line, the statement on the next, "</script>" after it.
    void scriptHeader() {
        frmEdit* w = testenv::OpenMarked("«FF3838»a|b");
        openWith([](frmJSOpen& d) {
            fill(d, {"m.htm", "m", "10", "20", {"chkHeader"}});
            d.cmdApply->DoClick();
        });
        const QString diff = testenv::CompareMarked(
            *w, "«FF3838»a«293778»<script language=\"JavaScript\">\r\n«0»window.open('m.htm', "
                "'m', 'width=10, height=20');\r\n«293778»</script>|«FF3838»b");
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QCOMPARE(w->txtEdit->SelColor(), OleColor(0));
    }

    // A missing address, width or height: told so, nothing written, the dialog stays.
    void required_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("titleAfter");
        QTest::newRow("address") << ""
                                 << "10"
                                 << "20"
                                 << "";
        QTest::newRow("width") << "menu.htm"
                               << ""
                               << "20"
                               << "menu_htm";
        QTest::newRow("height") << "menu.htm"
                                << "10"
                                << ""
                                << "menu_htm";
    }
    void required() {
        QFETCH(QString, url);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, titleAfter);
        frmEdit* w = testenv::OpenEditor("abc", 1);
        bool stayed = false;
        QString title;
        openWith([&](frmJSOpen& d) {
            fill(d, {url, "", width, height, {"chkHeader"}});
            d.cmdApply->DoClick();
            stayed = frmJSOpen::HasInstance() && d.IsLoaded();
            title = d.txtTitle->Text();
            d.cmdCancel->DoClick();
        });
        QVERIFY(stayed);
        QVERIFY(testenv::ShowedOneMessageBox("URL, Width & Height are required", "Webrix", vbOKOnly));
        QCOMPARE(title, titleAfter);
        QCOMPARE(w->txtEdit->Text(), QString("abc"));
        QVERIFY(!w->objDocument().Changed);
    }

    // After a refused Apply the title box holds the name from the address, and the next Apply writes
    // the statement the first would have written.
    void secondApplyAfterARefusedOne() {
        frmEdit* w = testenv::OpenEditor();
        openWith([](frmJSOpen& d) {
            fill(d, {"menu.htm", "", "", "300", {"chkBar"}});
            d.cmdApply->DoClick();
            QTest::keyClicks(d.txtWidth->lineEdit(), "400");
            d.cmdApply->DoClick();
        });
        QCOMPARE(w->txtEdit->Text(),
                 QString("window.open('menu.htm', 'menu_htm', 'toolbar=1,width=400, height=300');"));
        QCOMPARE(Dialogs::MessageBoxes().size(), 1);
    }

    // Escape does nothing; Cancel closes without writing.
    void escapeAndCancel() {
        frmEdit* w = testenv::OpenEditor("abc");
        bool afterEscape = false;
        openWith([&](frmJSOpen& d) {
            fill(d, {"a.htm", "", "1", "2", {}});
            QTest::keyClick(d.txtURL->lineEdit(), Qt::Key_Escape);
            afterEscape = frmJSOpen::HasInstance() && d.Visible() && d.txtURL->Text() == "a.htm";
            d.cmdCancel->DoClick();
        });
        QVERIFY(afterEscape);
        QVERIFY(!frmJSOpen::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("abc"));
    }

    // Browse starts in the working folder while few forms are loaded, in the folder of the last file
    // once documents are open; the chosen file's name goes into the address box, a cancel keeps it.
    void browse() {
        const QString site = testenv::MakeFolder("site");
        const QString file = testenv::WriteFile(site + "/page.asp", "x");
        gWorkingDir = testenv::MakeFolder("work");
        QStringList startFolders;
        QStringList urls;
        auto browseOnce = [&](const Dialogs::Answer& answer) {
            openWith([&](frmJSOpen& d) {
                d.txtURL->SetText("old.htm");
                Dialogs::QueueAnswer(answer);
                d.cmdBrowse->DoClick();
                startFolders << d.cdlJS.InitDir;
                urls << d.txtURL->Text();
                QCOMPARE(d.cdlJS.Flags, 0x381204);
                d.cmdCancel->DoClick();
            });
        };
        // Only the frame and the dialog loaded.
        testenv::CloseAllEditors();
        for (Form* f : Forms())
            if (f->Name() != "frmMain") Unload(f);
        browseOnce(Dialogs::Answer::Files({file}));
        // With three editor windows besides the frame and the dialog, more than three forms are loaded.
        for (int i = 0; i < 3; ++i)
            testenv::OpenEditor();
        gCurrentDir = site + "/"; // as a file opened from there sets it (a new window empties it)
        browseOnce(Dialogs::Answer::Cancel());
        gCurrentDir.clear();
        browseOnce(Dialogs::Answer::Files({file}));
        QVERIFY2(Forms().size() > 3, "enough forms loaded");
        QCOMPARE(startFolders, (QStringList{gWorkingDir, site + "/", ""}));
        QCOMPARE(urls, (QStringList{"page.asp", "old.htm", "page.asp"}));
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QVERIFY(Dialogs::Log().first().prompt.startsWith("ASP Files (*.asp)|*.asp|HTML Files"));
    }

    // The hidden JavaScript menu's item opens the same dialog, modal.
    void fromTheHiddenJavaScriptMenu() {
        frmEdit* w = testenv::OpenEditor();
        QAction* item = frmMain::instance().mnuInsertJava->findChild<QAction*>("mnuOpenAssist");
        QVERIFY(item);
        QueueModalScript("frmJSOpen", [](Form& f) {
            auto& d = static_cast<frmJSOpen&>(f);
            fill(d, {"a.htm", "a", "1", "2", {}});
            d.cmdApply->DoClick();
        });
        item->trigger();
        QCOMPARE(w->txtEdit->Text(), QString("window.open('a.htm', 'a', 'width=1, height=2');"));
    }

    void looksAsTheProgramShowsIt() {
        frmJSOpen& d = frmJSOpen::instance();
        QCOMPARE(d.Caption(), QString("Javascript Open Window Assistant"));
        QVERIFY(!d.KeyPreview());
        QVERIFY(d.cmdApply->Default());
        QVERIFY(!d.cmdCancel->Cancel());
        QCOMPARE(d.chkHeader->Caption(), QString("Create <SCRIPT> Header?"));
        QCOMPARE(d.fraOptions->Caption(), QString("Window Options"));
        QCOMPARE(d.fraSizes->Caption(), QString("Window Sizes"));
        for (CheckBox* c : d.findChildren<CheckBox*>())
            QCOMPARE(c->Value(), int(vbUnchecked));
    }
};

QTEST_MAIN(TestWindowOpen)
#include "test_window_open.moc"
