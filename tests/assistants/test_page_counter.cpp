// The page counter assistant: the counter file's proposed name, the file itself (one byte, written
// through the counter window's plain-text save and read back), Cancel and failure in the save dialog,
// the plain and session scripts shown and hidden, written at the page and position the dialog was
// opened on, and the report for a session path too short for its name.
#include "assistants/server/frmPageCounter.h"
#include "base/Globals.h"
#include "editor/frmEdit.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "shell/frmMain.h"
#include "support/EditorFixture.h"
#include "support/MarkedText.h"
#include "support/TestEnv.h"

#include <QtTest>

using namespace vb;

namespace {

const QString kHead = "<% \r\nSet fs = CreateObject(\"Scripting.FileSystemObject\")\r\n"
                      "varInOutFile = Server.MapPath (\"/%1\")\r\n"
                      "Set a = fs.OpenTextFile(varInOutFile)\r\nct = CLng(a.ReadLine)\r\n";
const QString kRewrite =
    "\ta.Close\r\n\tSet a = fs.CreateTextFile(varInOutFile, True)\r\n\ta.WriteLine (ct)\r\n";
const QString kShown = "Response.Write ct\r\n %>";
const QString kHidden = "Response.Write \"<!-- \" & ct & \" -->\"\r\n %>";

// A saved page, captioned by its name, with the caret at caret.
frmEdit* openPage(const QString& text, qsizetype caret, const QString& caption = "default.asp") {
    frmEdit* w = testenv::OpenEditor(text, caret);
    w->SetCaption(caption);
    w->txtEdit->FileName = testenv::Root() + "/" + caption;
    return w;
}

frmPageCounter& openCounter() {
    frmMain::instance().DispatchCommandTool("miCreateASPHitCounter");
    return frmPageCounter::instance();
}

// The one box shown: an error report naming the procedure.
void expectReport(const QString& caller) {
    const auto boxes = Dialogs::MessageBoxes();
    QCOMPARE(boxes.size(), qsizetype(1));
    QCOMPARE(boxes[0].title, QString("Application Error"));
    QVERIFY2(boxes[0].prompt.contains("\r\n\r\n" + caller + "\r\n\r\n"), qPrintable(boxes[0].prompt));
}

} // namespace

class TestPageCounter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        testenv::Init();
        frmMain::instance();
    }
    void init() { testenv::ResetCase(); }
    void cleanup() {
        frmPageCounter::UnloadDefault();
        testenv::CloseAllEditors();
    }

    void proposedName_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("default.asp") << "default.asp"
                                     << "default.cnt";
        QTest::newRow("two dots") << "my.page.asp"
                                  << "my.cnt";
        QTest::newRow("no dot") << "Untitled"
                                << "cnt";
    }
    void proposedName() {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(frmPageCounter::ProposedName(caption), name);
        openPage("x", 0, caption);
        frmPageCounter& d = openCounter();
        QVERIFY(d.Visible());
        QCOMPARE(d.Caption(), QString("Create Page Counter"));
        QCOMPARE(d.txtCreate->Text(), name);
        QCOMPARE(d.txtCreate->SelLength(), name.size());
        QVERIFY(d.cmdCreate->Default());
        QVERIFY(!d.txtPath->Enabled() && !d.Label1->Enabled());
        QCOMPARE(d.Label1->Caption(), QString("File && Path Name:"));
    }

    void code_data() {
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        const QString plain = "ct = ct + 1\r\n" + kRewrite + "a.Close\r\n";
        const QString session = "If Session(\"hitsct\") = \"\" Then\r\n\tSession(\"hitsct\") = ct\r\n"
                                "\tct = ct + 1\r\n" +
                                kRewrite + "End If\r\na.Close\r\n";
        const QString head = kHead.arg("data/hits.cnt");
        QTest::newRow("plain, hidden") << false << false << "data/hits.cnt" << head + plain + kHidden;
        QTest::newRow("plain, shown") << false << true << "data/hits.cnt" << head + plain + kShown;
        QTest::newRow("session, hidden") << true << false << "data/hits.cnt" << head + session + kHidden;
        QTest::newRow("session, shown, backslashes")
            << true << true << "data\\hits.cnt" << head + session + kShown;
        QTest::newRow("empty path") << false << false << "" << kHead.arg("") + plain + kHidden;
    }
    // Apply writes at the page's caret of the moment the dialog opened, in the colour there.
    void code() {
        QFETCH(bool, session);
        QFETCH(bool, visible);
        QFETCH(QString, typed);
        QFETCH(QString, code);
        frmEdit* w = openPage("<body>\r\n</body>", 8);
        frmPageCounter& d = openCounter();
        w->txtEdit->SetSelStart(0); // the caret moves on meanwhile
        gSavedSelStart = 0;         // and so does the shared saved position
        d.txtPath->SetText(typed);
        d.chkSession->SetValue(session ? vbChecked : vbUnchecked);
        d.chkVisible->SetValue(visible ? vbChecked : vbUnchecked);
        d.cmdApply->DoClick();
        QVERIFY(!frmPageCounter::HasInstance());
        testenv::ExpectMarked(*w, "<body>\r\n" + code + "|</body>");
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
    }

    // The code goes into the page the dialog was opened on, even when another window is active.
    void writesIntoItsOwnPage() {
        frmEdit* page = openPage("ab", 1);
        frmPageCounter& d = openCounter();
        frmEdit* other = testenv::OpenEditor("other", 5);
        d.txtPath->SetText("c.cnt");
        d.cmdApply->DoClick();
        QCOMPARE(other->txtEdit->Text(), QString("other"));
        QCOMPARE(page->txtEdit->Text(),
                 "a" + kHead.arg("c.cnt") + "ct = ct + 1\r\n" + kRewrite + "a.Close\r\n" + kHidden + "b");
        QVERIFY(page->objDocument().Changed);
        QVERIFY(!other->objDocument().Changed);
    }

    // The file name part must have a name before its extension: the report, nothing written.
    void sessionPathTooShort_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("three characters") << "a.c";
        QTest::newRow("short after the folder") << "data/cnt";
        QTest::newRow("empty") << "";
    }
    void sessionPathTooShort() {
        QFETCH(QString, path);
        frmEdit* w = openPage("page", 4);
        frmPageCounter& d = openCounter();
        d.txtPath->SetText(path);
        d.chkSession->SetValue(vbChecked);
        d.cmdApply->DoClick();
        expectReport("frmPageCounter - cmdApply_Click");
        QVERIFY(frmPageCounter::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("page"));
        QVERIFY(!w->objDocument().Changed);
    }

    // Create File: a new window holding 1, saved as the counter file, then closed; the dialog shows
    // the full path for the user to trim; Apply writes into the page.
    void createAndSave() {
        const QString folder = testenv::MakeFolder("site");
        const QString file = folder + "/default.cnt";
        frmEdit* page = openPage("<p>\r\n", 5);
        frmPageCounter& d = openCounter();
        Dialogs::QueueAnswer(Dialogs::Answer::Files({file}));
        d.cmdCreate->DoClick();
        QCOMPARE(testenv::ReadFile(file), QByteArray("1"));
        const auto shown = Dialogs::Log();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, QString("Save"));
        QCOMPARE(shown[0].prompt, QString("CounterFile (*.cnt)|*.cnt"));
        QCOMPARE(shown[0].buttons, 2050);
        QCOMPARE(frmMain::instance().EditorWindows(), QList<frmEdit*>{page}); // the counter window closed
        QCOMPARE(gCurrentFile, file);
        QVERIFY(d.Visible());
        QCOMPARE(d.txtPath->Text(), file);
        QCOMPARE(d.txtPath->SelLength(), file.size());
        QVERIFY(d.txtPath->Enabled() && d.Label1->Enabled());
        QVERIFY(!d.txtCreate->Enabled() && !d.cmdCreate->Enabled());
        QCOMPARE(d.Label3->Caption(),
                 QString("Remove the portion of the directory (to the left) that is the Web Root"));
        QVERIFY(d.cmdApply->Default() && !d.cmdCreate->Default());
        QCOMPARE(page->txtEdit->SelStart(), qsizetype(5));
        QVERIFY(!page->objDocument().Changed);
        d.txtPath->SetText("default.cnt");
        d.chkVisible->SetValue(vbChecked);
        d.cmdApply->DoClick();
        QCOMPARE(page->txtEdit->Text(), "<p>\r\n" + kHead.arg("default.cnt") + "ct = ct + 1\r\n" + kRewrite +
                                            "a.Close\r\n" + kShown);
    }

    // Cancel in the save dialog: the counter window stays with its 1; the path box opens for typing.
    void saveCancelled() {
        openPage("x", 1);
        frmPageCounter& d = openCounter();
        Dialogs::QueueAnswer(Dialogs::Answer::Cancel());
        d.cmdCreate->DoClick();
        QVERIFY(Dialogs::MessageBoxes().isEmpty());
        QCOMPARE(frmMain::instance().EditorWindows().size(), qsizetype(2));
        frmEdit& counter = frmMain::instance().ActiveForm();
        QCOMPARE(counter.txtEdit->Text(), QString("1"));
        QCOMPARE(counter.Caption(), QString("default.cnt"));
        QVERIFY(!d.txtCreate->Enabled() && !d.cmdCreate->Enabled());
        QVERIFY(d.txtPath->Enabled());
        QVERIFY(d.Visible());
    }

    // A save that fails is reported; the counter window stays.
    void saveFails() {
        openPage("x", 1);
        frmPageCounter& d = openCounter();
        Dialogs::QueueAnswer(Dialogs::Answer::Files({testenv::Root() + "/no such folder/default.cnt"}));
        d.cmdCreate->DoClick();
        expectReport("frmPageCounter - cmdCreate_Click");
        QCOMPARE(frmMain::instance().EditorWindows().size(), qsizetype(2));
        QVERIFY(!QFile::exists(testenv::Root() + "/no such folder"));
        QVERIFY(frmPageCounter::HasInstance());
    }

    // With its page closed there is nowhere to write: the report, and the dialog stays.
    void pageClosed() {
        openPage("x", 1);
        frmPageCounter& d = openCounter();
        testenv::CloseAllEditors();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        d.txtPath->SetText("a.cnt");
        d.cmdApply->DoClick();
        expectReport("frmPageCounter - cmdApply_Click");
        QVERIFY(frmPageCounter::HasInstance());
    }

    void help() {
        openPage("x", 1);
        frmPageCounter& d = openCounter();
        QCOMPARE(d.cmdHelp->Caption(), QString("Help"));
        QVERIFY(!d.Text1->Visible());
        QVERIFY(d.Text1->Text().startsWith(
            "1. When creating the Counter File, ignore the 3 letter extension.\r\n\r\n"));
        d.cmdHelp->DoClick();
        QCOMPARE(d.cmdHelp->Caption(), QString("Close Help"));
        QVERIFY(d.Text1->Visible());
        d.cmdHelp->DoClick();
        QCOMPARE(d.cmdHelp->Caption(), QString("Help"));
        QVERIFY(!d.Text1->Visible());
    }

    // Exit, Escape and the close box close it.
    void closing_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Exit") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void closing() {
        QFETCH(int, how);
        frmEdit* w = openPage("x", 1);
        frmPageCounter& d = openCounter();
        if (how == 0) d.cmdExit->DoClick();
        if (how == 1) QTest::keyClick(d.txtCreate->lineEdit(), Qt::Key_Escape);
        if (how == 2) d.close();
        QVERIFY(!frmPageCounter::HasInstance());
        QCOMPARE(w->txtEdit->Text(), QString("x"));
    }
};

QTEST_MAIN(TestPageCounter)
#include "test_page_counter.moc"
